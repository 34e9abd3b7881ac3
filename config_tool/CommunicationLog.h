#pragma once
// The communication log: time-stamped lines of the traffic between the module and its
// GSM modem, the facts the window takes from them, and the names of the period-log files.
#include "StatusDisplay.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A save of both period logs follows the line that takes the log past this many lines.
inline constexpr size_t UsartLogSaveLines = 15000;
// The event-log table is emptied when a modem line finds it holding more rows.
inline constexpr size_t EventLogMaxRows = 60000;

// The row a modem firmware-update line adds to the event log ("Tech info").
inline constexpr const char* FotaRowShort = "MFOTA";
inline constexpr uint32_t FotaRowColor = 0xF0CAA6;  // sky blue, 0x00BBGGRR
inline constexpr uint16_t FotaRowCategory = 34;

// CR deleted, LF made a blank, NUL made '.'.
std::string CleanUsartText(std::string_view Output);
// "MC55iCR:12 MC55iSR00 MC55iFlags8F TCPSR0102" for the last status report.
std::string RegisterPrefix(const TLastStatus& Status);
// ">>" + text to the modem, "<<" + text from it; with Registers, an outgoing line gets
// the register prefix and CR LF in front.
std::string MarkUsartText(const std::string& Cleaned, bool OutGoing, const TLastStatus* Registers = nullptr);
// The time stamp of a line, as single-byte text for the period-log file.
std::string UsartDateTimeText(const QDateTime& Moment);

// What one marked modem line tells. Fields the line does not give stay empty.
struct TModemLineFacts {
  bool FirmwareUpdate = false;  // "FOTA": add an event-log row
  bool OperatorReset = false;   // "ATE0" or "+COPS=1": operator texts emptied
  std::optional<std::string> OperatorCode;
  std::optional<std::string> OperatorName;
  std::optional<std::string> AccessTech;
  bool OperatorChanged = false;  // set by a reset or by the +COPS: answer
};
TModemLineFacts ParseModemLine(const std::string& Line);
// "2G", "3G" or "LTE" for an access technology number of +COPS:; nullopt for others.
std::optional<std::string_view> AccessTechnologyName(int Code);

// start + " - " + end, each "year_month_day hour_minute" without leading zeros.
QString PeriodLogName(const QDateTime& Start, const QDateTime& End);
// DataFolder + "Logs/"; relative to the current folder when DataFolder is empty.
QString PeriodLogFolder(const QString& DataFolder);
inline constexpr const char* UsartLogSuffix = ".rxl";
inline constexpr const char* CommLogSuffix = "_comm.rxl";
// Name, or Name + " (2)", " (3)", ... when Folder already holds a file of that pair, so
// that a second save within one minute does not replace the first.
QString FreePeriodLogName(const QString& Folder, const QString& Name);
