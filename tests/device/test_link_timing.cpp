// The link under a real module's timing: a module that says nothing before it is asked,
// reports that arrive while one is being handled, the read's late watchdog tick among the
// commands of a write, and a module that cannot be opened.
#include "LinkFixture.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// Byte 0 of a report is its sequence number and byte 1 its item code. When nothing was asked, the
// first report is only a baseline and gives no event. After a request it is delivered as a reply,
// even when status reports of another sequence come first.
TEST(LinkInput, TheFirstReportSetsTheBaselineUnlessItAnswersARequest) {
  struct Case {
    const char* Name;
    const char* Product;
    bool RequestFirst;
    std::vector<tduomenys> Reports;
    Lines Expected;
  } cases[] = {
      {"kind 0, nothing asked: baseline", "RUX2 v.1133", false, {{0x00, 0x88, 'A', 'A', 'A', 'A'}}, {}},
      {"kind 0, asked, reply of sequence 0", "RUX2 v.1133", true, {{0x00, 0x88, 'A', 'A', 'A', 'A'}}, {"OnReserveAccount AAAA"}},
      {"kind 1, asked, reply of sequence 1", "RUX6 v.3001", true, {{0x01, 0x88, 'B', 'B', 'B', 'B'}}, {"OnReserveAccount BBBB"}},
      {"kind 1, asked, status report first", "RUX6 v.3001", true, {{0x23}, {0x00, 0x88, 'C', 'C', 'C', 'C'}}, {"OnReserveAccount CCCC"}},
      {"kind 0, status report of another sequence first", "RUX2 v.1133", true, {{0x21}, {0x21}, {0x02, 0x88, 'D', 'D', 'D', 'D'}},
       {"OnReserveAccount DDDD"}},
  };
  for (const Case& c : cases) {
    ScriptedLink s(c.Product);
    Lines events;
    RecordAllEvents(*s.link, events);
    // A request sent before any report makes the first report count as an answer.
    if (c.RequestFirst) s.link->SendRequest(0x88, 0);
    for (const tduomenys& report : c.Reports) s.transport->OnReport(report);
    // WithoutStatus strips the status events, leaving only replies to compare.
    EXPECT_EQ(WithoutStatus(events), c.Expected) << c.Name;
  }
}

// A module that sends nothing until asked is read fully whatever sequence number its first reply
// carries. FReportCount staying 0 after 20 ms shows that it really was silent.
TEST_F(LinkTest, AModuleSilentOnAttachIsReadWhateverItsFirstSequenceNumber) {
  struct Case {
    const char* Product;
    int SequenceBefore;  // its first reply carries the next one
  } cases[] = {{"RUX2 v.1133", 3}, {"RUX2 v.1133", 0}, {"RUX6 v.3001", 3}, {"RUX6 v.3001", 2}, {"RUX6G v.141c", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Product) + " " + std::to_string(c.SequenceBefore));
    SimModuleOptions options;
    options.Product = c.Product;
    options.SilentOnAttach = true;
    link = std::make_unique<TRUX2>(MakeSimulatedTransport(options, &module));
    module->SetSequence(c.SequenceBefore);
    Lines events;
    RecordAllEvents(*link, events);
    ASSERT_TRUE(RunUntil([this] { return link->FConnected; }));
    Pump(20);
    EXPECT_EQ(link->FReportCount, 0u);
    link->ReadAll();
    ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
    EXPECT_FALSE(link->FReadAllFailed);
    EXPECT_EQ(module->Commands().back().first, 0x41);
    // Destroys the link before the next case builds another against a fresh module.
    link.reset();
  }
}

// The handler pumps the event loop, so later records arrive while it runs. Each must still wait
// until the one before it has ended. Records still waiting when the module unplugs are dropped.
TEST_F(LinkTest, ReportsArrivingWhileOneIsHandledWaitAndKeepTheirOrder) {
  struct Case {
    const char* Name;
    bool UnplugInFirst;
    std::vector<int> Expected;  // n: record n begins, 100 + n: it ends
  } cases[] = {
      {"handled one after another", false, {1, 101, 2, 102, 3, 103}},
      {"waiting reports of a module that left are dropped", true, {1, 101}},
  };
  for (const Case& c : cases) {
    Attach("RUX6G v.141c");
    std::vector<int> order;
    // A handler that runs the event loop, as one showing a message box does.
    link->OnKeybusData = [&](QObject*, const tduomenys& Record) {
      order.push_back(Record[0]);
      if (c.UnplugInFirst && Record[0] == 1) module->Unplug();
      Pump(30);
      order.push_back(100 + Record[0]);
    };
    // All three are pushed at once, before any is handled.
    for (uint8_t n : {1, 2, 3}) module->PushLiveRecord({n});
    RunUntil([&] { return order.size() >= c.Expected.size(); });
    // Extra time lets a late or duplicated record show up before the comparison.
    Pump(50);
    EXPECT_EQ(order, c.Expected) << c.Name;
    link.reset();
  }
}

// After a finished read, writes lasting longer than the watchdog period see no $41 and no failure.
// After a second read followed by no writes, the late tick comes once, sends $41 and sets
// FReadAllFailed.
TEST_F(LinkTest, TheWatchdogOfAFinishedReadSendsNo41AmongWrites) {
  Attach("RUX6G v.141c");
  Lines events;
  RecordAllEvents(*link, events);
  const auto readAll = [this] {
    link->ReadAll();
    ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
    ASSERT_FALSE(link->FReadAllFailed);
    module->ClearOutputs();
  };
  const auto codes = [this] {
    std::vector<uint8_t> out;
    for (const auto& [code, arg] : module->Commands()) out.push_back(code);
    return out;
  };

  readAll();
  QElapsedTimer writing;
  writing.start();
  // The loop runs past WatchdogMs, so the tick would fall among the writes if they did not hold it
  // off.
  while (writing.elapsed() < LinkTiming().WatchdogMs + 150) {
    link->WriteAPN("apn");
    Pump(20);
  }
  const std::vector<uint8_t> written = codes();
  EXPECT_EQ(std::count(written.begin(), written.end(), 0x41), 0);
  EXPECT_FALSE(link->FReadAllFailed);

  readAll();  // with no write after it the late tick still comes, once
  Pump(LinkTiming().WatchdogMs + 150);
  EXPECT_EQ(codes(), std::vector<uint8_t>{0x41});
  EXPECT_TRUE(link->FReadAllFailed);
}

// Opening is retried every 20 ms for the fixture's lifetime. The saved timings are restored
// afterwards, so other tests keep their values.
class OpenRetry : public ::testing::Test {
 protected:
  OpenRetry() : saved_(LinkTiming()) { LinkTiming().OpenRetryMs = 20; }
  ~OpenRetry() override { LinkTiming() = saved_; }

  // Lists one device, "hid:1", that refuses to open with the given reason. The device change makes
  // the first attempt, and OnOpenFailed collects every reason given.
  void Start(const QString& Reason) {
    auto owned = std::make_unique<ScriptedTransport>(std::vector<HidDeviceInfo>{RuxDevice("hid:1", "RUX2 v.1133")});
    transport = owned.get();
    transport->unopenable.insert("hid:1");
    transport->openError = Reason;
    link = std::make_unique<TRUX2>(std::move(owned));
    link->OnOpenFailed = [this](QObject*, const QString& Why) { failures << Why; };
    transport->OnDeviceChange();
  }

  ScriptedTransport* transport = nullptr;
  std::unique_ptr<TRUX2> link;
  QStringList failures;

 private:
  TLinkTiming saved_;
};

// A module that will not open is retried at least three times in 100 ms, but its reason is given
// only once. When it finally opens with no device change, an empty reason follows and the tries
// stop.
TEST_F(OpenRetry, AModuleThatWillNotOpenIsSaidOnceAndTriedUntilItOpens) {
  Start("Permission denied");
  EXPECT_EQ(failures, QStringList{"Permission denied"});
  Pump(100);
  EXPECT_GE(transport->openAttempts.size(), 3u);
  EXPECT_EQ(failures.size(), 1);
  EXPECT_FALSE(link->FConnected);

  transport->unopenable.clear();  // the rule installed: no device change follows
  ASSERT_TRUE(RunUntil([this] { return link->FConnected; }, 1000));
  EXPECT_EQ(failures, (QStringList{"Permission denied", ""}));
  const size_t attempts = transport->openAttempts.size();
  Pump(60);
  EXPECT_EQ(transport->openAttempts.size(), attempts);
}

// An empty reason from the system is replaced with a fixed text. Once the device is no longer
// listed, an empty reason is given and no further attempts are made.
TEST_F(OpenRetry, TriesStopWhenTheModuleIsGoneAndAReasonIsAlwaysGiven) {
  Start("");
  EXPECT_EQ(failures, QStringList{"the system gave no reason"});
  transport->devices.clear();
  ASSERT_TRUE(RunUntil([this] { return failures.size() == 2; }, 1000));
  EXPECT_EQ(failures.back(), "");
  const size_t attempts = transport->openAttempts.size();
  Pump(60);
  EXPECT_EQ(transport->openAttempts.size(), attempts);
}

}  // namespace
