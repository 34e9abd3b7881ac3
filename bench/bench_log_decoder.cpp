// Decodes a mix of 61-byte live records as a busy module sends them and prints records
// per second: live in normal mode, and in full mode as a reopened saved log is decoded.
// The text routines are measured on their own as well, on the same mix, and so is the
// plain pass the live figure is held against: the hex text of each record, as the
// "DATA" row shows it.
#include "Dialogs.h"
#include "LogDecoder.h"
#include "ModemErrorTexts.h"
#include "NxbusTexts.h"
#include "ParadoxTexts.h"
#include "ReportingTexts.h"
#include "SentiqTexts.h"

#include "LogRecordMix.h"
#include "LogRowStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {
using bench_mix::recordMix;

class CountingSink : public TLogRowSink {
 public:
  void AddLogRow(const QString& Short, const QString& Data, TColor Color, uint16_t Category,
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

// Rows kept as the event-log window keeps them, stamped with the time as live rows are.
class StoringSink : public TLogRowSink {
 public:
  void AddLogRow(const QString& Short, const QString& Data, TColor Color, uint16_t Category,
                 const std::string& DateText) override {
    store.Append(date, Short, Data, Color, Category);
  }
  TLogRowStore store;
  const QString date = QStringLiteral("14.12.2026 10:00:00");
};

// The plain pass: every record of the mix as hex text.
size_t hexTextPass(const std::vector<tduomenys>& mix) {
  size_t characters = 0;
  for (const tduomenys& record : mix) characters += static_cast<size_t>(QString::fromLatin1(BytesToHex(record)).size());
  return characters;
}

void BM_HexTextPass(benchmark::State& state) {
  const std::vector<tduomenys> mix = recordMix();
  size_t characters = 0, records = 0;
  for (auto _ : state) {
    characters += hexTextPass(mix);
    records += mix.size();
  }
  benchmark::DoNotOptimize(characters);
  setRate(state, records);
}

// Live records decoded, widened and stored; each turn also times the plain pass over the
// same records, and "x hex pass" is the time of the one over the other's.
// CPU time of this thread: the machine may be busy with other work.
struct ThreadClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ThreadClock>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
  }
};

void BM_DecodeLiveRecordsStored(benchmark::State& state) {
  using Clock = ThreadClock;
  static SilentDialogs dialogs;
  SetAppDialogs(&dialogs);
  const std::vector<tduomenys> mix = recordMix();
  StoringSink sink;
  TFlags flags;
  TLogDecoder decoder(sink, phraseTable(), flags);
  const std::string live;
  size_t records = 0, characters = 0;
  Clock::duration decoding{}, hexPass{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    characters += hexTextPass(mix);
    const Clock::time_point hexDone = Clock::now();
    for (const tduomenys& record : mix) decoder.DecodeLogRecord(record, true, live);
    const Clock::time_point decoded = Clock::now();
    hexPass += hexDone - start;
    decoding += decoded - hexDone;
    state.SetIterationTime(std::chrono::duration<double>(decoded - hexDone).count());
    records += mix.size();
    // A bounded store, as after "Clear log".
    if (sink.store.Count() > 1000000) sink.store.Clear();
  }
  benchmark::DoNotOptimize(characters);
  setRate(state, records);
  state.counters["x hex pass"] = std::chrono::duration<double>(decoding).count() /
                                 std::max(1e-12, std::chrono::duration<double>(hexPass).count());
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
BENCHMARK(BM_HexTextPass);
BENCHMARK(BM_DecodeLiveRecordsStored)->UseManualTime();

}  // namespace
