// Read-all sequence: every reply asks for the next item until the last one the
// module's kind and firmware know; a watchdog ends a sequence that stalls.
#include "LinkTiming.h"
#include "CommonRoutines.h"
#include "RUX2_SDK.h"

#include <QTimer>

#include <array>
#include <climits>
#include <iterator>

namespace {

struct ReadAllEntry {
  uint8_t Code;
  uint8_t HighestIndex;
};

constexpr std::array<ReadAllEntry, 30> ReadAllTable = {{
    {0x80, 0},  {0x81, 0}, {0x82, 0}, {0x83, 0}, {0x84, 0}, {0x85, 0}, {0x86, 0}, {0x87, 0},
    {0x88, 0},  {0x89, 0}, {0x8A, 0}, {0x8B, 4}, {0x8C, 0}, {0x8D, 24}, {0x8F, 0}, {0x90, 1},
    {0x93, 0},  {0x94, 0}, {0x95, 0}, {0x96, 4}, {0x97, 1}, {0x98, 0}, {0x46, 7}, {0xA1, 0},
    {0xA2, 9},  {0xA3, 4}, {0xA5, 0}, {0xA6, 0}, {0xA7, 0}, {0xA8, 0},
}};

// Last code of the sequence for kinds 0 and 1, by the highest firmware of each row.
struct LastCodeRow {
  uint8_t Kind;
  int UpToFirmware;
  uint8_t LastCode;
};
constexpr LastCodeRow LastCodes[] = {
    {0, 1133, 0x90}, {0, 1134, 0x91}, {0, 2000, 0x94}, {0, INT_MAX, 0x96},
    {1, 3000, 0xA3}, {1, INT_MAX, 0xA7},
};

constexpr uint8_t ModemDataCode = 0x93;
constexpr uint8_t ShortModemDataCode = 0x91;
constexpr uint8_t TCPUserCode = 0xA2;
constexpr uint8_t TCPUserShortIndexLimit = 4;
constexpr int TCPUserFullFirmware = 200;
constexpr int NoEntry = -1;
// The longest sequence asks for fewer than a hundred items; a module whose replies keep
// naming an earlier item would otherwise be asked forever, each reply feeding the watchdog.
constexpr int MaxReadAllRequests = 512;

// Kind-0 modules up to 1135 answer the shorter $91 in place of $93.
bool UsesShortModemData(uint8_t Kind, int Firmware) { return Kind == 0 && Firmware <= 1135; }

int EntryOf(uint8_t Code, bool ShortModemData) {
  if (ShortModemData && Code == ShortModemDataCode) Code = ModemDataCode;
  for (size_t i = 0; i < ReadAllTable.size(); ++i)
    if (ReadAllTable[i].Code == Code) return static_cast<int>(i);
  return NoEntry;
}

uint8_t RequestCodeOf(size_t Entry, bool ShortModemData) {
  const uint8_t code = ReadAllTable[Entry].Code;
  return ShortModemData && code == ModemDataCode ? ShortModemDataCode : code;
}

}  // namespace

void TRUX2::ReadAll() {
  FReadAllFailed = false;
  FReadingAll = true;
  FReadAllRequests = 0;
  RestartWatchdog();
  RequestConnectionString();
}

void TRUX2::RestartWatchdog() {
  FWatchdogTimer->stop();
  FWatchdogTimer->start(LinkTiming().WatchdogMs);
}

// The watchdog is not stopped by a finished sequence: it always fires once more and
// sends the monitoring command a second time.
void TRUX2::HandleWatchdogTick() { EndReadAllAsFailed(); }

void TRUX2::ReadAllStep(uint8_t Code, uint8_t Idx) {
  const bool shortModemData = UsesShortModemData(FModuleKind, FFirmware);
  const int entry = EntryOf(Code, shortModemData);
  if (entry == NoEntry) {
    FReadAllFailed = true;
    FReadingAll = false;
    return;
  }
  if (!FReadingAll) return;

  const int lastEntry = EntryOf(LastReadAllCode(), shortModemData);
  const bool lastReached = lastEntry != NoEntry && lastEntry <= entry;
  int highest = ReadAllTable[static_cast<size_t>(entry)].HighestIndex;
  if (Code == TCPUserCode && FFirmware < TCPUserFullFirmware) highest = TCPUserShortIndexLimit;

  if (++FReadAllRequests > MaxReadAllRequests) {
    EndReadAllAsFailed();
    return;
  }
  const int next = Idx + 1;
  if (next <= highest) {
    RestartWatchdog();
    SendRequest(RequestCodeOf(static_cast<size_t>(entry), shortModemData), static_cast<uint8_t>(next));
    return;
  }
  const size_t following = static_cast<size_t>(entry) + 1;
  if (following < ReadAllTable.size() && !lastReached) {
    RestartWatchdog();
    SendRequest(RequestCodeOf(following, shortModemData), 0);
    return;
  }
  FReadingAll = false;
  FReadAllFailed = false;
  SetMonitoring(true);
}

void TRUX2::EndReadAllAsFailed() {
  FWatchdogTimer->stop();
  FReadAllFailed = true;
  FReadingAll = false;
  SetMonitoring(true);
}

uint8_t TRUX2::LastReadAllCode() const {
  if (FModuleKind == 2) return FirmwareAtLeast(2, 141, "c") ? 0xA8 : 0xA7;
  for (const LastCodeRow& row : LastCodes)
    if (row.Kind == FModuleKind && FFirmware <= row.UpToFirmware) return row.LastCode;
  return LastCodes[std::size(LastCodes) - 1].LastCode;
}

bool TRUX2::FirmwareAtLeast(uint8_t Kind, int MinVersion, const std::string& MinSuffix) const {
  if (!FConnected) return true;
  if (Kind == FModuleKind && VersionAtLeast(FFirmware, FFirmwareSuffix, MinVersion, MinSuffix))
    return true;
  return Kind < FModuleKind;
}
