/*
 * Checks ParadoxEventText, which joins a group caption and a sub-event description, and
 * ParadoxFrameText, which reads panel name, version and serial from a type 0x72 frame. Some groups
 * print the sub as a number or as a zone. Others list sub texts and leave unlisted subs blank.
 * Groups like 13 and 56 name a device kind by sub range. Group 64 prints one fixed caption
 * whatever the sub, and unlisted groups give empty. The frame cases cover minor-version padding,
 * name trimming, the 34-byte minimum and the type byte.
 */
#include "ParadoxTexts.h"
#include "test_texts_support.h"

#include <gtest/gtest.h>

namespace {

struct EventCase {
  uint8_t group;
  uint8_t sub;
  std::string expected;
};

TEST(ParadoxEventText, FourKindsOfGroup) {
  const std::string module13 = "Cold start wireless module (Partition 1 only) - ";
  const EventCase cases[] = {
      {0, 0, "Zone OK - 0"},
      {1, 5, "Zone open - 5"},
      {23, 255, "Button pressed on remote - 255"},
      {59, 12, "Zone included - Zone 12"},
      {2, 99, "Partition status - Any partition status event"},
      {30, 4, "Special arming - Quick arming"},
      {30, 50, "Special arming - "},
      {3, 0, "Bell status (Partition 1 only) - "},
      {6, 22, "Non-reportable event - N/A"},
      {27, 99, "Bus module event - "},
      {44, 10, "New trouble - "},
      {47, 2, "Bus / EBus / Wireless module trouble restored(Partition 1 only) - Power fail restore"},
      {48, 8, "Special (Partition 1 only) - Closing delinquency delay elapsed"},
      {13, 16, module13 + "Output 16"},
      {13, 1, module13 + "Output 1"},
      {13, 17, module13 + "Wireless repeater 17"},
      {13, 19, module13 + "Wireless keypad 19"},
      {56, 22, "Wireless module tamper restore (Partition 1 only) - Wireless keypad 22"},
      {13, 0, module13},
      {13, 23, module13},
      {64, 0, "System Status"},
      {64, 255, "System Status"},
      {4, 0, ""},
      {25, 1, ""},
      {60, 0, ""},
      {200, 0, ""},
      {255, 255, ""},
  };
  // The bytes are streamed as int because a uint8_t would print as a character.
  for (const EventCase& c : cases)
    EXPECT_EQ(ParadoxEventText(c.group, c.sub), c.expected) << int(c.group) << "/" << int(c.sub);
}

// Type 0x72 panel frame: version at 9 and 10, serial at 12..15, name at 28..33.
tduomenys panelFrame(const std::string& name, uint8_t major, uint8_t minor, size_t size = 37) {
  // Bytes 0, 9 and 10 are written without a size check, so a built frame needs at least 11 bytes.
  // The prefix loop below cuts a full frame instead of building short ones.
  tduomenys frame = RecordOf(size, {{12, std::string("\x00\x12\xAB\x3C", 4)}, {28, name}});
  frame[0] = 0x72;
  frame[9] = major;
  frame[10] = minor;
  return frame;
}

struct FrameCase {
  const char* name;
  tduomenys frame;
  std::string expected;
};

TEST(ParadoxFrameText, PanelIdentity) {
  // Only the type byte differs from a valid frame, so its empty result comes from the type check
  // alone.
  tduomenys otherType = panelFrame("SP600+", 1, 10);
  otherType[0] = 0x52;
  // The six name bytes at 28..33 lose leading and trailing NUL, space, CR and tab, and a name that
  // trims to nothing blanks the whole text. A minor version below 10 gets two digits (5 prints as
  // 05), while 123 is kept in full.
  const FrameCase cases[] = {
      {"full", panelFrame("SP600+", 1, 10), "SP600+ v1.10 SN:0012AB3C"},
      {"minor padded", panelFrame("SP600+", 1, 5), "SP600+ v1.05 SN:0012AB3C"},
      {"minor of three digits", panelFrame("SP600+", 2, 123), "SP600+ v2.123 SN:0012AB3C"},
      {"34 bytes", panelFrame("SP600+", 1, 10, 34), "SP600+ v1.10 SN:0012AB3C"},
      {"name trimmed", panelFrame(std::string("\0 MG5\r ", 6), 4, 0), "MG5 v4.00 SN:0012AB3C"},
      {"blank name", panelFrame(std::string(" \0 \t\0 ", 6), 1, 10), ""},
      {"33 bytes", panelFrame("SP600+", 1, 10, 33), ""},
      {"other type", otherType, ""},
      {"empty", {}, ""},
  };
  for (const FrameCase& c : cases) EXPECT_EQ(ParadoxFrameText(c.frame), c.expected) << c.name;
  // The cut-off is 34 bytes: every shorter prefix must give empty and every longer one must not.
  for (const tduomenys& frame : EveryPrefix(panelFrame("SP600+", 1, 10)))
    EXPECT_EQ(ParadoxFrameText(frame).empty(), frame.size() < 34) << frame.size();
}

}  // namespace
