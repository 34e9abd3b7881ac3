#pragma once
// The alarm-server record ($98 / $18) and the control-user record ($A2 / $22) of the
// Additional settings page. The page shows a few bits of the alarm-server record and
// writes the record back with every other bit as the module sent it.
#include "mytypes.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The alarm-server record as last read, 16 bytes when whole.
struct tSentiqSettings {
  tduomenys Data;
};

inline constexpr size_t AlarmRecordSize = 16;

// A run of bits inside one byte of a record.
struct ByteBits {
  size_t Byte;
  uint8_t Shift;
  uint8_t Width;
  constexpr uint8_t Mask() const { return static_cast<uint8_t>(((1u << Width) - 1u) << Shift); }
};

// The bits of the alarm-server record that the page shows.
namespace AlarmBits {
inline constexpr ByteBits ReportZoneNames{6, 0, 1};
inline constexpr ByteBits SaveEventLog{6, 1, 1};
inline constexpr ByteBits ReportUserNames{7, 7, 1};
inline constexpr ByteBits MotionHigh{12, 0, 2};  // bits 2-1 of the motion period code
inline constexpr ByteBits EventLogPeriod{12, 2, 3};
inline constexpr ByteBits TechnicalInfoPeriod{12, 5, 3};
inline constexpr ByteBits ControlViaService{13, 1, 1};
inline constexpr ByteBits EveryEvent{13, 6, 1};
inline constexpr ByteBits MotionLow{13, 7, 1};  // bit 0 of the motion period code
}  // namespace AlarmBits

uint8_t ReadByteBits(const tduomenys& Record, ByteBits Field);
// Clears the field, then sets it from the low bits of Value; outside the record: nothing.
void WriteByteBits(tduomenys& Record, ByteBits Field, uint8_t Value);

// Items of the three period lists.
inline constexpr std::array<std::string_view, 4> PeriodItems = {"No", "1 hour", "24 hours", "Every week"};
// The list item that shows a period code; -1 (no selection) for codes the lists lack.
int PeriodItemOfCode(int Code);
// The code written for a list's item; no selection writes 0.
int PeriodCodeOfItem(int Item);

// What the page shows of the record: period codes and switches.
struct AlarmServerChoices {
  int TechnicalInfo = 0;
  int EventLog = 0;
  int MotionDetection = 0;
  bool EveryEvent = false;
  bool ControlViaService = false;
  bool ReportUserNames = false;
  bool ReportZoneNames = false;
  bool SaveEventLog = false;
  bool operator==(const AlarmServerChoices&) const = default;
};

// Nothing for a record shorter than 16 bytes.
std::optional<AlarmServerChoices> ReadAlarmServerChoices(const tduomenys& Record);
// Puts the choices into the record; a record shorter than 16 bytes stays as it is.
void WriteAlarmServerChoices(tduomenys& Record, const AlarmServerChoices& Choices);

// Control users: up to ten entries, registered for control over GPRS.
inline constexpr int TCPUserRows = 10;
inline constexpr size_t TCPUserMinSize = 38;
inline constexpr size_t TCPUserTextPos = 9;
inline constexpr size_t TCPUserTextBytes = 28;
inline constexpr size_t TCPUserInUseByte = 37;
// Below this firmware a kind 0 module keeps only the first five entries.
inline constexpr int TCPUserFullFirmware = 200;
inline constexpr int TCPUserShortRows = 5;

struct TCPUserEntry {
  int Row = 0;
  QString Text;  // empty when the entry is not in use
};
// Nothing for a record that is too short or names a row beyond the list.
std::optional<TCPUserEntry> ParseTCPUser(const tduomenys& Record);
