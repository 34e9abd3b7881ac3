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

// A module that is locked but silent until asked ignores the read's requests: its lock
// shows only in a report after the read failed, and that report asks, once.
TEST(PasswordFlow, AFailedReadWaitsForTheModulesWordOnItsLock) {
  using After = TPasswordFlow::AfterRead;
  struct Check {
    uint64_t reports;
    bool locked;
    int64_t nowMs;
    After expected;
  };
  struct Script {
    const char* name;
    uint64_t readFrom;  // report count when the read began
    int64_t failedMs;   // when the failure was first seen
    std::vector<Check> checks;
  } scripts[] = {
      {"the report after the failure shows the lock: asked once",
       10,
       5000,
       {{10, false, 5001, After::Waiting}, {11, true, 5020, After::Locked}, {12, true, 5220, After::Nothing}}},
      {"the read's own replies showed no lock: the failure is a failure",
       10,
       5000,
       {{40, false, 5000, After::NotLocked}, {41, true, 5200, After::Nothing}}},
      {"no word within the limit, then a report with the lock still asks",
       10,
       5000,
       {{10, false, 5999, After::Waiting}, {10, false, 6000, After::NoWord}, {11, true, 9000, After::Locked}}},
      {"no word, then a report without the lock ends the watch",
       10,
       5000,
       {{10, false, 6500, After::NoWord}, {11, false, 7000, After::NotLocked}, {12, true, 7200, After::Nothing}}},
  };
  for (const Script& script : scripts) {
    TPasswordFlow flow;
    flow.ReadStarted(script.readFrom);
    flow.ReadFailed(script.failedMs);
    flow.ReadFailed(script.failedMs + 900);  // later ticks see the same failure: the wait keeps its start
    for (size_t i = 0; i < script.checks.size(); ++i) {
      const Check& c = script.checks[i];
      EXPECT_EQ(flow.AfterFailedRead(c.reports, c.locked, c.nowMs), c.expected) << script.name << ", check " << i;
    }
  }
}

TEST(PasswordFlow, ALockFoundAfterAFailedReadIsAskedEvenAfterAnEarlierCancel) {
  TPasswordFlow flow;
  flow.Attached(0, 0);
  EXPECT_EQ(flow.Next(1, false, 1), Step::Read);
  flow.Declined();
  flow.ReadStarted(1);
  flow.ReadFailed(100);
  EXPECT_EQ(flow.AfterFailedRead(2, true, 101), TPasswordFlow::AfterRead::Locked);
  EXPECT_EQ(flow.Next(2, true, 102), Step::Ask);
  // A new read, or a new attachment, forgets the failure.
  flow.ReadFailed(200);
  flow.ReadStarted(3);
  EXPECT_EQ(flow.AfterFailedRead(9, true, 201), TPasswordFlow::AfterRead::Nothing);
  flow.ReadFailed(300);
  flow.Attached(9, 301);
  EXPECT_EQ(flow.AfterFailedRead(10, true, 302), TPasswordFlow::AfterRead::Nothing);
}

}  // namespace
