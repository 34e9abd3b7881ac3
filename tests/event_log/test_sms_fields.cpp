#include "SmsFields.h"

#include <gtest/gtest.h>

namespace {

TEST(BcdToDigits, SemiOctetsLowNibbleFirstAndStopAtTheEndOfTheData) {
  struct Case {
    tduomenys data;
    int start;
    int count;
    std::string digits;
  } cases[] = {
      {{0x98, 0x76, 0xF5}, 0, 5, "89675"},      // odd count never reads the filler
      {{0x98, 0x76, 0xF5}, 0, 6, "8967515"},    // the filler as 15
      {{0xA1}, 0, 2, "110"},                    // nibbles above 9 in decimal
      {{0x00, 0x21, 0x43}, 1, 4, "1234"},       // from a start octet
      {{0x98, 0x76}, 0, 11, "8967"},            // a count past the end stops there
      {{0x98, 0x76}, 1, 255, "67"},
      {{0x98}, 1, 2, ""},                       // start at the end
      {{0x98}, 40, 2, ""},
      {{0x98}, -1, 4, ""},
      {{0x98}, 0, 0, ""},
      {{0x98}, 0, -3, ""},
      {{}, 0, 4, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BcdToDigits(c.data, c.start, c.count), c.digits) << BytesToHex(c.data) << " " << c.start << " " << c.count;
}

TEST(UnpackSeptets, GsmPackingAndNoSeptetPastTheData) {
  struct Case {
    std::string packed;
    uint8_t count;
    std::string septets;
  } cases[] = {
      {"E8329BFD06", 5, "hello"},
      {"E8329BFD4697D9EC37", 10, "hellohello"},
      {"41E19058341E91", 0, ""},
      {"41E19058341E91", 8, "ABCDEFGH"},  // the eighth from the top seven bits of the seventh octet
      {"41E19058341E91", 255, "ABCDEFGH"},  // 7 octets hold 8 septets, no more
      {"41E19058341E91", 3, "ABC"},
      {"41E19058341E91403C", 10, "ABCDEFGH@x"},
      {"41", 5, "A"},  // 1 octet holds one whole septet
      {"", 5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BytesToStr(UnpackSeptets(HexToBytes(c.packed), c.count)), c.septets) << c.packed << " " << int(c.count);
  }
}

TEST(UnpackSeptets, KeepsRawCodesOutsideAscii) {
  // Code 0 is the GSM commercial at and $1B the escape to the extension table.
  EXPECT_EQ(UnpackSeptets(HexToBytes("800D"), 2), (tduomenys{0x00, 0x1B}));
}

struct TextCase {
  uint8_t dcs;
  std::string data;
  int count;
  int start;
  QString text;
};

TEST(DecodeSmsText, ByDataCodingScheme) {
  const TextCase cases[] = {
      {0x08, "00410042", 4, 0, "AB"},
      {0x08, "00410042", 3, 0, "A"},  // the odd octet is dropped
      {0x08, "04100439", 4, 0, QString::fromUtf16(u"\u0410\u0439")},
      {0x00, "E8329BFD06", 5, 0, "hello"},
      {0x00, "E8329BFD06", 40, 0, "hello"},  // a length past the data
      {0x11, "E8329BFD06", 5, 0, "hello"},   // class bits ignored
      {0x04, "4142", 2, 0, "AB"},
      {0x24, "4142", 2, 0, "AB"},  // compressed is read as it stands
      {0x04, "FF4142", 2, 1, "AB"},
      {0x04, "4142", 10, 0, "AB"},
      {0xF0, "4142", 2, 0, ""},  // bit 7: no text even where the standard has one
      {0x80, "4142", 2, 0, ""},
      {0x0C, "4142", 2, 0, ""},
      {0x00, "E8329BFD06", 0, 0, ""},
      {0x04, "4142", 0, 0, ""},
      {0x08, "00410042", 0, 0, ""},
      {0x04, "4142", -1, 0, ""},
      {0x04, "41", 1, 5, ""},  // start past the end
      {0x04, "41", 1, -1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeSmsText(c.dcs, HexToBytes(c.data), c.count, c.start), c.text)
        << std::hex << int(c.dcs) << " " << c.data << " " << std::dec << c.count << " " << c.start;
}

// No code page in between: the text reads the same whatever the language.
TEST(DecodeSmsText, SingleByteCodesAreTheCharactersOfTheirCodePointsAndUcs2StaysWhole) {
  EXPECT_EQ(DecodeSmsText(0x04, {0xC0, 0x41}, 2, 0), QString::fromUtf16(u"\u00C0A"));
  EXPECT_EQ(DecodeSmsText(0x04, {0xE9, 0x00, 0x41}, 3, 0), QString::fromUtf16(u"\u00E9\u0000A", 3));
  EXPECT_EQ(DecodeSmsText(0x00, HexToBytes("800D"), 2, 0), QString::fromUtf16(u"\u0000\u001B", 2));
  EXPECT_EQ(DecodeSmsText(0x08, HexToBytes("00E904100041"), 6, 0), QString::fromUtf16(u"\u00E9\u0410A"));
}

}  // namespace
