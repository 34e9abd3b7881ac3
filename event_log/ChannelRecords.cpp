// GPRS channel frames, alarm-server packets and remote-server records.
#include "ChannelRecords.h"

#include "GccFalseWarnings.h"
#include "LogRecordGroups.h"
#include "ReportingTexts.h"
#include "SentiqTexts.h"
#include "TextTables.h"
#include "UnitEil.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

// Row colours. The SNTQ OUT packet row repeats AlarmServerColor's value as a literal, and type 88
// uses PacketErrorColor's value.
constexpr TColor ChannelColor = 0x004BB7;
constexpr TColor ChannelInColor = 0x005BB7;
constexpr TColor AlarmServerColor = 0x910091;
constexpr TColor PacketErrorColor = 0xFF93C9;
constexpr TColor RemoteColor = 0xFF0080;
constexpr TColor RemoteInColor = 0xFF4080;
constexpr TColor RemoteInfoColor = 0xFF8080;
// Used by UnknownConnectionStart.
constexpr TColor NoColor = 0x000000;

// Rows about a connection take the category of its filter box.
constexpr uint16_t Channel1Category = 18;
// Each value equals a record type of the same connection: 18 and 26 are the first outgoing frame
// types of the two channels, 4 is SNTQ OUT and 75 is REMOTE OUT.
constexpr uint16_t Channel2Category = 26;
constexpr uint16_t AlarmServerCategory = 4;
constexpr uint16_t RemoteCategory = 75;

// Connections as the module numbers them in types 49 and 53.
constexpr uint8_t Channel1Link = 0;
// Number 2 names no connection here. A type 49 record with it gets the unlabelled row, and type 53
// finds no row for it under sub-codes 3 and 8.
constexpr uint8_t Channel2Link = 1;
constexpr uint8_t AlarmServerLink = 3;
constexpr uint8_t RemoteLink = 4;

// Phrase numbers given to Ctx.Phrase.
constexpr int ReceivedPhrase = 91;
constexpr int ServerPhrase = 92;
constexpr int InfoPhrase = 93;
constexpr int ConnectingPhrase = 222;
constexpr int ErrorPhrase = 243;
constexpr int DisconnectedPhrase = 269;

// ---- alarm-server packets and remote-server traffic: one row per type ----

struct TTypeRow {
  uint16_t Code;  // record type
  const char* Short;
  TColor Color;
};

// Each packet type has its own colour; type 88 marks packets received out of sequence.
constexpr TTypeRow PacketRows[] = {
    {4, "SNTQ OUT", 0x910091}, {5, "SNTQ IN", 0x800080},
    {6, "TUNEL OUT", 0xF200F2}, {7, "TUNEL IN", 0xD900D9},
    {88, "SNTQ IN WRONG SEQ", 0xFF93C9},
};
static_assert(SortedByCode(PacketRows));

constexpr TTypeRow RemoteTrafficRows[] = {
    {74, "REMOTE IN", RemoteInColor},
    {75, "REMOTE OUT", RemoteColor},
};
static_assert(SortedByCode(RemoteTrafficRows));

void decodeAlarmServerPacket(TLogRecordContext& Ctx) {
  const TTypeRow* row = FindByCode(PacketRows, Ctx.Type());
  if (!row) return;
  // The packet's form follows the setting itself, also for reopened records.
  const bool logFull = Ctx.Flags().LogFull;
  // The type goes in as a byte together with every byte after it, and !logFull asks for the brief
  // form.
  TPacketText parts = SentiqPacketParts(static_cast<uint8_t>(Ctx.Type()), Ctx.BytesFrom(1), !logFull, Ctx.Phrases());
  // The module's own text comes first, and the packet's text is appended after it through Record.
  const TMixedText text = TMixedText(std::move(parts.Ours)).Record(parts.Packet);
  const bool error = text.Joined().find("D:ERR") != std::string::npos;
  // The error colour needs both the full setting and "D:ERR" somewhere in the joined text.
  // Otherwise the row keeps its type colour.
  const TColor color = logFull && error ? PacketErrorColor : row->Color;
  Ctx.AddMixedRow(row->Short, text, color);
}

void decodeRemoteTraffic(TLogRecordContext& Ctx) {
  const TTypeRow* row = FindByCode(RemoteTrafficRows, Ctx.Type());
  // The text from byte 1 goes through AddRecordRow with the type's label and colour.
  if (row) Ctx.AddRecordRow(row->Short, Ctx.TextFrom(1), row->Color);
}

// ---- reporting frames of the two GPRS channels ----

enum class TFrameText : uint8_t {
  NoRow,  // FIBRO frames sent are logged again as types 51, 52, 56 and 57
  E2Sent,
  CsvSent,
  SiaSent,
  E2Received,
  CsvReceived,
  FibroReceived,
  SiaReceived,
  SiaReceivedOutOfSequence,  // two type bytes before the frame
};

struct TFrameRow {
  uint16_t Code;  // record type
  const char* Short;
  TFrameText Text;
  TColor Color;
};

// The CH2 rows repeat the CH1 layout eight types higher. 0x5900 and 0x5901 are the out-of-sequence
// SIA frames of CH1 and CH2.
constexpr TFrameRow FrameRows[] = {
    {18, "GPRS CH1 OUT E2", TFrameText::E2Sent, ChannelColor},
    {19, "GPRS CH1 OUT CSV", TFrameText::CsvSent, ChannelColor},
    {20, "GPRS CH1 OUT FIB", TFrameText::NoRow, ChannelColor},
    {21, "GPRS CH1 OUT SIA", TFrameText::SiaSent, ChannelColor},
    {22, "GPRS CH1 IN E2", TFrameText::E2Received, ChannelInColor},
    {23, "GPRS CH1 IN CSV", TFrameText::CsvReceived, ChannelInColor},
    {24, "GPRS CH1 IN FIBRO", TFrameText::FibroReceived, ChannelInColor},
    {25, "GPRS CH1 IN SIA", TFrameText::SiaReceived, ChannelInColor},
    {26, "GPRS CH2 OUT E2", TFrameText::E2Sent, ChannelColor},
    {27, "GPRS CH2 OUT CSV", TFrameText::CsvSent, ChannelColor},
    {28, "GPRS CH2 OUT FIB", TFrameText::NoRow, ChannelColor},
    {29, "GPRS CH2 OUT SIA", TFrameText::SiaSent, ChannelColor},
    {30, "GPRS CH2 IN E2", TFrameText::E2Received, ChannelInColor},
    {31, "GPRS CH2 IN CSV", TFrameText::CsvReceived, ChannelInColor},
    {32, "GPRS CH2 IN FIBRO", TFrameText::FibroReceived, ChannelInColor},
    {33, "GPRS CH2 IN SIA", TFrameText::SiaReceived, ChannelInColor},
    {0x5900, "GPRS CH1 IN SIA BAD SEQ", TFrameText::SiaReceivedOutOfSequence, ErrorColor},
    {0x5901, "GPRS CH2 IN SIA BAD SEQ", TFrameText::SiaReceivedOutOfSequence, ErrorColor},
};
static_assert(SortedByCode(FrameRows));

// An E2 acknowledgement carries the sequence number at byte 4 and the account at 5..8.
TMixedText accountAndSequence(const TLogRecordContext& Ctx) {
  constexpr size_t SequencePos = 4;
  constexpr size_t AccountPos = 5;
  constexpr size_t AccountLength = 4;
  // Only byte 4 is checked. A record that short gives no account or sequence, which leaves just
  // the received phrase.
  if (!Ctx.Has(SequencePos)) return {};
  // The sequence byte prints in decimal, so 0x0C shows as SEQ:12.
  return TMixedText(" ACCOUNT:") + FromRecord(Ctx.Text(AccountPos, AccountLength)) + " SEQ:" +
         std::to_string(Ctx.Record()[SequencePos]);
}

TMixedText frameText(const TLogRecordContext& Ctx, TFrameText Kind) {
  const tduomenys& record = Ctx.Record();
  switch (Kind) {
    // Of the sent frames, only the E2 text depends on full mode. Received E2 adds the account and
    // sequence in full mode only.
    case TFrameText::E2Sent: return E2Parts(record, Ctx.Full(), Ctx.Phrases());
    case TFrameText::CsvSent: return CsvParts(record, Ctx.Phrases());
    // The second SiaParts argument is 1 for the usual frames and 2 for the out-of-sequence form,
    // whose frame follows two type bytes. The third argument tells received frames from sent ones.
    case TFrameText::SiaSent: return SiaParts(record, 1, false, Ctx.Phrases());
    case TFrameText::E2Received:
      return Ctx.Phrase(ReceivedPhrase) + (Ctx.Full() ? accountAndSequence(Ctx) : TMixedText());
    case TFrameText::CsvReceived: return Ctx.Phrase(ReceivedPhrase);
    // true marks a received frame; decodeFibroSent passes false for the sent ones.
    case TFrameText::FibroReceived: return FibroParts(Ctx.Type(), record, true, Ctx.Phrases());
    case TFrameText::SiaReceived: return SiaParts(record, 1, true, Ctx.Phrases());
    case TFrameText::SiaReceivedOutOfSequence: return SiaParts(record, 2, true, Ctx.Phrases());
    case TFrameText::NoRow: break;
  }
  return {};
}

void decodeChannelFrame(TLogRecordContext& Ctx) {
  const TFrameRow* row = FindByCode(FrameRows, Ctx.Type());
  // NoRow types stop here, before any text is built.
  if (!row || row->Text == TFrameText::NoRow) return;
  Ctx.AddMixedRow(row->Short, frameText(Ctx, row->Text), row->Color);
}

struct TShortRow {
  uint16_t Code;  // record type
  const char* Short;
};

// 56 and 57 are the encrypted forms of 51 and 52.
constexpr TShortRow FibroSentRows[] = {
    {51, "GPRS CH1 OUT FIBRO"}, {52, "GPRS CH2 OUT FIBRO"},
    {56, "GPRS CH1 OUT FIBRO"}, {57, "GPRS CH2 OUT FIBRO"},
};
static_assert(SortedByCode(FibroSentRows));

void decodeFibroSent(TLogRecordContext& Ctx) {
  const TShortRow* row = FindByCode(FibroSentRows, Ctx.Type());
  // All sent FIBRO types share ChannelColor, and the type still goes to FibroParts.
  if (row) Ctx.AddMixedRow(row->Short, FibroParts(Ctx.Type(), Ctx.Record(), false, Ctx.Phrases()), ChannelColor);
}

// ---- connection start (49) and connection information (53) ----

struct TConnectionRow {
  uint16_t Code;  // connection number
  const char* Short;
  TColor Color;
  uint16_t Category;
};

constexpr TConnectionRow ConnectionStartRows[] = {
    {Channel1Link, "GPRS CH1 INIT", ChannelColor, Channel1Category},
    {Channel2Link, "GPRS CH2 INIT", ChannelColor, Channel2Category},
    {AlarmServerLink, "SNTQ INIT", AlarmServerColor, AlarmServerCategory},
    {RemoteLink, "REMOTE INIT", RemoteColor, RemoteCategory},
};
static_assert(SortedByCode(ConnectionStartRows));

// An unknown connection still gets its row, unlabelled and in no filter box.
constexpr TConnectionRow UnknownConnectionStart = {0, "", NoColor, 0};

// What the module leaves around the address: padding zeros, blanks, line ends.
std::string trimmedAddress(const std::string& Text) {
  // Any byte up to 0x20, NUL included, counts as blank. The cast keeps bytes from 0x80 up as text,
  // so "\0\0 host\r\n" gives "host".
  auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  auto first = std::find_if_not(Text.begin(), Text.end(), isBlankOrControl);
  auto last = std::find_if_not(Text.rbegin(), Text.rend(), isBlankOrControl).base();
  // Text made only of blanks gives an empty address, since first then does not come before last.
  return first < last ? std::string(first, last) : std::string();
}

void decodeConnectionStart(TLogRecordContext& Ctx) {
  // Byte 1 names the connection, and the address text starts at byte 2.
  const TConnectionRow* row = FindByCode(ConnectionStartRows, Ctx.Byte(1));
  if (!row) row = &UnknownConnectionStart;
  Ctx.AddMixedRow(row->Short, TMixedText(Ctx.Phrase(ServerPhrase) + ": ").Record(trimmedAddress(Ctx.TextFrom(2))),
                  row->Color, row->Category);
}

// Sub-code in the high byte, connection (byte 2) in the low one; AnyConnection for the
// sub-codes that carry none.
constexpr uint8_t AnyConnection = 0xFF;
// Example: sub-code 3 on connection 1 is 0x0301, and sub-code 5 is stored as 0x05FF.
constexpr uint16_t infoCode(uint8_t SubCode, uint8_t Connection) {
  return static_cast<uint16_t>(SubCode << 8 | Connection);
}

struct TInfoRow {
  uint16_t Code;  // infoCode
  const char* Short;
  int Phrase;
  bool WithHost;  // the phrase is followed by ":" and the alarm-server host name
  uint16_t Category;
  TColor Color;
};

// Ordered by infoCode, so the rows of one sub-code sit together. Sub-code 3 has no remote row,
// while sub-code 8 covers all four connections.
constexpr TInfoRow InfoRows[] = {
    {infoCode(1, AnyConnection), "GPRS CH1 INFO", InfoPhrase, false, Channel1Category, ChannelColor},
    {infoCode(2, AnyConnection), "GPRS CH2 INFO", InfoPhrase, false, Channel2Category, ChannelColor},
    {infoCode(3, Channel1Link), "GPRS CH1 INIT", ConnectingPhrase, false, Channel1Category, ChannelColor},
    {infoCode(3, Channel2Link), "GPRS CH2 INIT", ConnectingPhrase, false, Channel2Category, ChannelColor},
    {infoCode(3, AlarmServerLink), "SNTQ INIT", ConnectingPhrase, false, AlarmServerCategory, AlarmServerColor},
    {infoCode(4, AnyConnection), "SNTQ INIT", ServerPhrase, true, AlarmServerCategory, AlarmServerColor},
    // Errors fall under the filter box of the connection's received frames.
    {infoCode(5, AnyConnection), "GPRS CH1 ERROR", ErrorPhrase, false, 25, ErrorColor},
    {infoCode(6, AnyConnection), "GPRS CH2 ERROR", ErrorPhrase, false, 33, ErrorColor},
    {infoCode(7, AnyConnection), "SNTQ ERROR", ErrorPhrase, false, 5, ErrorColor},
    {infoCode(8, Channel1Link), "GPRS CH1 OUT", DisconnectedPhrase, false, Channel1Category, ChannelColor},
    {infoCode(8, Channel2Link), "GPRS CH2 OUT", DisconnectedPhrase, false, Channel2Category, ChannelColor},
    {infoCode(8, AlarmServerLink), "SNTQ OUT", DisconnectedPhrase, false, AlarmServerCategory, AlarmServerColor},
    {infoCode(8, RemoteLink), "REMOTE OUT", DisconnectedPhrase, false, RemoteCategory, RemoteColor},
};
static_assert(SortedByCode(InfoRows));

// True for sub-codes 3 and 8, the ones whose rows name a connection.
constexpr bool subCodeNamesConnection(uint8_t SubCode) {
  return std::any_of(std::begin(InfoRows), std::end(InfoRows), [SubCode](const TInfoRow& row) {
    return row.Code >> 8 == SubCode && (row.Code & 0xFF) != AnyConnection;
  });
}

// Byte 2 is read only for the sub-codes that carry a connection.
const TInfoRow* findInfoRow(TLogRecordContext& Ctx) {
  const uint8_t subCode = Ctx.Byte(1);
  // Example: byte 1 = 5 finds 0x05FF at once, and byte 2 is never read. Byte 1 = 3 with byte 2 = 3
  // finds 0x0303, SNTQ INIT. With byte 2 = 4, no row matches and nothing is added.
  if (const TInfoRow* row = FindByCode(InfoRows, infoCode(subCode, AnyConnection))) return row;
  // Sub-codes with no row at all return here without reading byte 2.
  if (!subCodeNamesConnection(subCode)) return nullptr;
  return FindByCode(InfoRows, infoCode(subCode, Ctx.Byte(2)));
}

std::string alarmServerHost(const TLogRecordContext& Ctx) {
  std::string host = Ctx.Services().AlarmServerHost;
  // An empty setting falls back to DefaultAlarmServerHost.
  if (host.empty()) host = DefaultAlarmServerHost;
  // Only ASCII a to z are raised to capitals; other bytes pass unchanged.
  std::transform(host.begin(), host.end(), host.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return host;
}

void decodeConnectionInfo(TLogRecordContext& Ctx) {
  const TInfoRow* row = findInfoRow(Ctx);
  if (!row) return;
  std::string data = Ctx.Phrase(row->Phrase);
  RUX_LITERAL_BEFORE_STRING_BEGIN
  if (row->WithHost) data += ":" + alarmServerHost(Ctx);
  RUX_LITERAL_BEFORE_STRING_END
  Ctx.AddRow(row->Short, std::move(data), row->Color, row->Category);
}

// ---- remote server: information and errors (73), connection (76) ----

constexpr uint8_t RemoteInfo = 1;
constexpr uint8_t RemoteError = 2;

constexpr CodeText RemoteErrorTexts[] = {
    {1, "BAD PARAMETER"},
    {2, "START CHAR 0xA NOT FOUND"},
    {3, "END CHAR 0xD NOT FOUND"},
    {4, "WRONG CRC"},
    {5, "WRONG LEN"},
    {6, "WRONG TAG \"TQX-01\""},
    {7, "WRONG SEQ"},
    {8, "DATA START NOT FOUND ["},
    {9, "DATA END NOT FOUND ]"},
};
static_assert(SortedByCode(RemoteErrorTexts));

void decodeRemoteInfo(TLogRecordContext& Ctx) {
  // Byte 1 picks information or error; any other value adds no row.
  switch (Ctx.Byte(1)) {
    case RemoteInfo: Ctx.AddRow("REMOTE INFO", Ctx.Phrase(InfoPhrase), RemoteInfoColor); break;
    case RemoteError: {
      const CodeText* error = FindByCode(RemoteErrorTexts, Ctx.Byte(2));
      // An error code not in the table still adds the row, with empty text.
      Ctx.AddRow("REMOTE ERROR", error ? error->Text : "", ErrorColor);
      break;
    }
    default: break;
  }
}

// The text reads "host",port; anything missing leaves its part empty.
void decodeRemoteConnection(TLogRecordContext& Ctx) {
  // Example: for "host",1234 the first split drops the part before the opening quote, the second
  // takes host, and the third drops the empty part before the comma. That leaves rest = 1234 and
  // the text host:1234. With no quote at all, the first split takes everything, so both parts are
  // empty and the text is just ":".
  std::string rest = Ctx.TextFrom(1);
  std::string skipped, host;
  SplitHead(rest, "\"", skipped);
  SplitHead(rest, "\"", host);
  SplitHead(rest, ",", skipped);
  Ctx.AddMixedRow("REMOTE INIT", TMixedText(Ctx.Phrase(ServerPhrase) + ":").Record(host + ":" + rest), RemoteColor);
}

// ---- dispatch ----

struct TTypeRange {
  uint16_t First;
  uint16_t Last;
  void (*Decode)(TLogRecordContext& Ctx);
};

// Ranges must ascend and must not overlap, which the check below enforces at compile time. A type
// inside a range but missing from that decoder's own table adds no row.
constexpr TTypeRange Decoders[] = {
    {4, 7, decodeAlarmServerPacket},     {18, 33, decodeChannelFrame},   {49, 49, decodeConnectionStart},
    {51, 52, decodeFibroSent},           {53, 53, decodeConnectionInfo}, {56, 57, decodeFibroSent},
    {73, 73, decodeRemoteInfo},          {74, 75, decodeRemoteTraffic},  {76, 76, decodeRemoteConnection},
    {88, 88, decodeAlarmServerPacket},   {0x5900, 0x5901, decodeChannelFrame},
};

// Fails on a range whose First exceeds its Last, or one that starts at or before the previous
// range's Last.
constexpr bool rangesAscendAndDoNotOverlap() {
  for (size_t i = 0; i < std::size(Decoders); ++i) {
    if (Decoders[i].First > Decoders[i].Last) return false;
    if (i > 0 && Decoders[i - 1].Last >= Decoders[i].First) return false;
  }
  return true;
}
static_assert(rangesAscendAndDoNotOverlap());

}  // namespace

void DecodeChannelRecord(TLogRecordContext& Ctx) {
  const uint16_t type = Ctx.Type();
  // A linear search over the ranges; a type outside all of them is ignored.
  const auto* range = std::find_if(std::begin(Decoders), std::end(Decoders),
                                   [type](const TTypeRange& r) { return r.First <= type && type <= r.Last; });
  if (range != std::end(Decoders)) range->Decode(Ctx);
}
