#pragma once
// The live-record log: every live module log record as one line, the time stamp, a TAB
// and the record's bytes as upper-case hex. The main window saves these lines as the
// "_comm" file of a period-log pair; reopening such a file turns each line back into
// a record.
#include "mytypes.h"

#include <QDateTime>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The locale's short date, a blank and HH:mm:ss, as single-byte text.
std::string LogDateTimeText(const QDateTime& Moment);

std::string CommLogLine(const std::string& DateText, const tduomenys& Record);
// The tool's own record: the letter F followed by Text, one byte per character.
tduomenys CommLogTextRecord(const std::string& Text);

struct TSavedLogLine {
  std::string DateText;
  tduomenys Record;
};

// Every TAB-separated field but the last, joined by ":", is the time stamp; the last
// field is the record in hex (an odd last digit is dropped). False, with Error set,
// when the record field is not hex or is empty.
bool ParseSavedLogLine(const std::string& Line, TSavedLogLine& Out, std::string& Error);

class TCommLog {
 public:
  using Clock = std::function<QDateTime()>;
  explicit TCommLog(Clock Now = {});

  // Records nothing unless Live.
  void Add(bool Live, const tduomenys& Record);
  void AddText(const std::string& Text);

  std::vector<std::string>& Lines() { return lines_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  size_t Size() const { return lines_.size(); }
  void Clear() { lines_.clear(); }

 private:
  Clock now_;
  std::vector<std::string> lines_;
};

// What became of the lines of one reopened file. Blank lines are skipped silently.
struct TSavedLogReport {
  size_t Decoded = 0;
  size_t BadLines = 0;
  size_t FirstBadLine = 0;  // from 1
  std::string FirstError;
};

// Hands every good line to Decode, in order, and calls AfterLine after each line; a
// bad line is counted and skipped, so the lines after it still arrive.
TSavedLogReport DecodeSavedLog(const std::vector<std::string>& Lines,
                               const std::function<void(const TSavedLogLine&)>& Decode,
                               const std::function<void()>& AfterLine = {});

// What became of the bad lines; empty when there were none.
std::string SavedLogLinesText(const TSavedLogReport& Report);
// The same, naming the file.
std::string SavedLogErrorText(const std::string& FileName, const TSavedLogReport& Report);
