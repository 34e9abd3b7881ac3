/*
 * Builds in-memory translation tables and temporary program folders for the language editor tests.
 * ThreeLanguageLines writes a version line and then, for each language, a header, form and
 * component lines, and 112 phrase lines. English text fills every phrase that is not translated.
 * Non-English text is encoded through WideToAnsiByRow to that language's code-page row. CrLfLines
 * turns the lines into CR LF bytes. LoadedState loads those bytes, pads the languages and selects
 * English as source and the last language as destination. It then builds the row skeleton that
 * tests index into.
 */
#include "LeFixtures.h"

#include "asciiTOunicode.h"

#include <QDir>
#include <QFile>

QByteArray CrLfLines(const std::vector<std::string>& Lines) {
  // Every line, the last included, ends with CR LF, and its bytes are copied unchanged.
  QByteArray out;
  for (const auto& line : Lines) {
    out.append(line.data(), static_cast<qsizetype>(line.size()));
    out.append("\r\n");
  }
  return out;
}

// Row selects the code-page row for WideToAnsiByRow; the tables use 0 for Lithuanian and 2 for
// Russian.
std::string Bytes(const char* Utf8, int Row) { return WideToAnsiByRow(QString::fromUtf8(Utf8), Row); }

namespace {
// One language block: its header, component texts for two forms, translated phrases that override
// English by position, and a code-page row.
struct LanguageTexts {
  std::string header;
  std::string mainCaption, save, saveHint, items, mode, modeItems, logTab, wait;
  std::vector<std::pair<int, std::string>> phrases;  // translated phrase positions
  int row;
};

// English texts for phrase positions 0..11; EnglishPhrase supplies every other position.
const std::vector<std::string> kEnglishPhrases = {
    "Connected",        "Disconnected",        "Reading settings...", "Writing settings...",
    "Settings saved",   "Wrong password",      "Module not found",    "Refresh networks",
    "Signal level",     "Operator",            "Voice files",         "Upload date",
};

std::string EnglishPhrase(int Position) {
  // Position 109 gets a two-part text split by a backslash. Any other position past the list gets
  // a one-based "Phrase n", so position 20 gives "Phrase 21".
  if (Position < static_cast<int>(kEnglishPhrases.size())) return kEnglishPhrases[static_cast<size_t>(Position)];
  if (Position == 109) return "Save\\Stores the table";
  return "Phrase " + std::to_string(Position + 1);
}

// Lines start with = for a form, & for a component whose fields are tab-separated, and $ for a
// phrase. Exactly 112 phrases are always written.
void AppendLanguage(std::vector<std::string>& Lines, const LanguageTexts& T) {
  Lines.push_back(T.header);
  Lines.push_back("=Form1\t" + T.mainCaption);
  Lines.push_back("&Button1\tTButton\t" + T.save + "\t" + T.saveHint);
  Lines.push_back("&ComboBox4\tTComboBox\t" + T.items);
  Lines.push_back("&RadioGroup1\tTRadioGroup\t" + T.mode + "\t" + T.modeItems);
  Lines.push_back("&TabSheet1\tTTabSheet\t" + T.logTab + "\t");
  Lines.push_back("&Label9\tTLabel\t\t");
  Lines.push_back("=Form5\t");
  Lines.push_back("&Label1\tTTntLabel\t" + T.wait + "\t");
  for (int p = 0; p < 112; ++p) {
    std::string text = EnglishPhrase(p);
    // When a position is listed twice, the later entry wins; positions of 112 or more are never
    // used.
    for (const auto& [position, translated] : T.phrases)
      if (position == p) text = translated;
    Lines.push_back("$" + text);
  }
}
}  // namespace

std::vector<std::string> ThreeLanguageLines(const std::string& Version) {
  std::vector<std::string> lines = {"@FileVersion\t" + Version};
  AppendLanguage(lines, {"%English\t0\t0", "RUX6 Loader", "Save", "Stores the settings", "Auto\tManual\t",
                         "Mode", "GPRS\tSMS", "Log", "Please wait...", {}, 1});
  // Texts left equal to English, such as the caption and "GPRS\tSMS", are what the filter tests
  // find as untranslated.
  const int lt = 0;
  AppendLanguage(lines, {"%Lietuviu\t186\t2", "RUX6 Loader", Bytes("Išsaugoti", lt), Bytes("Įrašo nustatymus", lt),
                         Bytes("Automatiškai\tRankiniu būdu\t", lt), Bytes("Režimas", lt), "GPRS\tSMS", "Log",
                         Bytes("Palaukite...", lt),
                         {{0, Bytes("Prisijungta", lt)}, {1, Bytes("Atsijungta", lt)}, {4, Bytes("Išsaugota", lt)},
                          {109, Bytes("Išsaugoti\\Įrašo lentelę", lt)}},
                         lt});
  const int ru = 2;
  AppendLanguage(lines, {"%" + Bytes("Русский", ru) + "\t204\t1", "RUX6 Loader", Bytes("Сохранить", ru),
                         Bytes("Записать настройки", ru), "Auto\t" + Bytes("Вручную", ru) + "\t", Bytes("Режим", ru),
                         "GPRS\tSMS", Bytes("Журнал", ru), Bytes("Подождите...", ru),
                         {{0, Bytes("Подключено", ru)}, {2, Bytes("Чтение настроек...", ru)},
                          {9, Bytes("Оператор", ru)}},
                         ru});
  return lines;
}

QByteArray ThreeLanguageTable(const std::string& Version) { return CrLfLines(ThreeLanguageLines(Version)); }

ProgramFolderFixture::ProgramFolderFixture(const QByteArray& Comps, const QByteArray& Marks) {
  // comps.txt is written whenever Comps is not null, so an empty non-null array still creates an
  // empty file. LEMarks.txt is written only when Marks has bytes.
  if (!Comps.isNull()) WriteFileBytes(CompsPath(), Comps);
  if (!Marks.isEmpty()) WriteFileBytes(QDir(Folder()).filePath("LEMarks.txt"), Marks);
}

QString ProgramFolderFixture::CompsPath() const { return QDir(Folder()).filePath("comps.txt"); }
QByteArray ProgramFolderFixture::CompsBytes() const { return ReadFileBytes(CompsPath()); }

void WriteFileBytes(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  // A file that cannot be opened is skipped silently.
  if (file.open(QIODevice::WriteOnly)) file.write(Bytes);
}

QByteArray ReadFileBytes(const QString& Path) {
  QFile file(Path);
  // An empty array comes back when the file cannot be opened.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEditorState LoadedState(const std::vector<std::string>& Lines) {
  TEditorState state;
  QString error;
  // The load result goes into Loaded and the error text is dropped.
  state.Loaded = LoadCompsBytes(state.Table, CrLfLines(Lines), "comps.txt", error);
  PadLanguagesToFirst(state.Table);
  state.SourceLanguage = 0;
  // Destination is the last language, or −1 when the table has none.
  state.DestLanguage = static_cast<int>(state.Table.Languages.size()) - 1;
  BuildRowSkeleton(state);
  return state;
}

int FindRow(const TEditorState& State, const tnodeinfo& Node) {
  // Linear search; returns −1 when no row equals Node.
  for (int r = 0; r < State.RowCount(); ++r)
    if (State.Rows[static_cast<size_t>(r)] == Node) return r;
  return -1;
}
