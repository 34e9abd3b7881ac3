/*
 * Tests the pure mapping from a TStatusReport to the status display: LED states, signal level, bar
 * and GSM icon, operator text, link LED names and the blinking label steps. LedsOf turns
 * StatusLedStates into a name-to-state map, so each test can check every LED at once. Signal level
 * comes from the top four bits of TCPSR: 0x3000 gives 3 and 0xF003 gives 15, and the bar stops at
 * 5. The icon index is the level plus one when bit 0 of MC55iFlags is set and 0 when it is clear,
 * so flags 0x01 with 0x9000 give 10 and flags 0xFE give 0.
 */
#include "StatusDisplay.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::map<std::string, bool> LedsOf(const TStatusReport& report) {
  std::map<std::string, bool> leds;
  // A repeated LED name would overwrite its earlier entry, so the map's size counts distinct
  // names.
  for (const LedState& s : StatusLedStates(report)) leds[std::string(s.Led)] = s.On;
  return leds;
}

TEST(LoaderStatus_StatusLeds, EachBitDrivesItsLed) {
  struct Case {
    TStatusReport report;
    const char* led;
  } cases[] = {
      {{.TCPSR = 1u << 0}, "VrUserLed24"},   {{.TCPSR = 1u << 1}, "VrUserLed25"},
      {{.TCPSR = 1u << 9}, "VrUserLed26"},   {{.TCPSR = 1u << 5}, "VrUserLed27"},
      {{.MC55iCR = 1u << 6}, "VrUserLed8"},  {{.MC55iSR = 1u << 6}, "VrUserLed9"},
      {{.MC55iCR = 1u << 0}, "VrUserLed10"}, {{.MC55iSR = 1u << 3}, "VrUserLed23"},
      {{.MC55iCR = 1u << 7}, "VrUserLed20"}, {{.MC55iSR = 1u << 4}, "VrUserLed19"},
      {{.MC55iFlags = 1u << 6}, "VrUserLed1"}, {{.MC55iFlags = 1u << 0}, "VrUserLed2"},
      {{.MC55iFlags = 1u << 1}, "VrUserLed4"}, {{.MC55iFlags = 1u << 5}, "VrUserLed7"},
  };
  for (const auto& c : cases) {
    auto leds = LedsOf(c.report);
    // 27 distinct LEDs per report; exactly one of them may be on, the one the case names.
    EXPECT_EQ(leds.size(), 27u);
    for (const auto& [name, on] : leds) EXPECT_EQ(on, name == c.led) << c.led << " vs " << name;
  }
}

TEST(LoaderStatus_StatusLeds, UnshownBitsLightNothing) {
  // Flag bit 7, the level bits 12 to 15 and bits 2 and 15 of TCPSR each light no LED.
  TStatusReport report{.MC55iFlags = 0x80, .TCPSR = 0xF000 | (1u << 2) | (1u << 15)};
  for (const auto& [name, on] : LedsOf(report)) EXPECT_FALSE(on) << name;
}

TEST(LoaderStatus_SignalLevelAndIcon, FromTheReport) {
  struct Case {
    uint8_t flags;
    uint16_t tcpsr;
    int level, bar, icon;
  } cases[] = {
      {0x01, 0x3000, 3, 3, 4}, {0x00, 0x3000, 3, 3, 0},  {0x01, 0x0000, 0, 0, 1},
      {0x01, 0x5000, 5, 5, 6}, {0x01, 0x9000, 9, 5, 10}, {0xFE, 0xF003, 15, 5, 0},
  };
  for (const auto& c : cases) {
    TStatusReport r{.MC55iFlags = c.flags, .TCPSR = c.tcpsr};
    EXPECT_EQ(SignalLevel(r.TCPSR), c.level);
    EXPECT_EQ(LevelBarPosition(SignalLevel(r.TCPSR)), c.bar);
    EXPECT_EQ(GsmIconIndex(r), c.icon);
  }
}

TEST(LoaderStatus_OperatorTextTest, JoinsWhatIsThere) {
  struct Case {
    const char *name, *code, *tech, *text;
  } cases[] = {
      {"Tele2", "", "LTE", "Tele2, LTE"}, {"", "24601", "2G", "24601, 2G"}, {"", "", "", ""},
      {"Bite", "24602", "", "Bite, 24602"}, {"", "", "4G", ""},            {"Omnitel", "24601", "4G", "Omnitel, 24601, 4G"},
  };
  // Non-empty parts are joined with ", ", but the technology alone gives "": it is shown only with
  // a name or a code.
  for (const auto& c : cases) EXPECT_EQ(OperatorText(c.name, c.code, c.tech), c.text);
}

TEST(LoaderStatus_LinkStatusLeds, OneToThirty) {
  for (const char* on : {"VrUserLed1", "VrUserLed9", "VrUserLed30"}) EXPECT_TRUE(IsLinkStatusLed(on)) << on;
  // Only 1 to 30 written without a leading zero or trailing characters count; "VrUserLed01" and
  // "VrUserLed3x" do not.
  for (const char* off : {"VrUserLed0", "VrUserLed31", "VrUserLed34", "VrUserLed01", "VrUserLed", "VrUserLed3x", "Led3"})
    EXPECT_FALSE(IsLinkStatusLed(off)) << off;
}

TEST(LoaderStatus_Blink, SixTicksOnItsPage) {
  // Incorrect PIN on the GPRS Reporting page: bold on odd counts, left bold at the end.
  int count = 0;
  std::vector<bool> bold;
  for (int i = 0; i < 6; ++i) {
    // Each tick returns the count for the next one; page 1 alternates bold from false, stops on
    // the sixth tick and leaves the count at 0.
    BlinkTick t = BlinkStep(BlinkTargetOfPage(1), count);
    ASSERT_TRUE(t.Acts);
    bold.push_back(t.Bold);
    EXPECT_EQ(t.Stops, i == 5);
    count = t.NextCount;
  }
  EXPECT_EQ(bold, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(count, 0);

  // SMS Backup on the Users page: bold blue with margin 25 on even counts, normal at the end.
  count = 0;
  std::vector<int> margins;
  BlinkTick last;
  for (int i = 0; i < 6; ++i) {
    // Page 2 alternates margin 25 and 19 with bold and blue always equal, ending with both off.
    last = BlinkStep(BlinkTargetOfPage(2), count);
    margins.push_back(last.Margin);
    EXPECT_EQ(last.Bold, last.Blue);
    count = last.NextCount;
  }
  EXPECT_EQ(margins, (std::vector<int>{25, 19, 25, 19, 25, 19}));
  EXPECT_TRUE(last.Stops);
  EXPECT_FALSE(last.Bold);
  EXPECT_FALSE(last.Blue);
}

TEST(LoaderStatus_Blink, OtherPagesHoldTheCount) {
  for (int page : {0, 3, 4, 5, 6}) {
    // Pages without a blink target neither act nor stop, and the count passed in, 3, comes back
    // unchanged.
    BlinkTick t = BlinkStep(BlinkTargetOfPage(page), 3);
    EXPECT_FALSE(t.Acts);
    EXPECT_FALSE(t.Stops);
    EXPECT_EQ(t.NextCount, 3);
  }
}

}  // namespace
