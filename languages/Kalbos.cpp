/*
 * Reads the translation table into the global Languages and answers queries about the current
 * language. LoadLanguageBytes empties the table, splits the bytes into lines and sends each
 * non-empty line, by its first character, to one parser. That parser appends its record under the
 * newest language, or under that language's newest form for a component, so a record must follow
 * its parent in the file. SelectLanguage sets CurrentLanguage and CurrentCodePageRow together, and
 * ToWide widens text through that row.
 */
#include "Kalbos.h"

#include "UnitEil.h"
#include "asciiTOunicode.h"

#include <QFile>
#include <QFileInfo>

#include <array>

TKalbos Languages;
int CurrentLanguage = 0;
// Row 0 until SelectLanguage picks another; ToWide and the file name in LoadLanguageFile's error
// text both use it.
int CurrentCodePageRow = 0;

namespace {
const std::string kTab = "\t";

std::string cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// The fields of a line after its kind character, taken one at a time.
class Fields {
 public:
  explicit Fields(const std::string& line) : rest_(line.empty() ? std::string() : line.substr(1)) {}
  std::string next() {
    std::string head;
    SplitHead(rest_, kTab, head);
    return head;
  }
  // What next() has not taken yet; combo boxes and radio groups keep their TAB-separated items
  // through it.
  const std::string& rest() const { return rest_; }

 private:
  std::string rest_;
};

// An empty field fails before conversion; when the conversion throws EConvertError, value is left
// unassigned.
bool parseInteger(const std::string& text, int& value) {
  if (text.empty()) return false;
  try {
    value = StrToIntOrZero(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Letter case is ignored here, but not for radio groups.
bool isComboClass(const std::string& className) {
  const std::string lower = lowerCase(className);
  return lower == "tcombobox" || lower == "ttntcombobox";
}

// Only these spellings, letter case included.
bool isRadioGroupClass(const std::string& className) {
  return className == "TRadioGroup" || className == "TTntRadioGroup";
}

using LineParser = LineStatus (*)(const std::string&);
struct KindParser {
  char kind;
  LineParser parse;
};
constexpr std::array<KindParser, 4> kLineParsers = {{
    {'$', ParsePhraseLine},
    {'%', ParseLanguageLine},
    {'&', ParseComponentLine},
    {'=', ParseFormLine},
}};
// Strictly ascending kinds also rule out a duplicate kind, so each kind reaches exactly one
// parser.
static_assert(kLineParsers[0].kind < kLineParsers[1].kind && kLineParsers[1].kind < kLineParsers[2].kind &&
              kLineParsers[2].kind < kLineParsers[3].kind);

LineStatus parseLine(const std::string& line) {
  for (const KindParser& p : kLineParsers)
    if (p.kind == line[0]) return p.parse(line);
  return LineStatus::Good;  // comments, '@' and other kinds are not ours
}

std::string notFound(const std::string& fileName) { return "Not found " + fileName; }
}  // namespace

// CR LF is one break, and a final break adds no line: "a\r\nb\rc\n" gives "a", "b", "c", while
// "a\n\nb" keeps the empty middle line. The views point into Bytes.
std::vector<std::string_view> SplitTableLines(std::string_view Bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < Bytes.size()) {
    const char c = Bytes[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(Bytes.substr(start, i - start));
    i += (c == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < Bytes.size()) lines.push_back(Bytes.substr(start));
  return lines;
}

LineStatus ParseLanguageLine(const std::string& Line) {
  Fields fields(Line);
  tkalba language;
  language.Name = cut(fields.next(), ShortNameLength);
  // The || evaluates left to right, so Charset takes the second field and ModuleCodePage the
  // third; a failure empties the whole table, not just this language.
  if (!parseInteger(fields.next(), language.Charset) || !parseInteger(fields.next(), language.ModuleCodePage)) {
    Languages.clear();
    return LineStatus::Bad;
  }
  Languages.push_back(std::move(language));
  return LineStatus::Good;
}

LineStatus ParseFormLine(const std::string& Line) {
  Fields fields(Line);
  tforma form;
  form.Name = cut(fields.next(), ShortNameLength);
  form.Caption = cut(fields.next(), FormCaptionLength);
  if (form.Name.empty()) return LineStatus::Bad;
  if (Languages.empty()) return LineStatus::NoParent;
  Languages.back().Forms.push_back(std::move(form));
  return LineStatus::Good;
}

LineStatus ParseComponentLine(const std::string& Line) {
  Fields fields(Line);
  tkomponentas component;
  component.Name = cut(fields.next(), ShortNameLength);
  component.ClassName = cut(fields.next(), ShortNameLength);
  // A combo box takes everything after its class as Text, TABs included. A radio group takes one
  // field as Text and the rest as Extra. Other classes take one field each and ignore any more.
  // Neither Text nor Extra is cut to a length.
  if (isComboClass(component.ClassName)) {
    component.Text = fields.rest();
  } else {
    component.Text = fields.next();
    component.Extra = isRadioGroupClass(component.ClassName) ? fields.rest() : fields.next();
  }
  if (component.Name.empty() || component.ClassName.empty()) return LineStatus::Bad;
  if (Languages.empty() || Languages.back().Forms.empty()) return LineStatus::NoParent;
  Languages.back().Forms.back().Components.push_back(std::move(component));
  return LineStatus::Good;
}

LineStatus ParsePhraseLine(const std::string& Line) {
  Fields fields(Line);
  // The first phrase under a language is GetPhrase(1).
  std::string phrase = cut(fields.next(), PhraseLength);
  if (phrase.empty()) return LineStatus::Bad;
  if (Languages.empty()) return LineStatus::NoParent;
  Languages.back().Phrases.push_back(std::move(phrase));
  return LineStatus::Good;
}

bool LoadLanguageBytes(std::string_view Bytes, const std::string& FileName, std::string& ErrorText) {
  Languages.clear();
  int lineNumber = 0;
  // Empty lines are counted too, so the reported number is the line's place in the file.
  for (std::string_view view : SplitTableLines(Bytes)) {
    ++lineNumber;
    if (view.empty()) continue;
    switch (parseLine(std::string(view))) {
      case LineStatus::Good:
        break;
      case LineStatus::Bad:
        ErrorText = std::to_string(lineNumber) + " bloga eilute QZTcomps.txt";
        return false;
      case LineStatus::NoParent:
        ErrorText = notFound(FileName);
        return false;
    }
  }
  return true;
}

bool LoadLanguageFile(const QString& Path, std::string& ErrorText) {
  const std::string fileName = WideToAnsiByRow(QFileInfo(Path).fileName(), CurrentCodePageRow);
  QFile file(Path);
  // A file that cannot be opened or read leaves the table empty.
  if (!file.open(QIODevice::ReadOnly)) {
    Languages.clear();
    ErrorText = notFound(fileName);
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    Languages.clear();
    ErrorText = notFound(fileName);
    return false;
  }
  return LoadLanguageBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), fileName,
                           ErrorText);
}

const tkalba* CurrentLanguageRecord() {
  // A later, shorter load can leave CurrentLanguage past the end.
  if (CurrentLanguage < 0 || static_cast<size_t>(CurrentLanguage) >= Languages.size()) return nullptr;
  return &Languages[static_cast<size_t>(CurrentLanguage)];
}

int FindLanguage(const std::string& Name) {
  for (size_t i = 0; i < Languages.size(); ++i)
    if (Languages[i].Name == Name) return static_cast<int>(i);
  return -1;
}

bool SelectLanguage(int Index) {
  // An invalid Index changes neither global.
  if (Index < 0 || static_cast<size_t>(Index) >= Languages.size()) return false;
  CurrentLanguage = Index;
  CurrentCodePageRow = CharsetToRow(Languages[static_cast<size_t>(Index)].Charset);
  return true;
}

int CurrentModuleCodePage() {
  const tkalba* language = CurrentLanguageRecord();
  return language ? language->ModuleCodePage : 0;
}

int CurrentCharset() {
  const tkalba* language = CurrentLanguageRecord();
  return language ? language->Charset : 0;
}

std::string GetPhrase(int N) {
  const tkalba* language = CurrentLanguageRecord();
  if (!language) return {};
  // With three phrases, N=1 gives element 0, while N=0 or N=5 give "UF: 0" or "UF: 5".
  if (N >= 1 && static_cast<size_t>(N) <= language->Phrases.size()) return language->Phrases[static_cast<size_t>(N) - 1];
  return "UF: " + std::to_string(N);
}

QString ToWide(const std::string& Text) { return AnsiToWideByRow(Text, CurrentCodePageRow); }
