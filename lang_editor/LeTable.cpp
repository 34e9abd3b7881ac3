/*
 * Reads comps.txt into a TLanguageTable and writes it back. Each line is sent by its first
 * character to a reader. Form, component and phrase lines attach to the most recently read
 * language, and components to its last form, so their order in the file decides where they belong.
 * PadLanguagesToFirst copies, by position, what other languages lack from language 0.
 * CompsFileBytes writes the version line and then each language with its forms, components and
 * phrases, using CR LF line ends, and SaveCompsFile stores those bytes atomically.
 */
#include "LeTable.h"

#include "Dialogs.h"
#include "SafeSave.h"
#include "UnitEil.h"
#include "asciiTOunicode.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
// The field separator; AppendLine also takes it as a part, so writers place it between fields
// themselves.
const std::string kTab = "\t";

// Keeps the first ShortTextLength (30) bytes; a 35-byte name is stored as its first 30.
std::string CutShort(const std::string& Text) { return Text.substr(0, std::min(Text.size(), ShortTextLength)); }

// Empty text fails without conversion; an EConvertError also yields false, and Value is only
// written on success.
bool TryReadInt(const std::string& Text, int& Value) {
  if (Text.empty()) return false;
  try {
    Value = StrToIntOrZero(Text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// The readers call this again and again to take fields in order, relying on SplitHead to leave
// whatever follows the first TAB in Rest.
std::string Field(std::string& Rest) {
  std::string head;
  SplitHead(Rest, kTab, head);
  return head;
}

// The line without its kind character.
std::string Body(const std::string& Line) { return Line.empty() ? std::string() : Line.substr(1); }

using LineReader = TLineResult (*)(TLanguageTable&, const std::string&);

// Pairs the first character of a line with the function that stores that kind of line.
struct KindReader {
  char kind;
  LineReader reader;
};
// A line that starts with any other character has no reader, and LoadCompsBytes skips it.
constexpr KindReader kReaders[] = {
    {'$', ReadPhraseLine}, {'%', ReadLanguageLine}, {'&', ReadComponentLine},
    {'=', ReadFormLine},   {'@', ReadFileVersionLine},
};

LineReader ReaderFor(char Kind) {
  for (const auto& entry : kReaders)
    if (entry.kind == Kind) return entry.reader;
  return nullptr;
}

// Calls Visit(line) for each line; CR LF, CR and LF each end a line.
template <typename Visit>
void ForEachLine(const QByteArray& Bytes, Visit&& visit) {
  const char* data = Bytes.constData();
  const qsizetype size = Bytes.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < size; ++i) {
    char c = data[i];
    if (c != '\r' && c != '\n') continue;
    // A false return from visit stops the walk at once; two breaks in a row yield an empty line.
    if (!visit(std::string(data + start, static_cast<size_t>(i - start)))) return;
    // CR followed by LF counts as one break, so "a\r\nb" gives "a" and then "b" rather than an
    // empty line between them.
    if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line with no break is still visited, and its result is ignored because nothing follows
  // it.
  if (start < size) visit(std::string(data + start, static_cast<size_t>(size - start)));
}

void AppendLine(QByteArray& Out, std::initializer_list<const std::string*> Parts) {
  // Parts are joined with no separator, and every line ends in CR LF.
  for (const std::string* part : Parts) Out.append(part->data(), static_cast<qsizetype>(part->size()));
  Out.append("\r\n", 2);
}
}  // namespace

std::string LowerAscii(std::string Text) {
  // Only A to Z change, so letters of a language's code page are compared byte for byte.
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

bool IsComboBoxClass(const std::string& ClassName) {
  const std::string lower = LowerAscii(ClassName);
  // The class name decides how ReadComponentLine splits the fields and how CompsFileBytes writes
  // them back.
  return lower == "tcombobox" || lower == "ttntcombobox" || lower == "tflatcombobox";
}

bool IsRadioGroupClass(const std::string& ClassName) {
  const std::string lower = LowerAscii(ClassName);
  return lower == "tradiogroup" || lower == "ttntradiogroup";
}

TLineResult ReadLanguageLine(TLanguageTable& Table, const std::string& Line) {
  std::string rest = Body(Line);
  tkalba language;
  language.Name = CutShort(Field(rest));
  // The charset must parse or the line is Bad. Whatever remains after it is tried as the module
  // code page, which stays 0 when it does not parse.
  if (!TryReadInt(Field(rest), language.Charset)) return TLineResult::Bad;
  int moduleCodePage = 0;
  if (TryReadInt(rest, moduleCodePage)) language.ModuleCodePage = moduleCodePage;
  // CodePageRow is what later turns this language's bytes into Unicode.
  language.CodePageRow = CharsetToRow(language.Charset);
  Table.Languages.push_back(std::move(language));
  return TLineResult::Good;
}

TLineResult ReadFormLine(TLanguageTable& Table, const std::string& Line) {
  if (Table.Languages.empty()) return TLineResult::NoParent;
  std::string rest = Body(Line);
  tforma form;
  form.Name = CutShort(Field(rest));
  form.Caption = Field(rest);
  // Name is checked after it is cut short; a line with an empty name is Bad.
  if (form.Name.empty()) return TLineResult::Bad;
  Table.Languages.back().Forms.push_back(std::move(form));
  return TLineResult::Good;
}

TLineResult ReadComponentLine(TLanguageTable& Table, const std::string& Line) {
  if (Table.Languages.empty() || Table.Languages.back().Forms.empty()) return TLineResult::NoParent;
  std::string rest = Body(Line);
  tkomponentas component;
  component.Name = CutShort(Field(rest));
  component.ClassName = CutShort(Field(rest));
  if (component.Name.empty() || component.ClassName.empty()) return TLineResult::Bad;
  // A combo box keeps all of its remaining TAB-separated items in Text. A radio group keeps its
  // caption in Text and its items in Extra. Any other class keeps two fields, so
  // "&Btn\tTButton\tOK\tPress" gives Text "OK" and Extra "Press".
  if (IsComboBoxClass(component.ClassName)) {
    component.Text = rest;
  } else if (IsRadioGroupClass(component.ClassName)) {
    component.Text = Field(rest);
    component.Extra = rest;
  } else {
    component.Text = Field(rest);
    component.Extra = Field(rest);
  }
  Table.Languages.back().Forms.back().Components.push_back(std::move(component));
  return TLineResult::Good;
}

TLineResult ReadPhraseLine(TLanguageTable& Table, const std::string& Line) {
  if (Table.Languages.empty()) return TLineResult::NoParent;
  std::string rest = Body(Line);
  // An empty phrase is still stored, so position k keeps holding phrase k+1 in every language.
  Table.Languages.back().Phrases.push_back({Field(rest)});
  return TLineResult::Good;
}

TLineResult ReadFileVersionLine(TLanguageTable& Table, const std::string& Line) {
  std::string rest = Body(Line);
  // The key field is discarded here.
  Field(rest);  // the key is not looked at
  const std::string value = rest.substr(0, rest.find('.'));
  // Only the part before the first dot is searched, and a '3' wins over a '2'. "3.00" gives RUX3,
  // "2.00" gives RUX2 and "1.5" is Bad.
  const bool two = value.find('2') != std::string::npos;
  const bool three = value.find('3') != std::string::npos;
  if (!two && !three) return TLineResult::Bad;
  Table.FileMode = three ? TCompsMode::RUX3 : TCompsMode::RUX2;
  return TLineResult::Good;
}

bool LoadCompsBytes(TLanguageTable& Table, const QByteArray& Bytes, const QString& FileName, QString& ErrorText) {
  int lineNumber = 0;
  TLineResult failure = TLineResult::Good;
  ForEachLine(Bytes, [&](const std::string& line) {
    // Empty and skipped lines are counted too, so the number in an error message is the line's
    // 1-based place in the file.
    ++lineNumber;
    if (line.empty()) return true;
    LineReader reader = ReaderFor(line[0]);
    if (!reader) return true;
    failure = reader(Table, line);
    // The first result that is not Good stops reading, and what was stored before it stays in
    // Table.
    return failure == TLineResult::Good;
  });
  switch (failure) {
    case TLineResult::Good: return true;
    case TLineResult::Bad: ErrorText = FileName + ": error in line " + QString::number(lineNumber); break;
    // A line with nothing to belong to reports the same text as a missing file.
    case TLineResult::NoParent: ErrorText = "Not found " + FileName; break;
  }
  return false;
}

bool LoadCompsFile(TLanguageTable& Table, const QString& Path, QString& ErrorText) {
  const QString fileName = QFileInfo(Path).fileName();
  QFile file(Path);
  // A missing file, a file that cannot be opened and a failed read all produce "Not found".
  if (!QFileInfo::exists(Path) || !file.open(QIODevice::ReadOnly)) {
    ErrorText = "Not found " + fileName;
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    ErrorText = "Not found " + fileName;
    return false;
  }
  return LoadCompsBytes(Table, bytes, fileName, ErrorText);
}

void PadLanguagesToFirst(TLanguageTable& Table) {
  if (Table.Languages.size() < 2) return;
  const tkalba& first = Table.Languages[0];
  // Only the vectors inside language i grow here, and Languages itself is not resized, so the
  // reference to language 0 stays valid.
  for (size_t i = 1; i < Table.Languages.size(); ++i) {
    tkalba& language = Table.Languages[i];
    // Forms are padded before components, so language.Forms[f] exists for every f in the loop
    // below. Copied forms bring their components with them.
    if (language.Forms.size() < first.Forms.size()) {
      language.Forms.insert(language.Forms.end(), first.Forms.begin() + static_cast<ptrdiff_t>(language.Forms.size()),
                            first.Forms.end());
      // Padding marks the table modified, so the added entries get saved or asked about on close.
      Table.Prognust.Modified = true;
    }
    // The missing tail is copied in language 0's text. If language 0 has 5 phrases and this
    // language has 3, phrases 4 and 5 are appended. Extra entries beyond language 0 are kept.
    if (language.Phrases.size() < first.Phrases.size()) {
      language.Phrases.insert(language.Phrases.end(),
                              first.Phrases.begin() + static_cast<ptrdiff_t>(language.Phrases.size()),
                              first.Phrases.end());
      Table.Prognust.Modified = true;
    }
    for (size_t f = 0; f < first.Forms.size(); ++f) {
      const auto& reference = first.Forms[f].Components;
      auto& components = language.Forms[f].Components;
      if (components.size() >= reference.size()) continue;
      components.insert(components.end(), reference.begin() + static_cast<ptrdiff_t>(components.size()),
                        reference.end());
      Table.Prognust.Modified = true;
    }
  }
}

QByteArray CompsFileBytes(const TLanguageTable& Table) {
  QByteArray out;
  // The estimate only sizes the reserve. The per-line additions roughly cover the kind character,
  // the TABs and CR LF.
  size_t estimate = 32;
  for (const auto& language : Table.Languages) {
    for (const auto& form : language.Forms) {
      estimate += form.Name.size() + form.Caption.size() + 4;
      for (const auto& c : form.Components)
        estimate += c.Name.size() + c.ClassName.size() + c.Text.size() + c.Extra.size() + 6;
    }
    for (const auto& phrase : language.Phrases) estimate += phrase.Text.size() + 3;
  }
  out.reserve(static_cast<qsizetype>(estimate));

  // ReadFileVersionLine reads these two strings back as the same mode.
  const std::string version = Table.FileMode == TCompsMode::RUX3 ? "3.00" : "2.00";
  const std::string versionKey = "@FileVersion", percent = "%", equals = "=", amp = "&", dollar = "$";
  AppendLine(out, {&versionKey, &kTab, &version});
  for (const auto& language : Table.Languages) {
    const std::string charset = std::to_string(language.Charset);
    const std::string moduleCodePage = std::to_string(language.ModuleCodePage);
    // The module code page is always written, even when it is 0; ModuleCodePageName is never
    // written.
    AppendLine(out, {&percent, &language.Name, &kTab, &charset, &kTab, &moduleCodePage});
    for (const auto& form : language.Forms) {
      AppendLine(out, {&equals, &form.Name, &kTab, &form.Caption});
      for (const auto& c : form.Components) {
        // A combo box has no Extra field, since its items are already in Text. A radio group's
        // items follow Text as the last field, which matches how ReadComponentLine takes the rest
        // of the line.
        if (IsComboBoxClass(c.ClassName))
          AppendLine(out, {&amp, &c.Name, &kTab, &c.ClassName, &kTab, &c.Text});
        else
          AppendLine(out, {&amp, &c.Name, &kTab, &c.ClassName, &kTab, &c.Text, &kTab, &c.Extra});
      }
    }
    for (const auto& phrase : language.Phrases) AppendLine(out, {&dollar, &phrase.Text});
  }
  return out;
}

bool SaveCompsFile(TLanguageTable& Table, const QString& Path, QString& ErrorText) {
  const QByteArray bytes = CompsFileBytes(Table);
  TSaveFailure failure;
  if (!SaveBytesAtomically(Path, bytes, &failure)) {
    ErrorText = QString("Cannot create file \"%1\". %2").arg(UnbrokenPath(Path), failure.Reason);
    return false;
  }
  // Only a write that succeeded clears Modified; after a failure the table still counts as
  // changed.
  Table.Prognust.Modified = false;
  return true;
}
