#pragma once
// Service and production tools of the main window without the window: the SN/IMEI list
// kept in the program folder, the production test numbers of Settings.ini and the
// modem identity text of the status bar.
#include "SafeSave.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One module of the SN/IMEI list.
struct tIMEIFile {
  std::string Name;
  std::string SerialNumber;
  std::string Imei;
  bool operator==(const tIMEIFile&) const = default;
};
using tIMEIFiles = std::vector<tIMEIFile>;

inline constexpr std::string_view SnImeiHeader = "/* Name\t\t\tSN\t\tIMEI */";

// Lines of a text file, split at CR LF, LF or CR; a closing line break adds no line.
std::vector<std::string> SplitTextLines(std::string_view Text);
// Every line followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& Lines);

// Lines that are empty or begin with "/" hold no module.
bool IsSnImeiRecordLine(std::string_view Line);
// Name, serial number and IMEI, split at TAB characters; missing fields are empty.
tIMEIFile ParseSnImeiLine(std::string Line);
tIMEIFiles ParseSnImeiList(const std::vector<std::string>& Lines);
// Not empty and without a #0 character.
bool ImeiIsValid(std::string_view Imei);
// A field as the list stores it: control characters would split its fields or lines,
// so each becomes a blank.
std::string SnImeiField(std::string_view Text);
// Name TAB serial number TAB IMEI TAB, fields as SnImeiField leaves them.
std::string SnImeiRecordLine(const tIMEIFile& Module);

enum class SnImeiOutcome {
  AlreadyListed,  // a record has this serial number; nothing added
  Added,          // one record line appended
  NotAdded,       // a new serial number but no valid IMEI
};
// Appends Module to the list's Lines unless its serial number is listed already or its
// IMEI is not valid; every other line stays as it was.
SnImeiOutcome AddSnImeiRecord(std::vector<std::string>& Lines, const tIMEIFile& Module);

// The list file of Path, created with its header line when missing, with Module added.
struct SnImeiFileResult {
  enum class Status {
    CreateFailed,  // the missing file could not be created
    ReadFailed,    // the file could not be read
    Malformed,     // not a text list (it holds #0 bytes); left as it was
    WriteFailed,   // the old file stays whole
    Saved,         // the list holds the module now (Outcome says how)
  };
  Status What = Status::Saved;
  SnImeiOutcome Outcome = SnImeiOutcome::NotAdded;
  QString ReadReason;        // with ReadFailed: the platform's reason
  TSaveFailure SaveFailure;  // with CreateFailed and WriteFailed
};
// Step one: the file exists afterwards (false with Failure when it could not be made).
bool EnsureSnImeiFile(const QString& Path, TSaveFailure* Failure);
// Step two: loads the list, adds Module and saves the list when a line was added.
SnImeiFileResult AddToSnImeiFile(const QString& Path, const tIMEIFile& Module);

// Production test numbers: Settings.ini keys "PhoneNumber1" to "PhoneNumber3", each a text
// of exactly 11 characters.
inline constexpr int ProductionNumberCount = 3;
inline constexpr size_t ProductionNumberLength = 11;
std::string ProductionNumberKey(int N);
bool IsProductionNumber(std::string_view Text);
// The numbers of the three keys, in key order, that have the right length.
std::vector<std::string> ReadProductionNumbers(const std::function<std::string(const std::string& Key)>& Read);
// (key, value) for each of the first three items that may be stored; other keys stay.
std::vector<std::pair<std::string, std::string>> ProductionNumbersToWrite(const std::vector<std::string>& Items);

// The modem's text for the status bar: blanks and control characters cut off both ends.
std::string TrimModemText(std::string_view Text);
