// When the main window asks for the USB password, reads, or waits for the module's word.
#include "PasswordFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Step = TPasswordFlow::Step;

// One thing that happens, with the link's report count and password bit at that moment.
struct Event {
  enum class What { Attach, Login, Decline, AskAgain, Tick } what;
  uint64_t reports;
  bool locked;
  int64_t nowMs;
  Step expected = Step::Wait;  // for ticks
  bool refused = false;        // for ticks: the last login counts as refused
};

using E = Event::What;

TEST(PasswordFlow, WaitsForTheModulesWordThenAsksReadsOrStops) {
  struct Script {
    const char* name;
    std::vector<Event> events;
  } scripts[] = {
      {"the first report after attaching shows the lock",
       {{E::Attach, 4, false, 0}, {E::Tick, 4, false, 1, Step::Wait}, {E::Tick, 5, true, 6, Step::Ask}}},
      {"an unlocked module is read once it has reported",
       {{E::Attach, 0, true, 0}, {E::Tick, 0, true, 2, Step::Wait}, {E::Tick, 1, false, 3, Step::Read}}},
      {"a module that sends nothing is taken as it stands after the limit",
       {{E::Attach, 7, false, 0}, {E::Tick, 7, false, 999, Step::Wait}, {E::Tick, 7, false, 1000, Step::Read}}},
      {"a report sent before the login still shows the lock: wait for the unlock",
       {{E::Login, 9, true, 10}, {E::Tick, 10, true, 15, Step::Wait}, {E::Tick, 11, false, 30, Step::Read}}},
      {"a refused password: asked again after the limit, saying so",
       {{E::Login, 9, true, 10},
        {E::Tick, 10, true, 500, Step::Wait},
        {E::Tick, 12, true, 1010, Step::Ask, true},
        {E::Login, 12, true, 1020},
        {E::Tick, 13, false, 1030, Step::Read, false}}},
      {"cancel stops asking until asked again",
       {{E::Decline, 3, true, 0},
        {E::Tick, 3, true, 1, Step::Stop},
        {E::Tick, 9, true, 5000, Step::Stop},
        {E::AskAgain, 9, true, 5001},
        {E::Tick, 9, true, 5002, Step::Ask}}},
      {"a new attachment forgets the cancel",
       {{E::Decline, 3, true, 0}, {E::Attach, 3, true, 10}, {E::Tick, 4, true, 12, Step::Ask}}},
  };
  for (const Script& script : scripts) {
    TPasswordFlow flow;
    for (size_t i = 0; i < script.events.size(); ++i) {
      const Event& e = script.events[i];
      switch (e.what) {
        case E::Attach: flow.Attached(e.reports, e.nowMs); break;
        case E::Login: flow.LoggedIn(e.reports, e.nowMs); break;
        case E::Decline: flow.Declined(); break;
        case E::AskAgain: flow.AskAgain(); break;
        case E::Tick:
          EXPECT_EQ(flow.Next(e.reports, e.locked, e.nowMs), e.expected) << script.name << ", event " << i;
          EXPECT_EQ(flow.LastLoginRefused(), e.refused) << script.name << ", event " << i;
          break;
      }
    }
  }
}

}  // namespace
