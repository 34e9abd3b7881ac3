#pragma once
// Adding one entry to every language of a translation table file: a phrase at the end
// of each language's phrases, or a component line at the end of one form's components.
// The file keeps its bytes; typed texts are encoded through each language's own
// code-page row.
#include "SafeSave.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// The section that stands for the phrase list.
inline constexpr std::string_view MESSAGE = "MESSAGE";

// What the editor offers to choose from: the form heads as the '=' lines write them
// ("=Form1"), then MESSAGE; and the class names of the '&' lines. Each once, letter
// case ignored, in file order.
struct CompsSections {
  std::vector<std::string> Sections;
  std::vector<std::string> ClassNames;
};
CompsSections ReadCompsSections(std::string_view Bytes);

struct CompsEntry {
  std::string Section;    // a form head or MESSAGE
  QString Name;           // of the new component
  std::string ClassName;  // of the new component, as the table writes it
  QString DefaultText;    // for every language
  QString LtText;         // for the language named "Lithuanian"; empty: DefaultText
};

// Why the entry would spoil the table (an empty phrase, a line break, a name the
// loader refuses); empty when it can go in.
QString EntryProblem(const CompsEntry& Entry);

struct InsertedEntry {
  std::string Bytes;    // the whole file again: empty lines dropped, CR LF line ends
  int PhraseIndex = 0;  // for MESSAGE: the new phrase's number in the last language
  QString Problem;      // set when the name is already used in the section; Bytes empty
};
InsertedEntry InsertEntry(std::string_view Bytes, const CompsEntry& Entry);

enum class AddEntryStatus {
  NoFile,   // nothing to add to; nothing said
  Refused,  // Message says why; the file is untouched
  Failed,   // reading or writing failed; Message says why; the file is whole
  Written,
};
struct AddEntryResult {
  AddEntryStatus Status = AddEntryStatus::NoFile;
  int PhraseIndex = 0;
  // With Refused, and with Failed when the file could not be read (its path as a box shows it).
  QString Message;
  TSaveFailure SaveFailure;  // with Failed and an empty Message: the file could not be written
};
// The table file an entry is added to, and the file the table with the entry is written to:
// the same file, or another where the table read may not be written.
struct CompsEditFiles {
  QString ReadFrom;
  QString WriteTo;  // its folder is made when missing; empty: nowhere to write, nothing done
};
// Inserts Entry into the table file ReadFrom and writes the result to WriteTo in one piece.
AddEntryResult AddEntry(const CompsEditFiles& Files, const CompsEntry& Entry);
// The same for a table rewritten in place.
AddEntryResult AddEntry(const QString& Path, const CompsEntry& Entry);
