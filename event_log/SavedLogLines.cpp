/*
 * Writes live log records as "time TAB hex" lines and reads such lines back. TCommLog gathers the
 * lines with a time stamp taken from its clock. DecodeSavedLog runs ParseSavedLogLine over every
 * line, passes the good ones on and counts the bad ones. SavedLogLinesText turns those counts into
 * the message the user sees.
 */
#include "SavedLogLines.h"

#include "DateTimeText.h"
#include "SystemCodePage.h"
#include "UnitEil.h"

#include <utility>

namespace {
constexpr char FieldSeparator = '\t';
constexpr char TextRecordLetter = 'F';
}  // namespace

std::string LogDateTimeText(const QDateTime& Moment) { return DateTimeFileText(Moment); }

std::string CommLogLine(const std::string& DateText, const tduomenys& Record) {
  return DateText + FieldSeparator + BytesToHex(Record);
}

tduomenys CommLogTextRecord(const std::string& Text) { return StrToBytes(TextRecordLetter + Text); }

bool ParseSavedLogLine(const std::string& Line, TSavedLogLine& Out, std::string& Error) {
  std::string rest = Line;
  // Lines saved with CRLF endings keep a trailing '\r', which would otherwise end up in the hex
  // field.
  if (!rest.empty() && rest.back() == '\r') rest.pop_back();
  std::string dateText, field;
  // While a TAB remains, the head field joins the time stamp: "d\tt\tAB" gives "d:t" with "AB"
  // left as the record.
  while (rest.find(FieldSeparator) != std::string::npos) {
    if (!dateText.empty()) dateText += ':';
    SplitHead(rest, std::string(1, FieldSeparator), field);
    dateText += field;
  }
  // Under two hex digits there is no whole byte; Error is cleared so that the report says "no
  // record".
  if (rest.size() < 2) {
    Error.clear();
    return false;
  }
  try {
    // HexToBytes signals non-hex input by throwing RuxError; Out is left untouched in that case.
    Out.Record = HexToBytes(rest);
  } catch (const RuxError& e) {
    Error = e.what();
    return false;
  }
  Out.DateText = std::move(dateText);
  return true;
}

TCommLog::TCommLog(Clock Now) : now_(std::move(Now)) {
  // An empty clock falls back to the current system time.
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
    // Blank lines skip this call through the continue above; bad lines still get it.
    if (AfterLine) AfterLine();
  }
  return report;
}

QString SavedLogLinesText(const TSavedLogReport& Report, size_t LinesRead, bool WholeFile,
                          const TSavedLogTexts& Texts) {
  if (Report.BadLines == 0) return {};
  QString text;
  if (WholeFile) text = Texts.LinesRead + u' ' + QString::number(LinesRead) + u'\n';
  text += Texts.NotRecords + u' ' + QString::number(Report.BadLines);
  if (Report.Decoded == 0) text += u'\n' + Texts.NoneAreRecords;
  // An empty error means the line held no whole byte, which has its own phrase; a hex reader's
  // text is decoded from the system code page.
  const QString error = Report.FirstError.empty() ? Texts.NoRecord : FromSystemCodePage(Report.FirstError);
  text += u'\n' + (WholeFile ? Texts.FirstAtLine + u' ' + QString::number(Report.FirstBadLine) + u':'
                              : Texts.FirstOfThem) +
          u' ' + error;
  return text;
}
