/*
 * Finds each log record's type, runs its group's decoder on a per-record context, then adds the
 * hex "DATA" row and passes the record to the communication log. The group lookup uses two arrays
 * built at compile time from one sorted list. Group rows go to the sink before the "DATA" row, and
 * SMS coding state is kept apart for live records and for reopened saved logs.
 */
#include "LogDecoder.h"

#include "LogRecordGroups.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace {
// A first byte at or above $59 starts a two-byte type, so the one-byte array needs only $59
// entries.
constexpr uint8_t FirstTwoByteType = 0x59;
constexpr uint16_t SmsInTextType = 37;

struct TTypeGroup {
  uint16_t Type;
  TRecordGroup Group;
};

using G = TRecordGroup;

// Every type that a group decodes; types not listed give only the "DATA" row.
constexpr TTypeGroup RecordTypes[] = {
    {3, G::AlarmPanel},       {4, G::Channel},          {5, G::Channel},          {6, G::Channel},
    {7, G::Channel},          {8, G::AlarmPanel},       {9, G::AlarmPanel},       {10, G::AlarmPanel},
    {11, G::AlarmPanel},      {12, G::SmsCall},         {15, G::SmsCall},         {16, G::SmsCall},
    {17, G::SmsCall},         {18, G::Channel},         {19, G::Channel},         {20, G::Channel},
    {21, G::Channel},         {22, G::Channel},         {23, G::Channel},         {24, G::Channel},
    {25, G::Channel},         {26, G::Channel},         {27, G::Channel},         {28, G::Channel},
    {29, G::Channel},         {30, G::Channel},         {31, G::Channel},         {32, G::Channel},
    {33, G::Channel},         {34, G::SmsCall},         {35, G::SmsCall},         {36, G::SmsCall},
    {37, G::SmsCall},         {38, G::AlarmPanel},      {39, G::AlarmPanel},      {40, G::AlarmPanel},
    {41, G::AlarmPanel},      {42, G::AlarmPanel},      {44, G::AlarmPanel},      {46, G::AlarmPanel},
    {47, G::AlarmPanel},      {48, G::AlarmPanel},      {49, G::Channel},         {51, G::Channel},
    {52, G::Channel},         {53, G::Channel},         {54, G::Modem},           {55, G::Modem},
    {56, G::Channel},         {57, G::Channel},         {58, G::AlarmPanel},      {59, G::AlarmPanel},
    {60, G::AlarmPanel},      {61, G::AlarmPanel},      {62, G::AlarmPanel},      {63, G::AlarmPanel},
    {64, G::AlarmPanel},      {65, G::AlarmPanel},      {66, G::AlarmPanel},      {67, G::AlarmPanel},
    {68, G::SmsCall},         {70, G::Modem},           {71, G::AlarmPanel},      {72, G::AlarmPanel},
    {73, G::Channel},         {74, G::Channel},         {75, G::Channel},         {76, G::Channel},
    {77, G::Modem},           {78, G::Modem},           {79, G::Modem},           {80, G::Modem},
    {81, G::Modem},           {82, G::Modem},           {83, G::Modem},           {84, G::Modem},
    {85, G::Modem},           {86, G::Modem},           {87, G::Modem},           {88, G::Channel},
    {0x5900, G::Channel},     {0x5901, G::Channel},     {0x5902, G::Modem},       {0x5903, G::Modem},
    {0x5908, G::SmsCall},     {0x5909, G::AlarmPanel},  {0x590A, G::Modem},       {0x590C, G::Modem},
    {0x590D, G::Modem},       {0x590E, G::AlarmPanel},  {0x590F, G::AlarmPanel},  {0x5912, G::Modem},
    {0x5913, G::Modem},       {0x5914, G::Modem},       {0x5915, G::Modem},       {0x5916, G::Modem},
    {0x5917, G::Modem},
};

// Strict order also rules out duplicate types, which would silently overwrite one another in the
// arrays below.
constexpr bool strictlyAscending() {
  for (size_t i = 1; i < std::size(RecordTypes); ++i)
    if (RecordTypes[i - 1].Type >= RecordTypes[i].Type) return false;
  return true;
}
static_assert(strictlyAscending(), "record types must be sorted for the lookup");

// The list above spread out by type, for a lookup per record without a search: types
// below $59, and types $5900 to $59FF.
template <size_t Count>
constexpr std::array<TRecordGroup, Count> groupsFrom(uint16_t FirstType) {
  // Value-initialised entries are G::None (value 0), so types not in the list get no decoder.
  std::array<TRecordGroup, Count> groups{};
  for (const TTypeGroup& entry : RecordTypes)
    if (entry.Type >= FirstType && static_cast<size_t>(entry.Type - FirstType) < Count)
      groups[static_cast<size_t>(entry.Type - FirstType)] = entry.Group;
  return groups;
}
constexpr auto OneByteTypeGroups = groupsFrom<FirstTwoByteType>(0);
// FirstTwoByteType << 8 is $5900; the 256 entries cover $5900 to $59FF, indexed by the low byte.
constexpr auto TwoByteTypeGroups = groupsFrom<256>(FirstTwoByteType << 8);
// A listed type that fits neither array (say $5A00) would be dropped without a sound; this count
// check turns that into a compile error.
static_assert(std::size(RecordTypes) ==
              std::count_if(OneByteTypeGroups.begin(), OneByteTypeGroups.end(), [](G g) { return g != G::None; }) +
                  std::count_if(TwoByteTypeGroups.begin(), TwoByteTypeGroups.end(), [](G g) { return g != G::None; }));

// Indexed by the TRecordGroup value; None maps to nullptr.
constexpr std::array<TGroupDecoder, 5> GroupDecoders = {
    nullptr, DecodeAlarmPanelRecord, DecodeChannelRecord, DecodeSmsCallRecord, DecodeModemRecord};
// Keeps the table the same length as the enum, up to its last member.
static_assert(static_cast<size_t>(G::Modem) + 1 == GroupDecoders.size());
}  // namespace

namespace {
// Two upper-case hex digits a byte, written straight into the row's text.
QString DataRowText(const tduomenys& Record) {
  // Each byte becomes two characters. For example, {0x0A, 0xFF} gives "0AFF".
  static constexpr char16_t Digits[] = u"0123456789ABCDEF";
  QString text(static_cast<qsizetype>(Record.size() * 2), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (const uint8_t byte : Record) {
    *out++ = Digits[byte >> 4];
    *out++ = Digits[byte & 0x0F];
  }
  return text;
}
}  // namespace

TRecordType RecordTypeOf(const tduomenys& Record) {
  // An empty record gives the default: Type 0, H 1, not complete.
  if (Record.empty()) return {};
  if (Record[0] < FirstTwoByteType) return {Record[0], 1, true};
  // A lone first byte of $59 or more keeps its value as the high byte, but the type is marked
  // incomplete.
  if (Record.size() < 2) return {static_cast<uint16_t>(Record[0] << 8), 2, false};
  // For example, {0x59, 0x02} gives $5902 with H 2.
  return {static_cast<uint16_t>(Record[0] << 8 | Record[1]), 2, true};
}

TRecordGroup RecordGroupOf(uint16_t Type) {
  // Types from RecordTypeOf never fall between $59 and $FF, and such values map to None here.
  if (Type < FirstTwoByteType) return OneByteTypeGroups[Type];
  if (Type >> 8 == FirstTwoByteType) return TwoByteTypeGroups[Type & 0xFF];
  return G::None;
}

TGroupDecoder FindGroupDecoder(uint16_t Type) { return GroupDecoders[static_cast<size_t>(RecordGroupOf(Type))]; }

TLogDecoder::TLogDecoder(TLogRowSink& Sink, PhraseLookup GetPhraseSafe, TFlags& Flags, TGroupLookup Lookup)
    : sink_(Sink), flags_(Flags), lookup_(std::move(Lookup)) {
  services_.GetPhraseSafe = std::move(GetPhraseSafe);
  // Groups hand the lookup on to the text routines, which call it unchecked.
  if (!services_.GetPhraseSafe) services_.GetPhraseSafe = [](int) { return std::string(); };
}

void TLogDecoder::DecodeLogRecord(const tduomenys& Record, bool Live, const std::string& DateText) {
  // A saved line with an empty record field has no type at all.
  if (Record.empty()) return;
  TRecordType type = RecordTypeOf(Record);
  // Saved records always get full output; live ones only when LOGFULL is set.
  bool full = !Live || flags_.LogFull;

  // An incomplete type skips group decoding but still gets the "DATA" row and CommLogAdd.
  if (type.Complete) runGroup(Record, type, Live, full, DateText);
  // The mask is disarmed only right after a complete type 37 record; every other record, including
  // incomplete ones, arms it again.
  state_.SmsMaskArmed = !(type.Complete && type.Type == SmsInTextType);

  // This row comes after the group's rows, so it is the last row shown for the record.
  if (full) sink_.AddLogRow(QStringLiteral("DATA"), DataRowText(Record), DataRowColor, DataRowCategory, DateText);
  sink_.CommLogAdd(Live, Record);
}

void TLogDecoder::runGroup(const tduomenys& record, const TRecordType& type, bool live, bool full,
                           const std::string& dateText) {
  // An empty lookup function counts as "no decoder".
  TGroupDecoder decode = lookup_ ? lookup_(type.Type) : nullptr;
  if (!decode) return;
  // rows_ is reused for every record, so rows left from the previous record must not leak into
  // this one.
  rows_.clear();
  // TFlags derives from TSmsCodingState, so live records keep their coding in the shared flags.
  // Reopened logs use savedSms_, which StartSavedLog resets.
  TSmsCodingState& sms = live ? static_cast<TSmsCodingState&>(flags_) : savedSms_;
  TLogRecordContext ctx(record, type.Type, type.H, live, full, dateText, flags_, sms, state_, services_, sink_,
                        rows_);
  try {
    decode(ctx);
  } catch (const std::exception& e) {
    // The record itself is sound: its "DATA" row and the live-record list still follow.
    qWarning("log record %04X: %s", type.Type, e.what());
  }
  // The flush runs after the catch, so rows collected before a throw still reach the sink, unless
  // a read ran past the end.
  ctx.FlushRows();
}
