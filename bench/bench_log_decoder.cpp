// Decodes a mix of 61-byte live records as a busy module sends them and prints records
// per second: live in normal mode, and in full mode as a reopened saved log is decoded.
// The text routines are measured on their own as well, on the same mix.
#include "Dialogs.h"
#include "LogDecoder.h"
#include "ModemErrorTexts.h"
#include "NxbusTexts.h"
#include "ParadoxTexts.h"
#include "ReportingTexts.h"
#include "SentiqTexts.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr size_t LiveRecordSize = 61;

tduomenys liveRecord(std::vector<uint8_t> head, const std::string& text = {}) {
  head.insert(head.end(), text.begin(), text.end());
  // The module leaves whatever its buffer held after the last field.
  for (size_t i = head.size(); i < LiveRecordSize; ++i) head.push_back(static_cast<uint8_t>(i * 7));
  head.resize(LiveRecordSize);
  return head;
}

tduomenys sentiqFrame(uint8_t type, uint16_t command) {
  std::vector<uint8_t> r{type, 'K', 0, 0x10, 0x27, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0x0C, 0, 0, 0,
                         0,    0,   0, 0,    0x2A, 0, 0, static_cast<uint8_t>(command), static_cast<uint8_t>(command >> 8)};
  return liveRecord(r, "E130 01 005");
}

// Roughly the share of each kind in a live log of a panel with a reporting module.
std::vector<tduomenys> recordMix() {
  std::vector<tduomenys> mix;
  auto add = [&](int times, const tduomenys& r) { mix.insert(mix.end(), static_cast<size_t>(times), r); };
  add(4, liveRecord({3, 1, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05}));                       // Contact ID
  add(4, liveRecord({8, 0x0A, 0x81, 0x02, 0x00, 0x00, 0x40, 0x01, 0x80, 0x20, 0x01, 0x03}));  // KeyBus event
  add(3, liveRecord({18, 0, 0, 0, 7}, "1234" "18" "1" "1300100" "5"));                   // E2 sent
  add(3, liveRecord({22, 0, 0, 0, 7}, "1234"));                                            // E2 acknowledged
  add(2, liveRecord({21}, "C0A10045\"SIA-DCS\"0001R0L0#1234[#1234|Nri1/BA01]_12:00:00"));  // SIA sent
  add(3, sentiqFrame(4, 0x0102));                                                          // alarm server out
  add(3, sentiqFrame(5, 0x0000));                                                          // alarm server in
  add(3, liveRecord({34, 33}));                                                            // tech info
  add(1, liveRecord({12, 0x00, 0x04, 0x0B, 0x91, 6, 5, 4, 3, 2, 0xF1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 12}));
  add(1, liveRecord({37}, "Arm 1234"));
  add(1, liveRecord({15, 0, 0x01, 0, 0x0B, 0x91, 6, 5, 4, 3, 2, 0xF1, 0, 0, 0xA7, 10}));
  add(1, liveRecord({17}, "ALARM ZONE 5"));
  add(2, liveRecord({0x59, 0x09, 0x00, 0x1F, 0x01, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x21}));  // NXBUS
  add(2, liveRecord({79}, "+COPS: 0,0,\"OPERATOR\",7\r\n"));                                      // modem answer
  add(1, liveRecord({77}, "+CME ERROR: 10\r\n"));
  add(1, liveRecord({36}, "+CLIP: \"+37060000000\",145,,,,0\r\n"));
  add(1, liveRecord({46, 0x72, 0x05, 0x00, 0x01, 0x10, 0x12, 0x34, 0x56, 0x78}));              // Paradox frame
  add(1, liveRecord({42, 0, 20, 24, 3, 9, 7, 4, 2, 5, 1}));                                     // Paradox event
  add(1, liveRecord({0x59, 0x0A, 0x2C, 0x01, 0x00, 0x00}));                                     // command error
  add(1, liveRecord({1}));                                                                       // no group
  return mix;
}

class CountingSink : public TLogRowSink {
 public:
  void AddLogRow(const std::string& Short, const std::string& Data, TColor Color, uint16_t Category,
                 const std::string& DateText) override {
    characters += Short.size() + Data.size();
  }
  void CommLogAdd(bool Live, const tduomenys& Record) override { characters += Record.size(); }
  size_t characters = 0;
};

// A lookup into a loaded phrase table, as the window's is.
PhraseLookup phraseTable() {
  auto phrases = std::make_shared<std::vector<std::string>>();
  for (int n = 1; n <= 300; ++n) phrases->push_back("Phrase number " + std::to_string(n));
  return [phrases](int n) { return n >= 1 && n <= 300 ? (*phrases)[static_cast<size_t>(n - 1)] : std::string(); };
}

void setRate(benchmark::State& state, size_t records) {
  state.SetItemsProcessed(static_cast<int64_t>(records));
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void decodeMix(benchmark::State& state, bool live, bool logFull) {
  static SilentDialogs dialogs;
  SetAppDialogs(&dialogs);
  const std::vector<tduomenys> mix = recordMix();
  CountingSink sink;
  TFlags flags;
  flags.LogFull = logFull;
  TLogDecoder decoder(sink, phraseTable(), flags);
  const std::string dateText = live ? "" : "14.12.2024 10:00:00";
  size_t records = 0;
  for (auto _ : state) {
    for (const tduomenys& record : mix) decoder.DecodeLogRecord(record, live, dateText);
    records += mix.size();
  }
  benchmark::DoNotOptimize(sink.characters);
  setRate(state, records);
}

void BM_DecodeLiveRecords(benchmark::State& state) { decodeMix(state, true, false); }
void BM_DecodeLiveRecordsLogFull(benchmark::State& state) { decodeMix(state, true, true); }
void BM_DecodeSavedRecords(benchmark::State& state) { decodeMix(state, false, false); }

// The text routine each record of the mix needs, called directly.
void BM_TextRoutines(benchmark::State& state) {
  const std::vector<tduomenys> mix = recordMix();
  const PhraseLookup phrase = phraseTable();
  size_t characters = 0, records = 0;
  for (auto _ : state) {
    for (const tduomenys& r : mix) {
      std::string text;
      switch (r[0]) {
        case 18: text = E2Text(r, true, phrase); break;
        case 21: text = SiaText(r, 1, false, phrase); break;
        case 4:
        case 5: text = SentiqPacketText(r[0], tduomenys(r.begin() + 1, r.end()), false, phrase); break;
        case 77: text = CmeErrorText(10); break;
        case 42: text = ParadoxEventText(r[8], r[9]); break;
        case 46: text = ParadoxFrameText(tduomenys(r.begin() + 1, r.end())); break;
        case 0x59:
          text = r[1] == 0x09 ? NxbusEventText(tduomenys(r.begin() + 2, r.begin() + 12)) : CmdErrorText(300, phrase);
          break;
        default: text = CsvText(r, phrase); break;
      }
      characters += text.size();
    }
    records += mix.size();
  }
  benchmark::DoNotOptimize(characters);
  setRate(state, records);
}

BENCHMARK(BM_DecodeLiveRecords);
BENCHMARK(BM_DecodeLiveRecordsLogFull);
BENCHMARK(BM_DecodeSavedRecords);
BENCHMARK(BM_TextRoutines);

}  // namespace
