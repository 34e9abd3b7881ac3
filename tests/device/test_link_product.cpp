#include "RUX2_SDK.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ProductCase {
  const char* Product;
  uint8_t Kind;
  int32_t Firmware;
  const char* Letter;
};

class ProductStringTest : public ::testing::TestWithParam<ProductCase> {};

TEST_P(ProductStringTest, GivesKindFirmwareAndLetter) {
  const ProductCase& c = GetParam();
  const ProductInfo info = ParseProductString(c.Product);
  EXPECT_EQ(info.ModuleKind, c.Kind);
  EXPECT_EQ(info.Firmware, c.Firmware);
  EXPECT_EQ(info.FirmwareSuffix, c.Letter);
}

INSTANTIATE_TEST_SUITE_P(
    Products, ProductStringTest,
    ::testing::Values(
        ProductCase{"RUX6G v.141c", 2, 141, "c"},
        ProductCase{"rUxU.V4 v.141c", 2, 141, "c"},     // kind-2 mark in any case; '.' before v. ignored
        ProductCase{"RUXU.v4 USB v.141c", 2, 141, "c"},
        ProductCase{"RUX6U.v4 v.150a", 2, 150, "a"},
        ProductCase{"RUXPG v.200", 2, 200, ""},
        ProductCase{"RUXU v.3001", 1, 3001, ""},
        ProductCase{"RUX6 v.1.135", 1, 1135, ""},      // the '.' between digits is skipped
        ProductCase{"RUXP v.3000b", 1, 3000, "b"},
        ProductCase{"RUX2 v.20401", 0, 2040, ""},      // four digits at most
        ProductCase{"RUX2 v.1134 beta", 0, 1134, "b"},
        ProductCase{"RUX2", 0, 1133, ""},              // no v.
        ProductCase{"RUX2 V.1140", 0, 1133, ""},       // capital V does not count
        ProductCase{"RUX2 v.", 0, 1133, ""},           // '.' is the last character
        ProductCase{"RUX2 v.1", 0, 1, ""},             // '.' is the second-to-last character
        ProductCase{"RUX2 v.x", 0, 1133, ""},          // no digit after v.
        ProductCase{"RUX2 v.141C", 0, 141, ""},        // only lower-case letters
        ProductCase{"", 0, 1133, ""}),
    [](const ::testing::TestParamInfo<ProductCase>& Info) { return "case" + std::to_string(Info.index); });

}  // namespace
