#include "SavedLogLines.h"

#include "DateTimeText.h"
#include "UnitEil.h"

#include <utility>

namespace {
constexpr char FieldSeparator = '\t';
constexpr char TextRecordLetter = 'F';
}  // namespace

std::string LogDateTimeText(const QDateTime& Moment) { return ShortDateTimeText(Moment); }

std::string CommLogLine(const std::string& DateText, const tduomenys& Record) {
  return DateText + FieldSeparator + BytesToHex(Record);
}

tduomenys CommLogTextRecord(const std::string& Text) { return StrToBytes(TextRecordLetter + Text); }

bool ParseSavedLogLine(const std::string& Line, TSavedLogLine& Out, std::string& Error) {
  std::string rest = Line;
  if (!rest.empty() && rest.back() == '\r') rest.pop_back();
  std::string dateText, field;
  while (rest.find(FieldSeparator) != std::string::npos) {
    if (!dateText.empty()) dateText += ':';
    SplitHead(rest, std::string(1, FieldSeparator), field);
    dateText += field;
  }
  if (rest.size() < 2) {
    Error = "no record";
    return false;
  }
  try {
    Out.Record = HexToBytes(rest);
  } catch (const RuxError& e) {
    Error = e.what();
    return false;
  }
  Out.DateText = std::move(dateText);
  return true;
}

TCommLog::TCommLog(Clock Now) : now_(std::move(Now)) {
  if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
}

void TCommLog::Add(bool Live, const tduomenys& Record) {
  if (!Live) return;
  lines_.push_back(CommLogLine(LogDateTimeText(now_()), Record));
}

void TCommLog::AddText(const std::string& Text) { Add(true, CommLogTextRecord(Text)); }

TSavedLogReport DecodeSavedLog(const std::vector<std::string>& Lines,
                               const std::function<void(const TSavedLogLine&)>& Decode,
                               const std::function<void()>& AfterLine) {
  TSavedLogReport report;
  TSavedLogLine parsed;
  std::string error;
  for (size_t i = 0; i < Lines.size(); ++i) {
    const std::string& line = Lines[i];
    if (line.empty() || line == "\r") continue;
    if (ParseSavedLogLine(line, parsed, error)) {
      ++report.Decoded;
      Decode(parsed);
    } else if (report.BadLines++ == 0) {
      report.FirstBadLine = i + 1;
      report.FirstError = error;
    }
    if (AfterLine) AfterLine();
  }
  return report;
}

std::string SavedLogLinesText(const TSavedLogReport& Report) {
  if (Report.BadLines == 0) return {};
  std::string text = std::to_string(Report.BadLines) + " of " + std::to_string(Report.BadLines + Report.Decoded) +
                     " lines are not log records and were skipped";
  if (Report.Decoded == 0) text += " (not a saved event log, or saved with another passphrase)";
  text += ".\nFirst at line " + std::to_string(Report.FirstBadLine) + ": " + Report.FirstError;
  return text;
}

std::string SavedLogErrorText(const std::string& FileName, const TSavedLogReport& Report) {
  const std::string text = SavedLogLinesText(Report);
  return text.empty() ? text : FileName + ": " + text;
}
