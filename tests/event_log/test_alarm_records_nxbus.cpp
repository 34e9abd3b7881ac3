// NXBUS records: up to five frames, event rows in both modes, raw rows coloured by the rules in full mode.
#include "test_alarm_records_support.h"

namespace {

using namespace alarm_test;

constexpr TColor NxbusDefault = 0x4080FF;
constexpr TColor EventGreen = 0x008000;
// The two-byte record type also serves as the category of raw rows.
constexpr uint16_t NxbusCategory = 0x5909;

const tduomenys BusFault = {0x00, 0x1F, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00};
const tduomenys ArmStay = {0x00, 0x1F, 0x01, 0x02, 0x16, 0x03, 0x04, 0x05, 0x06, 0x07};
const tduomenys NoEvent = {0x00, 0x1E, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x01};
const tduomenys DoorFrame = {0x05, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09};
const tduomenys QuietFrame = {0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const tduomenys ZeroFrame(10, 0);

// A live $5909 record with its frames from byte 2 on; Length cuts it for a saved one.
tduomenys NxbusRecord(std::initializer_list<tduomenys> frames, size_t length = 61) {
  // Frames are copied from byte 2, one after another; each test frame is 10 bytes.
  tduomenys record = Live({0x59, 0x09});
  // The record grows if the frames would run past its end.
  record.resize(std::max(record.size(), 2 + 10 * frames.size()));
  size_t pos = 2;
  for (const tduomenys& frame : frames) {
    std::copy(frame.begin(), frame.end(), record.begin() + static_cast<ptrdiff_t>(pos));
    pos += frame.size();
  }
  // The default 61 keeps a live record's size; a smaller Length cuts the record to make a saved
  // one.
  record.resize(length);
  return record;
}

Row Raw(const tduomenys& frame, const std::string& label, const std::string& group = "ARS",
        TColor color = NxbusDefault) {
  // The data is the spaced hex of the frame, followed by " : label" only when the label is
  // non-empty.
  std::string data = BytesToHexSpaced(frame);
  if (!label.empty()) data += " : " + label;
  return {"NXBUS " + group, data, color, NxbusCategory};
}

// Event rows are green with category 3, whatever the frame's rule.
Row Event(const std::string& name) { return {"NXBUS EVENT", name, EventGreen, 3}; }

class NxbusRecords : public AlarmRecords {
 protected:
  NxbusRecords() {
    // Rules are tried in order and the first match wins, so the third rule never applies to a
    // frame the first one already matched.
    rules = {
        {{0x05, 0x00}, {0x00, 0xFF}, "Door", "Doors", 0x0000FF},
        {{0x06}, {}, "", "Quiet", 0x00FF00},
        {{0x05}, {}, "Never: an earlier rule wins", "Late", 0x111111},
    };
  }
};

TEST_F(NxbusRecords, NormalModeGivesOneEventRowPerNamedFrame) {
  const tduomenys record = NxbusRecord({BusFault, NoEvent, DoorFrame, ArmStay});
  // Only named frames give event rows; NoEvent and DoorFrame give none.
  EXPECT_EQ(decode(record, Mode::Live), (Rows{Event("zi8_NXBus_Fault"), Event("Arm stay")}));
}

TEST_F(NxbusRecords, FullModeAddsEachFrameWithItsRuleBeforeItsEvent) {
  const tduomenys record = NxbusRecord({BusFault, NoEvent, DoorFrame, QuietFrame, ArmStay});
  const Rows want = {
      Raw(BusFault, "zi8_NXBus_Fault"), Event("zi8_NXBus_Fault"),
      Raw(NoEvent, ""),
      Raw(DoorFrame, "Door", "Doors", 0x0000FF),
      Raw(QuietFrame, "", "Quiet", 0x00FF00),
      Raw(ArmStay, "Arm stay"), Event("Arm stay"),
  };
  // Saved and live-full modes give the same rows: each frame's raw row, followed by its event row
  // when the frame is named.
  EXPECT_EQ(decode(record, Mode::Saved), want);
  EXPECT_EQ(decode(record, Mode::LiveFull), want);
}

TEST_F(NxbusRecords, RuleNamesTheRawRowButNotTheEventRow) {
  // Put first so that it wins for BusFault; it changes the raw row's label, group and colour,
  // while the event row keeps its own name.
  rules.insert(rules.begin(), {{0x00, 0x1F}, {}, "Bus event", "Panel", 0x123456});
  EXPECT_EQ(decode(NxbusRecord({BusFault}), Mode::Saved),
            (Rows{Raw(BusFault, "Bus event", "Panel", 0x123456), Event("zi8_NXBus_Fault")}));
  EXPECT_EQ(decode(NxbusRecord({BusFault}), Mode::Live), (Rows{Event("zi8_NXBus_Fault")}));
}

TEST_F(NxbusRecords, FirstAllZeroFrameEndsTheList) {
  // An all-zero frame ends the list even when frames follow it. Five frames take bytes 2 to 51, so
  // a sixth is never read.
  expectCases({
      {"zero first frame", NxbusRecord({ZeroFrame, BusFault, ArmStay}), Mode::Saved, {}},
      {"zero second frame", NxbusRecord({ArmStay, ZeroFrame, BusFault}), Mode::Live, {Event("Arm stay")}},
      {"five frames", NxbusRecord({ArmStay, ArmStay, ArmStay, ArmStay, BusFault}), Mode::Live,
       {Event("Arm stay"), Event("Arm stay"), Event("Arm stay"), Event("Arm stay"), Event("zi8_NXBus_Fault")}},
      // Bytes 52 and on are no sixth frame.
      {"nothing after the fifth", NxbusRecord({ArmStay, ArmStay, ArmStay, ArmStay, ArmStay, BusFault}), Mode::Live,
       Rows(5, Event("Arm stay"))},
  });
}

TEST_F(NxbusRecords, ShortSavedRecordGivesItsWholeFrames) {
  // Length 21 holds the first frame (bytes 2 to 11) and only 9 bytes of the second, so the second
  // is dropped; length 22 holds both frames whole.
  expectCases({
      {"second frame cut", NxbusRecord({BusFault, ArmStay}, 21), Mode::Saved,
       {Raw(BusFault, "zi8_NXBus_Fault"), Event("zi8_NXBus_Fault")}},
      {"two whole frames", NxbusRecord({NoEvent, ArmStay}, 22), Mode::Saved,
       {Raw(NoEvent, ""), Raw(ArmStay, "Arm stay"), Event("Arm stay")}},
      {"type alone", tduomenys{0x59, 0x09}, Mode::Saved, {}},
  });
}

}  // namespace
