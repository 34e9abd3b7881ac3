// Read-all sequence end to end against the simulated module, its watchdog and the
// firmware gate.
#include "LinkFixture.h"

#include <cctype>
#include <cstdio>

namespace {

using Command = std::pair<uint8_t, uint8_t>;
using Commands = std::vector<Command>;

// Each (code, highest) stands for the requests code/0 .. code/highest.
Commands Requests(std::initializer_list<std::pair<uint8_t, int>> Items) {
  // Each pair expands to code/0 through code/highest in order; for example {0x8B, 4} gives five
  // commands, 8B/0 to 8B/4, and a negative highest gives none.
  Commands out;
  for (const auto& [code, highest] : Items)
    for (int i = 0; i <= highest; ++i) out.emplace_back(code, static_cast<uint8_t>(i));
  return out;
}

// The parts are appended in the order given, so an expected list reads as the order in which the
// requests must be sent.
Commands Join(std::initializer_list<Commands> Parts) {
  Commands out;
  for (const Commands& p : Parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The single $41 request that the tests expect to close a sequence, whether it ended normally or
// failed.
const Commands Monitoring = {{0x41, 0}};
// 45 requests in all: thirteen single items, five for $8B, twenty-five for $8D and two for $90.
const Commands UpTo90 = Requests({{0x80, 0}, {0x81, 0}, {0x82, 0}, {0x83, 0}, {0x84, 0}, {0x85, 0}, {0x86, 0},
                                  {0x87, 0}, {0x88, 0}, {0x89, 0}, {0x8A, 0}, {0x8B, 4}, {0x8C, 0}, {0x8D, 24},
                                  {0x8F, 0}, {0x90, 1}});
// $46 with eight indexes sits between $98 and $A1, so the expected order is not the order of the
// codes.
const Commands From93ToA1 = Requests({{0x93, 0}, {0x94, 0}, {0x95, 0}, {0x96, 4}, {0x97, 1}, {0x98, 0},
                                      {0x46, 7}, {0xA1, 0}});
// The cases expect these from RUX6 v.3001 and from kind-2 modules, but not from RUX6 v.3000.
const Commands RemoteServer = Requests({{0xA5, 0}, {0xA6, 0}, {0xA7, 0}});

// "80/0 81/0 ...": a readable list for the failure message.
std::string Listed(const Commands& List) {
  std::string out;
  // The longest item, two hex digits, a slash, an index of up to three digits, a space and the
  // terminator, takes 8 bytes.
  char item[12];
  for (const auto& [code, idx] : List) {
    std::snprintf(item, sizeof item, "%02X/%d ", code, idx);
    out += item;
  }
  return out;
}

// The product the simulated module is attached as, and every command the sequence must send, in
// order.
struct ReadAllCase {
  const char* Product;
  Commands Expected;
};

// Joins the fixture's Attach, link, module and RunUntil with GetParam so that TEST_P can use both.
class ReadAllTest : public LinkTest, public ::testing::WithParamInterface<ReadAllCase> {};

// Test names allow only letters, digits and underscores, so everything else is dropped; "RUX6G
// v.141c" becomes "RUX6Gv141c".
std::string CaseName(const ::testing::TestParamInfo<ReadAllCase>& Info) {
  std::string name;
  for (const char* c = Info.param.Product; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

TEST_P(ReadAllTest, RequestsEveryItemTheModuleKnowsThenMonitors) {
  Attach(GetParam().Product);
  std::vector<std::string> events;
  RecordAllEvents(*link, events);
  // Drops what Attach sent, so Commands() holds only what ReadAll sends.
  module->ClearOutputs();
  link->ReadAll();
  ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
  EXPECT_FALSE(link->FReadAllFailed);
  // Comparing the Listed forms makes a mismatch print both lists as readable text.
  EXPECT_EQ(Listed(module->Commands()), Listed(GetParam().Expected));
}

// Kind 0 adds $91 at 1134 and $94 at 1135, swaps $91 for $93 at 1136, and adds $95 and $96 at
// 2040. Kind 1 reads ten $A2 indexes and kind 2 reads five. Only 141c adds $A8; 141 and 141b do
// not.
INSTANTIATE_TEST_SUITE_P(
    Firmwares, ReadAllTest,
    ::testing::Values(
        ReadAllCase{"RUX2 v.1133", Join({UpTo90, Monitoring})},
        ReadAllCase{"RUX2 v.1134", Join({UpTo90, Requests({{0x91, 0}}), Monitoring})},
        ReadAllCase{"RUX2 v.1135", Join({UpTo90, Requests({{0x91, 0}, {0x94, 0}}), Monitoring})},
        ReadAllCase{"RUX2 v.1136", Join({UpTo90, Requests({{0x93, 0}, {0x94, 0}}), Monitoring})},
        ReadAllCase{"RUX2 v.2040",
                    Join({UpTo90, Requests({{0x93, 0}, {0x94, 0}, {0x95, 0}, {0x96, 4}}), Monitoring})},
        ReadAllCase{"RUX6 v.3000", Join({UpTo90, From93ToA1, Requests({{0xA2, 9}, {0xA3, 4}}), Monitoring})},
        ReadAllCase{"RUX6 v.3001",
                    Join({UpTo90, From93ToA1, Requests({{0xA2, 9}, {0xA3, 4}}), RemoteServer, Monitoring})},
        ReadAllCase{"RUX6G v.141b",
                    Join({UpTo90, From93ToA1, Requests({{0xA2, 4}, {0xA3, 4}}), RemoteServer, Monitoring})},
        ReadAllCase{"RUX6G v.141",
                    Join({UpTo90, From93ToA1, Requests({{0xA2, 4}, {0xA3, 4}}), RemoteServer, Monitoring})},
        ReadAllCase{"RUX6G v.141c", Join({UpTo90, From93ToA1, Requests({{0xA2, 4}, {0xA3, 4}}), RemoteServer,
                                          Requests({{0xA8, 0}}), Monitoring})}),
    CaseName);

TEST_F(LinkTest, KindZeroAt1133AsksFortyFiveItems) {
  Attach("RUX2 v.1133");
  std::vector<std::string> events;
  RecordAllEvents(*link, events);
  module->ClearOutputs();
  link->ReadAll();
  ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
  // 45 requests from UpTo90, plus the closing $41.
  EXPECT_EQ(module->Commands().size(), 46u);  // 45 requests and $41
}

// Even after a successful sequence the watchdog fires once more. It sets FReadAllFailed and sends
// $41, and waiting another full period brings no second $41.
TEST_F(LinkTest, TheWatchdogFiresOnceMoreAfterACompleteSequence) {
  Attach("RUX2 v.1133");
  std::vector<std::string> events;
  RecordAllEvents(*link, events);
  link->ReadAll();
  ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
  ASSERT_FALSE(link->FReadAllFailed);
  // Cleared after the sequence, so Commands() shows only what the late tick sends.
  module->ClearOutputs();
  ASSERT_TRUE(RunUntil([this] { return link->FReadAllFailed; }));
  EXPECT_EQ(module->Commands(), Monitoring);
  Pump(LinkTiming().WatchdogMs + 100);
  EXPECT_EQ(module->Commands(), Monitoring);  // once only
}

TEST_F(LinkTest, SilenceEndsTheSequenceAsFailedAndMonitors) {
  Attach("RUX6G v.141c");
  std::vector<std::string> events;
  RecordAllEvents(*link, events);
  // The module leaves $85 unanswered. The last two commands show that nothing after $85/0 was
  // asked before $41.
  module->SetKnown(0x85, false);
  module->ClearOutputs();
  link->ReadAll();
  ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
  EXPECT_TRUE(link->FReadAllFailed);
  EXPECT_EQ(module->Commands().back(), Command(0x41, 0));
  EXPECT_EQ(module->Commands()[module->Commands().size() - 2], Command(0x85, 0));
}

TEST_F(LinkTest, AReplyWithoutHandlerStallsUntilTheWatchdog) {
  Attach("RUX6G v.141c");
  std::vector<std::string> events;
  RecordAllEvents(*link, events);
  // With this handler gone, the reply it would take does not advance the sequence; only the
  // watchdog ends it.
  link->OnUserName = nullptr;
  link->ReadAll();
  ASSERT_TRUE(RunUntil([this] { return !link->FReadingAll; }));
  EXPECT_TRUE(link->FReadAllFailed);
}

TEST(LinkReadAll, AStepOutsideTheTableFailsAtOnceAndSendsNothing) {
  struct Case {
    const char* Product;
    uint8_t Code;
  };
  // $8E steps but is not read; $91 stands for $93 only on older kind-0 modules.
  for (const Case& c : {Case{"RUX6G v.141c", 0x8E}, Case{"RUX6G v.141c", 0x91}, Case{"RUX2 v.2040", 0x91}}) {
    ScriptedLink s(c.Product);
    std::vector<std::string> events;
    RecordAllEvents(*s.link, events);
    // The first report after connecting is taken as a baseline, as the timing tests show. Sending
    // it here lets the reply below count as an answer.
    s.Report(0x00);  // the first report after connecting
    s.link->ReadAll();
    // Cleared so that the check below concerns only what the reply triggers.
    s.transport->writes.clear();
    // The reply names a code the table does not read at this firmware. Unlike silence, this
    // failure sends nothing at all, not even $41.
    s.Report(0x01, {c.Code, 0});
    EXPECT_TRUE(s.link->FReadAllFailed) << c.Product;
    EXPECT_FALSE(s.link->FReadingAll) << c.Product;
    EXPECT_TRUE(s.transport->writes.empty()) << c.Product;
  }
}

TEST(LinkReadAll, AskForTheIndexAfterTheOneThatArrived) {
  ScriptedLink s("RUX6G v.141c");
  std::vector<std::string> events;
  RecordAllEvents(*s.link, events);
  s.link->ReadAll();
  s.Report(0x01, {0x8B, 3, 0});
  // writes[0] is the first request sent by ReadAll and writes[1] is the follow-up. Byte 1 is the
  // code and byte 2 the index, so a reply for 8B/3 must ask for 8B/4.
  ASSERT_EQ(s.transport->writes.size(), 2u);
  EXPECT_EQ(s.transport->writes[1][1], 0x8B);
  EXPECT_EQ(s.transport->writes[1][2], 4);
}

TEST(LinkReadAll, RepliesThatNeverMoveOnEndTheSequenceAsFailed) {
  ScriptedLink s("RUX6G v.141c");
  std::vector<std::string> events;
  RecordAllEvents(*s.link, events);
  s.link->ReadAll();
  // The module answers every request for $8B/1 with $8B/0 again.
  for (int reply = 0; reply < 1000 && s.link->FReadingAll; ++reply)
    s.Report(static_cast<uint8_t>(1 + reply % 3), {0x8B, 0, 0});
  // The loop's cap only keeps the test finite. The link must end the sequence itself, as failed,
  // with $41 as its last write and the watchdog stopped.
  EXPECT_FALSE(s.link->FReadingAll);
  EXPECT_TRUE(s.link->FReadAllFailed);
  EXPECT_EQ(s.transport->writes.back()[1], 0x41);
  EXPECT_FALSE(s.link->FWatchdogTimer->isActive());
}

TEST(LinkReadAll, RepliesOutsideASequenceRequestNothing) {
  ScriptedLink s("RUX6G v.141c");
  std::vector<std::string> events;
  RecordAllEvents(*s.link, events);
  // Without ReadAll, a reply is handled but asks for nothing and marks no failure.
  s.Report(0x01, {0x46, 0});
  EXPECT_TRUE(s.transport->writes.empty());
  EXPECT_FALSE(s.link->FReadAllFailed);
}

TEST_F(LinkTest, ReadAllWithoutAModuleFailsByTheWatchdog) {
  // A transport that lists no devices, so no module is ever connected.
  auto owned = std::make_unique<ScriptedTransport>(std::vector<HidDeviceInfo>{});
  ScriptedTransport* transport = owned.get();
  TRUX2 alone(std::move(owned));
  alone.ReadAll();
  // ReadAll still starts with nothing to talk to, writes nothing, and is ended by the watchdog
  // alone.
  EXPECT_TRUE(alone.FReadingAll);
  ASSERT_TRUE(RunUntil([&] { return alone.FReadAllFailed; }));
  EXPECT_FALSE(alone.FReadingAll);
  EXPECT_TRUE(transport->writes.empty());
}

// The product attached, the kind, version and suffix asked of FirmwareAtLeast, and the answer
// expected.
struct GateCase {
  const char* Product;
  uint8_t Kind;
  int Version;
  const char* Suffix;
  bool Expected;
};

TEST(LinkFirmwareGate, ComparesKindFirmwareAndLetter) {
  // The kind is compared first, then the version, then the letter. Asking with "" accepts any
  // letter, and a bare 141 falls below 141c.
  const GateCase cases[] = {
      {"RUX6 v.1000", 0, 2020, "", true},    // a later kind has every feature of the earlier
      {"RUX2 v.9999", 1, 1033, "", false},   // an earlier kind has none of the later
      {"RUX2 v.2040", 0, 2040, "", true},
      {"RUX2 v.2039", 0, 2040, "", false},
      {"RUX6G v.141c", 2, 141, "c", true},
      {"RUX6G v.141b", 2, 141, "c", false},
      {"RUX6G v.141", 2, 141, "c", false},
      {"RUX6G v.142", 2, 141, "c", true},
      {"RUX6G v.141b", 2, 141, "", true},
  };
  for (const GateCase& c : cases) {
    ScriptedLink s(c.Product);
    EXPECT_EQ(s.link->FirmwareAtLeast(c.Kind, c.Version, c.Suffix), c.Expected)
        << c.Product << " against " << int(c.Kind) << " " << c.Version << c.Suffix;
  }
  TRUX2 alone(std::make_unique<ScriptedTransport>(std::vector<HidDeviceInfo>{}));
  // With no module connected, even the highest ask shown is answered true.
  EXPECT_TRUE(alone.FirmwareAtLeast(2, 9999, "z"));
}

}  // namespace
