/*
 * Translates between the 16-byte alarm-server record and the page's choices, and parses a
 * control-user record. ReadByteBits and WriteByteBits address a field by byte index, shift and
 * width. ReadAlarmServerChoices and WriteAlarmServerChoices apply them field by field, so bits the
 * page does not show keep the values the module sent. The motion period code is split over two
 * bytes and rejoined by MotionCode. PeriodItemOfCode and PeriodCodeOfItem map period codes to list
 * items, and ItemsRoundTrip checks that mapping at compile time.
 */
#include "AlarmServerSettings.h"

#include "CommonRoutines.h"

namespace {
constexpr int PeriodCodeCount = 8;
// Codes 1 and "No" share item 0; codes 5-7 have no item.
constexpr std::array<int, PeriodCodeCount> ItemOfCode = {0, 0, 1, 2, 3, -1, -1, -1};

// Checks that each list item survives a round trip through its code. Item 0 uses code 0 and item
// k>0 uses code k+1, so item 2 ("24 hours") becomes code 3, and ItemOfCode[3] gives 2 back.
constexpr bool ItemsRoundTrip() {
  for (int item = 0; item < static_cast<int>(PeriodItems.size()); ++item) {
    const int code = item == 0 ? 0 : item + 1;
    if (ItemOfCode[code] != item) return false;
  }
  return true;
}
static_assert(ItemsRoundTrip());

constexpr uint8_t InUseBit = 0x01;

// MotionHigh gives bits 2-1 and MotionLow gives bit 0; for example, high 2 and low 1 give code 5.
int MotionCode(const tduomenys& R) {
  return ReadByteBits(R, AlarmBits::MotionHigh) << 1 | ReadByteBits(R, AlarmBits::MotionLow);
}
}  // namespace

uint8_t ReadByteBits(const tduomenys& Record, ByteBits Field) {
  if (Field.Byte >= Record.size()) return 0;
  // Masks, then shifts down. With Shift 5 and Width 3 the mask is 0xE0, so byte 0xA4 reads as 5.
  return static_cast<uint8_t>((Record[Field.Byte] & Field.Mask()) >> Field.Shift);
}

void WriteByteBits(tduomenys& Record, ByteBits Field, uint8_t Value) {
  if (Field.Byte >= Record.size()) return;
  uint8_t& byte = Record[Field.Byte];
  // The mask drops Value bits above Width, so writing 9 into a 3-bit field stores 1.
  byte = static_cast<uint8_t>((byte & ~Field.Mask()) | ((Value << Field.Shift) & Field.Mask()));
}

int PeriodItemOfCode(int Code) { return Code >= 0 && Code < PeriodCodeCount ? ItemOfCode[Code] : -1; }

// Item 0 and negative items (no selection) both write code 0, so this never produces code 1.
int PeriodCodeOfItem(int Item) { return Item <= 0 ? 0 : Item + 1; }

std::optional<AlarmServerChoices> ReadAlarmServerChoices(const tduomenys& Record) {
  if (Record.size() < AlarmRecordSize) return std::nullopt;
  AlarmServerChoices c;
  c.TechnicalInfo = ReadByteBits(Record, AlarmBits::TechnicalInfoPeriod);
  c.EventLog = ReadByteBits(Record, AlarmBits::EventLogPeriod);
  c.MotionDetection = MotionCode(Record);
  c.EveryEvent = ReadByteBits(Record, AlarmBits::EveryEvent);
  c.ControlViaService = ReadByteBits(Record, AlarmBits::ControlViaService);
  c.ReportUserNames = ReadByteBits(Record, AlarmBits::ReportUserNames);
  c.ReportZoneNames = ReadByteBits(Record, AlarmBits::ReportZoneNames);
  c.SaveEventLog = ReadByteBits(Record, AlarmBits::SaveEventLog);
  return c;
}

void WriteAlarmServerChoices(tduomenys& Record, const AlarmServerChoices& Choices) {
  if (Record.size() < AlarmRecordSize) return;
  WriteByteBits(Record, AlarmBits::TechnicalInfoPeriod, static_cast<uint8_t>(Choices.TechnicalInfo));
  WriteByteBits(Record, AlarmBits::ControlViaService, Choices.ControlViaService);
  WriteByteBits(Record, AlarmBits::EveryEvent, Choices.EveryEvent);
  WriteByteBits(Record, AlarmBits::EventLogPeriod, static_cast<uint8_t>(Choices.EventLog));
  // The code is split the same way MotionCode joins it: code 6 writes 3 to MotionHigh and 0 to
  // MotionLow.
  WriteByteBits(Record, AlarmBits::MotionHigh, static_cast<uint8_t>(Choices.MotionDetection >> 1));
  WriteByteBits(Record, AlarmBits::MotionLow, static_cast<uint8_t>(Choices.MotionDetection & 1));
  WriteByteBits(Record, AlarmBits::ReportUserNames, Choices.ReportUserNames);
  WriteByteBits(Record, AlarmBits::ReportZoneNames, Choices.ReportZoneNames);
  WriteByteBits(Record, AlarmBits::SaveEventLog, Choices.SaveEventLog);
}

std::optional<TCPUserEntry> ParseTCPUser(const tduomenys& Record) {
  // Record[0] is the row number, and rows from TCPUserRows upward are refused.
  if (Record.size() < TCPUserMinSize || Record[0] >= TCPUserRows) return std::nullopt;
  TCPUserEntry entry;
  entry.Row = Record[0];
  // An entry whose in-use bit is clear keeps an empty Text, whatever its text bytes hold.
  if (Record[TCPUserInUseByte] & InUseBit)
    entry.Text = PrintableWide(BytesToWideBERange(Record, TCPUserTextPos, TCPUserTextBytes), true);
  return entry;
}
