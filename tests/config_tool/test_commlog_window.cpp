#include "FileSizeLimit.h"
#include "MainWindowFixture.h"

#include "CommonRoutines.h"
#include "CommunicationLog.h"
#include "EncryptedStrings.h"
#include "MessageBox.h"
#include "TestFiles.h"
#include "TranslatableWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include "DateTimeText.h"
#include <QScrollBar>
#include <QTabWidget>

#include <map>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The main window with the file manager replaced by a record of what it was asked to show.
class ExplorerForm : public TForm1 {
 public:
  using TForm1::TForm1;
  QStringList shownPaths;
  void ShowFileInExplorer(const QString& Path, const QString&) override { shownPaths << Path; }
};

// The main window on a desktop where no file manager answers and no folder opens, so that
// a box says what became of the logs.
class NoFolderOpenerForm : public TForm1 {
 public:
  using TForm1::TForm1;
  QStringList openedFolders;
  bool OpenFolder(const QString& Folder) override {
    openedFolders << Folder;
    return false;
  }
};

class CommLogWindow : public MainWindowTest {
 protected:
  ExplorerForm& Form() { return static_cast<ExplorerForm&>(*form); }

  // A module attached and read, in service mode on the Log page, with empty logs.
  void StartOnLogPage(const std::string& settings = "") {
    WriteSettings("Code=48061\n" + settings);
    Start<ExplorerForm>();
    ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
    form->PC1->setCurrentWidget(form->LogPage());
    form->UsartLog.clear();
    form->LogPage()->Memo1->clear();
  }

  // One piece of modem traffic through the module; waits until the window has logged it.
  void Push(const std::string& text, bool outGoing) {
    const size_t before = form->UsartLog.size();
    module->PushModemTraffic(text, outGoing);
    ASSERT_TRUE(WaitUntil([&] { return form->UsartLog.size() != before; })) << text;
  }

  QString LogsFolder() const { return home.filePath("data/RUX6 Loader/Logs"); }

  QStringList LogFiles() const { return QDir(LogsFolder()).entryList(QDir::Files, QDir::Name); }

  Lines Load(const QString& name, const std::string& passphrase = "TQW5Miren") {
    const TLoadedStrings loaded = LoadEncryptedStrings(LogsFolder() + "/" + name, passphrase);
    EXPECT_EQ(loaded.Status, TLoadStatus::Ok) << loaded.Reason.toStdString();
    return loaded.Lines;
  }

  QStringList MemoLines() const {
    const QString text = form->LogPage()->Memo1->toPlainText();
    return text.isEmpty() ? QStringList{} : text.split('\n');
  }

  // The line carries the time stamp of a moment between the two.
  static bool StampedBetween(const std::string& line, const QDateTime& from, const QDateTime& to,
                             const std::string& rest) {
    for (QDateTime t = from.addSecs(-1); t <= to.addSecs(1); t = t.addSecs(1))
      if (line == UsartDateTimeText(t) + " " + rest) return true;
    return false;
  }
};

TEST_F(CommLogWindow, ModemTrafficBecomesTimeStampedMarkedLines) {
  StartOnLogPage();
  const QDateTime from = QDateTime::currentDateTime();
  Push("AT+CSQ\r", true);
  Push("\r\n+CSQ: 17,0\r\n", false);
  Push(std::string("OK\r\n\0", 5), false);
  const QDateTime to = QDateTime::currentDateTime();
  ASSERT_EQ(form->UsartLog.size(), 3u);
  EXPECT_TRUE(StampedBetween(form->UsartLog[0], from, to, ">>AT+CSQ")) << form->UsartLog[0];
  EXPECT_TRUE(StampedBetween(form->UsartLog[1], from, to, "<< +CSQ: 17,0 ")) << form->UsartLog[1];
  EXPECT_TRUE(StampedBetween(form->UsartLog[2], from, to, "<<OK .")) << form->UsartLog[2];
  EXPECT_EQ(MemoLines().size(), 3);
  EXPECT_TRUE(MemoLines().back().endsWith("<<OK ."));
}

TEST_F(CommLogWindow, MemoShowsLinesOnlyWhileUnlockedOnTheLogPageOutsideRestrictedMode) {
  StartOnLogPage();
  struct Case {
    bool restricted, logPage, locked, shown;
  } cases[] = {
      {false, true, false, true},
      {true, true, false, false},
      {false, false, false, false},
      {false, true, true, false},
  };
  for (const auto& c : cases) {
    form->LogPage()->Memo1->clear();
    form->RestrictedMode = c.restricted;
    form->PC1->setCurrentWidget(c.logPage ? static_cast<QWidget*>(form->LogPage()) : form->GprsPage());
    form->LogPage()->CheckBox1->setChecked(c.locked);
    const size_t before = form->UsartLog.size();
    Push("OK\r\n", false);
    EXPECT_EQ(form->UsartLog.size(), before + 1);
    EXPECT_EQ(MemoLines().size(), c.shown ? 1 : 0) << c.restricted << c.logPage << c.locked;
  }
  form->LogPage()->CheckBox1->setChecked(false);
  form->RestrictedMode = false;
  form->PC1->setCurrentWidget(form->LogPage());
  Push("OK\r\n", false);
  ASSERT_FALSE(MemoLines().isEmpty());
  form->LogPage()->Button3->click();
  EXPECT_TRUE(MemoLines().isEmpty());
  EXPECT_EQ(form->UsartLog.size(), 5u);  // "Clear" leaves the log itself alone
}

TEST_F(CommLogWindow, RegistersGoBeforeOutgoingTextAndBecomeTwoSavedLines) {
  StartOnLogPage();
  SimStatusFields status;
  status.MC55iCR = 0x12;
  status.MC55iSR = 0x00;
  status.MC55iFlags = 0x8F;
  status.TCPSR = 0x0102;
  module->SetStatusFields(status);
  form->LogPage()->CheckBox12->setChecked(true);
  Push("AT", true);
  Push("OK\r\n", false);
  ASSERT_EQ(form->UsartLog.size(), 2u);
  const std::string registers = "MC55iCR:12 MC55iSR00 MC55iFlags8F TCPSR0102";
  const std::string& item = form->UsartLog[0];
  EXPECT_NE(item.find(" " + registers + "\r\n>>AT"), std::string::npos) << item;
  EXPECT_EQ(item.substr(item.size() - registers.size() - 6), registers + "\r\n>>AT");
  EXPECT_EQ(MemoLines().size(), 3);

  form->TntButton4->click();
  ASSERT_EQ(LogFiles().size(), 1);
  const Lines saved = Load(LogFiles().front());
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_TRUE(saved[0].ends_with(registers));
  EXPECT_EQ(saved[1], ">>AT");
  EXPECT_TRUE(saved[2].ends_with(" <<OK "));
}

TEST_F(CommLogWindow, ModemLinesSetTheOperatorAndAddFirmwareUpdateRows) {
  StartOnLogPage();
  form->Timer1->stop();  // it would show the operator and clear the change flag
  Push("\r\n+COPS: 0,2,\"24601\",7\r\n\r\nOK\r\n", false);
  EXPECT_EQ(ModuleFlags.OperatorCode, "24601");
  EXPECT_EQ(ModuleFlags.AccessTech, "LTE");
  EXPECT_TRUE(ModuleFlags.OperatorChanged);

  ModuleFlags.OperatorChanged = false;
  Push("+COPS: 0,0,\"Tele2\",2\r\n", false);
  EXPECT_EQ(ModuleFlags.OperatorName, "Tele2");
  EXPECT_EQ(ModuleFlags.OperatorCode, "24601");
  EXPECT_EQ(ModuleFlags.AccessTech, "3G");

  ModuleFlags.OperatorChanged = false;
  Push("+COPS: 0\r\n", false);
  EXPECT_FALSE(ModuleFlags.OperatorChanged);

  Push("AT+COPS=1,2,\"24602\"\r", true);
  EXPECT_EQ(ModuleFlags.OperatorCode, "");
  EXPECT_EQ(ModuleFlags.OperatorName, "");
  EXPECT_EQ(ModuleFlags.AccessTech, "");
  EXPECT_TRUE(ModuleFlags.OperatorChanged);

  EXPECT_TRUE(logWindow.rows.empty());
  Push("^SFOTA: 2\r\n", false);
  ASSERT_EQ(logWindow.rows.size(), 1u);
  const FakeLogWindow::Row& row = logWindow.rows[0];
  EXPECT_EQ(row.Short, "MFOTA");
  EXPECT_EQ(row.Data, "<<^SFOTA: 2 ");
  EXPECT_EQ(row.Color, 0xF0CAA6u);
  EXPECT_EQ(row.Category, 34);
  EXPECT_EQ(row.DateText, "");
}

TEST_F(CommLogWindow, ClosingSavesBothLogsAsAPairNamedAfterThePeriod) {
  StartOnLogPage();
  Push("AT\r", true);
  Push("OK\r\n", false);
  const Lines usart = form->UsartLog;
  logWindow.commLog = {"05.03.2024 09:07:01\t0C1FA0"};
  form->LogPeriodStart = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 40));
  const QDateTime closedFrom = QDateTime::currentDateTime();
  form->close();
  const QDateTime closedTo = QDateTime::currentDateTime();

  const QStringList files = LogFiles();
  ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
  const QString stem = files.filter("_comm.rxl").value(0).chopped(9);
  EXPECT_TRUE(files.contains(stem + ".rxl")) << files.join(", ").toStdString();
  const QDateTime start(QDate(2024, 3, 5), QTime(9, 7, 40));
  EXPECT_TRUE(stem == PeriodLogName(start, closedFrom) || stem == PeriodLogName(start, closedTo)) << stem.toStdString();
  EXPECT_TRUE(stem.startsWith("2024_3_5 9_7 - "));

  EXPECT_EQ(Load(stem + ".rxl"), usart);
  const Lines comm = Load(stem + "_comm.rxl");
  ASSERT_EQ(comm.size(), 2u);
  EXPECT_EQ(comm[0], "05.03.2024 09:07:01\t0C1FA0");
  EXPECT_EQ(comm[1], "\t46202020");
  EXPECT_TRUE(logWindow.commLog.empty());
  EXPECT_TRUE(Form().shownPaths.isEmpty());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CommLogWindow, SaveLogToFileUsesTheConfiguredPassphraseAndShowsTheFile) {
  StartOnLogPage("LogPassphrase=Shop secret 7\n");
  Push("OK\r\n", false);
  const QDateTime before = QDateTime::currentDateTime();
  form->TntButton4->click();
  ASSERT_EQ(LogFiles().size(), 1);
  const QString file = LogsFolder() + "/" + LogFiles().front();
  EXPECT_EQ(Form().shownPaths, QStringList{file});
  EXPECT_TRUE(form->UsartLog.empty());
  EXPECT_EQ(form->LogPeriodStart, form->LogPeriodEnd);  // the next period begins
  EXPECT_GE(form->LogPeriodEnd, before);

  EXPECT_EQ(Load(LogFiles().front(), "Shop secret 7").size(), 1u);
  EXPECT_EQ(LoadEncryptedStrings(file, "TQW5Miren").Status, TLoadStatus::WrongPassphrase);
}

TEST_F(CommLogWindow, OnlyLiveRecordsWriteOnlyTheCommFileAndShowTheFolder) {
  StartOnLogPage();
  logWindow.commLog = {"05.03.2024 09:07:01\t0C1FA0"};
  form->TntButton4->click();
  const QStringList files = LogFiles();
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files.front().endsWith("_comm.rxl"));
  ASSERT_EQ(Form().shownPaths.size(), 1);
  EXPECT_EQ(QFileInfo(Form().shownPaths.front()).canonicalFilePath(), QFileInfo(LogsFolder()).canonicalFilePath());

  // Nothing to save: no file, and the folder is shown.
  form->TntButton4->click();
  EXPECT_EQ(LogFiles().size(), 1);
  EXPECT_EQ(Form().shownPaths.size(), 2);
}

// Saves within one minute give one name; each later pair gets a counter, keeps its own
// records, and the Log page says where it went.
TEST_F(CommLogWindow, SavesInOneMinuteEachKeepTheirOwnPair) {
  StartOnLogPage();
  ASSERT_TRUE(WaitUntil([] { return QTime::currentTime().second() < 55; }, 6000));
  form->LogPeriodStart = QDateTime::currentDateTime();
  const QString name = PeriodLogName(form->LogPeriodStart, form->LogPeriodStart);
  const char* records[] = {"first", "second", "third"};
  for (const char* record : records) {
    form->UsartLog = {"05.03.2024 09:07:01 <<" + std::string(record)};
    logWindow.commLog = {"05.03.2024 09:07:01\t" + BytesToHex(StrToBytes(record))};
    form->SaveSessionLogs(false);
  }
  const QString stems[] = {name, name + " (2)", name + " (3)"};
  ASSERT_EQ(LogFiles().size(), 6) << LogFiles().join(", ").toStdString();
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(Load(stems[n] + ".rxl"), Lines{"05.03.2024 09:07:01 <<" + std::string(records[n])});
    const Lines comm = Load(stems[n] + "_comm.rxl");
    ASSERT_EQ(comm.size(), 2u);
    EXPECT_EQ(comm[0], "05.03.2024 09:07:01\t" + BytesToHex(StrToBytes(records[n])));
  }
  const QString note = MemoLines().constLast();
  EXPECT_TRUE(note.contains(QDir::toNativeSeparators(LogsFolder() + "/" + stems[2] + ".rxl"))) << note.toStdString();
  EXPECT_TRUE(note.contains(QDir::toNativeSeparators(LogsFolder() + "/" + stems[2] + "_comm.rxl"))) << note.toStdString();
}

// A long modem line does not leave the view scrolled sideways: the lines after it come
// with the start of the lines, their time stamps, in sight. A view the user has scrolled
// sideways himself stays where he put it.
TEST_F(CommLogWindow, TheMemoKeepsTheStartOfTheLinesInSightUnlessScrolledSideways) {
  StartOnLogPage();
  form->show();
  QScrollBar* sideways = form->LogPage()->Memo1->horizontalScrollBar();
  const QString longLine = QStringLiteral("05.03.2024 09:07:01 <<+CMGR: ") + QString(400, u'x');
  const QString shortLine = QStringLiteral("05.03.2024 09:07:02 <<OK");
  auto pushAndShow = [&](const QString& line) {
    form->LogPage()->AppendLogText(line);
    Settle(20);
  };
  pushAndShow(longLine);
  ASSERT_GT(sideways->maximum(), 0);
  EXPECT_EQ(sideways->value(), 0);
  for (const QString& line : {shortLine, longLine, shortLine}) {
    pushAndShow(line);
    EXPECT_EQ(sideways->value(), 0) << line.size();
  }

  sideways->triggerAction(QAbstractSlider::SliderPageStepAdd);  // the user scrolls sideways
  const int chosen = sideways->value();
  ASSERT_GT(chosen, 0);
  for (const QString& line : {shortLine, longLine}) {
    pushAndShow(line);
    EXPECT_EQ(sideways->value(), chosen) << line.size();
  }

  sideways->triggerAction(QAbstractSlider::SliderToMinimum);  // and back to the start
  pushAndShow(longLine);
  EXPECT_EQ(sideways->value(), 0);

  // A line added while another page is shown, as the note of a save made from there.
  form->PC1->setCurrentWidget(form->GprsPage());
  pushAndShow(longLine);
  form->PC1->setCurrentWidget(form->LogPage());
  Settle(20);
  EXPECT_EQ(sideways->value(), 0);
}

// The Log page's own texts in each language of the shipped table: where the logs went,
// and the SN/IMEI list without a file name.
TEST_F(CommLogWindow, TheLogPagesOwnTextsSpeakEveryShippedLanguage) {
  const QString table = home.filePath("data/RUX6 Loader/comps.txt");
  ASSERT_TRUE(QFile::remove(table));
  ASSERT_TRUE(QFile::copy(QStringLiteral(RUX_SHIPPED_COMPS), table));
  StartOnLogPage();
  ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
  const struct {
    const char *saved, *noFileName;  // UTF-8
  } languages[] = {
      {"Saved:", "File name field is blank"},
      {"Išsaugota:", "Failo pavadinimo laukas tuščias"},
      {"Сохранено:", "Поле имени файла пустое"},
  };
  ASSERT_GE(form->ComboBox6->count(), static_cast<int>(std::size(languages)));
  for (int i = 0; i < static_cast<int>(std::size(languages)); ++i) {
    SCOPED_TRACE(i);
    form->ComboBox6->setCurrentIndex(i);
    form->ComboBox6Change(true);
    Push("OK\r\n", false);
    form->TntButton4->click();
    const QString note = MemoLines().constLast();
    const QString file = QDir::toNativeSeparators(QFileInfo(Form().shownPaths.constLast()).absoluteFilePath());
    EXPECT_TRUE(note.contains(u' ' + QString::fromUtf8(languages[i].saved) + u' ' + file)) << note.toStdString();

    form->LogPage()->TntCheckBox3->setChecked(true);
    form->LogPage()->TntEdit2->clear();
    dialogs.shown.clear();
    form->LogPage()->SaveSnImeiToFile("RUX6G", "SN1", "356000000000001");
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QString::fromUtf8(languages[i].noFileName)});
  }
}

TEST_F(CommLogWindow, TheLinePastFifteenThousandSavesBothLogsAndEmptiesTheMemo) {
  StartOnLogPage();
  form->UsartLog.assign(UsartLogSaveLines - 1, "05.03.2024 09:07:01 <<old line");
  logWindow.commLog = {"05.03.2024 09:07:01\t0C1FA0"};
  Push("OK\r\n", false);
  EXPECT_EQ(form->UsartLog.size(), UsartLogSaveLines);
  EXPECT_TRUE(LogFiles().isEmpty());
  ASSERT_EQ(MemoLines().size(), 1);

  const QDateTime from = QDateTime::currentDateTime();
  Push("AT\r", true);
  const QDateTime to = QDateTime::currentDateTime();
  EXPECT_TRUE(form->UsartLog.empty());
  ASSERT_EQ(MemoLines().size(), 1);  // only where the files went
  EXPECT_TRUE(MemoLines()[0].contains(" Saved: ")) << MemoLines()[0].toStdString();
  // Stamped as the screen stamps, so it reads right in every language.
  EXPECT_TRUE(MemoLines()[0].startsWith(DateTimeText(from) + " ") || MemoLines()[0].startsWith(DateTimeText(to) + " "))
      << MemoLines()[0].toStdString();
  EXPECT_TRUE(logWindow.commLog.empty());
  ASSERT_EQ(LogFiles().size(), 2);
  for (const QString& f : LogFiles()) {
    const Lines lines = Load(f);
    if (f.endsWith("_comm.rxl"))
      EXPECT_EQ(lines.size(), 2u);
    else
      EXPECT_EQ(lines.size(), UsartLogSaveLines + 1);
  }
  EXPECT_TRUE(Form().shownPaths.isEmpty());

  Push("OK\r\n", false);
  EXPECT_EQ(form->UsartLog.size(), 1u);
}

TEST_F(CommLogWindow, AFailedSaveKeepsTheLinesAndReportsOnce) {
  StartOnLogPage();
  {
    QFile blocker(LogsFolder());  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  form->UsartLog.assign(UsartLogSaveLines, "05.03.2024 09:07:01 <<old line");
  logWindow.commLog = {"05.03.2024 09:07:01\t0C1FA0"};
  Push("OK\r\n", false);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
  EXPECT_TRUE(dialogs.shown[0].text.contains("Logs")) << dialogs.shown[0].text.toStdString();
  EXPECT_EQ(form->UsartLog.size(), UsartLogSaveLines + 1);
  EXPECT_EQ(logWindow.commLog.size(), 1u);
  EXPECT_EQ(MemoLines().size(), 1);

  Push("AT\r", true);
  EXPECT_EQ(dialogs.shown.size(), 1u);  // no box for every further line

  form->TntButton4->click();
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_TRUE(Form().shownPaths.isEmpty());

  QFile::remove(LogsFolder());
  form->TntButton4->click();
  EXPECT_TRUE(form->UsartLog.empty());
  EXPECT_TRUE(logWindow.commLog.empty());
  EXPECT_EQ(LogFiles().size(), 2);
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

// A disk that fills up (here a file-size limit) leaves no file cut short: the error names
// the file once with the platform's reason, and the list of that file keeps its lines
// (CommLog too, when its turn had not come) for the next save.
TEST_F(CommLogWindow, AFullDiskKeepsTheLinesAndSaysWhy) {
  struct Case {
    size_t usartLines, commLines;
    const char* failing;
  } cases[] = {{60, 1, ".rxl"}, {1, 60, "_comm.rxl"}};
  StartOnLogPage();
  for (const auto& c : cases) {
    QDir(LogsFolder()).removeRecursively();
    dialogs.shown.clear();
    Form().shownPaths.clear();
    const Lines usart(c.usartLines, "05.03.2024 09:07:01 <<+CSQ: 17,0 OK ");
    const Lines comm(c.commLines, "05.03.2024 09:07:01\t0C1FA00C1FA00C1FA0");
    form->UsartLog = usart;
    logWindow.commLog = comm;
    {
      FileSizeLimit limit(2048);
      form->TntButton4->click();
    }
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.failing;
    const QString message = dialogs.shown[0].text;
    EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
    EXPECT_EQ(message.count(".rxl"), 1) << message.toStdString();
    EXPECT_TRUE(message.contains(c.failing)) << message.toStdString();
    EXPECT_TRUE(message.contains("File too large")) << message.toStdString();
    EXPECT_TRUE(Form().shownPaths.isEmpty());
    EXPECT_EQ(logWindow.commLog, comm) << c.failing;
    EXPECT_EQ(form->UsartLog, c.failing == std::string(".rxl") ? usart : Lines{}) << c.failing;
    for (const QString& file : LogFiles()) EXPECT_EQ(Load(file).size(), c.usartLines) << file.toStdString();

    form->TntButton4->click();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(form->UsartLog.empty());
    EXPECT_TRUE(logWindow.commLog.empty());
    const QStringList comms = LogFiles().filter("_comm.rxl");
    ASSERT_EQ(comms.size(), 1);
    EXPECT_EQ(Load(comms[0]).size(), c.commLines + 1);  // closed by one "F" record
  }
}

// The error box of a failed "_comm" save runs the event loop, so live records arrive
// while it is open: they stay, after the lines that were there, and the next save holds
// them all closed by a single "F" record.
TEST_F(CommLogWindow, RecordsArrivingDuringAFailedSaveAreKeptInOrder) {
  StartOnLogPage();
  const Lines comm(60, "05.03.2024 09:07:01\t0C1FA00C1FA00C1FA0");
  const Lines arriving = {"05.03.2024 09:07:02\t0C1FA1", "05.03.2024 09:07:03\t0C1FA2"};
  logWindow.commLog = comm;
  dialogs.whileOpen = [&] {
    for (const std::string& line : arriving) logWindow.commLog.push_back(line);
    dialogs.whileOpen = nullptr;
  };
  {
    FileSizeLimit limit(1024);
    form->TntButton4->click();
  }
  ASSERT_EQ(dialogs.shown.size(), 1u);
  Lines expected = comm;
  expected.insert(expected.end(), arriving.begin(), arriving.end());
  EXPECT_EQ(logWindow.commLog, expected);

  form->TntButton4->click();
  EXPECT_TRUE(logWindow.commLog.empty());
  const QStringList comms = LogFiles().filter("_comm.rxl");
  ASSERT_EQ(comms.size(), 1);
  const Lines saved = Load(comms[0]);
  ASSERT_EQ(saved.size(), expected.size() + 1);
  EXPECT_EQ(Lines(saved.begin(), saved.end() - 1), expected);
  EXPECT_TRUE(saved.back().ends_with("\t46202020")) << saved.back();  // "F" and three blanks
}

// "Save log to file" says what happened, in the user's language: where the logs went,
// that there was nothing to save, or why the Logs folder could not be made (a plain file
// of that name in its place). Only what had lines is written; a failure keeps the lines.
TEST_F(CommLogWindow, SaveLogToFileSaysWhatHappenedInEveryShippedLanguage) {
  {
    QFile shipped(QStringLiteral(RUX_SHIPPED_COMPS));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteFileBytes(home.filePath("data/RUX6 Loader/comps.txt"), shipped.readAll());
  }
  Start<NoFolderOpenerForm>(false);
  ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
  ASSERT_GE(form->ComboBox6->count(), 3);
  auto& opener = static_cast<NoFolderOpenerForm&>(*form);
  const QString folder = LogsFolder() + "/";
  enum class Logs { Folder, PlainFile };
  struct Case {
    const char* name;
    Logs logs;
    Lines usart, comm;
    int phrase;  // the box's first words
    dlg::Kind kind;
  } cases[] = {
      {"nothing to save", Logs::Folder, {}, {}, 374, dlg::Kind::Information},
      {"only live records", Logs::Folder, {}, {"05.03.2024 09:07:01\t0C1FA0"}, 337, dlg::Kind::Information},
      {"Logs a plain file, nothing to save", Logs::PlainFile, {}, {}, 306, dlg::Kind::Error},
      {"Logs a plain file, lines waiting", Logs::PlainFile, {"05.03.2024 09:07:01 <<OK "},
       {"05.03.2024 09:07:01\t0C1FA0"}, 306, dlg::Kind::Error},
  };
  std::map<int, QString> english;
  for (int language = 0; language < 3; ++language) {
    form->ComboBox6->setCurrentIndex(language);
    form->ComboBox6Change(true);
    for (const Case& c : cases) {
      SCOPED_TRACE(form->ComboBox6->currentText().toStdString() + ": " + c.name);
      QDir(LogsFolder()).removeRecursively();
      QFile::remove(LogsFolder());
      if (c.logs == Logs::PlainFile) WriteFileBytes(LogsFolder(), "not a folder");
      form->UsartLog = c.usart;
      logWindow.commLog = c.comm;
      dialogs.shown.clear();
      opener.openedFolders.clear();
      const QDateTime periodStart = form->LogPeriodStart;

      form->TntButton4->click();
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].kind, c.kind);
      const QString text = dialogs.shown[0].text;
      const QString said = PhraseText(c.phrase);
      if (language == 0) english[c.phrase] = said;
      if (language > 0) {
        EXPECT_NE(said, english[c.phrase]) << "translated";
      }
      if (c.logs == Logs::PlainFile) {
        EXPECT_EQ(text.section(u'\n', 0, 0), said + u' ' + UnbrokenPath(LogsFolder())) << text.toStdString();
        EXPECT_FALSE(text.section(u'\n', 1).isEmpty()) << "the platform's reason";
        EXPECT_FALSE(text.contains(PhraseText(377))) << "a later save comes";
        EXPECT_TRUE(opener.openedFolders.isEmpty());
        EXPECT_EQ(form->UsartLog, c.usart);
        EXPECT_EQ(logWindow.commLog, c.comm);
        EXPECT_EQ(form->LogPeriodStart, periodStart) << "the period goes on";
      } else {
        EXPECT_EQ(text, said + u'\n' + UnbrokenPath(folder));
        EXPECT_EQ(opener.openedFolders.size(), 1);
        EXPECT_EQ(LogFiles().size(), c.comm.empty() ? 0 : 1);
        EXPECT_TRUE(logWindow.commLog.empty());
      }
    }
  }
  EXPECT_EQ(english[374], "Nothing to save: no new log lines. Saved logs are in:");
  EXPECT_EQ(english[306], "Could not create the folder");
  QFile::remove(LogsFolder());
}

// At close no later save comes: a Logs folder that cannot be made (a plain file of that
// name) or a full disk brings one box that names the folder or file whole on its line and
// says that the period's lines are not saved, in the user's language.
TEST_F(CommLogWindow, ClosingWithoutAPlaceForTheLogsSaysTheLinesAreNotSavedInEveryShippedLanguage) {
  {
    QFile shipped(QStringLiteral(RUX_SHIPPED_COMPS));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteFileBytes(home.filePath("data/RUX6 Loader/comps.txt"), shipped.readAll());
  }
  constexpr int notSavedAtClose = 377;
  struct Case {
    const char* name;
    bool logsPlainFile;  // else a full disk
    int phrase;          // the box's first words
  } cases[] = {{"Logs a plain file", true, 306}, {"a full disk", false, 353}};
  QString englishNote;
  for (int language = 0; language < 3; ++language) {
    for (const Case& c : cases) {
      busy.reset();
      form.reset();
      Start(false);
      ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
      form->ComboBox6->setCurrentIndex(language);
      form->ComboBox6Change(true);
      SCOPED_TRACE(form->ComboBox6->currentText().toStdString() + ": " + c.name);
      QDir(LogsFolder()).removeRecursively();
      if (c.logsPlainFile) WriteFileBytes(LogsFolder(), "not a folder");
      form->UsartLog.assign(60, "05.03.2024 09:07:01 <<+CSQ: 17,0 OK ");
      logWindow.commLog = {"05.03.2024 09:07:01\t0C1FA0"};
      dialogs.shown.clear();
      {
        FileSizeLimit limit(c.logsPlainFile ? RLIM_INFINITY : 1024);
        form->close();
      }
      QFile::remove(LogsFolder());
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
      const QStringList lines = dialogs.shown[0].text.split(u'\n');
      ASSERT_EQ(lines.size(), 3) << dialogs.shown[0].text.toStdString();
      const QString note = PhraseText(notSavedAtClose);
      if (language == 0) englishNote = note;
      if (language > 0) {
        EXPECT_NE(note, englishNote) << "translated";
      }
      if (c.logsPlainFile) {
        EXPECT_EQ(lines[0], PhraseText(c.phrase) + u' ' + UnbrokenPath(LogsFolder()));
      } else {
        EXPECT_TRUE(lines[0].startsWith(PhraseText(c.phrase) + u' ' + UnbrokenPath(LogsFolder() + "/")))
            << lines[0].toStdString();
      }
      EXPECT_FALSE(lines[1].isEmpty()) << "the platform's reason";
      EXPECT_EQ(lines[2], note);
    }
  }
  EXPECT_EQ(englishNote, "The program is closing: the log lines of this period are not saved.");
}

TEST_F(CommLogWindow, EventLogTableIsEmptiedPastSixtyThousandRows) {
  StartOnLogPage();
  logWindow.rows.assign(EventLogMaxRows, FakeLogWindow::Row{"s", "d", 0, 1, ""});
  Push("OK\r\n", false);
  EXPECT_EQ(logWindow.rows.size(), EventLogMaxRows);
  logWindow.rows.push_back(FakeLogWindow::Row{"s", "d", 0, 1, ""});
  Push("OK\r\n", false);
  EXPECT_TRUE(logWindow.rows.empty());
}

TEST_F(CommLogWindow, ComprLogShowsTheCompactLogWindowWithoutWaiting) {
  StartOnLogPage();
  form->LogPage()->btn2->click();  // none set: nothing happens
  QWidget compactLog;
  form->SetCompactLogWindow(&compactLog);
  form->LogPage()->btn2->click();
  EXPECT_TRUE(compactLog.isVisible());
  EXPECT_FALSE(compactLog.isModal());
}

}  // namespace
