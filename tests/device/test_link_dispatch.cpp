// Reply dispatch: each reply code's event, its text length, trimming, slice and step.
#include "LinkFixture.h"

#include <optional>
#include <stdexcept>

namespace {

using namespace std::string_literals;
using Step = std::optional<std::pair<uint8_t, uint8_t>>;

// A reply report: code, then Body from D[2]; the rest of the report is filled with
// Filler so that lengths and trimming show.
tduomenys Reply(uint8_t Code, const std::string& Body, uint8_t Filler) {
  // D[0] is set to 0x01, so the first report is dispatched on the kind-2 link. The body is clipped
  // to the report's end, so a 61-byte body fills D[2] onward exactly.
  tduomenys d(InputReportDataSize, Filler);
  d[0] = 0x01;
  d[1] = Code;
  std::copy_n(Body.begin(), std::min<size_t>(Body.size(), d.size() - 2), d.begin() + 2);
  return d;
}

// D[i] = i: a slice shows where it starts and how long it is.
tduomenys Counting(uint8_t Code, std::initializer_list<uint8_t> From2 = {}) {
  // Because D[i] = i from D[2] onward, an expected slice is fully known from its start and length.
  // From2 overwrites the first body bytes, for example D[2] = 0xFF for an erased record.
  tduomenys d(InputReportDataSize);
  for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<uint8_t>(i);
  d[0] = 0x01;
  d[1] = Code;
  std::copy(From2.begin(), From2.end(), d.begin() + 2);
  return d;
}

// The expected event line is the event name, the slice length, a colon and the shown slice bytes.
std::string SliceLine(const char* Name, const tduomenys& D, size_t From, size_t Count) {
  const tduomenys slice(D.begin() + From, D.begin() + From + Count);
  return std::string(Name) + " " + std::to_string(Count) + ":" + Shown(slice);
}

struct DispatchCase {
  const char* Label;
  tduomenys Report;
  std::string Event;  // empty: no event
  Step Stepped;
};

std::vector<DispatchCase> Cases() {
  // Sixty-one bytes fill the whole body, so each reply's text limit shows: "$80 text of 50" keeps
  // 50 of 61 'm's.
  const std::string blanks(61, ' ');
  const std::string m61(61, 'm');
  // Numbers are read high byte first: 0x12345678 is 305419896. $8F and $95 take only the first two
  // bytes: 0x1388 is 5000 and 0x8602 is 34306. For indexed replies, D[2] is the index that the
  // step reports, for example $8B with D[2] = 3 steps as (0x8B, 3). $8B's D[3] is the CR value, so
  // a blank there reads as 32. $81 keeps zero bytes while $80 trims blanks, and $8E keeps its
  // blanks too.
  std::vector<DispatchCase> cases = {
      {"$80 trimmed, 50", Reply(0x80, "host:1", ' '), "OnConnectionString host:1", Step{{0x80, 0}}},
      {"$80 text of 50", Reply(0x80, m61, 'm'), "OnConnectionString " + std::string(50, 'm'), Step{{0x80, 0}}},
      {"$81 zeros kept", Reply(0x81, "apn", 0), "OnAPN apn" + Shown(std::string(47, '\0')), Step{{0x81, 0}}},
      {"$82 text of 32", Reply(0x82, m61, 'm'), "OnUserName " + std::string(32, 'm'), Step{{0x82, 0}}},
      {"$83 text of 32", Reply(0x83, "pw  ", ' '), "OnPassword pw", Step{{0x83, 0}}},
      {"$85 text of 50", Reply(0x85, m61, 'm'), "OnConnectionString2 " + std::string(50, 'm'), Step{{0x85, 0}}},
      {"$86 text of 50", Reply(0x86, m61, 'm'), "OnConnectionString3 " + std::string(50, 'm'), Step{{0x86, 0}}},
      {"$87 text of 16", Reply(0x87, m61, 'm'), "OnUSBPassword " + std::string(16, 'm'), Step{{0x87, 0}}},
      {"$88 text of 4", Reply(0x88, m61, 'm'), "OnReserveAccount mmmm", Step{{0x88, 0}}},
      {"$88 blanks only", Reply(0x88, blanks, ' '), "OnReserveAccount ", Step{{0x88, 0}}},
      {"$89 text of 16", Reply(0x89, m61, 'm'), "OnRUXOwnerName " + std::string(16, 'm'), Step{{0x89, 0}}},
      {"$84 big-endian", Reply(0x84, "\x12\x34\x56\x78", 0), "OnTCPCR 305419896", Step{{0x84, 0}}},
      {"$8A big-endian", Reply(0x8A, "\xFF\x00\x00\x01"s, 0), "OnRUX2CR 4278190081", Step{{0x8A, 0}}},
      {"$8C big-endian", Reply(0x8C, "\x00\x00\xAB\xCD"s, 0), "OnSMSPSTNCR 43981", Step{{0x8C, 0}}},
      {"$8F upper half", Reply(0x8F, "\x13\x88\x77\x66", 0), "OnTCPServerPort 5000", Step{{0x8F, 0}}},
      {"$95 upper half", Reply(0x95, "\x86\x02", 0), "OnHeartBeatEventId 34306", Step{{0x95, 0}}},
      {"$8B number", Reply(0x8B, "\x03\x81+370 ", ' '), "OnPhoneNumber 3 129 +370", Step{{0x8B, 3}}},
      {"$8B blank number keeps CR", Reply(0x8B, "\x02 ", ' '), "OnPhoneNumber 2 32 ", Step{{0x8B, 2}}},
      {"$8B number of 15", Reply(0x8B, "\x01\x00"s + m61, 'm'), "OnPhoneNumber 1 0 " + std::string(15, 'm'),
       Step{{0x8B, 1}}},
      {"$8D trimmed", Reply(0x8D, "\x05Phrase", ' '), "OnSMSPhrase 5 Phrase", Step{{0x8D, 5}}},
      {"$8E keeps blanks", Reply(0x8E, "\x05Phrase", ' '), "OnHelpText 5 Phrase" + std::string(41, ' '),
       Step{{0x8E, 5}}},
      {"$90 text of 50", Reply(0x90, "\x01" + m61, 'm'), "OnAdditionalSMSText 1 " + std::string(50, 'm'),
       Step{{0x90, 1}}},
      {"$91 text of 28", Reply(0x91, m61, 'm'), "OnModemData " + std::string(28, 'm'), Step{{0x91, 0}}},
      {"$93 text of 43", Reply(0x93, m61, 'm'), "OnModemData " + std::string(43, 'm'), Step{{0x93, 0}}},
      {"$94 text of 8", Reply(0x94, "0000    ", ' '), "OnSIMpin 0000", Step{{0x94, 0}}},
      {"$96 empty number", Reply(0x96, "\x04\x21", 'm'), "OnPhoneNumberAdditionalCR 4 33 ", Step{{0x96, 4}}},
      {"$97 key ending in a blank", Reply(0x97, "\x01" "ABCDEFGHIJKLMNO ", ' '), "OnAES128Key 1 ABCDEFGHIJKLMNO ",
       Step{{0x97, 1}}},
      {"$92 ignored", Reply(0x92, m61, 'm'), "", std::nullopt},
      {"$99 ignored", Reply(0x99, m61, 'm'), "", std::nullopt},
  };
  // Slice replies raise their event with raw bytes of the report. Their step index is D[2], which
  // is 2 in a counting report, except for the replies that step with 0. $A0, $A4 and $4B do not
  // step.
  struct SliceCase {
    uint8_t Code;
    const char* Event;
    size_t From, Count;
    Step Stepped;
  };
  const SliceCase slices[] = {
      {0x98, "OnAlarmSettings", 2, 16, Step{{0x98, 0}}},
      {0x46, "OnNetworkNames", 2, 29, Step{{0x46, 2}}},
      {0xA1, "OnSelectedNetwork", 3, 7, Step{{0xA1, 0}}},
      {0xA2, "OnTCPUser", 2, 59, Step{{0xA2, 2}}},
      {0xA3, "OnNetworkPriority", 2, 8, Step{{0xA3, 2}}},
      {0xA4, "OnKeybusData", 2, 61, std::nullopt},
      {0xA5, "OnRemoteServSettings", 2, 32, Step{{0xA5, 2}}},
      {0xA6, "OnRemoteServConnString", 2, 50, Step{{0xA6, 2}}},
      {0xA7, "OnRemoteServEncryptionKey", 2, 16, Step{{0xA7, 2}}},
      {0xA0, "OnVoiceString", 2, 59, std::nullopt},
      {0xA8, "OnModuleCr2", 2, 4, Step{{0xA8, 0}}},
      {0x4B, "OnMLCEvent", 0, 63, std::nullopt},
  };
  for (const SliceCase& s : slices) {
    const tduomenys d = Counting(s.Code);
    cases.push_back({s.Event, d, SliceLine(s.Event, d, s.From, s.Count), s.Stepped});
  }
  // An erased record, with D[2] = 0xFF, is expected to step with index 0 instead of 0xFF.
  for (uint8_t code : {0xA5, 0xA6, 0xA7}) {
    const tduomenys erased = Counting(code, {0xFF});
    cases.push_back({"erased record steps with 0", erased, "", Step{{code, 0}}});
  }
  return cases;
}

// Each case runs on a fresh kind-2 link, and one report must cause at most the listed event and
// exactly the listed step, or none.
TEST(LinkDispatch, EachReplyRaisesItsEventWithItsSliceThenSteps) {
  for (const DispatchCase& c : Cases()) {
    ScriptedLink s("RUX6G v.141c");
    std::vector<std::string> events;
    RecordAllEvents(*s.link, events);
    s.transport->OnReport(c.Report);
    // When a step is expected but no event text is given, the events are not checked.
    if (!c.Event.empty()) {
      EXPECT_EQ(events, std::vector<std::string>{c.Event}) << c.Label;
    } else if (!c.Stepped) {
      EXPECT_TRUE(events.empty()) << c.Label;
    }
    const std::vector<std::pair<uint8_t, uint8_t>> expected =
        c.Stepped ? std::vector<std::pair<uint8_t, uint8_t>>{*c.Stepped} : std::vector<std::pair<uint8_t, uint8_t>>{};
    EXPECT_EQ(s.link->steps, expected) << c.Label;
  }
}

TEST(LinkDispatch, NoStepWithoutAHandlerOrWhenTheHandlerFails) {
  ScriptedLink s("RUX6G v.141c");
  // No OnConnectionString handler is assigned here, so the $80 reply is dispatched without a step.
  s.transport->OnReport(Reply(0x80, "host", ' '));
  s.link->OnAPN = [](QObject*, const std::string&) { throw std::runtime_error("page failed"); };
  s.transport->OnReport([] {
    tduomenys d = Reply(0x81, "apn", ' ');
    // D[0] is changed to 0x02 so that this counts as a new reply, and the handler's throw must
    // still leave no step.
    d[0] = 0x02;
    return d;
  }());
  EXPECT_TRUE(s.link->steps.empty());
}

TEST(LinkDispatch, StatusReplyB7RaisesStateWhateverIsAssigned) {
  ScriptedLink s("RUX6G v.141c");
  int states = 0;
  s.link->OnState = [&](QObject*, uint8_t, uint8_t, uint8_t, uint16_t, uint8_t, uint8_t) { ++states; };
  // $B7 is the kind-2 status reply: it raises OnState even with an empty body and never steps.
  s.transport->OnReport(Reply(0xB7, "", 0));
  EXPECT_EQ(states, 1);
  EXPECT_TRUE(s.link->steps.empty());
}

}  // namespace
