/*
 * Turns compact-log event data into text. FindEventDescriptor and the name lookups read a table
 * row chosen by VersionRow, and each decoder first uses Short to make sure the bytes it reads are
 * there. The bit decoders build their text from the flag tables through SetNames or OkErrorLines,
 * and multi-byte fields are read little-endian. Module characters are converted through the system
 * code page before they join the UTF-8 text.
 */
#include "RUXx_LogDecompressor_descriptor.h"

#include "DateTimeText.h"
#include "SystemCodePage.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace {

const std::string CrLf = "\r\n";

// The data lacks bytes the decoder reads: say so and show what is there.
bool Short(const tduomenys& Data, size_t Needed, std::string& Text) {
  // Returns false when there are enough bytes, so a decoder goes on; otherwise Text holds the
  // message and the decoder returns it.
  if (Data.size() >= Needed) return false;
  Text = "Short data";
  if (Data.empty()) return true;
  std::string hex = BytesToHexSpaced(Data);
  hex.pop_back();
  Text += ": " + hex;
  return true;
}

uint32_t LittleEndian(const tduomenys& Data, size_t Pos, size_t Width) {
  uint32_t value = 0;
  // Byte i is shifted 8·i bits: 34 12 with Width 2 gives 0x1234. Callers check the length first
  // with Short.
  for (size_t i = 0; i < Width; ++i) value |= uint32_t{Data[Pos + i]} << (8 * i);
  return value;
}

template <typename Row>
std::string SetNames(const Row& Names, uint32_t Mask) {
  std::string text;
  // Names come in table order, and each one brings its own TAB; set bits that have no entry add
  // nothing.
  for (const auto& entry : Names)
    if (Mask & entry.Mask) text += entry.Name;
  return text;
}

// One line per named bit that is in either mask, after a line break.
template <typename Row>
std::string OkErrorLines(const Row& Names, uint32_t OkMask, uint32_t ErrorMask) {
  std::string text = CrLf;
  for (const auto& entry : Names) {
    // A bit set in both masks gives an OK line followed by an ERROR line.
    if (OkMask & entry.Mask) text += std::string(entry.Name) + "\tOK" + CrLf;
    if (ErrorMask & entry.Mask) text += std::string(entry.Name) + "\tERROR" + CrLf;
  }
  return text;
}

std::string ResultOf(uint8_t Flags, uint8_t Version) { return SetNames(ResultFlagNames[VersionRow(Version)], Flags); }

// The module's single-byte characters as they look on the platform's single-byte memo.
std::string SingleByteText(const std::string& Bytes) { return FromSystemCodePage(Bytes).toStdString(); }

}  // namespace

size_t VersionRow(uint8_t Version) {
  // Version 1 gives row 0; version 0, or version 5 (row 4, past the count), also falls back to row
  // 0.
  const size_t row = Version >= FirstCompressorVersion ? size_t(Version - FirstCompressorVersion) : 0;
  return row < CompressorVersionCount ? row : 0;
}

const tMLCEventDescriptor* FindEventDescriptor(uint32_t Id, uint8_t Version) {
  const auto& row = MlcEventTable[VersionRow(Version)];
  const auto it = std::lower_bound(std::begin(row), std::end(row), Id,
                                   [](const tMLCEventDescriptor& e, uint32_t id) { return e.Id < id; });
  return it != std::end(row) && it->Id == Id ? &*it : nullptr;
}

bool FindValueName(std::span<const tValuesDescriptor> Table, int HighIndex, uint32_t Value, std::string& Name) {
  bool found = false;
  // A negative HighIndex scans nothing; a HighIndex past the end is cut to the table's size.
  const size_t end = HighIndex < 0 ? 0 : std::min(Table.size(), size_t(HighIndex) + 1);
  for (size_t i = 0; i < end; ++i)
    if (Table[i].Value == Value) {
      Name = Table[i].Name;
      found = true;
    }
  return found;
}

// Fields packed into four bytes; the minute and second are spread over the top bits.
std::string TimestampText(const tduomenys& Data, uint8_t) {
  std::string text;
  if (Short(Data, 4, text)) return text;
  const uint8_t b0 = Data[0], b1 = Data[1], b2 = Data[2], b3 = Data[3];
  if (b0 == 0 || b1 == 0 || b2 == 0) return "Invalid";
  // Byte 0 holds the year minus 2000 in its low six bits, byte 1 the month in its low four, byte 2
  // the day in its low five and byte 3 the hour in its low five. With b0 = 0x58 and b1 = 0x3A the
  // year is 2024, the month 10 and the minute (1 << 4) | 3 = 19.
  const QDate date((b0 & 0x3F) + 2000, b1 & 0x0F, b2 & 0x1F);
  const int minute = ((b0 >> 6) << 4) | (b1 >> 4);
  const int second = ((b2 >> 5) << 3) | (b3 >> 5);
  const QTime time(b3 & 0x1F, minute, second);
  // A field out of its calendar range reads as a bad stamp, not as an error that ends decoding.
  if (!date.isValid() || !time.isValid()) return "Invalid";
  return std::string(12, '\t') + DateTimeText(date, time).toStdString();
}

std::string SetupStepsText(const tduomenys& Data, uint8_t Version) {
  std::string text;
  if (Short(Data, 8, text)) return text;
  // Bytes 0–3 are the OK mask and bytes 4–7 the error mask.
  return OkErrorLines(SetupStepNames[VersionRow(Version)], LittleEndian(Data, 0, 4), LittleEndian(Data, 4, 4));
}

std::string QueryFlagsText(const tduomenys& Data, uint8_t Version) {
  std::string text;
  if (Short(Data, 4, text)) return text;
  return OkErrorLines(QueryFlagNames[VersionRow(Version)], LittleEndian(Data, 0, 2), LittleEndian(Data, 2, 2));
}

std::string ModemStatusText(const tduomenys& Data, uint8_t Version) {
  std::string text;
  if (Short(Data, 3, text)) return text;
  // Bytes 0–1 are the state mask, and byte 2 is the signal, shown in decimal.
  return "Signal:" + std::to_string(Data[2]) + "\t" +
         SetNames(ModemStateNames[VersionRow(Version)], LittleEndian(Data, 0, 2));
}

std::string ResultText(const tduomenys& Data, uint8_t Version) {
  std::string text;
  if (Short(Data, 1, text)) return text;
  return ResultOf(Data[0], Version);
}

std::string NumberResultText(const tduomenys& Data, uint8_t Version) {
  std::string text;
  if (Short(Data, 2, text)) return text;
  return std::to_string(Data[1]) + " " + ResultOf(Data[0], Version);
}

std::string TcpSendText(const tduomenys& Data, uint8_t Version) {
  constexpr uint32_t NxbusProtocol = 15;
  std::string text;
  if (Short(Data, 5, text)) return text;
  const size_t row = VersionRow(Version);
  // Byte 1 has the channel in its low two bits and the protocol above them: 0x3D gives channel 1
  // and protocol 15. Bytes 3–4 are the length, low byte first.
  const uint32_t channel = Data[1] & 3;
  const uint32_t protocol = Data[1] >> 2;
  const uint32_t length = Data[3] + 256u * Data[4];
  std::string protocolName;
  // The whole row is scanned; a protocol that is not listed leaves the name empty.
  FindValueName(ProtocolNames[row], int(std::size(ProtocolNames[row])) - 1, protocol, protocolName);
  text = std::to_string(channel) + " " + ResultOf(Data[0], Version) + "\tLength:  " + std::to_string(length) +
         "\tProtocol: " + protocolName;
  // Only the NXB protocol has its command byte, Data[2], named.
  if (protocol != NxbusProtocol) return text;
  std::string command;
  if (FindValueName(CommandTypeNames[row], int(std::size(CommandTypeNames[row])) - 1, Data[2], command))
    return text + "\tCommand: " + command;
  return text + "\tunknown command";
}

std::string HexBytesText(const tduomenys& Data, uint8_t) { return BytesToHexSpaced(Data); }

std::string CharsText(const tduomenys& Data, uint8_t) { return SingleByteText(BytesToStr(Data)); }

// 16-bit little-endian characters of which only the low byte counts.
std::string WideCharsText(const tduomenys& Data, uint8_t) {
  std::string text;
  // Only the even bytes are read: 41 00 42 00 gives "AB".
  for (size_t i = 0; i < Data.size(); i += 2) text += char(Data[i]);
  // Leading spaces are dropped; when the text is all spaces, the search returns npos and the whole
  // text is erased.
  text.erase(0, text.find_first_not_of(' '));
  return SingleByteText(text);
}
