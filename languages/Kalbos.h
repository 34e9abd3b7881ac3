#pragma once
// The translation table (comps.txt): languages, each with the texts of the program's
// forms and a numbered list of phrases. Texts stay single-byte, in the code page that
// the language's charset selects, until a widget shows them.
#include <QString>

#include <string>
#include <string_view>
#include <vector>

// Fixed capacities of the record fields, in bytes; longer texts are cut.
constexpr size_t ShortNameLength = 30;
constexpr size_t FormCaptionLength = 100;
constexpr size_t PhraseLength = 200;

struct tkomponentas {
  std::string Name;       // up to 30
  std::string ClassName;  // up to 30, as the table writes it
  std::string Text;       // caption or text; the TAB-separated items of a combo box
  std::string Extra;      // hint; the TAB-separated items of a radio group
};

struct tforma {
  std::string Name;     // up to 30
  std::string Caption;  // up to 100
  std::vector<tkomponentas> Components;
};

struct tkalba {
  std::string Name;  // up to 30
  int Charset = 0;
  int ModuleCodePage = 0;
  std::vector<tforma> Forms;
  std::vector<std::string> Phrases;  // element k is phrase k+1, each up to 200
};

using TKalbos = std::vector<tkalba>;

extern TKalbos Languages;
// Index into Languages of the language applied last; may lie beyond a table that a
// later load left shorter, so read it through CurrentLanguageRecord().
extern int CurrentLanguage;
extern int CurrentCodePageRow;

// True when every line was read. Otherwise ErrorText is "<n> bloga eilute QZTcomps.txt"
// for a bad line n (lines before it stay loaded) or "Not found <file name>".
bool LoadLanguageFile(const QString& Path, std::string& ErrorText);
// The same for the file's bytes; FileName only names the file in ErrorText.
bool LoadLanguageBytes(std::string_view Bytes, const std::string& FileName, std::string& ErrorText);

// The lines of a table file, without their ends; CR LF, CR or LF ends a line.
std::vector<std::string_view> SplitTableLines(std::string_view Bytes);

enum class LineStatus {
  Good,
  Bad,
  NoParent,  // a form or phrase before any language, a component before any form
};
// Each takes one whole line, its kind character included, and adds one record.
LineStatus ParseLanguageLine(const std::string& Line);
LineStatus ParseFormLine(const std::string& Line);
LineStatus ParseComponentLine(const std::string& Line);
LineStatus ParsePhraseLine(const std::string& Line);

// Nullptr while CurrentLanguage lies outside Languages.
const tkalba* CurrentLanguageRecord();
// Index of the first language named exactly Name (letter case counts), or -1.
int FindLanguage(const std::string& Name);
// Makes language Index current and picks its code-page row; false when it does not exist.
bool SelectLanguage(int Index);
// The current language's module code page, 0 while there is none.
int CurrentModuleCodePage();
int CurrentCharset();

// Phrase N (from 1) of the current language; "UF: N" when the language has no phrase N;
// empty while no language is loaded or the current one is gone.
std::string GetPhrase(int N);
// A single-byte text of the current language as Unicode.
QString ToWide(const std::string& Text);
