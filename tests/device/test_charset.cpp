/*
 * Checks the byte translation between a Windows code page and the module's character set, picked
 * by a type number. It covers each byte one way and back, whole texts, types that leave every byte
 * alone, and types that share a table. A round trip need not return the same byte, because
 * different Windows bytes can map to one module byte, as type 7 shows.
 */
#include "ModuleCharset.h"

#include <gtest/gtest.h>

namespace {

// Builds a string of raw bytes, so values above 0x7F need no escapes in a literal.
std::string bytes(std::initializer_list<uint8_t> list) { return std::string(list.begin(), list.end()); }

TEST(ModuleCharset, EachTypeForwardAndBack) {
  // Each row runs CharFromModule on the expected module byte, not on CharToModule's result, so a
  // wrong forward mapping cannot hide a wrong backward one.
  struct Case {
    int type;
    uint8_t windows, module, back;  // back: what the module byte turns into again
  } cases[] = {
      {1, 0xC0, 0x41, 0xC0},  // Cyrillic A shares the Latin A
      {1, 0xDC, 0x64, 0xDC},  {1, 0xFF, 0xC7, 0xFF}, {1, 0xA8, 0xA2, 0xA8},
      {2, 0xC0, 0x0A, 0xC0},  {2, 0xE0, 0x0B, 0xE0}, {2, 0xDE, 0x1A, 0xFE},  // capital Z-caron comes back small
      {3, 0xC3, 0x8A, 0xC3},  {3, 0xF6, 0x8E, 0xD6},
      {4, 0xA5, 0x0A, 0xA5},  {4, 0xF3, 0x82, 0xD3}, {4, 0xBF, 0x88, 0xAF},
      {5, 0xC2, 0x8F, 0xC2},  {5, 0xF4, 0x91, 0xD4}, {5, 0xFE, 0x1A, 0xDE},
      {6, 0xC1, 0xF0, 0xC1},  {6, 0xF4, 0xFC, 0xD4}, {6, 0xE7, 0xD2, 0xE7},
      {7, 0xC1, 0x41, 0xC1},  {7, 0xE1, 0x41, 0xC1}, {7, 0xF2, 0xDB, 0xD3},
      {8, 0xCF, 0xEF, 0xCF},  {8, 0xF9, 0xD6, 0xD9}, {8, 0x9A, 0x14, 0x8A},
      {9, 0xCF, 0xEF, 0xCF},  {10, 0xF5, 0xFD, 0xD5},
      {11, 0xD0, 0x7B, 0xD0}, {11, 0xF6, 0x8E, 0xD6}, {11, 0xE7, 0xD2, 0xE7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharToModule(c.windows, c.type), c.module) << "type " << c.type << " byte " << int(c.windows);
    EXPECT_EQ(CharFromModule(c.module, c.type), c.back) << "type " << c.type << " byte " << int(c.module);
  }
}

TEST(ModuleCharset, LatinLookAlikesComeBackAsTheNationalLetter) {
  EXPECT_EQ(TextFromModule("Ad", 1), bytes({0xC0, 0xDC}));
  EXPECT_EQ(TextFromModule("A", 7), bytes({0xC1}));
  EXPECT_EQ(TextFromModule("zq", 1), "zq");  // no pair names them
}

TEST(ModuleCharset, IdentityAndUnknownTypesLeaveEveryByteAlone) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Type 0 and the numbers outside 1 to 11 that are tried here (12, 200, -1) must map all 256
  // bytes to themselves, both ways.
  for (int type : {0, 12, 200, -1}) {
    EXPECT_EQ(TextToModule(all, type), all) << type;
    EXPECT_EQ(TextFromModule(all, type), all) << type;
  }
}

TEST(ModuleCharset, SlovakAndCzechShareTheHungarianTable) {
  for (int b = 0; b < 256; ++b) {
    auto c = static_cast<uint8_t>(b);
    for (int type : {9, 10}) {
      // ASSERT ends the test at the first differing byte rather than report every later byte too.
      ASSERT_EQ(CharToModule(c, type), CharToModule(c, 8)) << b;
      ASSERT_EQ(CharFromModule(c, type), CharFromModule(c, 8)) << b;
    }
  }
}

TEST(ModuleCharset, TextsKeepTheirLength) {
  // Mixes bytes the tables map with ASCII, NUL and 0xFF, to show that no type, 0 through 12, drops
  // or adds a byte either way.
  const std::string sixteen = bytes({0xC0, 0xC1, 0xC2, 'a', 'b', 0x00, 0xFF, 0xDE, 0xFE, ' ', 0x41, 0x1A, 0x8E, 0xE0, 0xF0, 0x7F});
  for (int type = 0; type <= 12; ++type) {
    EXPECT_EQ(TextToModule(sixteen, type).size(), 16u) << type;
    EXPECT_EQ(TextFromModule(TextToModule(sixteen, type), type).size(), 16u) << type;
  }
  EXPECT_EQ(TextToModule("", 1), "");
}

}  // namespace
