#pragma once
// The live-record log: every live module log record as one line, the time stamp, a TAB
// and the record's bytes as upper-case hex. The main window saves these lines as the
// "_comm" file of a period-log pair; reopening such a file turns each line back into
// a record.
#include "mytypes.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The time stamp of a line, as single-byte text for the "_comm" file.
std::string LogDateTimeText(const QDateTime& Moment);

std::string CommLogLine(const std::string& DateText, const tduomenys& Record);
// The tool's own record: the letter F followed by Text, one byte per character.
tduomenys CommLogTextRecord(const std::string& Text);

struct TSavedLogLine {
  std::string DateText;
  tduomenys Record;
};

// Every TAB-separated field but the last, joined by ":", is the time stamp; the last
// field is the record in hex (an odd last digit is dropped). False when the record field
// is not hex (Error: the hex reader's text) or holds no whole byte (Error empty).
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
  size_t FirstBadLine = 0;  // from 1, among the lines given
  std::string FirstError;   // empty: the line holds no record
};

// Hands every good line to Decode, in order, and calls AfterLine after each line; a
// bad line is counted and skipped, so the lines after it still arrive.
TSavedLogReport DecodeSavedLog(const std::vector<std::string>& Lines,
                               const std::function<void(const TSavedLogLine&)>& Decode,
                               const std::function<void()>& AfterLine = {});

// The texts of the report on bad lines, in the user's language.
struct TSavedLogTexts {
  QString LinesRead = QStringLiteral("Lines read:");
  QString NotRecords = QStringLiteral("Lines that are not log records, skipped:");
  QString NoneAreRecords = QStringLiteral(
      "None of them is a log record: the file is not a saved event log, or it was saved with another log "
      "passphrase.");
  QString FirstAtLine = QStringLiteral("The first of them, at line");
  QString FirstOfThem = QStringLiteral("The first of them:");
  QString NoRecord = QStringLiteral("The line holds no record.");
};

// What became of the bad lines of the LinesRead lines read from a file; empty when there
// were none. WholeFile: the lines read are all the file's lines, so the first bad line is
// named by its number, which is its number in the file too; otherwise (parts of the file
// were left out, and the message about them says how many lines were read) it is not.
QString SavedLogLinesText(const TSavedLogReport& Report, size_t LinesRead, bool WholeFile,
                          const TSavedLogTexts& Texts = {});
