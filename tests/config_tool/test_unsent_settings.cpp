// What a Save cut short by unplugging leaves to be offered when the module comes back.
#include "UnsentSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UnsentSettings, OfferedToTheSameModuleOnlyUntilAnswered) {
  struct Case {
    const char* name;
    std::string interrupted;            // serial number of the module whose Save was cut short
    std::vector<std::string> attaches;  // serial numbers attached after the interrupted Save
    bool offered;
  } cases[] = {
      {"the same module comes back", "SN1", {"SN1"}, true},
      {"it bounces before the read: still offered", "SN1", {"SN1", "SN1"}, true},
      {"another module comes first", "SN1", {"SN2"}, false},
      {"another module, then the first one", "SN1", {"SN2", "SN1"}, false},
      // Without a serial number no module can be told from another.
      {"a module without a serial number after one", "", {""}, false},
      {"a module without a serial number after one that has it", "SN1", {""}, false},
  };
  for (const Case& c : cases) {
    TUnsentSettings unsent;
    unsent.SaveInterrupted(c.interrupted, {1, 4});
    EXPECT_EQ(unsent.Recognisable(), !c.interrupted.empty()) << c.name;
    for (const std::string& serial : c.attaches) unsent.Attached(serial);
    EXPECT_EQ(unsent.Offered(), c.offered) << c.name;
    const std::vector<int> pages = c.offered ? std::vector<int>{1, 4} : std::vector<int>{};
    EXPECT_EQ(unsent.Pages(), pages) << c.name;
  }
}

TEST(UnsentSettings, AnAnswerEndsTheOfferAndASecondCutShortSaveMakesANewOne) {
  TUnsentSettings unsent;
  EXPECT_FALSE(unsent.Offered());
  unsent.SaveInterrupted("SN1", {6});
  unsent.Attached("SN1");
  unsent.Answered();
  EXPECT_FALSE(unsent.Offered());
  unsent.Attached("SN1");
  EXPECT_FALSE(unsent.Offered());
  unsent.SaveInterrupted("SN1", {2, 3});
  unsent.Attached("SN1");
  EXPECT_TRUE(unsent.Offered());
  EXPECT_EQ(unsent.Pages(), (std::vector<int>{2, 3}));
}

}  // namespace
