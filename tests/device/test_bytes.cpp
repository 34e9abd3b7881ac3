/*
 * Checks the byte and text helpers: hex parsing and its error text, upper-case hex writing, ranged
 * reads, big-endian wide text, bounded copies, field splitting, decimal parsing, character filters
 * and version comparison. Each test stands alone, and most use case tables whose failure messages
 * name the input.
 */
#include "CommonRoutines.h"
#include "UnitEil.h"
#include "mytypes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(HexToInt, ConvertsDigitsOfEitherCase) {
  EXPECT_EQ(HexToInt(""), 0);
  EXPECT_EQ(HexToInt("1f"), 31);
  EXPECT_EQ(HexToInt("1F"), 31);
  // The result is a signed 32-bit value, so eight F digits come out as -1.
  EXPECT_EQ(HexToInt("FFFFFFFF"), -1);
  EXPECT_EQ(HexToInt("100000001"), 1);  // overflow keeps the low 32 bits
  // The 64-bit form keeps all ten digits.
  EXPECT_EQ(HexToInt64("FFFFFFFFFF"), 0xFFFFFFFFFFLL);
}

TEST(HexToInt, RejectsOtherCharactersWithTheWholeText) {
  // Each text holds one non-hex character: a space, a minus sign or an x. The message quotes the
  // whole text after "Ne HEX ".
  for (const char* text : {"1 F", "-1", "0x1"}) {
    try {
      HexToInt(text);
      FAIL() << text;
    } catch (const RuxError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Ne HEX ") + text);
    }
  }
  EXPECT_THROW(HexToInt64("G"), RuxError);
}

TEST(HexToBytes, ConvertsPairsAndIgnoresAnOddTail) {
  // "0A" gives one byte; the lone trailing "1" is dropped without error.
  EXPECT_EQ(HexToBytes("0A1"), tduomenys({0x0A}));
  EXPECT_EQ(HexToBytes("00abFF"), tduomenys({0x00, 0xAB, 0xFF}));
  EXPECT_TRUE(HexToBytes("").empty());
  try {
    // Unlike HexToInt, the message quotes only the bad pair "0G".
    HexToBytes("000G");
    FAIL();
  } catch (const RuxError& e) {
    EXPECT_STREQ(e.what(), "Ne HEX 0G");
  }
}

TEST(BytesToHex, WritesUpperCasePairs) {
  tduomenys data{0x00, 0xAB};
  EXPECT_EQ(BytesToHex(data), "00AB");
  // The spaced form puts a space after every pair, including the last.
  EXPECT_EQ(BytesToHexSpaced(data), "00 AB ");
  EXPECT_EQ(BytesToHex({}), "");
}

TEST(ByteRanges, RangePastTheEndGivesNothing) {
  tduomenys data{1, 2, 3, 4};
  struct Case {
    size_t pos, count;
    std::string hex;
  } cases[] = {{2, 3, ""}, {2, 0, ""}, {2, 2, "0304"}, {0, 4, "01020304"}, {4, 1, ""}, {9, 1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(BytesToHexRange(data, c.pos, c.count), c.hex) << c.pos << "," << c.count;
    EXPECT_EQ(BytesToStrRange(data, c.pos, c.count).size(), c.hex.size() / 2);
  }
  // A NUL byte stays inside the string.
  EXPECT_EQ(BytesToStr(tduomenys{'a', 0, 'b'}), std::string("a\0b", 3));
}

TEST(WideBigEndian, ReadsPairsAndIgnoresAnOddLastByte) {
  // The odd last byte 0x42 is dropped.
  EXPECT_EQ(BytesToWideBE({0x00, 0x41, 0x42}), QString("A"));
  EXPECT_EQ(BytesToWideBERange({0x00, 0x41, 0x04, 0x10}, 2, 2), QString(QChar(0x0410)));
  // Two bytes from position 1 would end past the second byte, so the result is empty.
  EXPECT_EQ(BytesToWideBERange({0x00, 0x41}, 1, 2), QString());
  EXPECT_EQ(WideToBytesBE(QString::fromUtf16(u"A\u0410")), tduomenys({0x00, 0x41, 0x04, 0x10}));
}

TEST(StrToBytes, OneByteACharacter) {
  EXPECT_EQ(StrToBytes(std::string("\xFF" "a", 2)), tduomenys({0xFF, 'a'}));
}

TEST(CopyBytes, StopsAtTheShorterEndAndNeverGrows) {
  tduomenys dest{9, 9, 9, 9, 9};
  // Traced as destination position 3 and source position 0. Only two slots are left, so only 1 and
  // 2 are copied and the size stays 5.
  CopyBytes(dest, {1, 2, 3, 4}, 3, 0, 10);
  EXPECT_EQ(dest, tduomenys({9, 9, 9, 1, 2}));
  CopyBytes(dest, {7, 8}, 0, 1, 10);
  EXPECT_EQ(dest, tduomenys({8, 9, 9, 1, 2}));
  CopyBytes(dest, {5, 5, 5}, 1, 0, 2);
  EXPECT_EQ(dest, tduomenys({8, 5, 5, 1, 2}));
  tduomenys filled(3);
  FillBytes(filled, 0x20);
  EXPECT_EQ(filled, tduomenys({0x20, 0x20, 0x20}));
}

TEST(SplitHead, YieldsFieldsOneByOne) {
  struct Case {
    std::string s, head, rest;
  } cases[] = {{"a:b:c", "a", "b:c"}, {":x", "", "x"}, {"abc", "abc", ""}, {"", "", ""}, {"a:", "a", ""}};
  for (const auto& c : cases) {
    // Head starts as "junk" to show it is overwritten, even with an empty field.
    std::string s = c.s, head = "junk";
    SplitHead(s, ":", head);
    EXPECT_EQ(head, c.head) << c.s;
    EXPECT_EQ(s, c.rest) << c.s;
  }
}

TEST(StrToIntOrZero, EmptyIsZeroOtherwiseDecimal) {
  EXPECT_EQ(StrToIntOrZero(""), 0);
  EXPECT_EQ(StrToIntOrZero("42"), 42);
  EXPECT_EQ(StrToIntOrZero("-7"), -7);
  EXPECT_THROW(StrToIntOrZero("12a"), EConvertError);
  // Past the 32-bit range is an error, not a wrapped value.
  EXPECT_THROW(StrToIntOrZero("99999999999"), EConvertError);
}

TEST(StrToIntOrZero, OneSignAtMostBeforeTheDigits) {
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"+5", 5},          {"-5", -5},          {" 12", 12},           {"+-5", std::nullopt}, {"-+5", std::nullopt},
      {"++5", std::nullopt}, {"--5", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},  {"5-", std::nullopt},
  };
  for (const auto& [text, value] : cases) {
    if (value)
      EXPECT_EQ(StrToIntOrZero(text), *value) << text;
    else
      EXPECT_THROW(StrToIntOrZero(text), EConvertError) << text;
  }
}

TEST(TextFilters, PrintableAndDigits) {
  std::string text("A\x01" "B\xFF", 4);
  // Control bytes and 0xFF become dots, or are removed when the second argument is true.
  EXPECT_EQ(PrintableText(text, false), "A.B.");
  EXPECT_EQ(PrintableText(text, true), "AB");
  // 0xFE is kept, so not every high byte is dropped.
  EXPECT_EQ(PrintableText("\xFE", true), "\xFE");
  const char16_t units[] = {u'A', 0x0000, u'B', 0xFFFF, 0x0105};
  QString wide = QString::fromUtf16(units, 5);
  EXPECT_EQ(PrintableWide(wide, true), QString::fromUtf16(u"AB\u0105"));
  EXPECT_EQ(PrintableWide(wide, false), QString::fromUtf16(u"A.B.\u0105"));
  // Only NUL units go; 0xFFFF stays.
  EXPECT_EQ(RemoveNulChars(wide), QString::fromUtf16(u"AB\uFFFF\u0105"));
  EXPECT_EQ(DigitsOnly("+370 (600) 12-3"), "370600123");
}

TEST(VersionAtLeast, ComparesNumberThenLetter) {
  struct Case {
    int version;
    const char* suffix;
    int min;
    const char* minSuffix;
    bool expected;
  } cases[] = {
      {141, "b", 141, "c", false}, {141, "c", 141, "c", true},  {142, "", 141, "c", true},
      {141, "", 141, "c", false},  {1135, "x", 1135, "", true}, {1134, "z", 1135, "", false},
      {140, "z", 141, "a", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VersionAtLeast(c.version, c.suffix, c.min, c.minSuffix), c.expected)
        << c.version << c.suffix << " vs " << c.min << c.minSuffix;
}

}  // namespace
