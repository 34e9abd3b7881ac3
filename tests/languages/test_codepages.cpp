/*
 * Tests the single-byte code page conversions, which are kept as numbered rows. It covers
 * byte-to-UTF-16 lookups in each row, choosing a row from a font charset or a Windows code page
 * number, whole-string conversion both ways, and the process-wide system code page. The row
 * functions hold no state and are checked against spot values and a round trip over every byte.
 * The system code page test changes global state and puts back the value it found, so later tests
 * are unaffected.
 */
#include "SystemCodePage.h"
#include "asciiTOunicode.h"

#include <gtest/gtest.h>

namespace {

// Byte 0x41 gives U+0041 in rows 0 to 6, so the first seven cases confirm that every row shares
// the ASCII half. The rest pick upper-half bytes where rows differ, e.g. 0xE0 gives U+0430 in row
// 2. Some rows still map a byte to the same number, such as 0x81 in rows 0 and 1 and 0xFF in row
// 3.
TEST(CodePageRows, SpotBytesOfEachRow) {
  struct Case {
    int row;
    uint8_t byte;
    char16_t unit;
  } cases[] = {
      {0, 0x41, 0x0041}, {1, 0x41, 0x0041}, {2, 0x41, 0x0041}, {3, 0x41, 0x0041}, {4, 0x41, 0x0041},
      {5, 0x41, 0x0041}, {6, 0x41, 0x0041}, {2, 0xE0, 0x0430}, {0, 0xC0, 0x0104}, {3, 0xC1, 0x0391},
      {5, 0xF0, 0x011F}, {6, 0xD0, 0x0110}, {4, 0x80, 0x20AC}, {1, 0xE3, 0x0103}, {1, 0xC4, 0x00C4},
      {1, 0x81, 0x0081}, {0, 0x81, 0x0081}, {3, 0xFF, 0x00FF}, {6, 0xCC, 0x0300}, {0, 0xFF, 0x02D9},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CharToWideByRow(c.byte, c.row).unicode(), c.unit) << "row " << c.row << " byte " << int(c.byte);
}

// Charsets 0, 238 and 255 and the unlisted 1 all land on row 1, while 186, 204, 161, 162 and 163
// each pick their own row.
TEST(CodePageRows, CharsetChoosesTheRow) {
  struct Case {
    int charset, row;
  } cases[] = {{0, 1}, {238, 1}, {255, 1}, {186, 0}, {204, 2}, {161, 3}, {162, 5}, {163, 6}, {1, 1}};
  for (const auto& c : cases) EXPECT_EQ(CharsetToRow(c.charset), c.row) << c.charset;
}

// The strings are built with an explicit length so the embedded NUL is kept; "a\0b" must give
// three units rather than stopping at the NUL.
TEST(CodePageRows, WholeTextsKeepTheirLength) {
  EXPECT_TRUE(AnsiToWideByRow("", 2).isEmpty());
  std::string russian("\xCF\xF0\xE8", 3);
  EXPECT_EQ(AnsiToWideByRow(russian, 2), QString::fromUtf16(u"\u041F\u0440\u0438"));
  std::string withNul("a\0b", 3);
  EXPECT_EQ(AnsiToWideByRow(withNul, 0).size(), 3);
}

TEST(CodePageRows, EncodingIsTheInverseAndMarksTheUnencodable) {
  // Decoding and then encoding each of the 256 bytes of every row must return the byte itself, so
  // no two bytes of one row may decode to the same unit.
  for (int row = 0; row < CodePageRowCount; ++row)
    for (int b = 0; b < 256; ++b) {
      auto byte = static_cast<uint8_t>(b);
      EXPECT_EQ(static_cast<uint8_t>(WideToCharByRow(CharToWideByRow(byte, row), row)), byte) << row << "," << b;
    }
  // U+0105 encodes in row 0 but not in row 2, and U+0430 the other way round, so each row writes
  // one of them as 0xE0 and the other as '?'.
  EXPECT_EQ(WideToAnsiByRow(QString::fromUtf16(u"\u0105\u0430"), 0), std::string("\xE0?"));
  EXPECT_EQ(WideToAnsiByRow(QString::fromUtf16(u"\u0105\u0430"), 2), std::string("?\xE0"));
}

}  // namespace

// Rows are looked up by Windows code page number; 1255, 437 and 0 have no row and give -1.
TEST(SystemCodePage, EachWindowsNumberHasItsRow) {
  const std::pair<int, int> rows[] = {{1257, 0}, {1250, 1}, {1251, 2}, {1253, 3}, {1252, 4}, {1254, 5},
                                      {1258, 6}, {1255, -1}, {437, -1}, {0, -1}};
  for (const auto& [number, row] : rows) EXPECT_EQ(RowOfCodePage(number), row) << number;
}

// The default follows the language and, for Serbian, the script: Cyrillic gets 1251 and Latin gets
// 1250. Locales with no listed page, such as ar_EG and C, fall back to 1252.
TEST(SystemCodePage, DefaultFollowsTheLocalesLanguageAndScript) {
  const std::pair<const char*, int> cases[] = {
      {"lt_LT", 1257}, {"lv_LV", 1257},      {"et_EE", 1257},      {"ru_RU", 1251}, {"uk_UA", 1251},
      {"bg_BG", 1251}, {"sr_Cyrl_RS", 1251}, {"sr_Latn_RS", 1250}, {"pl_PL", 1250}, {"cs_CZ", 1250},
      {"hu_HU", 1250}, {"el_GR", 1253},      {"tr_TR", 1254},      {"vi_VN", 1258}, {"en_US", 1252},
      {"de_DE", 1252}, {"ar_EG", 1252},      {"C", 1252},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(DefaultSystemCodePage(QLocale(name)), number) << name;
}

TEST(SystemCodePage, FixedForTheRunAndUsedBothWays) {
  // The value is saved because setting the code page changes it for the whole process; only EXPECT
  // checks follow, so the restore at the end always runs.
  const int before = SystemCodePage();
  SetSystemCodePage(1251);
  SetSystemCodePage(866);  // no row: ignored
  EXPECT_EQ(SystemCodePage(), 1251);
  EXPECT_EQ(SystemCodePageRow(), 2);
  EXPECT_EQ(FromSystemCodePage("\xC2\xEE\xE4\xE0"), QString::fromUtf8("Вода"));
  // Ą has no byte in 1251 and becomes '?'. The next check shows a literal '?' still fits, so
  // fitting cannot be judged by looking for '?' in the encoded output.
  EXPECT_EQ(ToSystemCodePage(QString::fromUtf8("Вода Ą")), "\xC2\xEE\xE4\xE0 ?");
  EXPECT_TRUE(FitsSystemCodePage(QString::fromUtf8("Вода?")));
  EXPECT_FALSE(FitsSystemCodePage(QString::fromUtf8("Вода Ą")));
  SetSystemCodePage(before);
}

// Each character outside the row is named once, in order of first appearance: the repeated ñ
// appears once, and ą comes before ę. A '?' in the text is encodable and is never named.
TEST(CodePageRows, CharactersARowCannotEncodeAreNamedOnceEach) {
  const struct {
    int row;
    const char* text;  // UTF-8
    const char* outside;
  } cases[] = {
      {1, "Café à", "à"},           // 1250 has é, not à
      {0, "Ąžuolas ñ ñ", "ñ"},      // 1257
      {2, "Ёжик ą ж ę", "ąę"},      // 1251
      {3, "Αθήνα ё", "ё"},          // 1253
      {4, "€ and ¿?", ""},          // 1252, the question mark included
      {2, "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CharactersOutsideRow(QString::fromUtf8(c.text), c.row), QString::fromUtf8(c.outside)) << c.text;
}
