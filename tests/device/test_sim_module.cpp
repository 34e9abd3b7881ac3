// The simulated module behind a real link: its store, service commands, unsolicited
// records and injected faults.
#include "LinkFixture.h"

#include <QElapsedTimer>

#include <algorithm>
#include <map>
#include <set>

namespace {

using Lines = std::vector<std::string>;

// Fixture that records every link event in `events` and hands them out in batches; `seen_` marks
// where the last batch ended, so each batch holds only events that arrived after it.
class SimTest : public LinkTest {
 protected:
  // The log and the cursor are cleared before attaching, so a test that attaches again inside a
  // loop does not see the previous module's events.
  void Attach(const std::string& Product) {
    events.clear();
    seen_ = 0;
    LinkTest::Attach(Product);
    RecordAllEvents(*link, events);
  }
  // The events after those already taken, once Count of them arrived (status
  // reports left out unless WithStatus), and a little later for stray ones.
  Lines Next(size_t Count, bool WithStatus = true) {
    // The cursor is captured before waiting, so events that arrive during RunUntil count toward
    // this batch.
    const size_t from = seen_;
    const auto taken = [&] {
      Lines out;
      for (size_t i = from; i < events.size(); ++i)
        if (WithStatus || events[i].rfind("OnState", 0) != 0) out.push_back(events[i]);
      return out;
    };
    // If Count events never arrive, the wait ends after 2000 and whatever did arrive is returned,
    // so the caller's comparison fails instead of the test hanging.
    RunUntil([&] { return taken().size() >= Count; }, 2000);
    // The extra 20 lets stray events arrive, so a batch with too many entries fails its comparison
    // instead of spilling into the next batch.
    Pump(20);
    // The cursor moves past every recorded event, including status reports that were filtered out,
    // so those are never offered to a later call.
    seen_ = events.size();
    return taken();
  }
  Lines NextWithoutStatus(size_t Count) { return Next(Count, false); }
  Lines events;

 private:
  size_t seen_ = 0;
};

TEST_F(SimTest, RepliesArriveLaterNeverFromInsideAWrite) {
  Attach("RUX6G v.141c");
  // Next(0) returns at once and only pumps briefly, which drains the traffic from attaching; later
  // batches then start after it.
  Next(0);
  link->SendRequest(0x88, 0);
  // No event may be raised synchronously inside SendRequest; the reply appears only once the event
  // loop runs.
  EXPECT_EQ(events.size(), 0u);
  EXPECT_EQ(Next(1), Lines{"OnReserveAccount 9876"});
}

TEST_F(SimTest, SeededRecordsShowTheirPaddingRules) {
  Attach("RUX6G v.141c");
  Next(0);
  // Each pair is a request code and an index, and the five replies are expected in the same order.
  const std::pair<uint8_t, uint8_t> requests[] = {{0x80, 0}, {0x8D, 1}, {0x94, 0}, {0x97, 1}, {0xA6, 0}};
  for (const auto& [code, idx] : requests) link->SendRequest(code, idx);
  const Lines got = Next(5);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "OnConnectionString sim.server.one:5000");                    // trailing blanks
  EXPECT_EQ(got[1], "OnSMSPhrase 1 Zero tail" + Shown(std::string(7, '\0')));       // trailing zeros
  EXPECT_EQ(got[2], "OnSIMpin 1234" + Shown(std::string(4, '\0')));
  EXPECT_EQ(got[3], "OnAES128Key 1 ABCDEFGHIJKLMNO ");                            // key ending in a blank
  // The number before the colon is the record's byte count, here 50 bytes that all hold 0xFF.
  EXPECT_EQ(got[4], "OnRemoteServConnString 50:" + Shown(tduomenys(50, 0xFF)));   // erased record
}

// One write made through the link, the request code and index that read the setting back, and the
// text the read-back must give.
struct WriteCase {
  const char* Name;
  std::function<void(TRUX2&)> Write;
  uint8_t Code, Idx;
  std::string Expected;
};

TEST_F(SimTest, WritesLandInTheStoreAndReadBack) {
  Attach("RUX6G v.141c");
  Next(0);
  // The expected texts show how writes are stored: the heartbeat id 0x0102 written with true reads
  // back as 33026, which is 0x8000 + 0x0102; the key "key" is zero-padded to 16 bytes and "24699"
  // to 7; the 32-bit cr2 value comes back most significant byte first.
  const WriteCase cases[] = {
      {"APN", [](TRUX2& l) { l.WriteAPN("new.apn"); }, 0x81, 0, "OnAPN new.apn"},
      {"phone", [](TRUX2& l) { l.WritePhoneNumber(2, 0x11, "+1"); }, 0x8B, 2, "OnPhoneNumber 2 17 +1"},
      {"port", [](TRUX2& l) { l.WriteTCPServerPort(6000); }, 0x8F, 0, "OnTCPServerPort 6000"},
      {"heartbeat", [](TRUX2& l) { l.WriteHeartBeatEventId(true, 0x0102); }, 0x95, 0, "OnHeartBeatEventId 33026"},
      {"key", [](TRUX2& l) { l.WriteAES128Key(0, "key"); }, 0x97, 0,
       "OnAES128Key 0 key" + Shown(std::string(13, '\0'))},
      {"operator", [](TRUX2& l) { l.WriteSelectedNetwork("24699"); }, 0xA1, 0,
       "OnSelectedNetwork 7:24699" + Shown(std::string(2, '\0'))},
      {"module cr2", [](TRUX2& l) { l.WriteModuleCr2(0x01020304); }, 0xA8, 0, "OnModuleCr2 4:\\x01\\x02\\x03\\x04"},
  };
  // Each read-back directly follows its own write, so the reply shows the store after that write;
  // the streamed Name labels whichever case fails.
  for (const WriteCase& c : cases) {
    c.Write(*link);
    link->SendRequest(c.Code, c.Idx);
    EXPECT_EQ(Next(1), Lines{c.Expected}) << c.Name;
  }
  // The TCP user is checked apart from the table because its 59-byte reply layout is built by hand
  // below.
  link->WriteTCPUser(3, "Bob");
  link->SendRequest(0xA2, 3);
  // Byte 0 holds the index, 3, and the name starts at byte 10 with a zero byte after each
  // character: 'B' at 10, 'o' at 12, 'b' at 14.
  tduomenys user(59, 0);
  user[0] = 3;
  user[10] = 'B';
  user[12] = 'o';
  user[14] = 'b';
  EXPECT_EQ(Next(1), Lines{"OnTCPUser 59:" + Shown(user)});
}

TEST_F(SimTest, AnUnknownRequestGetsNoReply) {
  Attach("RUX2 v.1133");
  Next(0);
  link->SendRequest(0xA8, 0);  // a kind-0 module has no such setting
  link->SendRequest(0x93, 0);
  link->SendRequest(0x8B, 5);  // past the highest index
  // Status reports are left out because the module may still send them; a reply to any of the
  // three requests would make the list non-empty.
  EXPECT_EQ(NextWithoutStatus(0), Lines{});
}

// A network entry as the module lays it out: index, status digit, 20-byte name and
// 7-byte code, both zero-padded.
std::string NetworkEntryText(uint8_t Idx, char Status, const std::string& Name, const std::string& Code) {
  // 1 index byte + 1 status byte + 20 name bytes + 7 code bytes = 29, which is the "29:" prefix.
  // Name must be at most 20 characters and Code at most 7, or the size_t subtraction wraps.
  return "OnNetworkNames 29:" + Shown(std::string(1, static_cast<char>(Idx)) + Status + Name +
                                      std::string(20 - Name.size(), '\0') + Code + std::string(7 - Code.size(), '\0'));
}

TEST_F(SimTest, ANetworkScanFillsTheNamesInTheModulesLayout) {
  Attach("RUX6G v.141c");
  Next(0);
  link->StartNetworkScan();  // the module's own results first
  // The module's own list holds three networks, so index 3 comes back with status '\0' and an
  // empty name and code.
  for (uint8_t i = 0; i <= 3; ++i) link->RequestNetworkName(i);
  EXPECT_EQ(Next(4), (Lines{NetworkEntryText(0, '1', "Telia LT", "24601"), NetworkEntryText(1, '1', "BITE LT", "24602"),
                            NetworkEntryText(2, '2', "Tele2 LT", "24603"), NetworkEntryText(3, '\0', "", "")}));

  // The entry is built in the same 29-byte layout that NetworkEntryText expects: index 0, status
  // '1', a 20-byte name and a 7-byte code.
  tduomenys entry{0, '1'};
  for (char c : std::string("Test") + std::string(16, '\0') + "24699" + std::string(2, '\0')) entry.push_back(c);
  // After the next scan only this one entry is served, so index 1 comes back empty.
  module->SetScanResults({entry});
  link->StartNetworkScan();
  link->RequestNetworkName(0);
  link->RequestNetworkName(1);
  EXPECT_EQ(Next(2), (Lines{NetworkEntryText(0, '1', "Test", "24699"), NetworkEntryText(1, '\0', "", "")}));
}

TEST_F(SimTest, VoiceRecordsAndCompactLogBlocks) {
  Attach("RUX6G v.141c");
  // Two data blocks and a third 61-byte block; the checks below show they are read back in this
  // order, the 10-byte block zero-padded to 61.
  module->SetCompactLog({tduomenys(61, 0x11), tduomenys(10, 0x22)}, tduomenys(61, 0xEE));
  Next(0);
  // Each voice record starts with its kind, low byte first: the language, the upload date.
  link->RequestVoiceString(0);
  link->RequestVoiceString(1);
  link->RequestVoiceString(2);
  const Lines voice = Next(3);
  ASSERT_EQ(voice.size(), 3u);
  // The byte before "English" is its length, 7.
  EXPECT_TRUE(voice[0].starts_with("OnVoiceString 59:\\x00\\x00\\x07English\\x00")) << voice[0];
  EXPECT_TRUE(voice[1].starts_with("OnVoiceString 59:\\x01\\x00\\x01\\x18\\x03\\x0F\\x0D-\\x00")) << voice[1];
  EXPECT_TRUE(voice[2].starts_with("OnVoiceString 59:\\x02\\x00\\x00")) << voice[2];

  std::vector<tduomenys> blocks;
  // The handler collects each raw block as it arrives; the waits below count these blocks.
  link->OnMLCEvent = [&](QObject*, const tduomenys& Data) { blocks.push_back(Data); };
  link->StartLogRead();
  // One StartLogRead followed by three requests reads the three blocks in order.
  for (int i = 0; i < 3; ++i) link->RequestLogBlock();
  ASSERT_TRUE(RunUntil([&] { return blocks.size() == 3; }));
  link->StartLogRead();  // starts again from the first block
  link->RequestLogBlock();
  ASSERT_TRUE(RunUntil([&] { return blocks.size() == 4; }));
  for (const tduomenys& b : blocks) {
    // Every block is a full input report, byte 1 holds 0x4B in each, and the data starts at byte
    // 2.
    ASSERT_EQ(b.size(), InputReportDataSize);
    EXPECT_EQ(b[1], 0x4B);
  }
  EXPECT_EQ(tduomenys(blocks[0].begin() + 2, blocks[0].end()), tduomenys(61, 0x11));
  EXPECT_EQ(tduomenys(blocks[1].begin() + 2, blocks[1].begin() + 12), tduomenys(10, 0x22));
  // The 10-byte block is padded with 51 zeros, filling 61 bytes.
  EXPECT_EQ(tduomenys(blocks[1].begin() + 12, blocks[1].end()), tduomenys(51, 0));
  EXPECT_EQ(tduomenys(blocks[2].begin() + 2, blocks[2].end()), tduomenys(61, 0xEE));
  // From byte 1 on, the fourth block matches the first, showing that StartLogRead rewound the
  // read.
  EXPECT_EQ(tduomenys(blocks[3].begin() + 1, blocks[3].end()), tduomenys(blocks[0].begin() + 1, blocks[0].end()));
}

TEST_F(SimTest, ModemCommandsEchoAsTrafficBothWays) {
  // The older and the newer product are expected to echo modem traffic in the same way.
  for (const char* product : {"RUX2 v.2040", "RUX6G v.141c"}) {
    Attach(product);
    Next(0);
    module->SetModemAnswer("+CSQ: 17,0");
    link->SendModemCommand({'A', 'T', '+', 'C', 'S', 'Q'});
    // The command sent is echoed with ">>" and the module's answer with "<<".
    EXPECT_EQ(NextWithoutStatus(2), (Lines{"OnUsart >> AT+CSQ", "OnUsart << +CSQ: 17,0"})) << product;
    tduomenys raw(61, 'r');
    link->SendRawData(raw, 61);
    const Lines got = NextWithoutStatus(3);  // 61 characters come in two lines
    EXPECT_EQ(got.size(), 3u) << product;
  }
}

TEST_F(SimTest, LiveRecordsArriveOnDemandAndNeverStepReadAll) {
  Attach("RUX6G v.141c");
  Next(0);
  tduomenys record(61);
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i);
  // The record is pushed unasked and arrives as OnKeybusData with its 61 bytes unchanged, 0 to 60.
  module->PushLiveRecord(record);
  EXPECT_EQ(Next(1), Lines{"OnKeybusData 61:" + Shown(record)});
  // An unsolicited record must not be taken as a failed ReadAll step.
  EXPECT_FALSE(link->FReadAllFailed);
}

TEST_F(SimTest, LiveRecordsOfTheFixedMixFlowOnlyWhileMonitoredAndUnlocked) {
  Attach("RUX6G v.141c");
  // Counts OnKeybusData entries across the whole log, not just those after a cursor.
  const auto liveRecords = [this] {
    return std::count_if(events.begin(), events.end(),
                         [](const std::string& e) { return e.rfind("OnKeybusData", 0) == 0; });
  };
  // The first Pump lets records already in flight land before the count is taken, so that only a
  // record sent after the change makes this return false.
  const auto quietFor = [&](int Ms) {
    Pump(30);  // those already on their way
    const auto before = liveRecords();
    Pump(Ms);
    return liveRecords() == before;
  };
  module->SetLiveRecordRate(200);
  ASSERT_TRUE(RunUntil([&] { return liveRecords() >= 20; }));
  // SimLiveRecordMix yields the same fixed sequence the module sends, so the first 20 records can
  // be compared one by one.
  SimLiveRecordMix mix;
  Lines first, expected;
  for (const std::string& e : events)
    if (e.rfind("OnKeybusData", 0) == 0 && first.size() < 20) first.push_back(e);
  for (int i = 0; i < 20; ++i) expected.push_back("OnKeybusData 61:" + Shown(mix.Next()));
  EXPECT_EQ(first, expected);

  link->SetMonitoring(false);
  EXPECT_TRUE(quietFor(150)) << "not monitored";
  link->SetMonitoring(true);
  // Counting again after monitoring is turned back on, then waiting for one more record, shows
  // that the flow restarted.
  const auto resumed = liveRecords();
  EXPECT_TRUE(RunUntil([&] { return liveRecords() > resumed; }));
  // A locked module stops the records just as turning monitoring off does.
  module->SetPasswordRequired(true);
  EXPECT_TRUE(quietFor(150)) << "locked";
  module->SetPasswordRequired(false);
  const auto unlocked = liveRecords();
  EXPECT_TRUE(RunUntil([&] { return liveRecords() > unlocked; }));
  module->SetLiveRecordRate(0);
  EXPECT_TRUE(quietFor(150)) << "stopped";
  EXPECT_FALSE(link->FReadAllFailed);
}

TEST_F(SimTest, PasswordRequiredHoldsEveryRequestUntilTheRightLogin) {
  Attach("RUX6G v.141c");
  module->SetPasswordRequired(true);
  // The status report carries the lock, which is what sets FPasswordRequired on the link.
  module->SendStatusReport();
  ASSERT_TRUE(RunUntil([this] { return link->FPasswordRequired; }));
  Next(0);
  link->SendRequest(0x88, 0);
  // While locked, the request gets no reply.
  EXPECT_EQ(NextWithoutStatus(0), Lines{});
  link->SendUSBLogin("wrong");
  // Waits for one event, which may be a status report since status is included, before checking
  // that the wrong login left the lock set.
  Next(1);
  EXPECT_TRUE(link->FPasswordRequired);
  link->SendUSBLogin("1234");
  ASSERT_TRUE(RunUntil([this] { return !link->FPasswordRequired; }));
  // The same request is answered once the right login has cleared the lock.
  link->SendRequest(0x88, 0);
  EXPECT_EQ(NextWithoutStatus(1), Lines{"OnReserveAccount 9876"});
}

TEST_F(SimTest, MonitoringSendsStatusReportsAndStopsOnACommand) {
  Attach("RUX2 v.2040");
  // The cast relies on Attach having built the link on the simulated transport.
  auto transport = static_cast<SimulatedTransport*>(link->FController.get());
  // Reports every 20 make three events arrive quickly without any request being sent.
  transport->SetStatusInterval(20);
  ASSERT_TRUE(RunUntil([this] { return events.size() >= 3; }));
  EXPECT_TRUE(link->FMonitoring);
  EXPECT_EQ(events[0], "OnState 1 2 3 1029 6 7");
  link->SetMonitoring(false);
  // In-flight reports land during the first 30; the following 100 must then add nothing.
  Pump(30);
  const size_t quiet = events.size();
  Pump(100);
  EXPECT_EQ(events.size(), quiet);
  // The interval is set back to 0 before the test ends.
  transport->SetStatusInterval(0);
}

TEST_F(SimTest, ItsOwnCompactLogEndsWithAnEmptyBlock) {
  Attach("RUX6G v.141c");
  std::vector<uint8_t> lengths;
  // Byte 2 of each block holds its data length; the next block is asked for only while that length
  // is nonzero, so a zero-length block ends the chain.
  link->OnMLCEvent = [&](QObject*, const tduomenys& Data) {
    lengths.push_back(Data[2]);
    if (Data[2] > 0) link->RequestLogBlock();
  };
  link->StartLogRead();
  link->RequestLogBlock();
  ASSERT_TRUE(RunUntil([&] { return !lengths.empty() && lengths.back() == 0; }));
  // The extra pump shows that no block follows the empty one.
  Pump(30);
  EXPECT_EQ(lengths.size(), 10u);  // nine events, then the end
  // Every block but the last holds between 1 and 60 bytes.
  EXPECT_TRUE(std::all_of(lengths.begin(), lengths.end() - 1, [](uint8_t L) { return L > 0 && L <= 60; }));
}

TEST_F(SimTest, RepliesAndStatusReportsKeepTheirDelays) {
  Attach("RUX2 v.2040");
  // Each case sets only one delay; the other stays 0.
  struct Case {
    int ReplyMs, StatusMs;
    std::function<void(TRUX2&)> Ask;
  } cases[] = {
      {40, 0, [](TRUX2& l) { l.SendRequest(0x88, 0); }},
      {0, 40, [](TRUX2& l) { l.SetMonitoring(true); }},
  };
  for (const Case& c : cases) {
    module->SetReplyDelay(c.ReplyMs);
    module->SetStatusDelay(c.StatusMs);
    // Lets reports from the previous case land before the count is taken.
    Pump(20);
    // FReportCount counts incoming reports, so waiting for it to grow covers both a reply and a
    // status report.
    const uint64_t before = link->FReportCount;
    QElapsedTimer clock;
    clock.start();
    c.Ask(*link);
    ASSERT_TRUE(RunUntil([&] { return link->FReportCount > before; }));
    // The time is measured from the ask; since one delay is 0, the larger one is the delay under
    // test.
    EXPECT_GE(clock.elapsed(), std::max(c.ReplyMs, c.StatusMs));  // never early
  }
}

TEST_F(SimTest, OptionsShapeTheModule) {
  SimModuleOptions options;
  options.ProductId = 0x5234;
  options.SilentOnAttach = true;
  options.Password = "4321";
  // The link is built directly with these options instead of through Attach;
  // MakeSimulatedTransport fills `module` through the pointer.
  link = std::make_unique<TRUX2>(MakeSimulatedTransport(options, &module));
  RecordAllEvents(*link, events);
  ASSERT_TRUE(RunUntil([this] { return link->FConnected; }));
  EXPECT_EQ(module->Info().ProductId, 0x5234);
  Pump(30);
  EXPECT_EQ(link->FReportCount, 0u);  // silent until asked
  // The wrong password gets a report, which ends the silence, but the lock stays set.
  link->SendUSBLogin("1234");
  ASSERT_TRUE(RunUntil([this] { return link->FReportCount > 0; }));
  EXPECT_TRUE(link->FPasswordRequired);
  link->SendUSBLogin("4321");
  ASSERT_TRUE(RunUntil([this] { return !link->FPasswordRequired; }));
}

TEST_F(SimTest, AReadErrorLosesTheModuleUntilItIsFoundAgain) {
  Attach("RUX6G v.141c");
  // The module gives two replies and then fails a read, so the third request is lost and the link
  // reconnects once.
  module->FailReadAfterReplies(2);
  for (int i = 0; i < 3; ++i) link->SendRequest(0x88, 0);
  ASSERT_TRUE(RunUntil([this] {
    return std::count(events.begin(), events.end(), "OnConnect") == 1 &&
           std::count(events.begin(), events.end(), "OnDisconnect") == 1;
  }));
  // The order shows two replies, then the loss and the reconnect, and no reply to the third
  // request.
  const Lines replies = WithoutStatus(events);
  EXPECT_EQ(replies, (Lines{"OnReserveAccount 9876", "OnReserveAccount 9876", "OnDisconnect", "OnConnect"}));
  EXPECT_TRUE(link->FConnected);
}

// After an unplug the link looks for a module again at once: a read error's look finds it
// again, a real unplug's finds nothing; only then is the module known to have left.
TEST_F(SimTest, TheLookAfterAnUnplugSaysWhetherTheModuleIsBack) {
  struct Case {
    const char* name;
    std::function<void(SimulatedModule&)> lose;
    Lines after;
  } cases[] = {
      {"a read error", [](SimulatedModule& m) { m.FailReadAfterReplies(1); },
       {"OnDisconnect", "OnConnect", "looked: found"}},
      {"unplugged", [](SimulatedModule& m) { m.UnplugAfterReplies(1); }, {"OnDisconnect", "looked: none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Attach("RUX6G v.141c");
    // The hook records whether the look found the module by reading FConnected at the moment it
    // runs.
    link->OnLookedForModule = [this](QObject*) {
      events.push_back(link->FConnected ? "looked: found" : "looked: none");
    };
    c.lose(*module);
    link->SendRequest(0x88, 0);
    // The +1 is for the reply to the one request, which arrives before the module is lost.
    ASSERT_TRUE(RunUntil([&] { return WithoutStatus(events).size() >= c.after.size() + 1; }));
    Pump(30);
    Lines lines = WithoutStatus(events);
    lines.erase(lines.begin());  // the reply
    EXPECT_EQ(lines, c.after);
  }
}

TEST_F(SimTest, OnlyTheLatestOutputsAreKept) {
  Attach("RUX6G v.141c");
  module->SetPasswordRequired(true);  // a locked module answers nothing
  // Each request carries its loop index, so the last output can be traced back to the last
  // request.
  for (size_t i = 0; i < 3 * SimulatedModule::KeptOutputs; ++i) link->SendRequest(0x88, static_cast<uint8_t>(i));
  // The test allows between KeptOutputs and twice that many to remain.
  EXPECT_LE(module->Outputs().size(), 2 * SimulatedModule::KeptOutputs);
  EXPECT_GE(module->Outputs().size(), SimulatedModule::KeptOutputs);
  // Byte 2 of the newest output holds the index of the last request, 3 * KeptOutputs - 1 cast to
  // uint8_t, which shows the newest outputs are the ones kept.
  EXPECT_EQ(module->Outputs().back()[2], static_cast<uint8_t>(3 * SimulatedModule::KeptOutputs - 1));
}

// Options are read through a lookup function, and an unset name gives an empty string.
TEST(SimOptions, TakenFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> Env;
    std::function<bool(const SimModuleOptions&)> Holds;
    size_t Problems;
  } cases[] = {
      {{}, [](const SimModuleOptions& o) {
         // Unset names give the defaults: product id 0x5255, no password, and zero delays and
         // faults.
         return o.ProductId == 0x5255 && o.ReplyDelayMs == 0 && !o.SilentOnAttach && !o.Password &&
                o.ReadErrorAfterReplies == 0 && o.UnplugAfterReplies == 0;
       }, 0},
      {{{"RUX6_SIM_PRODUCT_ID", "5234"}, {"RUX6_SIM_REPLY_DELAY_MS", "20"}, {"RUX6_SIM_STATUS_DELAY_MS", "5"}},
       [](const SimModuleOptions& o) { return o.ProductId == 0x5234 && o.ReplyDelayMs == 20 && o.StatusDelayMs == 5; },
       0},
      {{{"RUX6_SIM_PRODUCT_ID", "0x5255"}, {"RUX6_SIM_SILENT", "1"}, {"RUX6_SIM_PASSWORD", "1234"}},
       [](const SimModuleOptions& o) { return o.ProductId == 0x5255 && o.SilentOnAttach && o.Password == "1234"; }, 0},
      {{{"RUX6_SIM_READ_ERROR_AFTER", "30"},
        {"RUX6_SIM_UNPLUG_AFTER", "100"},
        {"RUX6_SIM_LIVE_RECORDS_PER_S", "20"},
        {"RUX6_SIM_REPLUG_AFTER_WRITES", "8"},
        {"RUX6_SIM_REPLUG_DELAY_MS", "0"},
        {"RUX6_SIM_READ_ERROR_AFTER_WRITES", "12"},
        {"RUX6_SIM_REPLUG_SERIAL", "SIM000002"}},
       [](const SimModuleOptions& o) {
         return o.ReadErrorAfterReplies == 30 && o.UnplugAfterReplies == 100 && o.LiveRecordsPerSecond == 20 &&
                o.ReplugAfterWrites == 8 && o.ReplugDelayMs == 0 && o.ReadErrorAfterWrites == 12 &&
                o.ReplugSerial == "SIM000002";
       }, 0},
      {{{"RUX6_SIM_PRODUCT_ID", "1234"}, {"RUX6_SIM_REPLY_DELAY_MS", "-5"}, {"RUX6_SIM_STATUS_DELAY_MS", "5ms"},
        {"RUX6_SIM_SILENT", "yes"}, {"RUX6_SIM_PASSWORD", "12345678901234567"}, {"RUX6_SIM_UNPLUG_AFTER", "0"},
        {"RUX6_SIM_READ_ERROR_AFTER", "99999999999999999999"}, {"RUX6_SIM_LIVE_RECORDS_PER_S", "1001"},
        {"RUX6_SIM_REPLUG_AFTER_WRITES", "-1"}, {"RUX6_SIM_REPLUG_DELAY_MS", "60001"},
        {"RUX6_SIM_READ_ERROR_AFTER_WRITES", "0"}, {"RUX6_SIM_REPLUG_SERIAL", std::string(127, 'S')}},
       [](const SimModuleOptions& o) {
         // Each of the twelve values is refused and its field stays at the default (ReplugDelayMs
         // 2000), giving one problem per name: for example "-5", "5ms", "yes", a 17-character
         // password, a 20-digit count, 1001, 60001 and a 127-character serial.
         return o.ProductId == 0x5255 && o.ReplyDelayMs == 0 && o.StatusDelayMs == 0 && !o.SilentOnAttach &&
                !o.Password && o.UnplugAfterReplies == 0 && o.ReadErrorAfterReplies == 0 && o.LiveRecordsPerSecond == 0 &&
                o.ReplugAfterWrites == 0 && o.ReplugDelayMs == 2000 && o.ReadErrorAfterWrites == 0 && !o.ReplugSerial;
       }, 12},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const SimModuleOptions options = SimOptionsFromEnvironment(
        "RUX2 v.1133",
        [&](const char* Name) {
          // Names missing from the case's map read as unset.
          const auto it = c.Env.find(Name);
          return it == c.Env.end() ? std::string() : it->second;
        },
        &problems);
    EXPECT_EQ(options.Product, "RUX2 v.1133");
    EXPECT_TRUE(c.Holds(options)) << problems.size();
    EXPECT_EQ(problems.size(), c.Problems);
    // Every problem message must contain " ignored: it takes ".
    for (const std::string& p : problems) EXPECT_NE(p.find(" ignored: it takes "), std::string::npos) << p;
  }
}

struct FaultCase {
  SimFault Fault;
  Lines Expected;
};

TEST_F(SimTest, InjectedFaultsSpoilTheNextReplyOnly) {
  // Drop, repeated sequence and unknown code give no event; OtherIndex answers with index 3's
  // record; ShortReport cuts the number to "+" and zeros; LongReport still decodes as usual.
  const FaultCase cases[] = {
      {SimFault::DropReply, {}},
      {SimFault::RepeatSequence, {}},
      {SimFault::UnknownCode, {}},
      {SimFault::OtherIndex, {"OnPhoneNumber 3 19 +37060000003"}},
      {SimFault::ShortReport, {"OnPhoneNumber 1 17 +" + Shown(std::string(14, '\0'))}},
      {SimFault::LongReport, {"OnPhoneNumber 1 17 +37060000001"}},
  };
  Attach("RUX6G v.141c");
  for (const FaultCase& c : cases) {
    // Drains leftovers from the previous fault case.
    Next(0);
    module->InjectFault(c.Fault);
    link->SendRequest(0x8B, 1);
    EXPECT_EQ(Next(c.Expected.size()), c.Expected) << static_cast<int>(c.Fault);
    link->SendRequest(0x8B, 0);  // the fault is used up
    EXPECT_EQ(Next(1), Lines{"OnPhoneNumber 0 16 +37060000000"}) << static_cast<int>(c.Fault);
  }
}

TEST_F(SimTest, EveryReplyEventCanBeRaised) {
  Attach("RUX6G v.141c");
  link->ReadAll();
  // ReadAll's replies are all in once FReadingAll goes false.
  ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
  link->SendRequest(0x8E, 0);
  link->RequestVoiceString(0);
  link->RequestLogBlock();
  module->PushLiveRecord({1});
  link->SendModemCommand({'A', 'T'});
  Pump(100);
  std::set<std::string> raised;
  // The event name is the text up to the first space, or the whole entry when it has none.
  for (const std::string& e : events) raised.insert(e.substr(0, e.find(' ')));
  for (const char* name :
       {"OnMLCEvent", "OnConnectionString3", "OnConnectionString2", "OnConnectionString", "OnUSBPassword",
        "OnRUXOwnerName", "OnReserveAccount", "OnAPN", "OnUserName", "OnPassword", "OnState", "OnUsart", "OnTCPCR",
        "OnRUX2CR", "OnPhoneNumber", "OnSMSPhrase", "OnHelpText", "OnSMSPSTNCR", "OnTCPServerPort",
        "OnAdditionalSMSText", "OnModemData", "OnSIMpin", "OnHeartBeatEventId", "OnPhoneNumberAdditionalCR",
        "OnAES128Key", "OnAlarmSettings", "OnNetworkNames", "OnSelectedNetwork", "OnTCPUser", "OnNetworkPriority",
        "OnKeybusData", "OnRemoteServSettings", "OnRemoteServConnString", "OnRemoteServEncryptionKey",
        "OnVoiceString", "OnModuleCr2"})
    EXPECT_TRUE(raised.count(name)) << name;
}

}  // namespace
