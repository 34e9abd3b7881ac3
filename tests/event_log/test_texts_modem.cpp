/*
 * Checks that CmeErrorText and CmsErrorText map each listed code to its text and return any other
 * code, negative or past the table, as its own decimal number. Each failed comparison is streamed
 * with its code, so the report names the case.
 */
#include "ModemErrorTexts.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Case {
  int32_t code;
  const char* expected;
};

TEST(CmeErrorText, ListedCodesGiveTheirTextOthersTheirNumber) {
  // Several codes can share one entry: 3 and 302 give the same text, and so do 1081 and 1546.
  // Codes 19 and 4002 fall between listed codes. INT32_MIN checks the decimal fallback at the
  // lowest int32 value.
  const Case cases[] = {
      {0, "Phone failure"},
      {3, "Operation not allowed"},
      {302, "Operation not allowed"},
      {303, "Operation not supported"},
      {310, "(U)SIM not inserted"},
      {100, "Unknown"},
      {1081, "Invalid transaction identifier value"},
      {1546, "Invalid transaction identifier value"},
      {1648, "FFS user provided a NULL parameter instead of a suitable buffer"},
      {1910, "USECMNG import timeout expired (no input for > 20 s)"},
      {4001, "IP type configuration mismatch"},
      {19, "19"},
      {4002, "4002"},
      {65535, "65535"},
      {-1, "-1"},
      {INT32_MIN, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(CmeErrorText(c.code), c.expected) << c.code;
}

TEST(CmsErrorText, ListedCodesGiveTheirTextOthersTheirNumber) {
  // For the same code, the CMS table gives a different text than the CME table (303 and 310). Here
  // 1 has a text but 0 and 2 do not.
  const Case cases[] = {
      {1, "Unassigned (unallocated) number"},
      {5, "Delta firmware unavailable on FOTA server"},
      {296, "Radio Resources not Aailable due to DUAL SIM operation"},
      {303, "operation not supported"},
      {310, "SIM not inserted"},
      {621, "The Authentication Proedure Failed"},
      {656, "Release of RRC connection Witout Network Activity(3G) Lower Layer FailureDownlink"},
      {731, "Wondblock"},
      {732, "SSL Handshake Failed"},
      {0, "0"},
      {2, "2"},
      {733, "733"},
      {65535, "65535"},
      {-5, "-5"},
      {INT32_MIN, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(CmsErrorText(c.code), c.expected) << c.code;
}

}  // namespace
