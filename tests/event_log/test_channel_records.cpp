// Reporting frames of the GPRS channels and alarm-server packets.
#include "test_channel_records_support.h"

namespace {

// Colours of the outgoing and incoming GPRS channel rows; alarm-server and tunnel colours are
// written inline in the cases.
constexpr TColor Out = 0x004BB7;
constexpr TColor In = 0x005BB7;

// Live-sized records of each protocol, type byte(s) included.
tduomenys e2Record(uint8_t type) {
  // Account "0042" from byte 5 is shown as P84, and byte 4 (7) is the sequence, which appears as
  // SEQ only in full mode.
  return RecordOf(61, {{0, std::string(1, static_cast<char>(type))},
                       {4, "\x07"}, {5, "0042"}, {9, "18"}, {11, "1"}, {12, "1A0010A5"}});
}

// The CSV account "1234" sits at byte 3, with the event digits from byte 10 on.
tduomenys csvRecord(uint8_t type) {
  return RecordOf(61, {{0, std::string(1, static_cast<char>(type))}, {3, "1234"}, {10, "1"}, {11, "13001015"}});
}

// FIBRO: account 4..5, kind 9..10, serial 11..14.
tduomenys fibroRecord(uint8_t type, uint16_t kind) {
  // The serial is built with an explicit length because its leading zero byte would otherwise end
  // the literal. Account 0x1234 prints as 1234 and serial 0x0001ABCD as 1ABCD, without leading
  // zeros.
  return RecordOf(61, {{0, std::string(1, static_cast<char>(type))},
                       {4, "\x12\x34"},
                       {9, std::string{static_cast<char>(kind >> 8), static_cast<char>(kind & 0xFF)}},
                       {11, std::string("\x00\x01\xAB\xCD", 4)}});
}

// Both frames carry account #1234 and sequence 0001, which the rows show as P84 and P87. The
// acknowledgement's digits after the CR do not appear in any row.
const std::string kSiaEvent = "\nC5E2004A\"ADM-CID\"0001L0#1234[#1234|1130 01 015]_12:00:00,01-01-2020\r";
const std::string kSiaAck = "\n8F9B0028\"ACK\"0001L0#1234[]_12:00:00,01-01-2020\r0123456789";

// Types above 0xFF are written as 0x59 followed by their low byte, which moves the frame to byte
// 2; one-byte types put it at byte 1.
tduomenys siaRecord(uint16_t type, const std::string& frame) {
  if (type > 0xFF) return RecordOf(61, {{0, "\x59"}, {1, std::string(1, static_cast<char>(type & 0xFF))}, {2, frame}});
  return RecordOf(61, {{0, std::string(1, static_cast<char>(type))}, {1, frame}});
}

// One record, the mode it is decoded in and the single row it must give.
struct FrameCase {
  const char* name;
  tduomenys record;
  Mode mode;
  std::string row;
};

// Types 18 to 25 are channel 1, and 26 to 33 the same protocols on channel 2. Received E2 and CSV
// frames show only phrase 91. The $59xx types reuse the SIA text under the error colour and their
// own type as category.
TEST_F(ChannelRecords, EachChannelFrameTypeShowsItsProtocolText) {
  const std::string e2 = "E10001005 P84:0042";
  const std::string csv = "E13001015 P84:1234";
  const std::string siaSent = "E13001015 P84:1234 P87:0001";
  const std::string siaAck = "P91 P84:1234 P87:0001";
  const std::string fibroIn = "P91 P84:1234 P87:1ABCD";
  // A "NAK" in place of "ACK" replaces the account and sequence with phrase 157 and the quoted
  // tag.
  const FrameCase cases[] = {
      {"18 E2 sent", e2Record(18), Mode::Normal, RowText("GPRS CH1 OUT E2", e2, Out, 18)},
      {"18 E2 sent, full", e2Record(18), Mode::LiveFull, RowText("GPRS CH1 OUT E2", e2 + " SEQ:7", Out, 18)},
      {"26 E2 sent", e2Record(26), Mode::Reopened, RowText("GPRS CH2 OUT E2", e2 + " SEQ:7", Out, 26)},
      {"19 CSV sent", csvRecord(19), Mode::Normal, RowText("GPRS CH1 OUT CSV", csv, Out, 19)},
      {"27 CSV sent", csvRecord(27), Mode::Normal, RowText("GPRS CH2 OUT CSV", csv, Out, 27)},
      {"21 SIA sent", siaRecord(21, kSiaEvent), Mode::Normal, RowText("GPRS CH1 OUT SIA", siaSent, Out, 21)},
      {"29 SIA sent", siaRecord(29, kSiaEvent), Mode::Normal, RowText("GPRS CH2 OUT SIA", siaSent, Out, 29)},
      {"22 E2 received", e2Record(22), Mode::Normal, RowText("GPRS CH1 IN E2", "P91", In, 22)},
      {"23 CSV received", csvRecord(23), Mode::Normal, RowText("GPRS CH1 IN CSV", "P91", In, 23)},
      {"30 E2 received", e2Record(30), Mode::Normal, RowText("GPRS CH2 IN E2", "P91", In, 30)},
      {"31 CSV received", csvRecord(31), Mode::Normal, RowText("GPRS CH2 IN CSV", "P91", In, 31)},
      {"24 FIBRO received", fibroRecord(24, 1), Mode::Normal, RowText("GPRS CH1 IN FIBRO", fibroIn, In, 24)},
      {"32 FIBRO received", fibroRecord(32, 1), Mode::Normal, RowText("GPRS CH2 IN FIBRO", fibroIn, In, 32)},
      {"25 SIA received", siaRecord(25, kSiaAck), Mode::Normal, RowText("GPRS CH1 IN SIA", siaAck, In, 25)},
      {"33 SIA received", siaRecord(33, kSiaAck), Mode::Normal, RowText("GPRS CH2 IN SIA", siaAck, In, 33)},
      {"$5900 SIA out of sequence", siaRecord(0x5900, kSiaAck), Mode::Normal,
       RowText("GPRS CH1 IN SIA BAD SEQ", siaAck, ErrorColor, 0x5900)},
      {"$5901 SIA out of sequence", siaRecord(0x5901, kSiaAck), Mode::Normal,
       RowText("GPRS CH2 IN SIA BAD SEQ", siaAck, ErrorColor, 0x5901)},
      {"$5901 NAK", siaRecord(0x5901, "\n8F9B0028\"NAK\"0001L0#1234[]_12:00:00,01-01-2020\r0123456789"), Mode::Normal,
       RowText("GPRS CH2 IN SIA BAD SEQ", "P157 \"NAK\"", ErrorColor, 0x5901)},
  };
  for (const FrameCase& c : cases) EXPECT_EQ(decode(c.record, c.mode), std::vector<std::string>{c.row}) << c.name;
}

// FIBRO frames sent are shown from their own records (51, 52, 56, 57).
TEST_F(ChannelRecords, FibroSentTypes20And28AddNoRowInEitherMode) {
  // In normal mode the sink stays empty, not even holding a DATA row. In LiveFull it holds only
  // the DATA row, which decode drops from its result.
  for (uint8_t type : {20, 28}) {
    EXPECT_TRUE(decode(fibroRecord(type, 0), Mode::Normal).empty()) << int(type);
    EXPECT_TRUE(sink.rows.empty()) << int(type);
    EXPECT_TRUE(decode(fibroRecord(type, 0), Mode::LiveFull).empty()) << int(type);
    EXPECT_EQ(sink.rows.size(), 1u) << "only the DATA row, type " << int(type);
  }
}

TEST_F(ChannelRecords, ReceivedE2ShowsAccountAndSequenceInFullModeOnly) {
  // The literal is split after \x07 so the hex escape does not swallow the digits. Type 0x16 is
  // 22, byte 4 is the sequence and bytes 5 to 8 are the account.
  const tduomenys ack = RecordOf(61, {{0, "\x16"}, {4, "\x07" "1234"}});
  // A copy with type 30 checks the same fields on channel 2.
  tduomenys ack30 = ack;
  ack30[0] = 30;
  // Keeping 7 bytes leaves the sequence but only half the account, which then prints empty.
  // Keeping 4 bytes drops byte 4 too, and both fields vanish.
  const FrameCase cases[] = {
      {"normal", ack, Mode::Normal, RowText("GPRS CH1 IN E2", "P91", In, 22)},
      {"live full", ack, Mode::LiveFull, RowText("GPRS CH1 IN E2", "P91 ACCOUNT:1234 SEQ:7", In, 22)},
      {"reopened", ack30, Mode::Reopened, RowText("GPRS CH2 IN E2", "P91 ACCOUNT:1234 SEQ:7", In, 30)},
      {"CSV has none", csvRecord(23), Mode::LiveFull, RowText("GPRS CH1 IN CSV", "P91", In, 23)},
      // Saved records may be short: a missing account is empty, a missing sequence drops both.
      {"account cut", tduomenys(ack.begin(), ack.begin() + 7), Mode::Reopened,
       RowText("GPRS CH1 IN E2", "P91 ACCOUNT: SEQ:7", In, 22)},
      {"sequence cut", tduomenys(ack.begin(), ack.begin() + 4), Mode::Reopened,
       RowText("GPRS CH1 IN E2", "P91", In, 22)},
  };
  for (const FrameCase& c : cases) EXPECT_EQ(decode(c.record, c.mode), std::vector<std::string>{c.row}) << c.name;
}

TEST_F(ChannelRecords, FibroSentFramesNameTheirChannel) {
  const std::string both = "P84:1234 P87:1ABCD";
  // Types 51 and 56 are channel 1, 52 and 57 channel 2. The kind at bytes 9 and 10 picks phrase 85
  // (kind 0) or 86 (kind 2), and 56 and 57 add phrase 156 in front. Kind 5 shows UNKNOWN with its
  // hex value instead of the fields. A three-byte payload is too short and gives an empty text.
  const FrameCase cases[] = {
      {"51", fibroRecord(51, 0), Mode::Normal, RowText("GPRS CH1 OUT FIBRO", "P85 " + both, Out, 51)},
      {"52", fibroRecord(52, 2), Mode::Normal, RowText("GPRS CH2 OUT FIBRO", "P86 " + both, Out, 52)},
      {"56 encrypted", fibroRecord(56, 0), Mode::Normal, RowText("GPRS CH1 OUT FIBRO", "P156 P85 " + both, Out, 56)},
      {"57 encrypted", fibroRecord(57, 2), Mode::Normal, RowText("GPRS CH2 OUT FIBRO", "P156 P86 " + both, Out, 57)},
      {"unknown kind", fibroRecord(57, 5), Mode::Normal, RowText("GPRS CH2 OUT FIBRO", "UNKNOWN: 0005", Out, 57)},
      {"too short for FIBRO", ChannelRecord(51, "abc"), Mode::Normal, RowText("GPRS CH1 OUT FIBRO", "", Out, 51)},
  };
  for (const FrameCase& c : cases) EXPECT_EQ(decode(c.record, c.mode), std::vector<std::string>{c.row}) << c.name;
}

// ---- alarm-server packets ----

// A 'K' frame: BI 1, SN 0xAB, DLEN = data length, SEQ 9, command, data.
tduomenys sentiqFrame(uint8_t type, uint16_t command, const std::string& data) {
  // The 26-byte header holds: type at 0, 'K' at 1, BI at 3, SN at 7, DLEN at 13, SEQ at 21, and
  // the command low byte first at 24 and 25. The data is appended after it, with DLEN set to its
  // length.
  tduomenys record(26, 0);
  record[0] = type;
  record[1] = 'K';
  record[3] = 1;
  record[7] = 0xAB;
  record[13] = static_cast<uint8_t>(data.size());
  record[21] = 9;
  record[24] = static_cast<uint8_t>(command & 0xFF);
  record[25] = static_cast<uint8_t>(command >> 8);
  record.insert(record.end(), data.begin(), data.end());
  return record;
}

TEST_F(ChannelRecords, AlarmServerPacketShortAndColourByType) {
  // Types 4 to 7 and 88 each map to their own short text and colour. The packet text is shown as
  // is, except PING, which becomes phrase 146.
  const FrameCase cases[] = {
      {"4", ChannelRecord(4, "HELLO"), Mode::Normal, RowText("SNTQ OUT", "HELLO", 0x910091, 4)},
      {"5", ChannelRecord(5, "HELLO"), Mode::Normal, RowText("SNTQ IN", "HELLO", 0x800080, 5)},
      {"6", ChannelRecord(6, "HELLO"), Mode::Normal, RowText("TUNEL OUT", "HELLO", 0xF200F2, 6)},
      {"7", ChannelRecord(7, "HELLO"), Mode::Normal, RowText("TUNEL IN", "HELLO", 0xD900D9, 7)},
      {"88", ChannelRecord(88, "HELLO"), Mode::Normal, RowText("SNTQ IN WRONG SEQ", "HELLO", 0xFF93C9, 88)},
      {"phrase for P", ChannelRecord(4, "PING"), Mode::Normal, RowText("SNTQ OUT", "P146", 0x910091, 4)},
      {"empty packet", ChannelRecord(5), Mode::Normal, RowText("SNTQ IN", "", 0x800080, 5)},
  };
  for (const FrameCase& c : cases) EXPECT_EQ(decode(c.record, c.mode), std::vector<std::string>{c.row}) << c.name;
}

// The brief form follows LOGFULL, not the decoding mode: a reopened record with the setting
// off is brief, and only a full text can carry "D:ERR".
TEST_F(ChannelRecords, AlarmServerPacketFormAndErrorColourFollowTheSetting) {
  // The brief form keeps only the command and SEQ. The full form adds SN, DLEN and the data, and
  // tunnel packets also add BI. A full text containing D:ERR takes the colour 0xFF93C9 that type
  // 88 uses, even for a plain-text packet.
  const std::string brief = "CMD: P190 0x100 SEQ:9 ";
  const std::string full = "CMD: P190 0x100 SN:0xAB DLEN:5 SEQ:9 D:ERR01 ";
  const tduomenys error = sentiqFrame(5, 0x100, "ERR01");
  const FrameCase cases[] = {
      {"normal", error, Mode::Normal, RowText("SNTQ IN", brief, 0x800080, 5)},
      {"reopened", error, Mode::Reopened, RowText("SNTQ IN", brief, 0x800080, 5)},
      {"live full", error, Mode::LiveFull, RowText("SNTQ IN", full, 0xFF93C9, 5)},
      {"live full, no error", sentiqFrame(5, 0x100, "OK"), Mode::LiveFull,
       RowText("SNTQ IN", "CMD: P190 0x100 SN:0xAB DLEN:2 SEQ:9 D:OK ", 0x800080, 5)},
      {"tunnel, live full", sentiqFrame(6, 0x100, "ERR"), Mode::LiveFull,
       RowText("TUNEL OUT", "CMD: P190 0x100 BI:1 SN:0xAB DLEN:3 SEQ:9 D:ERR ", 0xFF93C9, 6)},
      {"plain text, live full", ChannelRecord(4, "D:ERR"), Mode::LiveFull, RowText("SNTQ OUT", "D:ERR", 0xFF93C9, 4)},
      {"plain text, normal", ChannelRecord(4, "D:ERR"), Mode::Normal, RowText("SNTQ OUT", "D:ERR", 0x910091, 4)},
  };
  for (const FrameCase& c : cases) EXPECT_EQ(decode(c.record, c.mode), std::vector<std::string>{c.row}) << c.name;
}

}  // namespace
