// Reopening saved "_comm" files in the event-log window.
#include "test_logwindow_support.h"

#include "AppSettings.h"
#include "EncryptedStrings.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {
struct DataRow {
  std::string dateText, data;
  // The defaulted == lets EXPECT_EQ compare whole vectors of rows, and operator<< below prints
  // them when a comparison fails.
  bool operator==(const DataRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DataRow& r) { return out << r.dateText << "=" << r.data; }
}  // namespace

class SavedLogWindowTest : public LogWindowTest {
 protected:
  // The hex "DATA" rows, one per decoded record.
  std::vector<DataRow> DataRows() const {
    // Only rows of DataRowCategory are kept; other decoded rows are skipped.
    std::vector<DataRow> rows;
    for (size_t i = 0; i < window->Rows().Count(); ++i) {
      const TStoredLogRow& row = window->Rows().Row(i);
      if (row.Category == DataRowCategory) rows.push_back({row.DateText.toStdString(), row.Data.toStdString()});
    }
    return rows;
  }

  // Clears the window and reopens Bytes saved as the file Name; the messages it shows.
  QStringList Reopen(const QString& Name, const QByteArray& Bytes) {
    const QString file = home.filePath(Name);
    WriteFileBytes(file, Bytes);
    // FlatButton4Click empties the window first, so DataRows afterwards counts only this file's
    // rows.
    window->FlatButton4Click();
    // Earlier messages are dropped, so the list returned below holds only this load's.
    dialogs.shown.clear();
    chosenFiles = {file};
    window->FlatButton1Click();
    return dialogs.messageTexts();
  }
};

TEST_F(SavedLogWindowTest, ReopenedRecordsKeepTheirTimeStampsAndAreNotRecordedAgain) {
  Open(false);
  // The empty last line gives neither a row nor a message.
  savedFiles["/logs/a_comm.rxl"] = {"12.03.2024 08:00:01\t0301", "a\tb\t0C", "12.03.2024 08:00:03\t46202020", ""};
  chosenFiles = {"/logs/a_comm.rxl"};
  window->FlatButton1Click();
  // Reopened records are decoded in full whatever the mode, so each gives its "DATA" row.
  EXPECT_EQ(DataRows(), (std::vector<DataRow>{{"12.03.2024 08:00:01", "0301"}, {"a:b", "0C"}, {"12.03.2024 08:00:03", "46202020"}}));
  // CommLog holds live records only, and reopening adds nothing to it.
  EXPECT_TRUE(window->CommLog().empty());
  EXPECT_TRUE(dialogs.shown.empty());
  // Loading() is false again once FlatButton1Click returns, so the whole load runs within that
  // call here.
  EXPECT_FALSE(window->Loading());
}

TEST_F(SavedLogWindowTest, EveryChosenFileIsReadInOrderAndBadLinesAreReportedNotFatal) {
  Open(true);
  savedFiles["/l/1_comm.rxl"] = {"t1\t03"};
  savedFiles["/l/2_comm.rxl"] = {"t2\t0301", "t2\tNOT HEX", "t2\t0302"};
  savedFiles["/l/3_comm.rxl"] = {"t3\t03"};
  // "gone" has no entry in savedFiles. Files are still read in the chosen order, so its message
  // comes after file 2's, and file 3 is read after it.
  chosenFiles = {"/l/1_comm.rxl", "/l/2_comm.rxl", "/l/gone_comm.rxl", "/l/3_comm.rxl"};
  window->FlatButton1Click();
  EXPECT_EQ(DataRows(), (std::vector<DataRow>{{"t1", "03"}, {"t2", "0301"}, {"t2", "0302"}, {"t3", "03"}}));
  const QStringList messages = dialogs.messageTexts();
  ASSERT_EQ(messages.size(), 2);
  // The path comes first, then the SavedLogLinesText counts; "NOT HEX" is reported by its first
  // two characters, "NO".
  EXPECT_EQ(messages[0], UnbrokenPath("/l/2_comm.rxl") + "\nLines read: 3\nLines that are not log records, skipped: 1\n"
                         "The first of them, at line 2: Ne HEX NO");
  EXPECT_EQ(messages[1], UnbrokenPath("/l/gone_comm.rxl") + "\nThe file could not be read: No such file");
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
}

TEST_F(SavedLogWindowTest, OpenDialogStartsInTheLogsFolderWithThePeriodLogFilter) {
  // XDG_DATA_HOME is pointed at the temporary home, so the expected start folder lies under it; it
  // is unset after the click so later tests see the default.
  qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
  // Here the file is chosen through the scripted dialogs, which record the OpenFile request and
  // answer with fileAnswers.
  chooseThroughDialogs = true;
  Open(true);
  const QString chosen = home.filePath("data/RUX6 Loader/Logs/2024_3_12 9_5 - 2024_3_12 9_6_comm.rxl");
  savedFiles[chosen] = {"t1\t03"};
  dialogs.fileAnswers = {chosen};
  window->FlatButton1->click();
  qunsetenv("XDG_DATA_HOME");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].what, ScriptedDialogs::Shown::What::OpenFile);
  EXPECT_EQ(dialogs.shown[0].text, home.filePath("data/RUX6 Loader/Logs/"));
  // The live-record filter comes first, with further filters after ";;".
  EXPECT_TRUE(dialogs.shown[0].filter.startsWith("Live-record logs (*_comm.rxl);;")) << dialogs.shown[0].filter.toStdString();
  EXPECT_EQ(DataRows(), (std::vector<DataRow>{{"t1", "03"}}));
}

TEST_F(SavedLogWindowTest, ACancelledDialogOpensNothing) {
  Open(true);
  // An empty choice stands for a cancelled dialog: no rows and no messages follow.
  chosenFiles = {};
  window->FlatButton1->click();
  EXPECT_EQ(window->RowCount(), 0u);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SavedLogWindowTest, RowsAddedDuringALoadAreNotScrolledToAndLiveRecordsInterleave) {
  // With 0 ms between event passes, queued timers run while the load is still going, which the
  // single-shot below relies on.
  loadEventsEveryMs = 0;
  Open(true);
  window->resize(992, 300);
  window->show();
  window->TntCheckBox12->click();  // RAW DATA: the "DATA" rows show
  std::vector<std::string> lines;
  // 100 records alternating between 4642 and 4641.
  for (int i = 0; i < 100; ++i) lines.push_back("t\t46" + std::string(i % 2 ? "41" : "42"));
  savedFiles["/l/big_comm.rxl"] = lines;
  chosenFiles = {"/l/big_comm.rxl"};

  bool loadingSeen = false, buttonDisabledSeen = false;
  // This runs mid-load. It records that Loading() is true and the button disabled, then feeds one
  // live record as though it came in during the load.
  QTimer::singleShot(0, window.get(), [&] {
    loadingSeen = window->Loading();
    buttonDisabledSeen = !window->FlatButton1->isEnabled();
    window->DecodeLogRecord({0x46, 0x4C}, true, "");
  });
  QScrollBar* bar = window->VSTLOG->verticalScrollBar();
  window->FlatButton1Click();
  QCoreApplication::processEvents();  // the table lays out its new rows
  EXPECT_TRUE(loadingSeen);
  EXPECT_TRUE(buttonDisabledSeen);
  EXPECT_TRUE(window->FlatButton1->isEnabled());
  EXPECT_GT(bar->maximum(), 0);
  // The loaded rows gave the bar room to scroll, yet the view stayed at the top.
  EXPECT_EQ(bar->value(), 0);
  // The live record came in between and is the only one recorded.
  ASSERT_EQ(window->CommLog().size(), 1u);
  // The live record 46 4C is the only CommLog entry, its hex after the tab.
  EXPECT_NE(window->CommLog()[0].find("\t464C"), std::string::npos);
  const std::vector<DataRow> rows = DataRows();
  // 100 reopened rows plus the live one, and the live one is not last, so it went in among the
  // loaded rows.
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_NE(rows.back().data, "464C");

  // Once the load is over, a new live record followed by ShowPendingRows scrolls to the bottom
  // again.
  window->DecodeLogRecord({0x46, 0x4D}, true, "");
  window->ShowPendingRows();
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(SavedLogWindowTest, PeriodLogFilesWrittenByTheMainWindowReopen) {
  // Files are read from disk and deciphered here, so the ones SaveEncryptedStrings writes below
  // are reopened as the window would reopen them.
  readRealFiles = true;
  Open(true);
  window->DecodeLogRecord({0x0C, 0x1F, 0xA0}, true, "");
  window->AddCommLogText("   ");
  const QString good = home.filePath("a_comm.rxl");
  const QString foreign = home.filePath("b_comm.rxl");
  ASSERT_TRUE(SaveEncryptedStrings(good, LogPassphrase(), window->CommLog()));
  // The same lines saved under another passphrase give a file whose lines cannot be read with the
  // log's.
  ASSERT_TRUE(SaveEncryptedStrings(foreign, "another passphrase", window->CommLog()));
  window->FlatButton4Click();

  // The foreign file comes first and fails, yet the good one after it still decodes.
  chosenFiles = {foreign, good};
  window->FlatButton1Click();
  // Both live lines come back: the record 0C1FA0 and the logged text 46202020.
  EXPECT_EQ(DataRows(), (std::vector<DataRow>{{Stamp(), "0C1FA0"}, {Stamp(), "46202020"}}));
  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  EXPECT_TRUE(dialogs.messageTexts()[0].startsWith(UnbrokenPath(foreign) + "\n"))
      << dialogs.messageTexts()[0].toStdString();
  EXPECT_TRUE(dialogs.messageTexts()[0].contains("another log passphrase"));
  // The message names the cause in general words and never quotes the passphrase that was used.
  EXPECT_FALSE(dialogs.messageTexts()[0].contains("another passphrase"));
}

// A cut or damaged file of one or several cipher blocks gives every whole line and one
// message: the file named once, how many whole lines were read, the bytes left out
// (with its bad records, when it has some, without a line number of another numbering).
TEST_F(SavedLogWindowTest, ADamagedFileGivesItsWholeLinesAndOneMessage) {
  readRealFiles = true;
  Open(true);
  // Each case builds a file of `records` lines, with line badLine holding ZZZZ instead of 0C1F. It
  // cuts `cut` bytes off the end or puts a NUL at offset `nul`, then enciphers the text with the
  // log passphrase and reopens it.
  struct Case {
    int records;
    int badLine;    // 0: none
    qsizetype cut;  // bytes cut off the end
    qsizetype nul;  // deciphered byte made NUL there; -1: none
    size_t rowsRead;
    const char* says;
  } cases[] = {
      {10, 0, 1, -1, 9,
       "Whole lines read: 9\nLeft out (byte positions in the file): 289-319\nThe file ends inside its last line."},
      {400, 0, 1, -1, 399,
       "Whole lines read: 399\nLeft out (byte positions in the file): 12769-12799\n"
       "The file ends inside its last line."},
      {400, 0, 0, 9000, 399, "Whole lines read: 399\nLeft out (byte positions in the file): 8993-9024"},
      {400, 3, 5, -1, 398,
       "Whole lines read: 399\nLeft out (byte positions in the file): 12769-12795\n"
       "The file ends inside its last line.\nLines that are not log records, skipped: 1\n"
       "The first of them: Ne HEX ZZ"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    for (int n = 0; n < c.records; ++n)
      lines.push_back("12.03.2024 09:05:07\t" + std::string(n + 1 == c.badLine ? "ZZZZ" : "0C1F") + "A0B0C0");
    // The stamp and tab take 20 bytes and the hex 10, leaving 2 bytes for each line end.
    ASSERT_EQ(StringsToText(lines).size(), 32 * c.records);  // 32 bytes a line
    QByteArray text = StringsToText(lines).chopped(c.cut);
    // The NUL goes into the plain text before enciphering, so it is the deciphered byte that is
    // wrong.
    if (c.nul >= 0) text[c.nul] = '\0';
    QByteArray cipher;
    Rc4EncryptStream(text, cipher, LogPassphrase());
    const QString file = home.filePath("damaged_comm.rxl");
    const QStringList messages = Reopen("damaged_comm.rxl", cipher);
    EXPECT_EQ(DataRows().size(), c.rowsRead) << c.records << "/" << c.nul;
    ASSERT_EQ(messages.size(), 1) << c.records << "/" << c.nul;
    EXPECT_EQ(messages[0], UnbrokenPath(file) + "\nThe file is damaged. " + c.says);
    // The message box is owned by the event-log window.
    EXPECT_EQ(dialogs.shown[0].owner, window.get());
  }
}

// Filler over a saved log, at its start past the first 64 KiB or in its middle, costs the
// window only the records it overlaps, and the message says where it lies.
TEST_F(SavedLogWindowTest, FillerOverAFileCostsOnlyTheRecordsItOverlaps) {
  readRealFiles = true;
  Open(true);
  std::vector<std::string> lines;
  for (int n = 0; n < 2500; ++n) lines.push_back("12.03.2024 09:05:07\t0C1FA0B0C0");  // 32 bytes a line
  QByteArray clean;
  Rc4EncryptStream(StringsToText(lines), clean, LogPassphrase());
  struct Case {
    qsizetype from, to;
    char filler;
    size_t rowsRead;
    const char* says;
  } cases[] = {
      {0, 63488, '\0', 2500 - 1984, "The file is damaged at its start. Whole lines read: 516\n"
                                     "Left out (byte positions in the file): 1-63488"},
      {0, 66000, '\xff', 2500 - 2063, "The file is damaged at its start. Whole lines read: 437\n"
                                       "Left out (byte positions in the file): 1-66016"},
      {30000, 30100, '\0', 2500 - 4, "The file is damaged. Whole lines read: 2496\n"
                                      "Left out (byte positions in the file): 29985-30112"},
  };
  for (const auto& c : cases) {
    QByteArray damaged = clean;
    // The filler overwrites cipher bytes in place, so the file keeps its length.
    damaged.replace(c.from, c.to - c.from, QByteArray(c.to - c.from, c.filler));
    const QString file = home.filePath("filled_comm.rxl");
    const QStringList messages = Reopen("filled_comm.rxl", damaged);
    EXPECT_EQ(DataRows().size(), c.rowsRead) << c.from << "-" << c.to;
    ASSERT_EQ(messages.size(), 1) << c.from << "-" << c.to;
    EXPECT_EQ(messages[0], UnbrokenPath(file) + "\n" + c.says);
  }
}

// Every file that gives no lines says why, in a box of the event-log window itself.
TEST_F(SavedLogWindowTest, AFileThatGivesNoLinesSaysWhyOverTheWindow) {
  readRealFiles = true;
  Open(true);
  QByteArray random(3000, '\0');
  // Bytes from a fixed formula that are not a log enciphered with the log passphrase.
  for (qsizetype n = 0; n < random.size(); ++n) random[n] = static_cast<char>((n * 2654435761u) >> 13);
  // The empty file is reported as Information; every other case is an Error.
  struct Case {
    const char* name;
    QByteArray bytes;
    dlg::Kind kind;
    const char* says;
  } cases[] = {
      {"empty_comm.rxl", {}, dlg::Kind::Information, "The file holds no lines."},
      {"random_comm.rxl", random, dlg::Kind::Error, "another log passphrase"},
      {"folder_comm.rxl", {}, dlg::Kind::Error, "The file could not be read: "},
      {"missing_comm.rxl", {}, dlg::Kind::Error, "The file does not exist."},
  };
  ASSERT_TRUE(QDir(home.path()).mkdir("folder_comm.rxl"));
  for (const auto& c : cases) {
    const QString file = home.filePath(QString::fromLatin1(c.name));
    QFile out(file);
    // The folder case is already a directory and the missing case must stay absent, so only the
    // other two files are written.
    if (!QFileInfo(file).isDir() && !file.contains("missing")) {
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.bytes);
      out.close();
    }
    dialogs.shown.clear();
    chosenFiles = {file};
    window->FlatButton1Click();
    EXPECT_TRUE(DataRows().empty()) << c.name;
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.name;
    EXPECT_EQ(dialogs.shown[0].kind, c.kind) << c.name;
    EXPECT_EQ(dialogs.shown[0].owner, window.get()) << c.name;
    // The path appears exactly once in the message.
    EXPECT_EQ(dialogs.shown[0].text.count(UnbrokenPath(file)), 1) << c.name;
    EXPECT_TRUE(dialogs.shown[0].text.contains(c.says)) << dialogs.shown[0].text.toStdString();
    // After each failure, the Open button can be used again.
    EXPECT_TRUE(window->FlatButton1->isEnabled()) << c.name;
  }
}

// "Open log file" stays disabled from the click until the last chosen file has been read,
// decoded and let go; a click meanwhile starts nothing.
TEST_F(SavedLogWindowTest, OpenLogFileStaysDisabledUntilTheWholeLoadIsOver) {
  loadEventsEveryMs = 0;
  Open(true);
  std::vector<std::string> lines;
  for (int n = 0; n < 20000; ++n) lines.push_back("12.03.2024 09:05:07\t0C1FA0" + std::to_string(n % 10));
  savedFiles["/l/1_comm.rxl"] = lines;
  savedFiles["/l/2_comm.rxl"] = {"t2\t03"};
  int choices = 0;
  bool inLoad = false;
  int enabledDuringLoad = 0;
  // The window is rebuilt from explicit options so ChooseLogFiles can count how often a file
  // choice is asked for.
  window.reset();
  TLogFOptions options;
  options.Flags = &flags;
  options.Now = [this] { return now; };
  options.ReadSavedLog = [this](const QString& name) { return ReadHeldFile(name); };
  options.LoadEventsEveryMs = 0;
  options.ChooseLogFiles = [&] {
    ++choices;
    return QStringList{"/l/1_comm.rxl", "/l/2_comm.rxl"};
  };
  window = std::make_unique<TLogF>(nullptr, options);
  QTimer clicker;
  // Each tick during the load counts the button if it is enabled, then clicks it; a click on a
  // disabled button should start nothing.
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (!inLoad) return;
    if (window->FlatButton1->isEnabled()) ++enabledDuringLoad;
    window->FlatButton1->click();
  });
  clicker.start(0);
  // inLoad brackets the call, so ticks that run after the load do nothing.
  inLoad = true;
  window->FlatButton1Click();
  inLoad = false;
  // A single choice shows that no mid-load click started a second load; all 20000 rows of the
  // first file and the one row of the second are decoded.
  EXPECT_EQ(choices, 1);
  EXPECT_EQ(enabledDuringLoad, 0);
  EXPECT_EQ(DataRows().size(), lines.size() + 1);
  EXPECT_EQ(DataRows().back(), (DataRow{"t2", "03"}));
  EXPECT_TRUE(window->FlatButton1->isEnabled());
}
