// Reply dispatch: one reply of the module becomes one event, then one read-all step.
#include "RUX2_SDK.h"

#include <algorithm>
#include <iterator>

namespace {

// Picks the index that ProcessResponse hands to ReadAllStep after a reply has raised its event.
enum class StepIndex : uint8_t {
  None,         // the reply never advances read-all
  Zero,         // steps with index 0
  FromReply,    // steps with D[2]
  FromReplyFF,  // steps with D[2], or 0 when D[2] is $FF (erased record)
};

// Holds references to ProcessResponse's locals, so it lives only for one dispatch.
struct Reply {
  TRUX2& Link;
  const tduomenys& D;
  const std::string& Text;
};

// Raises the reply's event; false when the event has no handler.
using Raiser = bool (*)(const Reply&);

struct ReplyRoute {
  uint8_t Code;
  // The text is D[2..1+TextLength]. Its first character is the index byte wherever a reply carries
  // one.
  uint8_t TextLength;  // characters from D[2]; 0 = no text
  bool Trim;           // trailing blanks removed
  StepIndex Step;
  Raiser Raise;
};

// Delphi-style Copy: 1-based, clipped to the text.
std::string SubText(const std::string& Text, size_t From, size_t Count) {
  // For example, SubText("xHello", 2, 16) gives "Hello". A From of 0 or past the end gives an
  // empty text.
  if (From < 1 || From > Text.size()) return {};
  return Text.substr(From - 1, Count);
}

// D[2..5], most significant first.
uint32_t BigEndian32(const tduomenys& D) {
  return (uint32_t{D[2]} << 24) | (uint32_t{D[3]} << 16) | (uint32_t{D[4]} << 8) | D[5];
}

template <TStringArriveEvent TRUX2::*Event>
bool RaiseText(const Reply& r) {
  auto& event = r.Link.*Event;
  // An unset handler returns false, and then ProcessResponse takes no read-all step for this
  // reply.
  if (!event) return false;
  event(&r.Link, r.Text);
  return true;
}

template <TDWORDArriveEvent TRUX2::*Event>
bool RaiseDword(const Reply& r) {
  auto& event = r.Link.*Event;
  if (!event) return false;
  event(&r.Link, BigEndian32(r.D));
  return true;
}

template <TWordArriveEvent TRUX2::*Event>
bool RaiseWord(const Reply& r) {
  auto& event = r.Link.*Event;
  if (!event) return false;
  // The top half of BigEndian32, that is D[2]*256 + D[3]. For example $1F $90 gives 8080.
  event(&r.Link, static_cast<uint16_t>(BigEndian32(r.D) >> 16));
  return true;
}

template <TDuomenysArriveEvent TRUX2::*Event, size_t From, size_t Count>
bool RaiseSlice(const Reply& r) {
  static_assert(From + Count <= InputReportDataSize);
  auto& event = r.Link.*Event;
  if (!event) return false;
  // Copies D[From..From+Count-1]; the static_assert keeps this range inside the report.
  event(&r.Link, tduomenys(r.D.begin() + From, r.D.begin() + From + Count));
  return true;
}

// Index byte D[2], then the text's characters 2 .. 1+Count.
template <TSMSPHraseArriveEvent TRUX2::*Event, size_t Count>
bool RaisePhrase(const Reply& r) {
  auto& event = r.Link.*Event;
  if (!event) return false;
  // With $8D (TextLength 17) the text covers D[2..18], so characters 2..17 are the 16 phrase bytes
  // D[3..18]. Any trimming has already run on the whole text.
  event(&r.Link, r.D[2], SubText(r.Text, 2, Count));
  return true;
}

bool RaisePhoneNumber(const Reply& r) {
  if (!r.Link.OnPhoneNumber) return false;
  // D[2] is the index and D[3] the CR. With TextLength 17, characters 3..17 are the number in
  // D[4..18].
  r.Link.OnPhoneNumber(&r.Link, r.D[2], r.D[3], SubText(r.Text, 3, 15));
  return true;
}

bool RaisePhoneNumberAdditionalCR(const Reply& r) {
  if (!r.Link.OnPhoneNumberAdditionalCR) return false;
  // This reply carries no text, so the handler always gets an empty string.
  r.Link.OnPhoneNumberAdditionalCR(&r.Link, r.D[2], r.D[3], std::string());
  return true;
}

bool RaiseAdditionalSMSText(const Reply& r) {
  if (!r.Link.OnAdditionalSMSText) return false;
  // TextLength 51 covers D[2..52], so characters 2..51 give the 50 bytes D[3..52].
  r.Link.OnAdditionalSMSText(&r.Link, r.D[2], SubText(r.Text, 2, 50));
  return true;
}

bool RaiseMLCEvent(const Reply& r) {
  if (!r.Link.OnMLCEvent) return false;
  // Gets the whole normalized report, code bytes included.
  r.Link.OnMLCEvent(&r.Link, r.D);
  return true;
}

// Kind 2 sends its status report as this reply.
bool RaiseStatus(const Reply& r) {
  // Always returns true. Its route has StepIndex::None, so it never advances read-all.
  r.Link.ProcessStatus(r.D, 1);
  return true;
}

using S = StepIndex;
// Must stay sorted by strictly rising Code, because FindRoute searches it with lower_bound. The
// static_assert below refuses a build that breaks this. $91 and $93 both raise OnModemData with
// different text lengths, and $8E and $97 keep trailing blanks.
constexpr ReplyRoute ReplyRoutes[] = {
    {0x46, 0, true, S::FromReply, RaiseSlice<&TRUX2::OnNetworkNames, 2, 29>},
    {0x4B, 0, true, S::None, RaiseMLCEvent},
    {0x80, 50, true, S::Zero, RaiseText<&TRUX2::OnConnectionString>},
    {0x81, 50, true, S::Zero, RaiseText<&TRUX2::OnAPN>},
    {0x82, 32, true, S::Zero, RaiseText<&TRUX2::OnUserName>},
    {0x83, 32, true, S::Zero, RaiseText<&TRUX2::OnPassword>},
    {0x84, 0, true, S::Zero, RaiseDword<&TRUX2::OnTCPCR>},
    {0x85, 50, true, S::Zero, RaiseText<&TRUX2::OnConnectionString2>},
    {0x86, 50, true, S::Zero, RaiseText<&TRUX2::OnConnectionString3>},
    {0x87, 16, true, S::Zero, RaiseText<&TRUX2::OnUSBPassword>},
    {0x88, 4, true, S::Zero, RaiseText<&TRUX2::OnReserveAccount>},
    {0x89, 16, true, S::Zero, RaiseText<&TRUX2::OnRUXOwnerName>},
    {0x8A, 0, true, S::Zero, RaiseDword<&TRUX2::OnRUX2CR>},
    {0x8B, 17, true, S::FromReply, RaisePhoneNumber},
    {0x8C, 0, true, S::Zero, RaiseDword<&TRUX2::OnSMSPSTNCR>},
    {0x8D, 17, true, S::FromReply, RaisePhrase<&TRUX2::OnSMSPhrase, 16>},
    {0x8E, 48, false, S::FromReply, RaisePhrase<&TRUX2::OnHelpText, 47>},
    {0x8F, 0, true, S::Zero, RaiseWord<&TRUX2::OnTCPServerPort>},
    {0x90, 51, true, S::FromReply, RaiseAdditionalSMSText},
    {0x91, 28, true, S::Zero, RaiseText<&TRUX2::OnModemData>},
    {0x93, 43, true, S::Zero, RaiseText<&TRUX2::OnModemData>},
    {0x94, 8, true, S::Zero, RaiseText<&TRUX2::OnSIMpin>},
    {0x95, 0, true, S::Zero, RaiseWord<&TRUX2::OnHeartBeatEventId>},
    {0x96, 0, true, S::FromReply, RaisePhoneNumberAdditionalCR},
    {0x97, 17, false, S::FromReply, RaisePhrase<&TRUX2::OnAES128Key, 16>},
    {0x98, 0, true, S::Zero, RaiseSlice<&TRUX2::OnAlarmSettings, 2, 16>},
    {0xA0, 0, true, S::None, RaiseSlice<&TRUX2::OnVoiceString, 2, 59>},
    {0xA1, 0, true, S::Zero, RaiseSlice<&TRUX2::OnSelectedNetwork, 3, 7>},
    {0xA2, 0, true, S::FromReply, RaiseSlice<&TRUX2::OnTCPUser, 2, 59>},
    {0xA3, 0, true, S::FromReply, RaiseSlice<&TRUX2::OnNetworkPriority, 2, 8>},
    {0xA4, 0, true, S::None, RaiseSlice<&TRUX2::OnKeybusData, 2, 61>},
    {0xA5, 0, true, S::FromReplyFF, RaiseSlice<&TRUX2::OnRemoteServSettings, 2, 32>},
    {0xA6, 0, true, S::FromReplyFF, RaiseSlice<&TRUX2::OnRemoteServConnString, 2, 50>},
    {0xA7, 0, true, S::FromReplyFF, RaiseSlice<&TRUX2::OnRemoteServEncryptionKey, 2, 16>},
    {0xA8, 0, true, S::Zero, RaiseSlice<&TRUX2::OnModuleCr2, 2, 4>},
    {0xB7, 0, true, S::None, RaiseStatus},
};

constexpr bool RoutesSortedByCode() {
  for (size_t i = 1; i < std::size(ReplyRoutes); ++i)
    if (ReplyRoutes[i - 1].Code >= ReplyRoutes[i].Code) return false;
  return true;
}
static_assert(RoutesSortedByCode());
// Keeps every text slice D[2..1+TextLength] within InputReportDataSize.
static_assert(std::all_of(std::begin(ReplyRoutes), std::end(ReplyRoutes),
                          [](const ReplyRoute& r) { return size_t{2} + r.TextLength <= InputReportDataSize; }));

const ReplyRoute* FindRoute(uint8_t Code) {
  const auto it = std::lower_bound(std::begin(ReplyRoutes), std::end(ReplyRoutes), Code,
                                   [](const ReplyRoute& r, uint8_t c) { return r.Code < c; });
  // Returns nullptr for a code that has no route, such as one that only ever goes out as a
  // command.
  return it != std::end(ReplyRoutes) && it->Code == Code ? it : nullptr;
}

std::string TrimTrailingSpaces(std::string Text) {
  while (!Text.empty() && Text.back() == ' ') Text.pop_back();
  return Text;
}

std::string ReplyText(const tduomenys& D, const ReplyRoute& Route) {
  // A TextLength of 0 gives an empty text.
  std::string text(D.begin() + 2, D.begin() + 2 + Route.TextLength);
  return Route.Trim ? TrimTrailingSpaces(std::move(text)) : text;
}

uint8_t StepIndexOf(const ReplyRoute& Route, const tduomenys& D) {
  switch (Route.Step) {
    case StepIndex::FromReply: return D[2];
    // $FF marks an erased record. It steps as index 0.
    case StepIndex::FromReplyFF: return D[2] == 0xFF ? 0 : D[2];
    default: return 0;
  }
}

}  // namespace

void TRUX2::ProcessResponse(const tduomenys& Data) {
  // Routing and every handler work on the normalized copy, never on Data itself.
  const tduomenys D = NormalizeInputReport(Data.data(), Data.size());
  const ReplyRoute* route = FindRoute(D[1]);
  // A reply with an unknown code is dropped, with no event and no read-all step.
  if (!route) return;
  const std::string text = ReplyText(D, *route);
  if (!route->Raise(Reply{*this, D, text})) return;
  // The step follows the event, so a handler has seen each value before read-all moves on.
  if (route->Step != StepIndex::None) ReadAllStep(route->Code, StepIndexOf(*route, D));
}
