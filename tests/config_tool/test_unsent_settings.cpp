// What a Save cut short by unplugging leaves to be offered when the module comes back, and
// what the box that says so may promise as modules come and go.
#include "UnsentSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Fate = TUnsentSettings::Fate;

TEST(UnsentSettings, OfferedToTheSameModuleOnlyUntilAnotherIsAttached) {
  struct Case {
    const char* name;
    std::string interrupted;            // serial number of the module whose Save was cut short
    std::vector<std::string> attaches;  // serial numbers attached after the interrupted Save
    bool offered;
    Fate whileLastAttached;  // the last of them still attached (none when there was none)
    Fate onceGone;           // no module attached
  } cases[] = {
      {"nobody back yet", "SN1", {}, true, Fate::AskWhenBack, Fate::AskWhenBack},
      {"the same module comes back", "SN1", {"SN1"}, true, Fate::AskNow, Fate::AskWhenBack},
      {"it bounces before the read: still offered", "SN1", {"SN1", "SN1"}, true, Fate::AskNow, Fate::AskWhenBack},
      {"another module comes first", "SN1", {"SN2"}, false, Fate::Replaced, Fate::Dropped},
      {"another module, then the first one", "SN1", {"SN2", "SN1"}, false, Fate::Dropped, Fate::Dropped},
      // Without a serial number no module can be told from another.
      {"a module without a serial number after one", "", {""}, false, Fate::NotKnownAgain, Fate::NotKnownAgain},
      {"a module without a serial number after one that has it", "SN1", {""}, false, Fate::Replaced, Fate::Dropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUnsentSettings unsent;
    unsent.SaveInterrupted(c.interrupted, {1, 4});
    for (const std::string& serial : c.attaches) unsent.Attached(serial);
    EXPECT_EQ(unsent.Offered(), c.offered);
    const std::vector<int> pages = c.offered ? std::vector<int>{1, 4} : std::vector<int>{};
    EXPECT_EQ(unsent.Pages(), pages);
    const std::optional<std::string> last =
        c.attaches.empty() ? std::nullopt : std::optional<std::string>(c.attaches.back());
    EXPECT_EQ(unsent.FateWith(last), c.whileLastAttached);
    EXPECT_EQ(unsent.FateWith(std::nullopt), c.onceGone);
  }
}

TEST(UnsentSettings, AnAnswerEndsTheOfferAndASecondCutShortSaveMakesANewOne) {
  TUnsentSettings unsent;
  EXPECT_FALSE(unsent.Offered());
  EXPECT_EQ(unsent.FateWith(std::nullopt), Fate::None);
  unsent.SaveInterrupted("SN1", {6});
  unsent.Attached("SN2");
  unsent.SaveInterrupted("SN1", {6});  // a Save cut short again, after another module's read
  unsent.Attached("SN1");
  EXPECT_TRUE(unsent.Offered());
  unsent.Answered();
  EXPECT_FALSE(unsent.Offered());
  EXPECT_EQ(unsent.FateWith("SN1"), Fate::None);
  unsent.Attached("SN1");
  EXPECT_FALSE(unsent.Offered());
  unsent.SaveInterrupted("SN1", {2, 3});
  unsent.Attached("SN1");
  EXPECT_TRUE(unsent.Offered());
  EXPECT_EQ(unsent.Pages(), (std::vector<int>{2, 3}));
}

// A box that promised to ask is followed by a word of its own only when another module has
// ended the offer meanwhile; a box that already said so, or said there is no offer, is not.
TEST(UnsentSettings, AnOfferEndedWhileTheBoxWasOpenIsToBeSaid) {
  struct Case {
    const char* name;
    std::string interrupted;
    std::optional<std::string> whenTold;       // attached when the box was shown
    std::vector<std::string> whileOpen;       // attached while it was open
    std::optional<std::string> whenClosed;     // attached when it was closed
    bool ended;
  } cases[] = {
      {"nobody, then the same module", "SN1", std::nullopt, {"SN1"}, "SN1", false},
      {"nobody, then another module", "SN1", std::nullopt, {"SN2"}, "SN2", true},
      {"nobody, another module that left again", "SN1", std::nullopt, {"SN2"}, std::nullopt, true},
      {"the same module, then another", "SN1", "SN1", {"SN2"}, "SN2", true},
      {"the same module that left again", "SN1", "SN1", {}, std::nullopt, false},
      {"another module already, then the first", "SN1", "SN2", {"SN1"}, "SN1", false},
      {"no serial number, then a module", "", std::nullopt, {""}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUnsentSettings unsent;
    unsent.SaveInterrupted(c.interrupted, {1});
    if (c.whenTold) unsent.Attached(*c.whenTold);
    const Fate told = unsent.FateWith(c.whenTold);
    for (const std::string& serial : c.whileOpen) unsent.Attached(serial);
    EXPECT_EQ(OfferEndedBetween(told, unsent.FateWith(c.whenClosed)), c.ended);
  }
}

}  // namespace
