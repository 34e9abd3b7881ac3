// The event-log window at the scale of a long shift: a saved period log reopened, the
// memory its rows take, filter toggles on a million rows with and without a selection,
// Ctrl+C of a large selection and live records arriving one per event-loop turn.
// Every figure is printed beside a reference measured in the same run over the same
// data by a plain pass without the window, and as their ratio. Runs offscreen.
//
// Arguments (name=value, all optional): reopen=<records> filter=<rows> copy=<rows>
// live=<rows> sample=<records>.
#include "AppSettings.h"
#include "Dialogs.h"
#include "EncryptedStrings.h"
#include "LogForm.h"
#include "LogRecordMix.h"
#include "OffscreenNotices.h"
#include "SavedLogLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
using bench_mix::recordMix;

// These are the default sizes. The command line can change any of them, and main skips a measure
// whose size is zero.
struct TSizes {
  size_t reopenRecords = 100000;
  size_t filterRows = 1000000;
  size_t copyRows = 1000000;
  size_t liveRows = 1000000;
  size_t sample = 5000;
};

// An argument is used only if it has the form name=value with a known name; any other argument is
// ignored. For example, "live=20000" sets liveRows to 20000. The value is read with std::stoul,
// which throws if it is not a number.
TSizes ParseSizes(int argc, char** argv) {
  TSizes sizes;
  const std::map<std::string, size_t*> names = {{"reopen", &sizes.reopenRecords}, {"filter", &sizes.filterRows},
                                                {"copy", &sizes.copyRows},        {"live", &sizes.liveRows},
                                                {"sample", &sizes.sample}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    auto it = eq == std::string::npos ? names.end() : names.find(arg.substr(0, eq));
    if (it != names.end()) *it->second = std::stoul(arg.substr(eq + 1));
  }
  return sizes;
}

// Elapsed nanoseconds are converted to fractional milliseconds, so short passes do not round down
// to zero.
double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// This uses glibc's mallinfo2: uordblks counts the bytes in allocated chunks and hblkhd the bytes
// in mmap'd blocks. Their sum is the heap in use, whatever arena it came from.
size_t HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The second field of /proc/self/statm is the number of resident pages. Multiplying by the page
// size gives bytes. If the file cannot be read, both stay 0.
size_t RssBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The ratio is value divided by reference, or 0 when the reference is not positive. The flush
// makes each line appear as soon as it is measured, even when the output goes to a pipe.
void Print(const char* measure, double value, const char* unit, double reference, const char* goal) {
  std::printf("%-58s %12.2f %-9s reference %10.2f  ratio %8.2f  goal %s\n", measure, value, unit, reference,
              reference > 0 ? value / reference : 0.0, goal);
  std::fflush(stdout);
}

// Counts what the decoder hands over, as the plain pass of every reference.
class CountingSink : public TLogRowSink {
 public:
  // The text is measured as UTF-8 bytes of the short and data texts plus the date text, the figure
  // the memory-per-row goals are held against. Categories are kept in row order for the plain
  // filter pass.
  void AddLogRow(const QString& Short, const QString& Data, TColor, uint16_t Category,
                 const std::string& DateText) override {
    ++rows;
    textBytes += static_cast<size_t>(Short.toUtf8().size() + Data.toUtf8().size()) + DateText.size();
    categories.push_back(Category);
  }
  size_t rows = 0;
  size_t textBytes = 0;
  std::vector<uint16_t> categories;
};

// The longest time between two turns of the event loop while it runs.
class StallProbe {
 public:
  // A 1 ms timer can only fire when the event loop turns. So the longest gap between two firings
  // is the longest time the loop was blocked.
  StallProbe() {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, Ms(sinceLast_));
      sinceLast_.restart();
    });
  }
  void Start() {
    longest_ = 0;
    sinceLast_.start();
    timer_.start();
  }
  // The time since the last firing is counted too, so a stall that runs up to Stop is not lost.
  double Stop() {
    timer_.stop();
    return std::max(longest_, Ms(sinceLast_));
  }

 private:
  QTimer timer_;
  QElapsedTimer sinceLast_;
  double longest_ = 0;
};

// ChooseLogFiles returns Files, so opening a log takes them without asking the user. The fixed
// size keeps the number of painted rows the same from run to run.
std::unique_ptr<TLogF> MakeWindow(TFlags& Flags, bool Shown, QStringList Files = {}) {
  TLogFOptions options;
  options.GetPhraseSafe = [](int n) { return "Phrase number " + std::to_string(n); };
  options.Flags = &Flags;
  options.ChooseLogFiles = [Files] { return Files; };
  auto window = std::make_unique<TLogF>(nullptr, options);
  window->resize(1200, 700);
  if (Shown) window->show();
  QCoreApplication::processEvents();
  return window;
}

// Three records share each second, counted from 06:00. For example, record 7 is stamped 7 / 3 = 2
// seconds after the start.
std::string DateOf(size_t Record) {
  const QDateTime start(QDate(2026, 12, 14), QTime(6, 0, 0));
  return LogDateTimeText(start.addSecs(static_cast<qint64>(Record / 3)));
}

// Fills the window with rows of reopened records, without event-loop turns between them.
void Fill(TLogF& Window, size_t Rows) {
  const std::vector<tduomenys> mix = recordMix();
  // The loop stops on the window's row count, not on a record count, because rows are what the
  // measures are sized by. With no event-loop turns in between, ShowPendingRows puts the queued
  // rows in the table.
  for (size_t i = 0; Window.RowCount() < Rows; ++i) Window.DecodeLogRecord(mix[i % mix.size()], false, DateOf(i));
  Window.ShowPendingRows();
}

// Returns the number of rows the records gave.
size_t ReopenSavedLog(size_t Records, const QString& Folder) {
  const std::vector<tduomenys> mix = recordMix();
  const QString path = Folder + QStringLiteral("/2026_12_14 6_0 - 2026_12_14 14_0_comm.rxl");
  {
    // The lines are kept in their own scope, so their memory is freed before the heap and RSS
    // baselines are taken.
    std::vector<std::string> lines;
    lines.reserve(Records);
    for (size_t i = 0; i < Records; ++i) lines.push_back(CommLogLine(DateOf(i), mix[i % mix.size()]));
    SaveEncryptedStrings(path, LogPassphrase(), lines);
  }
  // Reference: read, decipher, parse and decode every line into a sink that only counts.
  CountingSink sink;
  TFlags refFlags;
  QElapsedTimer ref;
  ref.start();
  {
    // The reference includes reading the file, deciphering it, parsing the lines and decoding
    // them. It has no model, view or row store.
    const TLoadedStrings loaded = LoadEncryptedStrings(path, LogPassphrase());
    TLogDecoder decoder(sink, [](int n) { return "Phrase number " + std::to_string(n); }, refFlags);
    DecodeSavedLog(loaded.Lines,
                   [&](const TSavedLogLine& line) { decoder.DecodeLogRecord(line.Record, false, line.DateText); });
  }
  const double refMs = Ms(ref);

  TFlags flags;
  flags.LogFull = true;
  auto window = MakeWindow(flags, true, {path});
  StallProbe probe;
  // The baselines are taken after the window is built, so the per-row figures cover only what
  // opening the log adds.
  const size_t heapBefore = HeapBytes(), rssBefore = RssBytes();
  QElapsedTimer open;
  // Responsive: the first turn of the event loop with rows in the table.
  double firstRowsMs = -1;
  // This timer records the time of the first loop turn on which the table model already has rows.
  // It stays -1 if the loop never turned with rows present.
  QTimer firstRows;
  firstRows.setInterval(1);
  QObject::connect(&firstRows, &QTimer::timeout, [&] {
    if (firstRowsMs < 0 && window->VSTLOG->model()->rowCount() > 0) firstRowsMs = Ms(open);
  });
  open.start();
  firstRows.start();
  probe.Start();
  // The button starts the open. The loop below turns events, waiting up to 5 ms at a time, for as
  // long as the window reports it is still loading.
  window->FlatButton1Click();
  while (window->Loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  QCoreApplication::processEvents();
  const double openMs = Ms(open);
  const double stallMs = probe.Stop();
  firstRows.stop();
  // Reference: the same probe on an idle event loop for as long, which shows what the
  // machine itself adds.
  probe.Start();
  QEventLoop idle;
  // The idle loop runs for as long as the open took. Its longest stall shows what the machine adds
  // on its own, and that stall is the reference for the loading stall.
  QTimer::singleShot(static_cast<int>(openMs), &idle, &QEventLoop::quit);
  idle.exec();
  const double idleStallMs = probe.Stop();
  const size_t rows = window->RowCount();
  const double heapPerRow = static_cast<double>(HeapBytes() - heapBefore) / static_cast<double>(rows);
  const double rssPerRow = static_cast<double>(RssBytes() - rssBefore) / static_cast<double>(rows);
  // The text bytes per row come from the reference sink, over the same records.
  const double textPerRow = static_cast<double>(sink.textBytes) / static_cast<double>(sink.rows);

  char measure[120];
  std::snprintf(measure, sizeof measure, "reopen %zu records (%zu rows), open to responsive", Records, rows);
  Print(measure, firstRowsMs, "ms", refMs, "< 1 s for 300 k rows (first rows shown, loop turning)");
  Print("  open to every row decoded and shown", openMs, "ms", refMs, "(whole load)");
  Print("  longest event-loop stall while opening", stallMs, "ms", idleStallMs, "<= 50 ms (reference: idle loop)");
  Print("  memory per row after reopening (heap)", heapPerRow, "B/row", textPerRow, "<= 200 B (reference: text bytes)");
  Print("  memory per row after reopening (RSS)", rssPerRow, "B/row", textPerRow, "<= 200 B (reference: text bytes)");
  return rows;
}

// The reference is a plain loop over the category list, with the same filter object and its Sms
// box cleared, building the list of visible row indices.
double PlainFilterPassMs(const std::vector<uint16_t>& Categories) {
  TLogFilter filter;
  filter.SetChecked(TLogFilterBox::Sms, false);
  std::vector<uint32_t> visible;
  QElapsedTimer t;
  t.start();
  visible.reserve(Categories.size());
  for (size_t i = 0; i < Categories.size(); ++i)
    if (filter.RowVisible(Categories[i])) visible.push_back(static_cast<uint32_t>(i));
  const double ms = Ms(t);
  // This uses the list after the timing ends. It cannot print, because each category adds at most
  // one index.
  if (visible.size() > Categories.size()) std::puts("");
  return ms;
}

std::vector<uint16_t> CategoriesOf(size_t Rows) {
  CountingSink sink;
  TFlags flags;
  TLogDecoder decoder(sink, [](int n) { return "Phrase number " + std::to_string(n); }, flags);
  const std::vector<tduomenys> mix = recordMix();
  // The categories come from decoding the same mix with the same phrase text. Decoding stops after
  // the record that reaches Rows, so the list can be a few entries longer.
  for (size_t i = 0; sink.rows < Rows; ++i) decoder.DecodeLogRecord(mix[i % mix.size()], false, "d");
  return sink.categories;
}

// Each click is followed by an event-loop turn, so the time per click includes the model update
// and the repaint. An even number of clicks leaves the box as it started.
double ToggleMs(TLogF& Window, int Times) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < Times; ++i) {
    Window.TntCheckBox1->click();
    QCoreApplication::processEvents();
  }
  return Ms(t) / Times;
}

// The window is filled while hidden, so filling does not paint, and is shown afterwards. The same
// toggles are then timed with no selection and with every row selected.
void FilterToggles(size_t Rows) {
  const double refMs = PlainFilterPassMs(CategoriesOf(Rows));
  TFlags flags;
  flags.LogFull = true;
  auto window = MakeWindow(flags, false);
  Fill(*window, Rows);
  window->show();
  QCoreApplication::processEvents();
  char measure[120];
  std::snprintf(measure, sizeof measure, "category filter toggle, %zu rows, nothing selected", window->RowCount());
  Print(measure, ToggleMs(*window, 4), "ms", refMs, "< 100 ms");
  window->VSTLOG->selectAll();
  QCoreApplication::processEvents();
  std::snprintf(measure, sizeof measure, "category filter toggle, %zu rows, all selected (Ctrl+A)", window->RowCount());
  Print(measure, ToggleMs(*window, 4), "ms", refMs, "< 100 ms");
}

// Ctrl+C of a selection made under one filter and copied under another: the rows that
// show again in between break it into many runs, as after toggles at work.
void CopySelection(size_t Rows) {
  TFlags flags;
  flags.LogFull = true;
  auto window = MakeWindow(flags, true);
  window->TntCheckBox12->click();  // RAW DATA: every row shows
  Fill(*window, Rows);
  // Clicking both boxes changes the filter before Ctrl+A selects what is visible. Clicking them
  // again brings back the rows that were hidden, and these are unselected.
  for (QCheckBox* box : {window->TntCheckBox12, window->TntCheckBox8}) box->click();
  window->VSTLOG->selectAll();
  QCoreApplication::processEvents();
  for (QCheckBox* box : {window->TntCheckBox12, window->TntCheckBox8}) box->click();
  QCoreApplication::processEvents();
  // Reference: the same text built from the store by a plain loop over the selected rows.
  const QItemSelection selection = window->VSTLOG->selectionModel()->selection();
  std::vector<std::pair<int, int>> runs;
  size_t selected = 0;
  for (const QItemSelectionRange& range : selection) {
    runs.emplace_back(range.top(), range.bottom());
    selected += static_cast<size_t>(range.bottom() - range.top() + 1);
  }
  std::sort(runs.begin(), runs.end());
  const TLogRowStore& store = window->Rows();
  QElapsedTimer ref;
  ref.start();
  QString joined;
  for (const auto& [first, last] : runs)
    for (int pos = first; pos <= last; ++pos) {
      const size_t row = store.RowOfVisible(static_cast<size_t>(pos));
      joined += store.Text(row, TLogColumn::DateText) + u'\t' + store.Text(row, TLogColumn::Short) + u'\t' +
                store.Text(row, TLogColumn::Data) + QStringLiteral("\r\n");
    }
  joined.remove(QChar(u'\0'));
  const double refMs = Ms(ref);

  // The key event is handed straight to the window's key handler, so only the copy itself is
  // timed, not event delivery.
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
  QElapsedTimer t;
  t.start();
  window->VSTLOGKeyPress(&copy);
  const double ms = Ms(t);
  // If the clipboard text differs from the reference text, the measure line says so, and the time
  // is not comparable.
  const bool same = QGuiApplication::clipboard()->text() == joined;
  char measure[120];
  std::snprintf(measure, sizeof measure, "Ctrl+C of %zu rows in %zu runs of %zu%s", selected, runs.size(),
                window->RowCount(), same ? "" : " (TEXT DIFFERS)");
  Print(measure, ms, "ms", refMs, "< 1.5 x reference, < 300 ms");
}

// Live records, one per turn of the event loop; records per second over Sample records.
double LiveRate(TLogF& Window, size_t Sample, size_t& Inserts) {
  // A 0 ms timer fires once per event-loop turn, and each firing decodes one live record. The loop
  // quits after Sample records.
  const std::vector<tduomenys> mix = recordMix();
  QEventLoop loop;
  QTimer turn;
  turn.setInterval(0);
  size_t done = 0;
  QObject::connect(&turn, &QTimer::timeout, [&] {
    Window.DecodeLogRecord(mix[done % mix.size()], true, std::string());
    if (++done == Sample) loop.quit();
  });
  // rowsInserted signals are counted during the run. Dividing by Sample shows how many model
  // insertions one record causes.
  QMetaObject::Connection counting =
      QObject::connect(Window.VSTLOG->model(), &QAbstractItemModel::rowsInserted, [&] { ++Inserts; });
  QElapsedTimer t;
  t.start();
  turn.start();
  loop.exec();
  turn.stop();
  QCoreApplication::processEvents();
  QObject::disconnect(counting);
  // The time includes the final processEvents. For example, 5000 records in 800 ms gives 6250
  // records per second.
  return static_cast<double>(Sample) / (Ms(t) / 1000.0);
}

void LiveAppend(size_t Rows, size_t Sample, bool Shown) {
  // Reference: the same live records decoded into a sink that only counts.
  CountingSink sink;
  TFlags refFlags;
  TLogDecoder decoder(sink, [](int n) { return "Phrase number " + std::to_string(n); }, refFlags);
  const std::vector<tduomenys> mix = recordMix();
  QElapsedTimer ref;
  ref.start();
  for (size_t i = 0; i < Sample; ++i) decoder.DecodeLogRecord(mix[i % mix.size()], true, std::string());
  // The reference rate decodes the same records in a tight loop, with no window and no event loop.
  const double refRate = static_cast<double>(Sample) / (Ms(ref) / 1000.0);

  TFlags flags;
  auto window = MakeWindow(flags, Shown);
  size_t inserts = 0;
  // The first rate is taken on an empty window and the second after filling it to Rows rows. A
  // flat rate means appending does not slow down as the table grows.
  const double atStart = LiveRate(*window, Sample, inserts);
  const double perRecordStart = static_cast<double>(inserts) / static_cast<double>(Sample);
  if (!Shown) window->hide();
  Fill(*window, Rows);
  QCoreApplication::processEvents();
  // The counter is reset so the second figure counts only insertions from the second run.
  inserts = 0;
  const double atEnd = LiveRate(*window, Sample, inserts);
  char measure[120];
  const char* how = Shown ? "shown" : "hidden";
  std::snprintf(measure, sizeof measure, "live append, window %s, at start (rowsInserted/record %.3f)", how,
                perRecordStart);
  Print(measure, atStart, "rec/s", refRate, ">= 5000 records/s");
  std::snprintf(measure, sizeof measure, "live append, window %s, at %zu rows (rowsInserted/record %.3f)", how,
                window->RowCount(), static_cast<double>(inserts) / static_cast<double>(Sample));
  Print(measure, atEnd, "rec/s", refRate, "flat: same as at start");
}
}  // namespace

int main(int argc, char** argv) {
  const TSizes sizes = ParseSizes(argc, argv);
  // RUX6_HOME points at a temporary folder, which also holds the saved log and is removed when
  // main returns. The environment and the notice filter are set before the QApplication is built.
  QTemporaryDir home;
  qputenv("RUX6_HOME", home.path().toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::DropHarmlessOffscreenNotices();
  QApplication app(argc, argv);
  SilentDialogs dialogs;
  SetAppDialogs(&dialogs);
  std::printf("%-58s %12s %-9s %20s  %14s\n", "measure", "value", "unit", "reference", "ratio");
  if (sizes.reopenRecords) {
    const size_t rows = ReopenSavedLog(sizes.reopenRecords, home.path());
    // The same log grown to 300 000 rows.
    if (rows) ReopenSavedLog(sizes.reopenRecords * 300000 / rows, home.path());
  }
  // The measures run one after another in the same process, and each builds its own window.
  if (sizes.filterRows) FilterToggles(sizes.filterRows);
  if (sizes.copyRows) CopySelection(sizes.copyRows);
  if (sizes.liveRows) {
    LiveAppend(sizes.liveRows, sizes.sample, true);
    LiveAppend(sizes.liveRows, sizes.sample, false);
  }
  return 0;
}
