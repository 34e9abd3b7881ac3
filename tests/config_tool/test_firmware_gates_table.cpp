// The gate test of module kind, firmware number and letter, without a window.
#include "FirmwareGates.h"

#include <gtest/gtest.h>

namespace {

TEST(FirmwareGate, PassesForTheSameKindFromItsFirmwareAndForEveryLaterKind) {
  struct Case {
    FirmwareGate gate;
    ModuleVersion module;
    bool passes;
  } cases[] = {
      {{0, 1135, ""}, {0, 1134, ""}, false},
      {{0, 1135, ""}, {0, 1135, ""}, true},
      {{0, 2001, ""}, {0, 2000, "z"}, false},  // a letter does not lift the number
      {{0, 2000, ""}, {0, 2000, "a"}, true},
      {{0, 2040, ""}, {1, 1000, ""}, true},
      {{1, 1037, ""}, {0, 9999, ""}, false},
      {{1, 1037, ""}, {1, 1036, ""}, false},
      {{1, 1037, ""}, {1, 1037, ""}, true},
      {{1, 1037, ""}, {2, 1, ""}, true},
      {{2, 141, "c"}, {2, 141, "b"}, false},
      {{2, 141, "c"}, {2, 141, ""}, false},
      {{2, 141, "c"}, {2, 141, "c"}, true},
      {{2, 141, "c"}, {2, 141, "d"}, true},
      {{2, 141, "c"}, {2, 140, "z"}, false},
      {{2, 141, "c"}, {2, 142, ""}, true},
      {{2, 141, "c"}, {1, 9999, "z"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GatePasses(c.gate, c.module), c.passes)
        << int(c.gate.Kind) << "," << c.gate.Firmware << c.gate.Letter << " on " << int(c.module.Kind) << ","
        << c.module.Firmware << c.module.Letter;
}

TEST(FirmwareGate, EveryGatePassesWithNoModule) {
  for (const GatedControl& row : FirmwareGateRows) EXPECT_TRUE(GatePasses(row.Gate, std::nullopt)) << row.Control;
}

TEST(FirmwareGate, AFailedGateMarksWhatItTakesAway) {
  for (const GatedControl& row : FirmwareGateRows) {
    const GatedControlState passed = StateOf(row.Action, true);
    const GatedControlState failed = StateOf(row.Action, false);
    EXPECT_NE(passed.Mark.value_or(0), 1) << row.Control;
    // Only a notice appears when its gate fails; nothing else is shown or enabled then,
    // and what is disabled or hidden carries the mark.
    if (row.Action == GateAction::ShowWhenFails) continue;
    EXPECT_NE(failed.Visible, std::optional<bool>(true)) << row.Control;
    if (failed.Visible == false && row.Action != GateAction::Show) {
      EXPECT_EQ(failed.Mark, 1) << row.Control;
    }
    if (failed.Enabled == false) {
      EXPECT_EQ(failed.Mark, 1) << row.Control;
    }
  }
}

}  // namespace
