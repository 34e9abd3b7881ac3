/*
 * Simulates modules on a fake HID bus so the programs can run without hardware. SimulatedTransport
 * owns the modules and hands each written report to the open one through Receive. It delivers
 * replies and follow-up actions from one queue, in due-time order, on a Qt timer. SimulatedModule
 * answers settings requests from a store keyed by code and index, stores writes, and runs service
 * commands through SimCommands. It can also inject faults, unplugs, read errors and a stream of
 * live records. A module's output reaches the program only while it is the open module, and Close
 * drops whatever is still queued.
 */
#include "SimulatedModule.h"

#include "LinkTiming.h"
#include "RUX2_SDK.h"

#include <QMetaObject>

#include <algorithm>
#include <iterator>

namespace {

constexpr uint8_t StatusCode = 0xB7;  // kind 2 sends its status report as this reply
constexpr uint8_t LiveRecordCode = 0xA4;
constexpr uint8_t LogBlockCode = 0x4B;
constexpr uint8_t UnknownReplyCode = 0x99;
constexpr uint8_t NetworkNameCode = 0x46;
constexpr uint8_t USBPasswordCode = 0x87;
constexpr uint8_t TCPUserCode = 0xA2;
constexpr uint8_t VoiceCode = 0xA0;
// Bytes 0 and 1 of each reply report hold the status byte and the reply code, so the data fills
// the rest.
constexpr size_t ReplyDataSize = InputReportDataSize - 2;  // D[2] .. D[62]
constexpr size_t LiveRecordSize = 61;
constexpr size_t ShortReportSize = 5;
constexpr size_t LongReportSize = 80;
constexpr size_t PasswordWidth = 16;
constexpr qint64 NsPerMs = 1000000;
// Longest live-timer period. At 10 records per second, 1000 / 10 = 100 ms is cut to 50 ms, and
// each tick sends only what the clock says is due.
constexpr int LiveTickMaxMs = 50;

// Record of each reply code: its length from D[2] on, and whether the request's index
// selects it (the index is then the record's first byte).
struct RecordLayout {
  uint8_t Code;
  uint8_t Length;
  bool Indexed;
};

// Kept sorted by code for the binary search in LayoutOf. The static_assert below stops the build
// if an entry is out of order.
constexpr RecordLayout RecordLayouts[] = {
    {0x46, 29, true},  {0x80, 50, false}, {0x81, 50, false}, {0x82, 32, false}, {0x83, 32, false},
    {0x84, 4, false},  {0x85, 50, false}, {0x86, 50, false}, {0x87, 16, false}, {0x88, 4, false},
    {0x89, 16, false}, {0x8A, 4, false},  {0x8B, 17, true},  {0x8C, 4, false},  {0x8D, 17, true},
    {0x8E, 48, true},  {0x8F, 2, false},  {0x90, 51, true},  {0x91, 28, false}, {0x93, 43, false},
    {0x94, 8, false},  {0x95, 2, false},  {0x96, 2, true},   {0x97, 17, true},  {0x98, 16, false},
    {0xA0, 59, true},  {0xA1, 8, false},  {0xA2, 59, true},  {0xA3, 8, true},   {0xA5, 32, false},
    {0xA6, 50, false}, {0xA7, 16, false}, {0xA8, 4, false},
};

constexpr bool LayoutsSorted() {
  for (size_t i = 1; i < std::size(RecordLayouts); ++i)
    if (RecordLayouts[i - 1].Code >= RecordLayouts[i].Code) return false;
  return true;
}
static_assert(LayoutsSorted());

// lower_bound finds the first layout whose code is not below Code. The result counts only on an
// exact match, so an unknown code yields nullptr.
const RecordLayout* LayoutOf(uint8_t Code) {
  const auto it = std::lower_bound(std::begin(RecordLayouts), std::end(RecordLayouts), Code,
                                   [](const RecordLayout& s, uint8_t c) { return s.Code < c; });
  return it != std::end(RecordLayouts) && it->Code == Code ? it : nullptr;
}

// The settings a module has, in the order its firmware grew them, with the highest index.
struct Setting {
  uint8_t Code;
  uint8_t HighestIndex;
};
// The order matters here, not the code values. NewestSetting names a cut-off code, and every entry
// up to its position is known. That is why 0x46 sits after 0x98 although its code is smaller.
constexpr Setting SettingsByAge[] = {
    {0x80, 0}, {0x81, 0}, {0x82, 0}, {0x83, 0}, {0x84, 0}, {0x85, 0},  {0x86, 0}, {0x87, 0},
    {0x88, 0}, {0x89, 0}, {0x8A, 0}, {0x8B, 4}, {0x8C, 0}, {0x8D, 24}, {0x8E, 24}, {0x8F, 0},
    {0x90, 1}, {0x93, 0}, {0x94, 0}, {0x95, 0}, {0x96, 4}, {0x97, 1},  {0x98, 0}, {0x46, 7},
    {0xA1, 0}, {0xA2, 9}, {0xA3, 4}, {0xA5, 0}, {0xA6, 0}, {0xA7, 0},  {0xA8, 0},
};

// A code not in the list gives size(). HighestIndex then gives 0, and LearnCommandSet takes the
// whole list.
size_t PositionOf(uint8_t Code) {
  for (size_t i = 0; i < std::size(SettingsByAge); ++i)
    if (SettingsByAge[i].Code == Code) return i;
  return std::size(SettingsByAge);
}

// The newest setting that a module of this kind and firmware has.
uint8_t NewestSetting(uint8_t Kind, int Firmware, const std::string& Letter) {
  // Kind 2 with firmware 141 and letter "c" or later, or any firmware above 141, reaches 0xA8; 141
  // with "b" stops at 0xA7. Kinds other than 1 and 2 fall through to the firmware thresholds
  // below.
  if (Kind == 2) return (Firmware > 141 || (Firmware == 141 && Letter >= "c")) ? 0xA8 : 0xA7;
  if (Kind == 1) return Firmware <= 3000 ? 0xA3 : 0xA7;
  if (Firmware <= 1134) return 0x90;
  if (Firmware <= 2000) return 0x94;
  return 0x96;
}

// Added to every module's command set; these are exactly the codes SimCommands handles.
constexpr uint8_t ServiceCodes[] = {0x40, 0x41, 0x42, 0x47, 0x4A, 0x4B, 0x4C, 0x4D};

// resize both pads and cuts, so a longer Data loses its tail.
tduomenys Padded(tduomenys Data, size_t Size, uint8_t Fill = 0) {
  Data.resize(Size, Fill);
  return Data;
}

// Pads with blanks by default; callers pass 0 for zero-padded fields. A text longer than Width is
// cut.
tduomenys Text(const std::string& Text, size_t Width, uint8_t Fill = ' ') {
  return Padded(tduomenys(Text.begin(), Text.end()), Width, Fill);
}

tduomenys Indexed(uint8_t Idx, const tduomenys& Rest) {
  tduomenys record{Idx};
  record.insert(record.end(), Rest.begin(), Rest.end());
  return record;
}

// A network entry: index, status (an ASCII digit: '1' usable, '2' forbidden), 20-byte name
// and 7-byte numeric code, both zero-padded.
tduomenys NetworkEntry(uint8_t Idx, char Status, const std::string& Name, const std::string& Code) {
  // The entry is 1 + 1 + 20 + 7 = 29 bytes, the length of the 0x46 layout.
  tduomenys record = Indexed(Idx, {static_cast<uint8_t>(Status)});
  for (const tduomenys& field : {Text(Name, 20, 0), Text(Code, 7, 0)}) record.insert(record.end(), field.begin(), field.end());
  return record;
}

// These are the results Scan copies into the 0x46 records; indices past them get blank entries.
std::vector<tduomenys> SeededNetworks() {
  return {NetworkEntry(0, '1', "Telia LT", "24601"), NetworkEntry(1, '1', "BITE LT", "24602"),
          NetworkEntry(2, '2', "Tele2 LT", "24603")};
}

// One compact-log event as a block reply carries it from D[2] on: length, id, data.
tduomenys LogEvent(uint8_t Id, const tduomenys& Data) {
  // The length byte counts the id plus the data, so LogEvent(12, {0x01}) gives 2, 12, 0x01.
  tduomenys block{static_cast<uint8_t>(1 + Data.size()), Id};
  block.insert(block.end(), Data.begin(), Data.end());
  return block;
}

// A short working day of the modem: version, identity, set-up, status, traffic.
std::vector<tduomenys> SeededCompactLog() {
  const std::string modem = "SIM MODEM";
  return {LogEvent(32, {0x01}),
          LogEvent(1, {0x18, 0x53, 0x2A, 0x6D}),
          LogEvent(33, tduomenys(modem.begin(), modem.end())),
          LogEvent(2, {0xFF, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
          LogEvent(4, {0x09, 0x00, 0x0F}),
          LogEvent(8, {0x01, 0x01}),
          LogEvent(10, {0x01, 0x3D, 0x19, 0x20, 0x01}),
          LogEvent(12, {0x01}),
          LogEvent(1, {0x18, 0x63, 0x2A, 0x6E})};
}

// Most significant byte first: 0x12345678 gives 12 34 56 78.
tduomenys Number32(uint32_t Value) {
  return {static_cast<uint8_t>(Value >> 24), static_cast<uint8_t>(Value >> 16),
          static_cast<uint8_t>(Value >> 8), static_cast<uint8_t>(Value)};
}

// Bytes of a command up to its last non-zero byte, as text.
std::string CommandText(const tduomenys& Payload) {
  // Byte 0 is the command code and is skipped. Trailing zeros are dropped, but end never falls
  // below 1, so an all-zero payload gives an empty text.
  size_t end = Payload.size();
  while (end > 1 && Payload[end - 1] == 0) --end;
  return std::string(Payload.begin() + 1, Payload.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

// Commands that are not settings requests or writes.
struct SimCommands {
  using Handler = void (*)(SimulatedModule&, const tduomenys& Payload);
  struct Entry {
    uint8_t Code;
    Handler Run;
  };
  // Receive calls these only after its password check. It clears monitoring before running any of
  // them except 0x41, which turns monitoring on and sends a status report at once.
  static constexpr Entry Table[] = {
      {0x40, [](SimulatedModule& m, const tduomenys&) { m.monitoring_ = false; }},
      {0x41,
       [](SimulatedModule& m, const tduomenys&) {
         m.monitoring_ = true;
         m.SendStatusReport();
       }},
      {0x42, [](SimulatedModule& m, const tduomenys& p) { m.Login(p); }},
      {0x47, [](SimulatedModule& m, const tduomenys&) { m.Scan(); }},
      {0x4A, [](SimulatedModule& m, const tduomenys&) { m.logCursor_ = 0; }},
      {0x4B, [](SimulatedModule& m, const tduomenys&) { m.SendLogBlock(); }},
      {0x4C, [](SimulatedModule& m, const tduomenys& p) { m.EchoModemCommand(p); }},
      {0x4D, [](SimulatedModule& m, const tduomenys& p) { m.EchoModemCommand(p); }},
  };
  // A linear lookup; nullptr sends Receive on to treat the code as a request or a write.
  static const Entry* Find(uint8_t Code) {
    for (const Entry& e : Table)
      if (e.Code == Code) return &e;
    return nullptr;
  }
};

SimulatedModule::SimulatedModule(SimulatedTransport& Bus, std::string Path, SimModuleOptions Options)
    : bus_(Bus), path_(std::move(Path)), options_(std::move(Options)) {
  const ProductInfo info = ParseProductString(options_.Product);
  kind_ = info.ModuleKind;
  firmware_ = info.Firmware;
  // LearnCommandSet reads kind_ and firmware_, so it must follow these assignments.
  LearnCommandSet();
  Seed();
  // Lock runs after Seed, so the given password replaces the seeded one.
  if (options_.Password) Lock(*options_.Password);
  // A zero or negative count leaves that fault off.
  if (options_.UnplugAfterReplies > 0) unplugAfter_ = options_.UnplugAfterReplies;
  if (options_.ReadErrorAfterReplies > 0) readErrorAfter_ = options_.ReadErrorAfterReplies;
  if (options_.LiveRecordsPerSecond > 0) SetLiveRecordRate(options_.LiveRecordsPerSecond);
  if (options_.ReplugAfterWrites > 0) replugAfterWrites_ = options_.ReplugAfterWrites;
  if (options_.ReadErrorAfterWrites > 0) readErrorAfterWrites_ = options_.ReadErrorAfterWrites;
}

void SimulatedModule::ReplugAfterWrites(int Count, int DelayMs, std::optional<std::string> BackAsSerial) {
  replugAfterWrites_ = Count;
  options_.ReplugDelayMs = DelayMs;
  options_.ReplugSerial = std::move(BackAsSerial);
}

namespace {
// Counts one down; true once, when it reaches 0.
bool CountedOut(std::optional<int>& Count) {
  // An unset count never fires. A count of 1 fires on the first call and 3 on the third; the count
  // is then cleared, so it fires only once.
  if (!Count || --*Count > 0) return false;
  Count.reset();
  return true;
}
}  // namespace

// The write is taken; the cable comes loose, or reading fails, right after it.
void SimulatedModule::CountWrite() {
  // The unplug goes through the queue so it follows any reply already queued. The return is
  // scheduled with PostAfter, outside the queue, because Unplug closes the link and Close clears
  // the queue.
  if (CountedOut(replugAfterWrites_))
    bus_.EnqueueAction(*this, [this] {
      Unplug();
      bus_.PostAfter(options_.ReplugDelayMs, [this] { ComeBack(); });
    });
  if (CountedOut(readErrorAfterWrites_)) bus_.EnqueueAction(*this, [this] { bus_.ReadFailed(*this); });
}

// Another module in its place is one of the same product with none of its faults.
void SimulatedModule::ComeBack() {
  if (!options_.ReplugSerial) {
    Plug();
    return;
  }
  // The replacement gets fresh options, so this module's faults, password and live rate do not
  // carry over. AddModule gives it the next sim: path.
  SimModuleOptions other;
  other.Product = options_.Product;
  other.Serial = *options_.ReplugSerial;
  other.ProductId = options_.ProductId;
  other.ReplyDelayMs = options_.ReplyDelayMs;
  other.StatusDelayMs = options_.StatusDelayMs;
  bus_.AddModule(other);
  // This module is not plugged in again here; the new one takes its place.
  bus_.ModulePlugged();
}

HidDeviceInfo SimulatedModule::Info() const {
  return {path_, RuxVendorId, options_.ProductId, 0x0100, QString::fromStdString(options_.Product),
          QString::fromStdString(options_.Serial)};
}

void SimulatedModule::Lock(const std::string& Password) {
  SetRecordText(USBPasswordCode, 0, Password);
  passwordRequired_ = true;
}

void SimulatedModule::LearnCommandSet() {
  const ProductInfo info = ParseProductString(options_.Product);
  const size_t newest = PositionOf(NewestSetting(kind_, firmware_, info.FirmwareSuffix));
  // Every setting up to the newest one's position is known. The i < size test covers a newest code
  // missing from the list.
  for (size_t i = 0; i <= newest && i < std::size(SettingsByAge); ++i) known_.insert(SettingsByAge[i].Code);
  // Older kind-0 firmware has only the short modem-data reply.
  const bool shortModemData = kind_ == 0 && firmware_ <= 1135;
  // erase returns how many codes it removed, so 0x91 replaces 0x93 only where 0x93 was known.
  if (shortModemData && known_.erase(0x93)) known_.insert(0x91);
  // At firmware 1134 the cut-off is 0x90, which comes before 0x93, so the erase above finds
  // nothing; 0x91 is added here directly.
  if (kind_ == 0 && firmware_ == 1134) known_.insert(0x91);
  if (kind_ == 2) known_.insert(VoiceCode);
  known_.insert(std::begin(ServiceCodes), std::end(ServiceCodes));
}

void SimulatedModule::SetKnown(uint8_t Code, bool Known) {
  if (Known)
    known_.insert(Code);
  else
    known_.erase(Code);
}

int SimulatedModule::HighestIndex(uint8_t Code) const {
  // TCP user records on firmware below 200 have only indices 0 to 4; other firmware uses the
  // table's limit. Voice records accept any one-byte index.
  if (Code == TCPUserCode && firmware_ < 200) return 4;
  if (Code == VoiceCode) return 255;
  const size_t at = PositionOf(Code);
  // A code absent from SettingsByAge has only index 0.
  return at < std::size(SettingsByAge) ? SettingsByAge[at].HighestIndex : 0;
}

// Recognisable values: padded texts, trailing zeros, a key ending in a blank, an erased record.
void SimulatedModule::Seed() {
  SetRecordText(0x80, 0, "sim.server.one:5000");
  SetRecordText(0x81, 0, "internet.sim");
  SetRecordText(0x82, 0, "simuser");
  SetRecordText(0x83, 0, "simpass");
  SetRecord(0x84, 0, Number32(0x12345678));
  SetRecordText(0x85, 0, "sim.server.two:5001");
  SetRecordText(0x86, 0, "sim.server.three:5002");
  SetRecordText(USBPasswordCode, 0, "1234");
  SetRecordText(0x88, 0, "9876");
  SetRecordText(0x89, 0, "SIM OWNER");
  SetRecord(0x8A, 0, Number32(0x80000001));
  for (uint8_t i = 0; i <= 4; ++i) {
    const std::string number = i == 4 ? "" : "+3706000000" + std::to_string(i);
    SetRecord(0x8B, i, Indexed(i, Indexed(static_cast<uint8_t>(0x10 + i), Text(number, 15))));
    SetRecord(0x96, i, {i, static_cast<uint8_t>(0x20 + i)});
  }
  SetRecord(0x8C, 0, Number32(0x0000ABCD));
  for (uint8_t i = 0; i <= 24; ++i) {
    SetRecord(0x8D, i, Indexed(i, Text("Phrase " + std::to_string(i), 16)));
    SetRecord(0x8E, i, Indexed(i, Text("Help " + std::to_string(i), 47)));
  }
  // This overwrites index 1 from the loop above with a zero-padded text, so one phrase ends in
  // zeros rather than blanks.
  SetRecord(0x8D, 1, Indexed(1, Text("Zero tail", 16, 0)));
  SetRecord(0x8F, 0, {0x13, 0x88});
  SetRecord(0x90, 0, Indexed(0, Text("Additional text 0", 50)));
  SetRecord(0x90, 1, Indexed(1, Text("Additional text 1", 50)));
  SetRecordText(0x91, 0, "SIM MODEM REV 01.100");
  SetRecordText(0x93, 0, "SIM MODEM REV 01.100 IMEI 356000000000001");
  SetRecord(0x94, 0, Text("1234", 8, 0));
  SetRecord(0x95, 0, {0x86, 0x02});
  tduomenys key(16);
  // Sixteen rising bytes. The copy at index 1 differs only in its blank last byte.
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0x41 + i);
  SetRecord(0x97, 0, Indexed(0, key));
  key.back() = 0x20;
  SetRecord(0x97, 1, Indexed(1, key));
  tduomenys alarm(16);
  for (size_t i = 0; i < alarm.size(); ++i) alarm[i] = static_cast<uint8_t>(i + 1);
  SetRecord(0x98, 0, alarm);
  scanResults_ = SeededNetworks();
  // Scan fills the 0x46 records from scanResults_, so it must follow the assignment above.
  Scan();
  SetRecord(0xA1, 0, Indexed(0, Text("24601", 7, 0)));
  for (uint8_t i = 0; i <= 9; ++i) {
    tduomenys user = Indexed(i, tduomenys(8));
    // Each name follows 8 zero bytes as big-endian wide characters. SetRecord then pads or cuts
    // the record to the 59-byte layout.
    const tduomenys name = WideToBytesBE(QString("User %1").arg(i));
    user.insert(user.end(), name.begin(), name.end());
    SetRecord(TCPUserCode, i, user);
  }
  for (uint8_t i = 0; i <= 4; ++i) SetRecord(0xA3, i, Indexed(i, Text(i == 0 ? "24601" : "", 7, 0)));
  tduomenys remote(32);
  for (size_t i = 0; i < remote.size(); ++i) remote[i] = static_cast<uint8_t>(0x30 + i);
  SetRecord(0xA5, 0, remote);
  SetRecord(0xA6, 0, tduomenys(50, 0xFF));
  tduomenys remoteKey(16);
  for (size_t i = 0; i < remoteKey.size(); ++i) remoteKey[i] = static_cast<uint8_t>(0xA0 + i);
  SetRecord(0xA7, 0, remoteKey);
  SetRecord(0xA8, 0, Number32(7));
  // Voice-file records: bytes 0-1 the kind, low byte first (the request index), then the
  // language's length and text, or the upload date (stored, year - 2000, month, day, hour,
  // minute, second).
  const std::string voiceLanguage = "English";
  tduomenys language{0, 0, static_cast<uint8_t>(voiceLanguage.size())};
  language.insert(language.end(), voiceLanguage.begin(), voiceLanguage.end());
  SetRecord(VoiceCode, 0, language);
  // Bytes 0 and 1 give kind 1; the rest is the upload date in the layout described above.
  SetRecord(VoiceCode, 1, {1, 0, 1, 24, 3, 15, 13, 45, 0});
  logBlocks_ = SeededCompactLog();
  // This is the reply sent once the seeded blocks run out; SendLogBlock pads it to 61 bytes.
  logEnd_ = {0};
}

void SimulatedModule::SetRecord(uint8_t Code, uint8_t Idx, const tduomenys& Record) {
  const RecordLayout* layout = LayoutOf(Code);
  // Records are stored at their reply length, zero-padded or cut. Codes without a layout get the
  // full reply data size, and storing again replaces the old record.
  store_[{Code, Idx}] = Padded(Record, layout ? layout->Length : ReplyDataSize);
}

tduomenys SimulatedModule::Record(uint8_t Code, uint8_t Idx) const {
  const auto it = store_.find({Code, Idx});
  // A missing record comes back empty; AnswerRequest then builds a blank one.
  return it != store_.end() ? it->second : tduomenys();
}

void SimulatedModule::SetRecordText(uint8_t Code, uint8_t Idx, const std::string& Text) {
  const RecordLayout* layout = LayoutOf(Code);
  // ::Text names the free helper, because the parameter Text hides it.
  SetRecord(Code, Idx, ::Text(Text, layout ? layout->Length : ReplyDataSize));
}

void SimulatedModule::SetCompactLog(const std::vector<tduomenys>& Blocks, const tduomenys& EndBlock) {
  logBlocks_ = Blocks;
  logEnd_ = EndBlock;
  // The cursor restarts, so the next 0x4B reply sends the first new block.
  logCursor_ = 0;
}

std::vector<std::pair<uint8_t, uint8_t>> SimulatedModule::Commands() const {
  std::vector<std::pair<uint8_t, uint8_t>> commands;
  // Takes bytes 1 and 2 of each written report: the command code and the byte after it, which is
  // the index for a request. Reports shorter than 3 bytes are skipped, and only the reports
  // Receive kept are seen.
  for (const tduomenys& report : outputs_)
    if (report.size() >= 3) commands.emplace_back(report[1], report[2]);
  return commands;
}

void SimulatedModule::Plug() {
  if (plugged_) return;
  plugged_ = true;
  // A module that is plugged in starts its reply sequence over.
  seq_ = 0;
  bus_.ModulePlugged();
}

void SimulatedModule::Unplug() {
  if (!plugged_) return;
  plugged_ = false;
  bus_.ModuleUnplugged(*this);
}

void SimulatedModule::SetPasswordRequired(bool Required) { passwordRequired_ = Required; }

void SimulatedModule::Opened() {
  // SilentOnAttach leaves monitoring off until the program sends 0x41.
  monitoring_ = !options_.SilentOnAttach;
  if (monitoring_) SendStatusReport();
}

uint8_t SimulatedModule::StatusByte(bool StatusReport) const {
  // For kinds 0 and 1 bit 5 marks a status report; kind 2 shows its monitoring state.
  const bool bit5 = kind_ == 2 ? monitoring_ : StatusReport;
  // Example: a kind 0 status report with a password required and sequence 2 gives 0x20 | 0x10 | 2
  // = 0x32.
  return static_cast<uint8_t>((busy_ ? 0x80 : 0) | (error_ ? 0x40 : 0) | (bit5 ? 0x20 : 0) |
                              (passwordRequired_ ? 0x10 : 0) | (seq_ & 3));
}

// The sequence cycles 1, 2, 3, 0, and the new value is returned.
int SimulatedModule::NextSeq() { return seq_ = (seq_ + 1) & 3; }

void SimulatedModule::SendStatusReport() { PushModemTraffic("", true); }

void SimulatedModule::PushModemTraffic(const std::string& Line, bool OutGoing) {
  // Kind 2 puts its reply code at byte 1, which shifts every status field by one.
  const size_t base = kind_ == 2 ? 1 : 0;
  // Each report carries at most room bytes of text after its header. A line of room + 5 bytes
  // therefore goes out as two reports, of room bytes and then 5.
  const size_t room = InputReportDataSize - (base + 10);
  size_t from = 0;
  // A do-while, so an empty line still sends one report: a plain status report.
  do {
    const std::string chunk = Line.substr(from, room);
    from += room;
    tduomenys report(InputReportDataSize, 0);
    if (kind_ == 2) {
      NextSeq();
      report[1] = StatusCode;
    }
    report[0] = StatusByte(true);
    report[base + 1] = status_.MC55iFlags;
    report[base + 2] = status_.MC55iCR;
    report[base + 3] = status_.MC55iSR;
    report[base + 4] = static_cast<uint8_t>(status_.TCPSR >> 8);
    report[base + 5] = static_cast<uint8_t>(status_.TCPSR);
    report[base + 6] = status_.OutBufMessCount;
    report[base + 7] = status_.SentCounter;
    // The USART sequence steps only for a report that carries text, so reports without text repeat
    // the last value.
    if (!chunk.empty()) usartSeq_ = (usartSeq_ + 1) & 3;
    // Bit 0x40 marks text coming from the modem; text sent to it leaves the bit clear.
    report[base + 8] = static_cast<uint8_t>(usartSeq_ | (OutGoing ? 0 : 0x40));
    report[base + 9] = static_cast<uint8_t>(chunk.size());
    std::copy(chunk.begin(), chunk.end(), report.begin() + static_cast<std::ptrdiff_t>(base + 10));
    SendRaw(std::move(report), options_.StatusDelayMs);
  } while (from < Line.size());
}

void SimulatedModule::PushLiveRecord(const tduomenys& Record) {
  SendReply(LiveRecordCode, Padded(Record, LiveRecordSize));
}

void SimulatedModule::SetLiveRecordRate(int PerSecond) {
  // A negative rate counts as 0, which stops the records by destroying the timer.
  liveRate_ = std::max(PerSecond, 0);
  liveSent_ = 0;
  liveClock_.start();
  if (liveRate_ == 0) {
    liveTimer_.reset();
    return;
  }
  if (!liveTimer_) {
    liveTimer_ = std::make_unique<QTimer>();
    liveTimer_->setTimerType(Qt::PreciseTimer);
    // The timer is its own connection context, so the connection goes away when liveTimer_ is
    // reset.
    QObject::connect(liveTimer_.get(), &QTimer::timeout, liveTimer_.get(), [this] { SendDueLiveRecords(); });
  }
  // 100 per second ticks every 10 ms, and 5 per second (200 ms) is clamped to 50 ms. Above 1000
  // per second the period of 0 is raised to 1 ms.
  liveTimer_->start(std::clamp(1000 / liveRate_, 1, LiveTickMaxMs));
}

// Records go out while the program watches the module's status, as a real module's do.
// The count starts afresh after a pause, so no burst follows a read of all settings.
void SimulatedModule::SendDueLiveRecords() {
  const bool sending = bus_.OpenModule() == this && monitoring_ && !passwordRequired_;
  // Counts the records due since the clock started: 1500 ms at 20 per second gives 30.
  const int64_t due = liveClock_.elapsed() * liveRate_ / 1000;
  // More than one second's worth outstanding means sending was paused. The count then restarts
  // from now rather than sending the backlog.
  if (!sending || due - liveSent_ > liveRate_) {
    liveClock_.restart();
    liveSent_ = 0;
    return;
  }
  // Sends only the records that fell due since the last tick, so timer jitter does not change the
  // rate.
  for (; liveSent_ < due; ++liveSent_) PushLiveRecord(liveMix_.Next());
}

void SimulatedModule::PushReply(uint8_t Code, const tduomenys& Data) { SendReply(Code, Data); }

void SimulatedModule::SendReply(uint8_t Code, tduomenys Data) {
  std::optional<SimFault> fault;
  // Each reply uses up the oldest queued fault, if there is one.
  if (!faults_.empty()) {
    fault = faults_.front();
    faults_.pop_front();
  }
  if (fault == SimFault::DropReply) return;
  // RepeatSequence keeps the previous sequence number, so the program sees the same number twice.
  if (fault != SimFault::RepeatSequence) NextSeq();
  tduomenys report(InputReportDataSize, 0);
  report[0] = StatusByte(false);
  report[1] = fault == SimFault::UnknownCode ? UnknownReplyCode : Code;
  // Data longer than the reply space is cut; shorter data leaves zeros.
  CopyBytes(report, Data, 2, 0, ReplyDataSize);
  // These faults change the report's size after it is built: 5 bytes, or 80 bytes with 0xEE past
  // the normal end.
  if (fault == SimFault::ShortReport) report.resize(ShortReportSize);
  if (fault == SimFault::LongReport) report.resize(LongReportSize, 0xEE);
  SendRaw(std::move(report), options_.ReplyDelayMs);
  // Counted after the reply is queued, so a due unplug or read error comes after it. A dropped
  // reply returned above and is not counted.
  CountReply();
}

// The unplug or read error that was due after this reply follows it.
void SimulatedModule::CountReply() {
  if (unplugAfter_ && --*unplugAfter_ <= 0) {
    unplugAfter_.reset();
    bus_.EnqueueAction(*this, [this] { Unplug(); }, options_.ReplyDelayMs);
  }
  if (readErrorAfter_ && --*readErrorAfter_ <= 0) {
    readErrorAfter_.reset();
    bus_.EnqueueAction(*this, [this] { bus_.ReadFailed(*this); }, options_.ReplyDelayMs);
  }
}

void SimulatedModule::SendRaw(tduomenys Report, int DelayMs) { bus_.Enqueue(*this, std::move(Report), DelayMs); }

void SimulatedModule::Receive(const tduomenys& Report) {
  // Keeps between KeptOutputs and 2 * KeptOutputs reports: on reaching twice the limit, the oldest
  // half is dropped at once.
  if (outputs_.size() >= 2 * KeptOutputs)
    outputs_.erase(outputs_.begin(), outputs_.begin() + static_cast<std::ptrdiff_t>(KeptOutputs));
  outputs_.push_back(Report);
  // Byte 0 of the report is dropped and the rest padded to ReportPayloadSize, so payload[0] and
  // payload[1] exist even for an empty report.
  const tduomenys payload = Padded(tduomenys(Report.begin() + std::min<size_t>(1, Report.size()), Report.end()),
                                   ReportPayloadSize);
  const uint8_t code = payload[0];
  const bool passwordCommand = code == 0x40 || code == 0x41 || code == 0x42;
  // A locked module ignores everything except monitoring off, monitoring on and login. Ignored
  // reports are still recorded in outputs_.
  if (passwordRequired_ && !passwordCommand) return;
  if (const SimCommands::Entry* command = SimCommands::Find(code)) {
    // Any command except 0x41 stops monitoring, and so does any request or write below.
    if (code != 0x41) monitoring_ = false;
    command->Run(*this, payload);
    return;
  }
  monitoring_ = false;
  if (LayoutOf(code)) {  // a request carries its reply code
    AnswerRequest(code, payload[1]);
    return;
  }
  // Anything else is a write, and its code with the top bit set names the record: 0x0B writes the
  // 0x8B record.
  StoreWrite(static_cast<uint8_t>(code | 0x80), payload);
  // Counted even when StoreWrite ignores the write.
  CountWrite();
}

void SimulatedModule::AnswerRequest(uint8_t Code, uint8_t Idx) {
  const RecordLayout* layout = LayoutOf(Code);
  if (!layout || !Knows(Code)) return;
  // An index beyond the code's highest gets no reply at all.
  if (layout->Indexed && Idx > HighestIndex(Code)) return;
  uint8_t key = layout->Indexed ? Idx : 0;
  // OtherIndex answers with the record two indices on, so the program gets a reply for an index it
  // did not ask for.
  if (layout->Indexed && !faults_.empty() && faults_.front() == SimFault::OtherIndex) {
    faults_.pop_front();
    key = static_cast<uint8_t>(key + 2);
  }
  tduomenys record = Record(Code, key);
  // A missing record is answered blank: zeros at full length, with the index as the first byte of
  // an indexed record.
  if (record.empty()) record = layout->Indexed ? Padded({key}, layout->Length) : tduomenys(layout->Length);
  SendReply(Code, record);
}

void SimulatedModule::StoreWrite(uint8_t Code, const tduomenys& Payload) {
  const RecordLayout* layout = LayoutOf(Code);
  // Scan results and voice records cannot be written.
  if (!layout || !Knows(Code) || Code == NetworkNameCode || Code == VoiceCode) return;
  // The record starts after the code byte. For an indexed record, its first byte is also the index
  // it is stored under.
  const tduomenys record(Payload.begin() + 1, Payload.begin() + 1 + layout->Length);
  store_[{Code, layout->Indexed ? record[0] : uint8_t{0}}] = record;
}

void SimulatedModule::Login(const tduomenys& Payload) {
  // SetRecordText padded the stored password to the layout's 16 bytes, so the given field must
  // carry the same padding to match.
  const tduomenys given(Payload.begin() + 1, Payload.begin() + 1 + PasswordWidth);
  const tduomenys stored = Padded(Record(USBPasswordCode, 0), PasswordWidth);
  if (given == stored) passwordRequired_ = false;
  // A status report follows either way; its password bit shows whether the login worked.
  SendStatusReport();
}

void SimulatedModule::Scan() {
  // Entries past the scan results hold only their index.
  for (uint8_t i = 0; i <= HighestIndex(NetworkNameCode); ++i)
    SetRecord(NetworkNameCode, i, i < scanResults_.size() ? scanResults_[i] : Indexed(i, {}));
}

void SimulatedModule::EchoModemCommand(const tduomenys& Payload) {
  PushModemTraffic(CommandText(Payload), true);
  PushModemTraffic(modemAnswer_, false);
}

void SimulatedModule::SendLogBlock() {
  // Each 0x4B request gets the next block. Past the last block, logEnd_ is sent every time until
  // 0x4A resets the cursor.
  const tduomenys& block = logCursor_ < logBlocks_.size() ? logBlocks_[logCursor_++] : logEnd_;
  SendReply(LogBlockCode, Padded(block, LiveRecordSize));
}

// ---------------------------------------------------------------------------

SimulatedTransport::SimulatedTransport() {
  clock_.start();
  delivery_.setSingleShot(true);
  delivery_.setTimerType(Qt::PreciseTimer);  // a delay is never cut short
  // Deliveries and status reports run in context_, so their connections end when context_ is
  // destroyed.
  QObject::connect(&delivery_, &QTimer::timeout, &context_, [this] { DeliverNext(); });
  QObject::connect(&statusTimer_, &QTimer::timeout, &context_, [this] {
    // Periodic status reports go out only while the open module is monitoring.
    if (open_ && open_->Monitoring()) open_->SendStatusReport();
  });
}

SimulatedTransport::~SimulatedTransport() = default;

SimulatedModule& SimulatedTransport::AddModule(const std::string& Product, const std::string& Serial) {
  SimModuleOptions options;
  options.Product = Product;
  options.Serial = Serial;
  return AddModule(options);
}

SimulatedModule& SimulatedTransport::AddModule(const SimModuleOptions& Options) {
  // Paths number modules by their place in the list, the first being sim:0.
  const std::string path = "sim:" + std::to_string(modules_.size());
  modules_.push_back(std::make_unique<SimulatedModule>(*this, path, Options));
  return *modules_.back();
}

void SimulatedTransport::SetStatusInterval(int Ms) {
  if (Ms > 0)
    statusTimer_.start(Ms);
  else
    statusTimer_.stop();
}

void SimulatedTransport::Start() {
  // Posted, so OnDeviceChange runs from the event loop after Start has returned.
  Post([this] { if (OnDeviceChange) OnDeviceChange(); });
}

std::vector<HidDeviceInfo> SimulatedTransport::Enumerate() {
  std::vector<HidDeviceInfo> devices;
  for (const auto& module : modules_)
    if (module->Plugged()) devices.push_back(module->Info());
  return devices;
}

bool SimulatedTransport::Open(const HidDeviceInfo& Device) {
  // Opening always closes first, which drops anything queued by the previously open module.
  Close();
  openError_.clear();
  for (const auto& module : modules_) {
    if (module->Info().Path != Device.Path) continue;
    // An unplugged module fails without error text; an unopenable one sets openError_.
    if (!module->Plugged()) return false;
    if (!module->Openable()) {
      openError_ = QStringLiteral("Permission denied");
      return false;
    }
    open_ = module.get();
    open_->Opened();
    return true;
  }
  return false;
}

void SimulatedTransport::Close() {
  open_ = nullptr;
  queue_.clear();
  delivery_.stop();
}

bool SimulatedTransport::Write(const tduomenys& Report) {
  if (!open_) return false;
  // Short reports are padded to OutputReportSize before the module sees them.
  open_->Receive(Padded(Report, OutputReportSize));
  return true;
}

void SimulatedTransport::Enqueue(const SimulatedModule& From, tduomenys Report, int DelayMs) {
  EnqueueAction(
      From,
      [this, Report = std::move(Report)] {
        if (OnReport) OnReport(Report);
      },
      DelayMs);
}

void SimulatedTransport::EnqueueAction(const SimulatedModule& From, std::function<void()> Action, int DelayMs) {
  // Only the open module may queue; replies and actions from any other module are dropped.
  if (&From != open_) return;
  qint64 due = clock_.nsecsElapsed() + std::max<qint64>(DelayMs, 0) * NsPerMs;
  // Nothing is due before the last queued item, so delivery keeps queue order: a 0 ms reply queued
  // behind a 100 ms one waits for it.
  if (!queue_.empty()) due = std::max(due, queue_.back().DueNs);
  queue_.push_back({due, std::move(Action)});
  // Only a queue that has just become non-empty needs a timer start; otherwise DeliverNext
  // schedules the next head.
  if (queue_.size() == 1) ScheduleHead();
}

void SimulatedTransport::ScheduleHead() {
  if (queue_.empty()) return;
  const qint64 left = std::max<qint64>(0, queue_.front().DueNs - clock_.nsecsElapsed());
  // Rounds up to whole milliseconds, so 1.2 ms left starts a 2 ms timer.
  delivery_.start(static_cast<int>((left + NsPerMs - 1) / NsPerMs));
}

void SimulatedTransport::DeliverNext() {
  if (queue_.empty()) return;
  if (queue_.front().DueNs > clock_.nsecsElapsed()) {  // the timer woke early
    ScheduleHead();
    return;
  }
  // The action is removed and the next one scheduled before it runs, because the action may Close
  // the link, clearing the queue, or enqueue more.
  const std::function<void()> action = std::move(queue_.front().Action);
  queue_.pop_front();
  ScheduleHead();
  action();
}

void SimulatedTransport::ModulePlugged() {
  Post([this] { if (OnDeviceChange) OnDeviceChange(); });
}

void SimulatedTransport::ModuleUnplugged(SimulatedModule& Module) {
  // Only the open module's unplug closes the link and reports OnUnplug; every unplug reports a
  // device change.
  if (&Module == open_) {
    const HidDeviceInfo left = Module.Info();
    Close();
    Post([this, left] { if (OnUnplug) OnUnplug(left); });
  }
  Post([this] { if (OnDeviceChange) OnDeviceChange(); });
}

// To the program, a read error looks like losing the device: the link is closed, then OnUnplug and
// a device change are posted.
void SimulatedTransport::ReadFailed(SimulatedModule& Module) {
  if (&Module != open_) return;
  const HidDeviceInfo failed = Module.Info();
  Close();
  Post([this, failed] { if (OnUnplug) OnUnplug(failed); });
  Post([this] { if (OnDeviceChange) OnDeviceChange(); });
}

void SimulatedTransport::Post(std::function<void()> Call) {
  // Always queued, so the callbacks never run inside the caller.
  QMetaObject::invokeMethod(&context_, std::move(Call), Qt::QueuedConnection);
}

void SimulatedTransport::PostAfter(int DelayMs, std::function<void()> Call) {
  // A negative delay counts as 0.
  QTimer::singleShot(std::max(DelayMs, 0), &context_, std::move(Call));
}

std::unique_ptr<SimulatedTransport> MakeSimulatedTransport(const std::string& Product,
                                                           SimulatedModule** Module) {
  SimModuleOptions options;
  options.Product = Product;
  return MakeSimulatedTransport(options, Module);
}

std::unique_ptr<SimulatedTransport> MakeSimulatedTransport(const SimModuleOptions& Options,
                                                           SimulatedModule** Module) {
  auto transport = std::make_unique<SimulatedTransport>();
  SimulatedModule& module = transport->AddModule(Options);
  // Module, when given, receives the added module, which the transport keeps owning.
  if (Module) *Module = &module;
  return transport;
}
