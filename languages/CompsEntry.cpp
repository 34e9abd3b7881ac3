/*
 * Reads and edits translation table files held as bytes. Lines come from SplitTableLines, fields
 * are split at TABs, and a line's first character gives its kind. ReadCompsSections collects the
 * form heads and class names that the editor offers. AddEntry checks the entry with EntryProblem,
 * reads the whole file, and passes it to InsertEntry, whose EntryInserter walks each line once. It
 * then creates the target folder and writes the result with SaveBytesAtomically. Each stage stops
 * at its first refusal or failure and reports it in AddEntryResult.
 */
#include "CompsEntry.h"

#include "Dialogs.h"
#include "SafeSave.h"

#include "Kalbos.h"
#include "UnitEil.h"
#include "asciiTOunicode.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const std::string kTab = "\t";
constexpr std::string_view kLineEnd = "\r\n";
// These are the kinds the inserter tracks: '$' for a phrase, '%' for a language head, '&' for a
// component and '=' for a form head.
constexpr std::string_view kTableKinds = "$%&=";
const std::string kLithuanian = "%Lithuanian";

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) { return LowerCase(a) == LowerCase(b); }

// Field Index (from 0) of a line split at TABs; the kind character stays in field 0.
std::string Field(std::string_view line, int Index) {
  std::string rest(line);
  std::string head;
  // Index+1 calls of SplitHead leave the wanted field in head. For "&Btn\tTButton\tOK", Index 1
  // gives "TButton".
  for (int i = 0; i <= Index; ++i) SplitHead(rest, kTab, head);
  return head;
}

bool StartsWith(std::string_view line, char kind) { return !line.empty() && line.front() == kind; }

void AddOnce(std::vector<std::string>& list, std::string text) {
  const bool known =
      std::any_of(list.begin(), list.end(), [&](const std::string& item) { return SameIgnoringCase(item, text); });
  // Letter case is ignored, so "=FORM1" after "=Form1" is skipped and the first spelling is kept.
  if (!known) list.push_back(std::move(text));
}

int CharsetOf(std::string_view languageLine) {
  try {
    // A charset field that fails to convert counts as 0.
    return StrToIntOrZero(Field(languageLine, 1));
  } catch (const EConvertError&) {
    return 0;
  }
}

bool HasLineBreak(const QString& text) { return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')); }

// Walks the lines once and places the new line after the last line of the target run
// of each language: its phrases, or the chosen form's head and components. Lines of
// other kinds (comments, "@") neither end nor extend a run.
class EntryInserter {
 public:
  explicit EntryInserter(const CompsEntry& entry)
      : entry_(entry), isMessage_(entry.Section == MESSAGE) {
    // Lines before the first '%' line are encoded through the row for charset 0.
    UseLanguage(CharsetToRow(0), false);
  }

  void Take(std::string_view line) {
    if (line.empty()) return;
    if (kTableKinds.find(line.front()) == std::string_view::npos) {
      out_.emplace_back(line);
      return;
    }
    if (InRun(line)) {
      EnterRun(line);
      out_.emplace_back(line);
      // The insert point follows the latest line of the run. Because it is set in the same call
      // that sets pending_, Flush always inserts after the run.
      insertAt_ = out_.size();
      return;
    }
    // Any other table line ends the run and flushes the pending line. A '%' line also switches the
    // code page for the language that follows.
    LeaveRun(line);
    out_.emplace_back(line);
  }

  InsertedEntry Finish() {
    // The last run has no following line to end it, so it is flushed here.
    Flush();
    InsertedEntry result;
    if (!problem_.isEmpty()) {
      result.Problem = problem_;
      return result;
    }
    for (const std::string& line : out_) {
      result.Bytes += line;
      result.Bytes += kLineEnd;
    }
    // count_ holds only the last run's phrases, because LeaveRun resets it. For example, 12
    // phrases make the new one number 13.
    result.PhraseIndex = count_ + 1;
    return result;
  }

 private:
  bool InRun(std::string_view line) const {
    if (isMessage_) return StartsWith(line, '$');
    return StartsWith(line, inSection_ ? '&' : '=');
  }

  void EnterRun(std::string_view line) {
    if (isMessage_) {
      pending_ = true;
      ++count_;
      return;
    }
    if (inSection_) {
      // The new name is compared with each component of the chosen form, encoded in that
      // language's code page and with letter case ignored. A match sets problem_, and Finish then
      // returns no bytes.
      if (SameIgnoringCase(Field(line, 0).substr(1), name_))
        problem_ = QStringLiteral("The name %1 is already used in %2.")
                       .arg(entry_.Name, QString::fromLatin1(entry_.Section));
      return;
    }
    // This is an exact match against the head as ReadCompsSections lists it, for example "=Form1".
    if (Field(line, 0) == entry_.Section) {
      inSection_ = true;
      pending_ = true;
    }
  }

  void LeaveRun(std::string_view line) {
    Flush();
    count_ = 0;
    inSection_ = false;
    if (StartsWith(line, '%'))
      UseLanguage(CharsetToRow(CharsetOf(line)), Field(line, 0) == kLithuanian);
  }

  void UseLanguage(int row, bool lithuanian) {
    // Only a head whose field 0 is exactly "%Lithuanian" uses LtText, and only when LtText is not
    // empty.
    const QString& text = lithuanian && !entry_.LtText.isEmpty() ? entry_.LtText : entry_.DefaultText;
    text_ = WideToAnsiByRow(text, row);
    name_ = WideToAnsiByRow(entry_.Name, row);
  }

  void Flush() {
    if (!pending_) return;
    // A phrase line is "$" followed by the text. A component line is "&" followed by name, class
    // and text, each followed by a TAB.
    const std::string line = isMessage_ ? "$" + text_ : "&" + name_ + kTab + entry_.ClassName + kTab + text_ + kTab;
    out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(insertAt_), line);
    pending_ = false;
  }

  const CompsEntry& entry_;
  const bool isMessage_;
  std::vector<std::string> out_;
  size_t insertAt_ = 0;
  bool pending_ = false;
  bool inSection_ = false;
  int count_ = 0;
  std::string text_;  // the entry's text in the current language's code page
  std::string name_;
  QString problem_;
};

QString FileError(const char* what, const QString& path, const QFileDevice& file) {
  return QStringLiteral("Cannot %1 %2: %3").arg(QLatin1String(what), UnbrokenPath(path), file.errorString());
}

}  // namespace

CompsSections ReadCompsSections(std::string_view Bytes) {
  CompsSections result;
  for (std::string_view line : SplitTableLines(Bytes)) {
    if (StartsWith(line, '=')) AddOnce(result.Sections, Field(line, 0));
    if (StartsWith(line, '&')) AddOnce(result.ClassNames, Field(line, 1));
  }
  // MESSAGE always comes last, even when the file holds no phrases.
  result.Sections.emplace_back(MESSAGE);
  return result;
}

QString EntryProblem(const CompsEntry& Entry) {
  // A phrase needs only a text. A component also needs a section, a name without TAB and a class
  // name.
  if (HasLineBreak(Entry.DefaultText) || HasLineBreak(Entry.LtText) || HasLineBreak(Entry.Name))
    return QStringLiteral("A text of the new entry holds a line break.");
  if (Entry.Section == MESSAGE)
    return Entry.DefaultText.isEmpty() ? QStringLiteral("A new phrase needs a text.") : QString();
  if (Entry.Section.empty()) return QStringLiteral("Choose a section.");
  if (Entry.Name.isEmpty() || Entry.Name.contains(QLatin1Char('\t')))
    return QStringLiteral("A new component needs a name without TAB.");
  if (Entry.ClassName.empty()) return QStringLiteral("A new component needs a class name.");
  return {};
}

InsertedEntry InsertEntry(std::string_view Bytes, const CompsEntry& Entry) {
  EntryInserter inserter(Entry);
  for (std::string_view line : SplitTableLines(Bytes)) inserter.Take(line);
  return inserter.Finish();
}

AddEntryResult AddEntry(const CompsEditFiles& Files, const CompsEntry& Entry) {
  AddEntryResult result;
  const QString& Path = Files.ReadFrom;
  // With no target to write or no source file, the result is NoFile with no message.
  if (Files.WriteTo.isEmpty() || !QFile::exists(Path)) return result;
  // Any return from here that does not set a status leaves Refused.
  result.Status = AddEntryStatus::Refused;
  result.Message = EntryProblem(Entry);
  if (!result.Message.isEmpty()) return result;

  QFile source(Path);
  if (!source.open(QIODevice::ReadOnly)) {
    result.Status = AddEntryStatus::Failed;
    result.Message = FileError("read", Path, source);
    return result;
  }
  const QByteArray bytes = source.readAll();
  // readAll signals failure only through error(), so the error is checked after reading.
  if (source.error() != QFileDevice::NoError) {
    result.Status = AddEntryStatus::Failed;
    result.Message = FileError("read", Path, source);
    return result;
  }
  source.close();

  const InsertedEntry inserted =
      InsertEntry(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), Entry);
  // A name that is already used ends with Refused and the inserter's message, and nothing is
  // written.
  if (!inserted.Problem.isEmpty()) {
    result.Message = inserted.Problem;
    return result;
  }
  // When the folder cannot be made or the save fails, SaveFailure says why and Message stays
  // empty.
  if (!CreateFolderPath(QFileInfo(Files.WriteTo).absolutePath(), &result.SaveFailure) ||
      !SaveBytesAtomically(Files.WriteTo, QByteArray::fromStdString(inserted.Bytes), &result.SaveFailure)) {
    result.Status = AddEntryStatus::Failed;
    return result;
  }
  result.Status = AddEntryStatus::Written;
  result.PhraseIndex = inserted.PhraseIndex;
  return result;
}

// The table is read from and written to the same path.
AddEntryResult AddEntry(const QString& Path, const CompsEntry& Entry) { return AddEntry({Path, Path}, Entry); }
