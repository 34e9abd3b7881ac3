#pragma once
// The main window and busy window against the simulated module, with short timers,
// scripted dialogs, a small phrase table and a stand-in event-log window.
#include "Kalbos.h"
#include "LinkTiming.h"
#include "LogFlags.h"
#include "LogWindowLink.h"
#include "Main.h"
#include "RUX2_SDK.h"
#include "ScriptedDialogs.h"
#include "SimulatedModule.h"
#include "Unit5.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The first phrase of the attach, password and Save messages, and the last; the later
// ones, and the highest phrase the test tables hold.
constexpr int FirstOwnMessagePhrase = 311;
constexpr int LastOwnMessagePhrase = 328;
constexpr int LaterOwnMessagePhrases[] = {362, 365, 366, 367, 373, 377, 378, 379, 380};
constexpr int HighestTestPhrase = 380;

// The English texts of those messages, as the shipped table words them, so the windows'
// tests read the messages a user reads.
inline std::map<int, std::string> ShippedOwnMessagePhrases() {
  QFile file(QStringLiteral(RUX_SHIPPED_COMPS));
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::map<int, std::string> phrases;
  int n = 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith('%') && n > 0) break;  // the English section ends
    if (!line.startsWith('$')) continue;
    ++n;
    const bool later = std::find(std::begin(LaterOwnMessagePhrases), std::end(LaterOwnMessagePhrases), n) !=
                       std::end(LaterOwnMessagePhrases);
    if ((n >= FirstOwnMessagePhrase && n <= LastOwnMessagePhrase) || later)
      phrases[n] = line.mid(1).trimmed().toStdString();
  }
  return phrases;
}

// Phrases 1 to Count of one language: Known where given, else a filler text.
inline std::string PhraseLines(const std::map<int, std::string>& Known, int Count, const std::string& Filler) {
  std::string lines;
  for (int n = 1; n <= Count; ++n) lines += "$" + (Known.count(n) ? Known.at(n) : Filler + std::to_string(n)) + "\r\n";
  return lines;
}

// Two languages with the phrases the window shows; every other number has a filler text.
inline std::string PhraseTable() {
  struct Language {
    std::string head, caption;
    std::map<int, std::string> known;
  } languages[] = {
      {"%English\t0\t0", "Loader test",
       {{26, "No module attached"}, {33, "Reading failed"}, {34, "Error"}, {41, "Reading settings"}, {42, "Wait please"}}},
      {"%Eesti\t186\t0", "Laadija", {{26, "Moodulit pole"}, {34, "Viga"}}},
  };
  languages[0].known.merge(ShippedOwnMessagePhrases());
  std::string table;
  for (const Language& l : languages) {
    table += l.head + "\r\n=Form1\t" + l.caption + "\r\n";
    table += PhraseLines(l.known, HighestTestPhrase, "Phrase ");
  }
  return table;
}

class FakeLogWindow : public LogWindowLink {
 public:
  struct Decoded {
    tduomenys Record;
    bool Live;
    std::string DateText;
  };
  struct Row {
    std::string Short, Data;
    uint32_t Color;
    uint16_t Category;
    std::string DateText;
  };
  std::vector<Decoded> decoded;
  bool activeLed = false;
  size_t liveLines = 0;  // counted on top of commLog
  std::vector<Row> rows;
  std::vector<std::string> commLog;

  void DecodeLogRecord(const tduomenys& Record, bool Live, const std::string& DateText) override {
    decoded.push_back({Record, Live, DateText});
  }
  void SetActiveLed(bool On) override { activeLed = On; }
  size_t LiveRecordLines() const override { return liveLines + commLog.size(); }
  void AddLogRow(const QString& Short, const QString& Data, uint32_t Color, uint16_t Category,
                 const std::string& DateText) override {
    rows.push_back({Short.toStdString(), Data.toStdString(), Color, Category, DateText});
  }
  size_t RowCount() const override { return rows.size(); }
  void ClearLogRows() override { rows.clear(); }
  // The tool's record as the event-log window writes it, without the time stamp.
  void AddCommLogText(const std::string& Text) override { commLog.push_back("\t" + BytesToHex(StrToBytes("F" + Text))); }
  std::vector<std::string>& CommLog() override { return commLog; }
};

inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

inline void Settle(int ms) {
  WaitUntil([] { return false; }, ms);
}

class MainWindowTest : public ::testing::Test {
 protected:
  QTemporaryDir home;
  ScriptedDialogs dialogs;
  FakeLogWindow logWindow;
  SimulatedModule* module = nullptr;
  SimulatedTransport* bus = nullptr;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm5> busy;
  TLinkTiming savedTiming;
  // Delays of the simulated module's replies and status reports, in milliseconds.
  int replyDelayMs = 0;
  int statusDelayMs = 0;
  // Where the window looks for its table; unset: where the program looks (the data folder).
  std::optional<CompsTableFolders> compsFolders;

  void SetUp() override {
    qputenv("RUX6_HOME", home.path().toUtf8());
    // The program loads its translation table from the data folder.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    ASSERT_TRUE(QDir().mkpath(home.filePath("data/RUX6 Loader")));
    QFile table(home.filePath("data/RUX6 Loader/comps.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(QByteArray::fromStdString(PhraseTable()));
    table.close();
    savedTiming = LinkTiming();
    LinkTiming().WatchdogMs = 400;
    LinkTiming().InstallPollMs = 5;
    LinkTiming().InstallWaitMaxMs = 300;
    ModuleFlags = TFlags{};
    std::string error;
    ASSERT_TRUE(LoadLanguageBytes(PhraseTable(), "comps.txt", error)) << error;
    ASSERT_TRUE(SelectLanguage(0));
  }

  void TearDown() override {
    busy.reset();
    form.reset();
    LinkTiming() = savedTiming;
    Languages.clear();
    CurrentLanguage = 0;
    CurrentCodePageRow = 0;
    qunsetenv("RUX6_HOME");
    qunsetenv("XDG_DATA_HOME");
  }

  static MainTimings ShortTimings() {
    MainTimings t;
    t.Timer1 = 20;
    t.Timer4 = 10;
    t.Timer5 = 5;
    t.Timer_Blink = 10;
    t.ClosePause = 5;
    t.PasswordStateWaitMs = 500;
    return t;
  }

  void WriteSettings(const std::string& text) {
    QFile f(home.filePath("Settings.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Settings]\n" + text).c_str());
  }

  std::string Setting(const std::string& key) {
    QFile f(home.filePath("Settings.ini"));
    if (!f.open(QIODevice::ReadOnly)) return "<no file>";
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith(QByteArray::fromStdString(key + "="))) return line.mid(key.size() + 1).trimmed().toStdString();
    return "<no key>";
  }

  // Builds the windows as the program does; Prepare sees the module before it is found.
  template <typename Form = TForm1>
  void Start(bool withModule = true, const std::string& product = DefaultSimulatedProduct,
             std::function<void(SimulatedModule&)> Prepare = {}, int screenHeight = 1200,
             QRect screenArea = {}) {
    TForm1Options options;
    options.Timings = ShortTimings();
    options.ScreenHeight = screenHeight;
    options.ScreenArea = screenArea.isEmpty() ? QRect(0, 0, 1920, screenHeight) : screenArea;
    if (compsFolders) options.CompsFolders = *compsFolders;
    options.MakeTransport = [=, this]() -> std::unique_ptr<HidTransport> {
      if (!withModule) {
        auto empty = std::make_unique<SimulatedTransport>();
        bus = empty.get();
        return empty;
      }
      auto transport = MakeSimulatedTransport(product, &module);
      bus = transport.get();
      module->SetReplyDelay(replyDelayMs);
      module->SetStatusDelay(statusDelayMs);
      if (Prepare) Prepare(*module);
      return transport;
    };
    form = std::make_unique<Form>(options);
    busy = std::make_unique<TForm5>(form.get(), 20);
    form->SetLogWindow(&logWindow);
    form->show();
  }

  bool ReadDone() {
    return form->DeviceLink && form->DeviceLink->FConnected && !form->DeviceLink->FReadingAll &&
           !form->Timer4->isActive() && !form->Timer2->isActive() && form->isEnabled();
  }

  // Presses Save and pulls the module out as soon as it has taken so many commands (write
  // commands get no replies, so nothing else tells how far the Save has come).
  void SaveUnpluggingAfterCommands(size_t Commands = 1) {
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this, Commands] {
      if (module->Plugged() && module->Commands().size() >= Commands) module->Unplug();
    });
    watch.start(1);
    form->Button1->click();
    watch.stop();
  }

  // Codes of the commands the module received, oldest first.
  std::vector<uint8_t> CommandCodes() const {
    std::vector<uint8_t> codes;
    for (const auto& [code, arg] : module->Commands()) codes.push_back(code);
    return codes;
  }
};
