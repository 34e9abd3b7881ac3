/*
 * Checks SentiqPacketText, which renders a saved packet by record type (4, 5, 6, 7 and 88 in these
 * cases), and SentiqCommandName. Packets starting with 'K' are decoded field by field into CMD,
 * BI, SN, DLEN, SEQ and D. Other packets are matched on their first letters to a phrase or shown
 * as they are. kFrame builds K packets from a Frame with defaults. The brief form drops SN, DLEN
 * and data, and types 5 and 88 also drop BI.
 */
#include "SentiqTexts.h"
#include "test_texts_support.h"

#include <gtest/gtest.h>

namespace {

// Defaults give a complete frame with command 0x10 and three data bytes; designated initialisers
// change single fields.
struct Frame {
  uint16_t cmd = 0x10;
  uint32_t bi = 1;
  uint32_t sn = 0xAB;
  uint32_t dlen = 3;
  uint16_t seq = 9;
  std::string data = "xyz";
};

void putLittleEndian(tduomenys& packet, size_t pos, uint32_t value, size_t width) {
  // Writes the low width bytes of value, least significant first; pos + width must fit in packet.
  for (size_t i = 0; i < width; ++i) packet[pos + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 'K' frame: BI at 2, SN at 6, DLEN at 12, SEQ at 20, CMD at 23, data from 25.
tduomenys kFrame(const Frame& f) {
  // The header is filled with 0xEE, so bytes never set (1, 10, 11, 16..19, 22) are not zero. Data
  // is appended whatever dlen says.
  tduomenys packet(25, 0xEE);
  packet[0] = 'K';
  putLittleEndian(packet, 2, f.bi, 4);
  putLittleEndian(packet, 6, f.sn, 4);
  putLittleEndian(packet, 12, f.dlen, 4);
  putLittleEndian(packet, 20, f.seq, 2);
  putLittleEndian(packet, 23, f.cmd, 2);
  packet.insert(packet.end(), f.data.begin(), f.data.end());
  return packet;
}

struct Case {
  const char* name;
  uint8_t type;
  tduomenys packet;
  bool brief;
  std::string expected;
};

TEST(SentiqPacketText, KFrameFieldsByRecordTypeAndForm) {
  const PhraseLookup phrase = PhraseStub();
  const tduomenys frame = kFrame({});
  // With command 0, the full form reads the first two data bytes high byte first as a value and
  // shows it after the command: 01 2C gives 0x12C. The data still prints from its start, so 0x2C
  // shows as a comma.
  const tduomenys zeroCmd = kFrame({.cmd = 0, .data = std::string("\x01\x2C", 2)});
  // BI prints unsigned but DLEN signed, so 0xFFFFFFFF shows as -1. SN prints in hex without
  // padding, for example 0x0. The command shows at least two hex digits. An unknown command leaves
  // the phrase empty, giving two spaces after CMD:.
  const Case cases[] = {
      {"out, brief", 4, frame, true, "CMD: P163 0x10 BI:1 SEQ:9 "},
      {"out, full", 4, frame, false, "CMD: P163 0x10 BI:1 SN:0xAB DLEN:3 SEQ:9 D:xyz "},
      {"tunnel out", 6, frame, true, "CMD: P163 0x10 BI:1 SEQ:9 "},
      {"tunnel in, full", 7, frame, false, "CMD: P163 0x10 BI:1 SN:0xAB DLEN:3 SEQ:9 D:xyz "},
      {"in, brief", 5, frame, true, "CMD: P163 0x10 SEQ:9 "},
      {"in wrong seq, full", 88, frame, false, "CMD: P163 0x10 SN:0xAB DLEN:3 SEQ:9 D:xyz "},
      {"in, command 0, full", 5, zeroCmd, false,
       "CMD: P160 0x00 0x12C SN:0xAB DLEN:3 SEQ:9 D:\x01, "},
      {"in, command 0, brief", 5, zeroCmd, true, "CMD: P160 0x00 SEQ:9 "},
      {"in wrong seq, command 0", 88, zeroCmd, false, "CMD: P160 0x00 SN:0xAB DLEN:3 SEQ:9 D:\x01, "},
      {"unknown command", 4, kFrame({.cmd = 0x7B}), true, "CMD:  0x7B BI:1 SEQ:9 "},
      {"three hex digits", 4, kFrame({.cmd = 0x105}), true, "CMD: P195 0x105 BI:1 SEQ:9 "},
      {"two hex digits", 4, kFrame({.cmd = 5}), true, "CMD:  0x05 BI:1 SEQ:9 "},
      {"no data", 4, kFrame({.data = ""}), false, "CMD: P163 0x10 BI:1 SN:0xAB DLEN:3 SEQ:9 D: "},
      {"extreme values", 4, kFrame({.bi = 0xFFFFFFFF, .sn = 0, .dlen = 0xFFFFFFFF, .seq = 0xFFFF, .data = ""}), false,
       "CMD: P163 0x10 BI:4294967295 SN:0x0 DLEN:-1 SEQ:65535 D: "},
  };
  for (const Case& c : cases) EXPECT_EQ(SentiqPacketText(c.type, c.packet, c.brief, phrase), c.expected) << c.name;
}

TEST(SentiqPacketText, DataRunsToThePacketEndWithZeroBytes) {
  // D runs to the end of the packet whatever DLEN says, zero bytes included.
  const std::string data("a\0b\0", 4);
  EXPECT_EQ(SentiqPacketText(4, kFrame({.dlen = 1, .data = data}), false, PhraseStub()),
            "CMD: P163 0x10 BI:1 SN:0xAB DLEN:1 SEQ:9 D:" + data + " ");
}

tduomenys bytes(const std::string& text) { return StrToBytes(text); }

TEST(SentiqPacketText, PlainPacketsByRecordType) {
  const PhraseLookup phrase = PhraseStub();
  // Outgoing P gives phrase 146, and outgoing N text stays as it is. Incoming PO gives 147 and N
  // gives 148, while any other P text stays. Tunnel types print packets verbatim, zero bytes kept.
  // An empty packet gives empty.
  const Case cases[] = {
      {"out P", 4, bytes("PING"), true, "P146"},
      {"out P alone", 4, bytes("P"), true, "P146"},
      {"out N", 4, bytes("NAK"), true, "NAK"},
      {"in PO", 5, bytes("PONG"), true, "P147"},
      {"in wrong seq PO", 88, bytes("PO"), true, "P147"},
      {"in P other", 5, bytes("PX"), true, "PX"},
      {"in P alone", 5, bytes("P"), true, "P"},
      {"in N", 5, bytes("NAK"), true, "P148"},
      {"in wrong seq N", 88, bytes("N"), false, "P148"},
      {"tunnel PO", 6, bytes("PO"), true, "PO"},
      {"tunnel N", 7, bytes("N"), true, "N"},
      {"zero bytes kept", 6, bytes(std::string("a\0b", 3)), true, std::string("a\0b", 3)},
      {"empty out", 4, {}, false, ""},
      {"empty in", 5, {}, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SentiqPacketText(c.type, c.packet, c.brief, phrase), c.expected) << c.name;
}

// A 'K' frame cut short in a saved log shows the fields it still holds whole.
TEST(SentiqPacketText, ShortKFramesLeaveOutMissingFields) {
  const PhraseLookup phrase = PhraseStub();
  const tduomenys whole = kFrame({.cmd = 0, .data = std::string("\x01\x2C", 2)});
  // Copies the first n bytes into an array of exactly that size.
  auto prefix = [&](size_t n) { return tduomenys(whole.begin(), whole.begin() + n); };
  // A field shows only when all its bytes are present: BI needs 6 bytes, SEQ 22 and CMD 25, and
  // the command-0 value needs 27. The full form always ends with D:, even before the data starts.
  const Case cases[] = {
      {"marker only", 4, prefix(1), true, ""},
      {"marker only, full", 4, prefix(1), false, "D: "},
      {"BI whole", 4, prefix(6), true, "BI:1 "},
      {"up to SEQ", 4, prefix(22), false, "BI:1 SN:0xAB DLEN:3 SEQ:9 D: "},
      {"CMD cut", 5, prefix(24), false, "SN:0xAB DLEN:3 SEQ:9 D: "},
      {"command 0 without its value", 5, prefix(26), false, "CMD: P160 0x00 SN:0xAB DLEN:3 SEQ:9 D:\x01 "},
  };
  for (const Case& c : cases) EXPECT_EQ(SentiqPacketText(c.type, c.packet, c.brief, phrase), c.expected) << c.name;
  // Nothing is checked here; every prefix goes through every type and form so that a sanitizer
  // flags any over-read.
  for (const tduomenys& packet : EveryPrefix(whole))
    for (uint8_t type : {4, 5, 6, 7, 88})
      for (bool brief : {true, false}) SentiqPacketText(type, packet, brief, phrase);
}

TEST(SentiqCommandName, NamesListedCodesByPhrase) {
  const PhraseLookup phrase = PhraseStub();
  // Codes 38 and 45 share phrase 178. The sampled codes from 256 to 270 fit phrase = code − 66.
  // Codes 1, 37, 112, 271, 0xFFFF and −1 have no name.
  const std::pair<int32_t, std::string> cases[] = {
      {0, "P160"},   {2, "P161"},   {38, "P178"},  {45, "P178"},  {69, "P285"},  {111, "P287"},
      {256, "P190"}, {257, "P191"}, {263, "P197"}, {270, "P204"}, {1, ""},       {37, ""},
      {112, ""},     {271, ""},     {0xFFFF, ""},  {-1, ""},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(SentiqCommandName(code, phrase), expected) << code;
}

}  // namespace
