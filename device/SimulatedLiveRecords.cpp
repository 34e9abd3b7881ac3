/*
 * Builds a fixed catalogue of sample live-log events and hands out their records one at a time.
 * Live, Fields and Joined each produce a record padded or cut to 61 bytes, and the per-group
 * functions assemble events from them. SimLiveEvents joins the groups once into a static list.
 * SimLiveRecordMix::Next draws an event with its engine, queues all of that event's records, and
 * returns them front first. It draws again only when the queue is empty.
 */
#include "SimulatedLiveRecords.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

constexpr size_t LiveRecordSize = 61;

// The type byte(s) and fixed fields, then a text; the module leaves zeros after it.
tduomenys Live(std::initializer_list<uint8_t> Head, std::string_view Text = {}) {
  tduomenys record(Head);
  record.insert(record.end(), Text.begin(), Text.end());
  // resize also cuts an over-long head plus text to 61 bytes, so every record has the same size
  // whatever Text holds.
  record.resize(LiveRecordSize, 0);
  return record;
}

// Type byte, then texts at their fixed positions.
tduomenys Fields(uint8_t Type, std::initializer_list<std::pair<size_t, std::string_view>> Placed) {
  tduomenys record = Live({Type});
  // Bytes that would land past the record's end are dropped, so a text placed near the end is cut
  // rather than grown. The zeros after a shorter text stay.
  for (const auto& [at, text] : Placed)
    for (size_t i = 0; i < text.size() && at + i < record.size(); ++i) record[at + i] = static_cast<uint8_t>(text[i]);
  return record;
}

// Pieces one after another, as one live record.
tduomenys Joined(std::initializer_list<tduomenys> Pieces) {
  tduomenys record;
  for (const tduomenys& piece : Pieces) record.insert(record.end(), piece.begin(), piece.end());
  // Pieces whose total exceeds 61 bytes are cut to that size.
  record.resize(LiveRecordSize, 0);
  return record;
}

constexpr std::string_view Caller = "+37060012345";
// The same number as an SMS address: 11 digits, international, semi-octets swapped.
const tduomenys SmsAddress = {0x0B, 0x91, 0x73, 0x60, 0x10, 0x32, 0x54, 0xF2};
// Service-centre time stamp of an incoming SMS.
const tduomenys SmsTime = {0x42, 0x21, 0x41, 0x21, 0x03, 0x00, 0x00};

std::vector<SimLiveEvent> SmsEvents() {
  constexpr std::string_view command = "1234 STATUS";
  constexpr std::string_view report = "Zone 3 alarm";
  return {
      {"SMS",
       {Joined({{12, 0x00, 0x04}, SmsAddress, {0x00, 0x04}, SmsTime, {static_cast<uint8_t>(command.size())}}),
        Live({37}, command)}},
      {"SMS",
       {Joined({{15, 0x00, 0x11, 0x00}, SmsAddress, {0x00, 0x04, 0xAA, static_cast<uint8_t>(report.size())}}),
        Live({17}, report)}},
      {"SMS", {Live({68}, "STATUS")}},
      {"SMS", {Live({34, 16})}},
      {"SMS", {Live({34, 8})}},
  };
}

std::vector<SimLiveEvent> CallEvents() {
  // Built at run time because the caller number is joined into the quoted line.
  const std::string clip = "+CLIP: \"" + std::string(Caller) + "\",145,,,,0";
  return {
      {"call", {Live({36}, clip)}},
      {"call", {Live({35}, Caller)}},
      {"call", {Live({34, 9})}},
      {"call", {Live({34, 69})}},
  };
}

std::vector<SimLiveEvent> AlarmPanelEvents() {
  return {
      {"alarm panel", {Live({3, 0x01, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05})}},
      {"alarm panel", {Live({3, 0x07, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05})}},
      {"alarm panel", {Live({9, 0x00, 0x00, 0x00, 0x00, 0x01, 0xC1, 0x80})}},
      {"alarm panel", {Live({10, 0x07, 0x40, 0x10, 0x20, 0x03})}},
      {"alarm panel", {Live({38, 1, 0})}},
      {"alarm panel", {Live({39, 1, 4})}},
      {"alarm panel", {Live({58, 0x05})}},
  };
}

// Reporting frames of the two GPRS channels.
std::vector<SimLiveEvent> ChannelEvents() {
  const auto e2 = [](uint8_t type) {
    return Fields(type, {{4, "\x07"}, {5, "0042"}, {9, "18"}, {11, "1"}, {12, "1A0010A5"}});
  };
  const auto csv = [](uint8_t type) { return Fields(type, {{3, "1234"}, {10, "1"}, {11, "13001015"}}); };
  constexpr std::string_view sia = "\nC5E2004A\"ADM-CID\"0001L0#1234[#1234|1130 01 015]_12:00:00,01-01-2020\r";
  // The length is given explicitly because the text holds zero bytes; without it the view would
  // end at the first zero.
  constexpr std::string_view fibroFields("\x12\x34\0\0\0\0\0\0\0\0\x01\xAB\xCD", 13);
  return {
      {"channel", {Live({49, 0}, "  sim.server.one:5000\r\n")}},
      {"channel", {e2(18), e2(22)}},
      {"channel", {csv(27), csv(31)}},
      {"channel", {Live({21}, sia)}},
      {"channel", {Fields(51, {{4, fibroFields}})}},
      {"channel", {Live({53, 1, 9})}},
      {"channel", {Live({53, 5, 0})}},
  };
}

// An alarm-server 'K' frame: BI 1, SN $AB, data length, SEQ 9, command (little-endian), data.
tduomenys AlarmServerFrame(uint8_t Type, uint16_t Command, std::string_view Data) {
  tduomenys record = Live({Type, 'K'});
  // Fields sit at fixed offsets of the 61-byte record. Data is copied from byte 26, so at most 35
  // bytes of it fit inside the record.
  record[3] = 1;
  record[7] = 0xAB;
  record[13] = static_cast<uint8_t>(Data.size());
  record[21] = 9;
  // Command 0x100 gives byte 24 = 0x00 and byte 25 = 0x01.
  record[24] = static_cast<uint8_t>(Command & 0xFF);
  record[25] = static_cast<uint8_t>(Command >> 8);
  for (size_t i = 0; i < Data.size(); ++i) record[26 + i] = static_cast<uint8_t>(Data[i]);
  return record;
}

std::vector<SimLiveEvent> AlarmServerEvents() {
  return {
      {"alarm server", {Live({49, 3}, "  sntq.example.com:7000\r\n")}},
      {"alarm server", {Live({4}, "PING"), Live({5}, "PONG")}},
      {"alarm server", {AlarmServerFrame(5, 0x100, "OK")}},
      {"alarm server", {Live({34, 53})}},
      {"remote server", {Live({49, 4}, "  remote.example.com:6000\r\n")}},
      {"remote server", {Live({73, 1, 5})}},
      {"remote server", {Live({75}, "HELLO"), Live({74}, "WELCOME")}},
  };
}

std::vector<SimLiveEvent> ModemEvents() {
  return {
      {"modem", {Live({55}, "SIM MODEM REV 01.100")}},
      {"modem", {Live({79}, " +COPS: 0,0,\"Telia LT\"\r\n")}},
      {"modem", {Live({77}, "+CME ERROR: 10")}},
      {"modem", {Live({82, 1})}},
      {"modem", {Live({34, 1})}},
  };
}

// NXBUS records carry up to five 10-byte bus frames from byte 2 on.
std::vector<SimLiveEvent> NxbusEvents() {
  return {
      {"NXBUS", {Live({0x59, 0x09, 0x00, 0x1F, 0x01, 0x02, 0x16, 0x03, 0x04, 0x05, 0x06, 0x07})}},
      {"NXBUS",
       {Live({0x59, 0x09, 0x00, 0x1F, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00,  //
              0x00, 0x1E, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x01})}},
  };
}

}  // namespace

const std::vector<SimLiveEvent>& SimLiveEvents() {
  // The lambda runs only on the first call. Later calls return the same list, so references into
  // it stay valid for the program's life.
  static const std::vector<SimLiveEvent> events = [] {
    std::vector<SimLiveEvent> all;
    // The group order fixes each event's position, and so which event a given draw picks.
    // Reordering the groups changes the sequence a seed gives.
    for (auto group : {SmsEvents, CallEvents, AlarmPanelEvents, ChannelEvents, AlarmServerEvents, ModemEvents,
                       NxbusEvents}) {
      std::vector<SimLiveEvent> some = group();
      all.insert(all.end(), some.begin(), some.end());
    }
    return all;
  }();
  return events;
}

tduomenys SimLiveRecordMix::Next() {
  if (pending_.empty()) {
    const std::vector<SimLiveEvent>& events = SimLiveEvents();
    // The engine's output is fixed by the standard; a distribution's is not.
    const SimLiveEvent& event = events[rng_() % events.size()];
    pending_.assign(event.Records.begin(), event.Records.end());
  }
  // Records are moved out of the queue. The static list keeps its own records, because assign
  // copied them into pending_.
  tduomenys record = std::move(pending_.front());
  pending_.pop_front();
  return record;
}
