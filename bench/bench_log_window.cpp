// The event-log window under load: rows added one by one with auto-scroll while the
// window is shown, the filter re-applied to a table near the main window's 60000-row
// limit, and a long saved log reopened. Runs on the offscreen platform.
#include "Dialogs.h"
#include "GccFalseWarnings.h"
#include "LogForm.h"
#include "OffscreenNotices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>

#include <memory>
#include <string>
#include <vector>

namespace {
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_log_window";
  static char* argv[] = {name, nullptr};
  // Never destroyed: ended by the exit handlers, after Qt's own statics, it crashes.
  static QApplication* app = nullptr;
  if (app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::DropHarmlessOffscreenNotices();
  app = new QApplication(argc, argv);
  static SilentDialogs dialogs;
  SetAppDialogs(&dialogs);
}

std::unique_ptr<TLogF> ShownWindow(TFlags& Flags) {
  TLogFOptions options;
  options.GetPhraseSafe = [](int n) {
    RUX_LITERAL_BEFORE_STRING_BEGIN
    return "P" + std::to_string(n);
    RUX_LITERAL_BEFORE_STRING_END
  };
  options.Flags = &Flags;
  options.ProgramFolder = QStringLiteral("/nonexistent");
  auto window = std::make_unique<TLogF>(nullptr, options);
  window->show();
  QCoreApplication::processEvents();
  return window;
}

const uint16_t Categories[] = {3, 12, 18, 26, 34, 35, 4, 70, 254};

void AddRows(TLogF& Window, int Count) {
  for (int i = 0; i < Count; ++i) {
    const uint16_t category = Categories[i % std::size(Categories)];
    Window.AddLogRow(QStringLiteral("SHORT %1").arg(category), QStringLiteral("row %1 of the benchmark log").arg(i),
                     0x008000 + static_cast<TColor>(category), category, "");
    // Live records arrive one per event: the table repaints between them.
    if (i % 8 == 0) QCoreApplication::processEvents();
  }
}

void BM_AddLogRowShown(benchmark::State& state) {
  EnsureApplication();
  TFlags flags;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = ShownWindow(flags);
    state.ResumeTiming();
    AddRows(*window, static_cast<int>(state.range(0)));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddLogRowShown)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_ApplyRowFilter(benchmark::State& state) {
  EnsureApplication();
  TFlags flags;
  auto window = ShownWindow(flags);
  AddRows(*window, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window->TntCheckBox1->click();
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyRowFilter)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_LoadSavedLog(benchmark::State& state) {
  EnsureApplication();
  TFlags flags;
  flags.LogFull = true;
  std::vector<std::string> lines;
  for (int i = 0; i < state.range(0); ++i)
    lines.push_back("12.03.2024 09:05:07\t0301" + std::string(118, i % 2 ? 'A' : '3'));
  for (auto _ : state) {
    state.PauseTiming();
    auto window = ShownWindow(flags);
    state.ResumeTiming();
    window->LoadSavedLog(lines);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSavedLog)->Arg(15000)->Unit(benchmark::kMillisecond);
}  // namespace
