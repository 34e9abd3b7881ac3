#pragma once
// The editor's own records of the translation table comps.txt, its reader and its writer.
// Texts stay single-byte, in the code page of their language, until shown.
#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

struct tkomponentas {
  std::string Name;       // at most 30 characters
  std::string ClassName;  // at most 30 characters
  std::string Text;       // caption or text; for a combo box its TAB-separated items
  std::string Extra;      // hint; for a radio group its TAB-separated items
};

struct tforma {
  std::string Name;  // at most 30 characters
  std::string Caption;
  std::vector<tkomponentas> Components;
};

struct tsoobshenije {
  std::string Text;  // may be empty; in mode RUX3 a hint may follow the first backslash
};

struct tkalba {
  std::string Name;  // at most 30 characters
  int Charset = 0;
  int ModuleCodePage = 0;
  int CodePageRow = 1;
  std::string ModuleCodePageName;  // only for a language added in the editor; never written
  std::vector<tforma> Forms;
  std::vector<tsoobshenije> Phrases;  // element k holds phrase k+1
};

struct tprognust {
  bool Modified = false;
  QString CompsPath;
  QString TablesPath;  // unused
};

enum class TCompsMode { RUX2 = 0, RUX3 = 1 };

struct TLanguageTable {
  std::vector<tkalba> Languages;  // index 0 is the reference language
  TCompsMode FileMode = TCompsMode::RUX2;
  tprognust Prognust;
};

constexpr size_t ShortTextLength = 30;

std::string LowerAscii(std::string Text);
bool IsComboBoxClass(const std::string& ClassName);
bool IsRadioGroupClass(const std::string& ClassName);

// Good: stored; Bad: the line breaks the format; NoParent: nothing to belong to (not stored).
enum class TLineResult { Good, Bad, NoParent };
TLineResult ReadLanguageLine(TLanguageTable& Table, const std::string& Line);
TLineResult ReadFormLine(TLanguageTable& Table, const std::string& Line);
TLineResult ReadComponentLine(TLanguageTable& Table, const std::string& Line);
TLineResult ReadPhraseLine(TLanguageTable& Table, const std::string& Line);
TLineResult ReadFileVersionLine(TLanguageTable& Table, const std::string& Line);

// Appends what the file holds to Table (it is not emptied first). ErrorText: "Not found <name>"
// or "<name>: error in line <n>"; what was read before a failure stays.
bool LoadCompsFile(TLanguageTable& Table, const QString& Path, QString& ErrorText);
bool LoadCompsBytes(TLanguageTable& Table, const QByteArray& Bytes, const QString& FileName, QString& ErrorText);

// Lengthens every other language to language 0's forms, phrases and components (by position).
void PadLanguagesToFirst(TLanguageTable& Table);

// The whole table in canonical order with CR LF line ends.
QByteArray CompsFileBytes(const TLanguageTable& Table);
// Writes atomically; Modified is cleared only when the file was written. On failure the old
// file stays whole and ErrorText, the text of a box, says why.
bool SaveCompsFile(TLanguageTable& Table, const QString& Path, QString& ErrorText);
