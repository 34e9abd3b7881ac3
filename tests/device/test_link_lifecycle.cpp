// Attaching and losing modules: connect, unplug, several modules, modules that will
// not open, and the sequence baselines of a re-attached module.
#include "LinkFixture.h"

#include <QtGlobal>

#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

TEST_F(LinkTest, ConnectsToTheSimulatedModuleAndReadsItsIdentity) {
  // Identity comes from the product name: "v.141c" gives firmware 141 with suffix "c", and this
  // name gives kind 2.
  link = std::make_unique<TRUX2>(MakeSimulatedTransport("RUXU.v4 USB v.141c", &module));
  Lines events;
  RecordAllEvents(*link, events);
  ASSERT_TRUE(RunUntil([this] { return link->FConnected; }));
  EXPECT_EQ(events.front(), "OnConnect");
  EXPECT_EQ(link->FProductName, "RUXU.v4 USB v.141c");
  EXPECT_EQ(link->FSerialNumber, DefaultSimulatedSerial);
  EXPECT_EQ(link->FModuleKind, 2);
  EXPECT_EQ(link->FFirmware, 141);
  EXPECT_EQ(link->FFirmwareSuffix, "c");
}

TEST_F(LinkTest, UnplugDisconnectsAndAReplugConnectsAgain) {
  Attach("RUX6G v.141c");
  Lines events;
  RecordAllEvents(*link, events);
  module->SetPasswordRequired(true);
  module->SendStatusReport();
  ASSERT_TRUE(RunUntil([this] { return link->FPasswordRequired; }));

  module->Unplug();
  ASSERT_TRUE(RunUntil([this] { return !link->FConnected; }));
  EXPECT_EQ(events.back(), "OnDisconnect");
  EXPECT_TRUE(link->FProductName.empty());
  EXPECT_TRUE(link->FSerialNumber.empty());
  EXPECT_EQ(link->FFirmware, 0);
  EXPECT_FALSE(link->FBusy || link->FError || link->FMonitoring);
  // After a disconnect, name, serial, firmware and the status flags are cleared, but kind, suffix
  // and the password flag are kept.
  EXPECT_EQ(link->FModuleKind, 2);          // kept until the next module
  EXPECT_EQ(link->FFirmwareSuffix, "c");    // kept
  EXPECT_TRUE(link->FPasswordRequired);     // kept

  module->ClearOutputs();
  // While disconnected, commands must not reach the module.
  link->SetMonitoring(true);
  EXPECT_TRUE(module->Outputs().empty());

  module->Plug();
  ASSERT_TRUE(RunUntil([this] { return link->FConnected; }));
  // Events were recorded only after the first attach, so exactly one OnConnect means the replug
  // connected once.
  EXPECT_EQ(std::count(events.begin(), events.end(), "OnConnect"), 1);
  EXPECT_TRUE(RunUntil([&] { return events.back().rfind("OnState", 0) == 0; }));  // its first report
}

TEST(LinkLifecycle, OfTwoModulesOnlyTheLastFoundIsOpened) {
  auto owned = std::make_unique<ScriptedTransport>(
      std::vector<HidDeviceInfo>{RuxDevice("hid:1", "RUX2 v.1133"), RuxDevice("hid:2", "RUX6G v.141c", 0x5234)});
  ScriptedTransport* transport = owned.get();
  TRUX2 link(std::move(owned));
  transport->OnDeviceChange();
  // Of two RUX devices, only the last one listed is tried.
  EXPECT_EQ(transport->openAttempts, std::vector<std::string>{"hid:2"});
  EXPECT_EQ(link.FProductName, "RUX6G v.141c");

  transport->OnDeviceChange();  // attached: further modules are ignored
  EXPECT_EQ(transport->openAttempts.size(), 1u);

  // Losing a device other than the attached one keeps the link connected. After the attached
  // device leaves and is removed from the list, the next device change opens the remaining one.
  transport->OnUnplug(transport->devices[0]);  // the other module left
  EXPECT_TRUE(link.FConnected);

  transport->OnUnplug(transport->devices[1]);
  EXPECT_FALSE(link.FConnected);
  transport->devices.pop_back();
  transport->OnDeviceChange();
  EXPECT_TRUE(link.FConnected);
  EXPECT_EQ(link.FProductName, "RUX2 v.1133");
}

TEST(LinkLifecycle, DevicesOfOtherMakersAreIgnored) {
  // One device has a foreign vendor id and the other a RUX vendor with a product id the link does
  // not take, so neither is even tried.
  HidDeviceInfo keyboard{"hid:9", 0x046D, 0x5255, 1, "Keyboard", ""};
  HidDeviceInfo otherProduct = RuxDevice("hid:8", "RUX2", 0x1234);
  auto owned = std::make_unique<ScriptedTransport>(std::vector<HidDeviceInfo>{keyboard, otherProduct});
  ScriptedTransport* transport = owned.get();
  TRUX2 link(std::move(owned));
  transport->OnDeviceChange();
  EXPECT_TRUE(transport->openAttempts.empty());
  EXPECT_FALSE(link.FConnected);
}

// capturedDebug collects every Qt message while CaptureDebug is installed as the handler.
QStringList capturedDebug;
void CaptureDebug(QtMsgType, const QMessageLogContext&, const QString& Text) { capturedDebug << Text; }

TEST(LinkLifecycle, AModuleThatWillNotOpenLeavesNoModuleAndSaysWhy) {
  auto owned = std::make_unique<ScriptedTransport>(std::vector<HidDeviceInfo>{RuxDevice("hid:1", "RUX2 v.1133")});
  ScriptedTransport* transport = owned.get();
  transport->unopenable.insert("hid:1");
  TRUX2 link(std::move(owned));
  Lines events;
  RecordAllEvents(link, events);

  capturedDebug.clear();
  // The handler is installed only around OnDeviceChange, so exactly one message from the failed
  // open is expected, and the previous handler is put back.
  const QtMessageHandler previous = qInstallMessageHandler(CaptureDebug);
  transport->OnDeviceChange();
  qInstallMessageHandler(previous);

  EXPECT_FALSE(link.FConnected);
  EXPECT_FALSE(link.FDevice.has_value());
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(capturedDebug.size(), 1);
  EXPECT_TRUE(capturedDebug[0].contains("cannot open module hid:1")) << capturedDebug[0].toStdString();
  // With nothing attached, read, login and an incoming report must all write nothing.
  link.ReadAll();
  link.SendUSBLogin("1234");
  transport->OnReport({0x21, 0x88});
  EXPECT_TRUE(transport->writes.empty());

  transport->unopenable.clear();  // access granted, module plugged in again
  transport->OnDeviceChange();
  EXPECT_TRUE(link.FConnected);
}

TEST(LinkLifecycle, AnUnopenableModuleDoesNotHideAnotherOne) {
  auto owned = std::make_unique<ScriptedTransport>(
      std::vector<HidDeviceInfo>{RuxDevice("hid:1", "RUX2 v.1133"), RuxDevice("hid:2", "RUX6 v.3001")});
  ScriptedTransport* transport = owned.get();
  // The last device listed cannot be opened, so the link falls back to the earlier one.
  transport->unopenable.insert("hid:2");
  TRUX2 link(std::move(owned));
  transport->OnDeviceChange();
  EXPECT_TRUE(link.FConnected);
  EXPECT_EQ(link.FProductName, "RUX2 v.1133");
}

TEST(LinkLifecycle, SequenceBaselinesStartAfreshOnEveryConnect) {
  ScriptedLink s("RUX6G v.141c");
  Lines events;
  RecordAllEvents(*s.link, events);
  s.link->OnState = nullptr;
  // The same reply sequence 0x01 and traffic sequence 0x01 are sent before and after reconnecting.
  // Both must dispatch again, which shows that the baselines are reset on connect. The traffic
  // fields sit at D[9] onward because of the $B7 code.
  const auto replyAndTraffic = [&] {
    s.Report(0x01, {0x88, 'A', 'B', 'C', 'D'});
    s.Report(0x02, {0xB7, 0, 0, 0, 0, 0, 0, 0, 0x01, 2, 'A', 'T'});
  };
  replyAndTraffic();
  s.transport->OnUnplug(s.transport->devices[0]);
  s.transport->OnDeviceChange();
  ASSERT_TRUE(s.link->FConnected);
  replyAndTraffic();  // the same sequence numbers as before the unplug
  EXPECT_EQ(events, (Lines{"OnReserveAccount ABCD", "OnUsart >> AT", "OnDisconnect", "OnConnect",
                           "OnReserveAccount ABCD", "OnUsart >> AT"}));
}

TEST(LinkLifecycle, AFailingConnectHandlerStillLeavesTheModuleAttached) {
  ScriptedLink s("RUX6G v.141c");
  s.transport->OnUnplug(s.transport->devices[0]);
  // OnConnect throws, yet the link must stay attached and keep dispatching replies.
  s.link->OnConnect = [](QObject*) { throw std::runtime_error("window failed"); };
  s.transport->OnDeviceChange();
  EXPECT_TRUE(s.link->FConnected);
  std::string reserve;
  s.link->OnReserveAccount = [&](QObject*, const std::string& Text) { reserve = Text; };
  s.Report(0x01, {0x88, 'A', 'B', 'C', 'D'});
  EXPECT_EQ(reserve, "ABCD");
}

TEST_F(LinkTest, UnplugDuringReadAllDisconnectsAndTheWatchdogFailsTheSequence) {
  Attach("RUX6G v.141c");
  Lines events;
  RecordAllEvents(*link, events);
  // The module leaves after five replies, giving five non-state events and then OnDisconnect.
  // FReadingAll stays set until the watchdog ends the sequence and sets FReadAllFailed.
  module->UnplugAfterReplies(5);
  link->ReadAll();
  ASSERT_TRUE(RunUntil([this] { return !link->FConnected; }));
  EXPECT_EQ(events.back(), "OnDisconnect");
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("OnState", 0) != 0; }),
            6);  // five replies, then the disconnect
  EXPECT_TRUE(link->FReadingAll);
  ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
  EXPECT_TRUE(link->FReadAllFailed);
}

// A loose cable or a read error during Save: the module leaves right after the write it
// was due to fail at and is attached again, a little later or at once; the link counts
// the departure whenever the module is back.
TEST_F(LinkTest, AModuleLeavesAfterSoManyWritesAndComesBack) {
  struct Case {
    const char* name;
    std::function<void(SimulatedModule&)> loosen;
  } cases[] = {
      {"replugged 30 ms later", [](SimulatedModule& m) { m.ReplugAfterWrites(2, 30); }},
      {"replugged at once", [](SimulatedModule& m) { m.ReplugAfterWrites(2, 0); }},
      {"a read error", [](SimulatedModule& m) { m.FailReadAfterWrites(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Attach("RUX6G v.141c");
    Lines events;
    RecordAllEvents(*link, events);
    // The departure count is read before each case, since all three cases share one LinkTest and
    // only one new departure is expected per case.
    const uint64_t departures = link->FDepartures;
    c.loosen(*module);
    link->WriteAPN("one");
    link->SendRequest(0x81, 0);  // a request is no write
    link->WriteAPN("two");
    ASSERT_TRUE(RunUntil([&] { return std::count(events.begin(), events.end(), "OnConnect") == 1; }));
    // Record 0x81 holds the APN, so "two " shows the second write reached the module once it was
    // back.
    EXPECT_EQ(BytesToStr(module->Record(0x81, 0)).substr(0, 4), "two ");
    EXPECT_TRUE(link->FConnected);
    EXPECT_EQ(link->FSerialNumber, DefaultSimulatedSerial);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnDisconnect"), 1);
    EXPECT_EQ(link->FDepartures, departures + 1);
  }
}

// Bound to the module of a Save, the link sends nothing once that module has left, however
// soon it or another module is back; unbound, it sends to whichever module is attached.
TEST_F(LinkTest, ABoundLinkSendsNothingOnceItsModuleHasLeft) {
  const std::string other = "SIM000002";
  struct Case {
    const char* name;
    std::function<void(SimulatedModule&)> loosen;
    std::string backAs;  // the serial number attached afterwards
  } cases[] = {
      {"replugged at once", [](SimulatedModule& m) { m.ReplugAfterWrites(1, 0); }, DefaultSimulatedSerial},
      {"replugged 30 ms later", [](SimulatedModule& m) { m.ReplugAfterWrites(1, 30); }, DefaultSimulatedSerial},
      {"a read error", [](SimulatedModule& m) { m.FailReadAfterWrites(1); }, DefaultSimulatedSerial},
      {"another module at once", [&](SimulatedModule& m) { m.ReplugAfterWrites(1, 0, other); }, other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Attach("RUX6G v.141c");
    // The link's FController is the simulated transport, which is used to reach the module now
    // attached.
    auto& bus = static_cast<SimulatedTransport&>(*link->FController);
    const uint64_t departures = link->FDepartures;
    // The binding is to the module attached now. Until the departure is seen, BoundModuleLeft
    // stays false, even right after the fatal write.
    link->BindToAttachedModule();
    c.loosen(*module);
    link->WriteAPN("one");
    EXPECT_FALSE(link->BoundModuleLeft());
    ASSERT_TRUE(RunUntil([&] { return link->FDepartures > departures && link->FConnected; }));
    EXPECT_TRUE(link->BoundModuleLeft());
    EXPECT_EQ(link->FSerialNumber, c.backAs);
    // The attached module is the same object only when the default serial came back.
    SimulatedModule& back = *bus.OpenModule();
    EXPECT_EQ(&back == module, c.backAs == DefaultSimulatedSerial);
    back.ClearOutputs();
    link->WriteAPN("two");
    link->SetMonitoring(true);
    EXPECT_TRUE(back.Outputs().empty());
    // The record still holds "one", so neither the write nor the monitoring command was sent after
    // the departure.
    EXPECT_EQ(BytesToStr(module->Record(0x81, 0)).substr(0, 4), "one ");

    link->Unbind();
    // Once unbound, writes go to whichever module is attached.
    link->WriteAPN("three");
    EXPECT_EQ(BytesToStr(back.Record(0x81, 0)).substr(0, 6), "three ");
  }
}

// A write the device refuses is the module leaving, before the link is told so; bound with
// no module attached, nothing goes to a module attached later.
TEST(BoundLink, ARefusedWriteOrNoModuleAtTheStartSendsNothingMore) {
  ScriptedLink refusing("RUX6G v.141c");
  refusing.link->BindToAttachedModule();
  // A refused write counts as the bound module leaving at once, and a later write is dropped even
  // when the transport accepts writes again. The refused write is not recorded.
  refusing.transport->refuseWrites = true;
  refusing.link->WriteAPN("lost");
  EXPECT_TRUE(refusing.link->BoundModuleLeft());
  refusing.transport->refuseWrites = false;
  refusing.link->WriteAPN("after");
  EXPECT_TRUE(refusing.transport->writes.empty());

  ScriptedLink late("RUX6G v.141c");
  late.transport->OnUnplug(late.transport->devices[0]);
  // Binding while nothing is attached leaves no module that could count as bound, so the module
  // attached later gets nothing until Unbind.
  late.link->BindToAttachedModule();
  late.transport->OnDeviceChange();
  ASSERT_TRUE(late.link->FConnected);
  late.link->WriteAPN("never");
  EXPECT_TRUE(late.transport->writes.empty());
  late.link->Unbind();
  late.link->WriteAPN("now");
  EXPECT_EQ(late.transport->writes.size(), 1u);
}

}  // namespace
