/*
 * Checks NxbusEventText on event frames and CmdErrorText on 32-bit command error codes. eventFrame
 * builds a frame filled with 0x55. Bytes 0 and 1 carry the header the decoder checks, and byte 4
 * carries the event code. A code with bit 7 set gives the same name as its base code or a name
 * ending in _r. Many codes from 79 to 207 share one PGM text. Any header or length mismatch yields
 * an empty string.
 */
#include "NxbusTexts.h"
#include "test_texts_support.h"

#include <gtest/gtest.h>

namespace {

// Only the bytes that fit are written, so a size of 0 or 1 gives a frame with no header and no
// code.
tduomenys eventFrame(uint8_t code, size_t size = 10, uint8_t b0 = 0x00, uint8_t b1 = 0x1F) {
  tduomenys frame(size, 0x55);
  if (size > 0) frame[0] = b0;
  if (size > 1) frame[1] = b1;
  if (size > 4) frame[4] = code;
  return frame;
}

struct Case {
  const char* name;
  tduomenys frame;
  std::string expected;
};

TEST(NxbusEventText, EventFramesByCode) {
  const Case cases[] = {
      {"first", eventFrame(0), "zi8_PGM_Trouble_PGM1"},
      {"fault", eventFrame(0x3C), "zi8_NXBus_Fault"},
      {"fault restore keeps the name", eventFrame(0xBC), "zi8_NXBus_Fault"},
      {"63", eventFrame(63), "zi8_New_DaTime_U1"},
      {"PGM 79", eventFrame(79), "PGMState generated event"},
      {"PGM 111", eventFrame(111), "PGMState generated event"},
      {"PGM 207", eventFrame(207), "PGMState generated event"},
      {"arm stay", eventFrame(22), "Arm stay"},
      {"arm stay again", eventFrame(150), "Arm stay"},
      {"restore with other case", eventFrame(146), "zi8_Communic_Trouble_oBKK_r"},
      {"opposite event", eventFrame(129), "zi8_AutoArm_SID1_TMR2"},
      {"supervisor restore", eventFrame(148), "Supervisor trouble_r"},
      {"live frame", eventFrame(160, 61), "zi8_AL_Entry_Exit_r"},
      {"unnamed 64", eventFrame(64), ""},
      {"unnamed 189", eventFrame(189), ""},
      {"unnamed 255", eventFrame(255), ""},
      {"9 bytes", eventFrame(0x3C, 9), ""},
      {"byte 0 not 0", eventFrame(0x3C, 10, 0x01), ""},
      {"byte 1 not 0x1F", eventFrame(0x3C, 10, 0x00, 0x1E), ""},
      {"empty", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NxbusEventText(c.frame), c.expected) << c.name;
  // Each prefix is an array of its exact size. Every prefix shorter than ten bytes must decode to
  // empty, and the full ten bytes must not.
  for (const tduomenys& frame : EveryPrefix(eventFrame(0x3C)))
    EXPECT_EQ(NxbusEventText(frame).empty(), frame.size() < 10) << frame.size();
}

TEST(CmdErrorText, WholeCodesToTextOrPhrase) {
  const PhraseLookup phrase = PhraseStub();
  // The whole code is matched, not only its low bits: 0x10102 has a text but 0x20102 and 0x0102 do
  // not. Results are either fixed text or a phrase from the stub, shown as P<n>.
  const std::pair<uint32_t, std::string> cases[] = {
      {0x10100, "P207"},
      {0x10101, "WRONG CMD STRUCT"},
      {0x10102, "CMD FAILED"},
      {0x1010B, "P289"},
      {0x10603, "PUB KEY $ WRONG SIZE"},
      {0x11F00, "USEP WRONG PIN"},
      {0x1010C, ""},
      {0x11F01, ""},
      {0x20102, ""},
      {0x0102, ""},
      {0, ""},
      {0xFFFFFFFF, ""},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(CmdErrorText(code, phrase), expected) << std::hex << code;
}

}  // namespace
