// Lingvedit on a large table: 20 languages of 3000 phrases and 30 forms of 100 components.
// Load, pad, save, build the row skeleton, one filter pass; and the window on the same file.
#include "LeEditor.h"
#include "OffscreenNotices.h"
#include "LeTreeModel.h"
#include "LeTreeView.h"
#include "Lvredit.h"
#include "QtDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace {
// Each of the 20 languages is written with 30 forms of 100 components and 3000 phrases; language 0
// is the only one written whole.
constexpr int kLanguages = 20, kPhrases = 3000, kForms = 30, kComponents = 100;

// The language number in the text is taken from language 0 when Index is a multiple of 5. For
// example, Text(4, 10, "Phrase") gives "Phrase 10 of language 0", the same text as language 0 has,
// while Text(4, 11, "Phrase") gives "Phrase 11 of language 4".
std::string Text(int Language, int Index, const char* Kind) {
  // Every fifth text stays as in the reference language, so the untranslated filter has work.
  const int owner = Index % 5 == 0 ? 0 : Language;
  return std::string(Kind) + " " + std::to_string(Index) + " of language " + std::to_string(owner);
}

// The whole file is built in memory as one string: a version line, then for each language a header
// line, its forms with their components, and its phrases. Every line ends in CRLF.
QByteArray GeneratedTable() {
  std::string out = "@FileVersion\t3.00\r\n";
  for (int L = 0; L < kLanguages; ++L) {
    // Odd-numbered languages get 204 in the second header field and even ones get 0, so both
    // header kinds are parsed.
    out.append("%Language ").append(std::to_string(L)).append(L % 2 ? "\t204" : "\t0").append("\t0\r\n");
    // Later languages lack their last phrases and components: padding fills them in.
    const int missing = L == 0 ? 0 : L % 3;
    for (int f = 0; f < kForms; ++f) {
      out += "=Form" + std::to_string(f) + "\t" + Text(L, f, "Form caption") + "\r\n";
      for (int c = 0; c < kComponents - missing; ++c) {
        const int id = f * kComponents + c;
        const std::string name = "&Control" + std::to_string(c);
        // The components with c = 3, 13, 23 and so on, one in ten, are written as TComboBox rows
        // with two texts and a trailing tab. The others are TTntLabel rows with a caption and a
        // hint.
        if (c % 10 == 3)
          out += name + "\tTComboBox\t" + Text(L, id, "First") + "\t" + Text(L, id, "Second") + "\t\r\n";
        else
          out += name + "\tTTntLabel\t" + Text(L, id, "Caption") + "\t" + Text(L, id, "Hint") + "\r\n";
      }
    }
    // Phrase lines start with $. A language drops ten phrases for each component it lacks per
    // form.
    for (int p = 0; p < kPhrases - missing * 10; ++p) out.append("$").append(Text(L, p, "Phrase")).append("\r\n");
  }
  return QByteArray::fromStdString(out);
}

// The members are set up in declaration order, so Dir exists before Path is built from it. If the
// file cannot be opened, nothing is written, and BM_Load then skips with "load failed".
struct Fixture {
  QTemporaryDir Dir;
  QByteArray Bytes = GeneratedTable();
  QString Path = QDir(Dir.path()).filePath("comps.txt");
  Fixture() {
    QFile file(Path);
    if (file.open(QIODevice::WriteOnly)) file.write(Bytes);
  }
};

// The table is generated and written once, on first use, and shared by every benchmark. The
// temporary folder lasts until exit.
Fixture& Table() {
  static Fixture fixture;
  return fixture;
}

// Because setenv is called with overwrite 0, a platform already set in the environment is kept.
// The notice filter goes in before the QApplication exists. The argc and argv are static because
// QApplication holds on to them for its whole life.
QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_lang_editor";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::DropHarmlessOffscreenNotices();
  static QApplication app(argc, argv);
  static QtDialogs dialogs;
  SetAppDialogs(&dialogs);
  return app;
}

// The error text is ignored here. Each benchmark calls this before its loop, so loading is not
// part of its time.
TEditorState LoadedState() {
  TEditorState state;
  QString error;
  OpenEditorTable(state, Table().Path, error);
  return state;
}

// Every turn loads into a new, empty table, so the time covers building the table from nothing.
// The MB counter gives the file size in millions of bytes.
void BM_Load(benchmark::State& s) {
  for (auto _ : s) {
    TLanguageTable table;
    QString error;
    if (!LoadCompsFile(table, Table().Path, error)) s.SkipWithError("load failed");
    benchmark::DoNotOptimize(table);
  }
  s.counters["MB"] = Table().Bytes.size() / 1e6;
}

void BM_Pad(benchmark::State& s) {
  TLanguageTable loaded;
  QString error;
  LoadCompsFile(loaded, Table().Path, error);
  for (auto _ : s) {
    // The copy is made outside the timed part, so only the padding is measured. Each turn pads a
    // fresh unpadded copy, not the table padded in the turn before.
    s.PauseTiming();
    TLanguageTable table = loaded;
    s.ResumeTiming();
    PadLanguagesToFirst(table);
    benchmark::DoNotOptimize(table);
  }
}

// Every turn saves the same loaded table to saved.txt in the folder that holds comps.txt.
void BM_Save(benchmark::State& s) {
  TEditorState state = LoadedState();
  const QString path = QDir(Table().Dir.path()).filePath("saved.txt");
  for (auto _ : s) {
    QString error;
    if (!SaveCompsFile(state.Table, path, error)) s.SkipWithError("save failed");
  }
}

void BM_BuildRows(benchmark::State& s) {
  TEditorState state = LoadedState();
  for (auto _ : s) {
    BuildRowSkeleton(state);
    benchmark::DoNotOptimize(state.Rows.data());
  }
  // The counter reports the number of rows left by the last build.
  s.counters["rows"] = static_cast<double>(state.Rows.size());
}

void BM_TextFilterPass(benchmark::State& s) {
  TEditorState state = LoadedState();
  for (auto _ : s) {
    // Every turn filters against the destination language with the same text, so the turns are
    // comparable.
    FilterTreePair(state, state.DestLanguage, "PHRASE 29");
    benchmark::DoNotOptimize(state.VisibleRows.data());
  }
  s.counters["visible"] = static_cast<double>(state.VisibleRows.size());
}

void BM_UntranslatedFilterPass(benchmark::State& s) {
  TEditorState state = LoadedState();
  for (auto _ : s) {
    ApplyUntranslatedFilter(state, true);
    benchmark::DoNotOptimize(state.VisibleRows.data());
  }
  // The counter reports the rows still visible after the last pass.
  s.counters["visible"] = static_cast<double>(state.VisibleRows.size());
}

// The whole start of the window: marks, load, pad, rows, both models and views.
void BM_WindowStart(benchmark::State& s) {
  // The application is set up before the loop, so that setup is not timed. Each form is destroyed
  // at the end of its turn, so the teardown is timed along with the start.
  App();
  for (auto _ : s) {
    TFRForm form(Table().Dir.path());
    form.show();
    form.VST1->viewport()->repaint();
    form.VST2->viewport()->repaint();
  }
}

// One keystroke in a filter edit: filter both trees, reset the models, repaint both trees.
void BM_WindowFilterKeystroke(benchmark::State& s) {
  App();
  TFRForm form(Table().Dir.path());
  form.show();
  // The texts cycle through three growing prefixes and an empty text, so every fourth keystroke
  // clears the filter. Calling repaint() paints both trees inside the timed turn instead of
  // waiting for the event loop.
  const QString texts[] = {"p", "ph", "phr", ""};
  size_t i = 0;
  for (auto _ : s) {
    form.TntEdit1->setText(texts[i++ % 4]);
    form.VST1->viewport()->repaint();
    form.VST2->viewport()->repaint();
  }
}
}  // namespace

// Every benchmark reports in milliseconds, because each turn handles the whole table.
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFilterPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UntranslatedFilterPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFilterKeystroke)->Unit(benchmark::kMillisecond);
