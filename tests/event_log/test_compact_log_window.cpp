// The compact-log window against the simulated module through a real link: the read
// chain, refresh, saving and opening files.
#include "ApplyLanguage.h"
#include "Kalbos.h"
#include "LinkTiming.h"
#include "RUX2_SDK.h"
#include "RUXx_LogDecompressorForm.h"
#include "RealMessageBoxes.h"
#include "ScriptedDialogs.h"
#include "SimulatedModule.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs Qt events in 5 ms slices with short sleeps until the condition holds or the time runs out.
// It returns a final check, so a condition met right at the deadline still counts.
bool RunUntil(const std::function<bool()>& Done, int TimeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!Done() && clock.elapsed() < TimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return Done();
}

// The condition is never true, so this just runs the event loop for Ms.
void Pump(int Ms) { RunUntil([] { return false; }, Ms); }

using Blocks = std::vector<tduomenys>;
// A single zero length byte, the end marker of the compact log.
const tduomenys EndBlock = {0};

class CompactLogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the link and the form are built, and unset in TearDown.
    qputenv("RUX6_HOME", home.path().toUtf8());
    link = std::make_unique<TRUX2>(MakeSimulatedTransport(DefaultSimulatedProduct, &module));
    // Fails SetUp, before any form exists, if the simulated module is not connected and monitoring
    // within 5 s.
    ASSERT_TRUE(RunUntil([this] { return link->FConnected && link->FMonitoring; }));
    form = std::make_unique<TLDForm>(link.get());
    form->show();
  }
  void TearDown() override { qunsetenv("RUX6_HOME"); }

  // Command codes the link wrote since the last call.
  std::vector<uint8_t> TakeCodes() {
    // Keeps only the code of each written command. Clearing the outputs means the next call sees
    // only newer writes.
    std::vector<uint8_t> codes;
    for (const auto& [code, first] : module->Commands()) codes.push_back(code);
    module->ClearOutputs();
    return codes;
  }
  // The label shows "Done" once the read chain has ended.
  bool Done() const { return form->lbl1->text().startsWith("Done"); }
  // Waits for the end reply and the monitoring command after it.
  void WaitForEnd() {
    ASSERT_TRUE(RunUntil([this] { return Done(); }));
    ASSERT_TRUE(RunUntil([this] { return !module->Commands().empty() && module->Commands().back().first == 0x41; }));
    // Gives any write after 0x41 time to land, so the caller's TakeCodes sees all the traffic.
    Pump(20);
  }
  // Loads the blocks and the end block into the module, drops earlier codes, then starts the read
  // with btn1.
  void Read(const Blocks& Log) {
    module->SetCompactLog(Log, EndBlock);
    TakeCodes();
    form->btn1->click();
    WaitForEnd();
  }
  QStringList MemoLines() const {
    const QString text = form->mmo1->toPlainText();
    // Splitting an empty text would give one empty line, so an empty memo maps to no lines.
    return text.isEmpty() ? QStringList() : text.split('\n');
  }

  ScriptedDialogs dialogs;
  QTemporaryDir home;
  SimulatedModule* module = nullptr;
  std::unique_ptr<TRUX2> link;
  std::unique_ptr<TLDForm> form;  // goes before the link it listens to
};

QString Tabs(int n) { return QString(n, '\t'); }

// The read starts with one 0x4A, then sends one 0x4B per block, the end block included (4 + 1),
// then 0x41. The byte total is the sum of the length bytes: 5 + 4 + 1 + 2 = 12.
TEST_F(CompactLogWindow, ReadsBlockByBlockUntilTheEndAndThenMonitors) {
  Read({{5, 1, 0x18, 0x53, 0x2A, 0x6D}, {4, 4, 0x09, 0x00, 0x0F}, {1, 5}, {2, 36, 7}});
  EXPECT_EQ(TakeCodes(), (std::vector<uint8_t>{0x4A, 0x4B, 0x4B, 0x4B, 0x4B, 0x4B, 0x41}));
  EXPECT_EQ(form->lbl1->text(), "Done, got 4 events (12 bytes)");
  const QString date = QLocale().toString(QDate(2024, 3, 10), QLocale::ShortFormat);
  EXPECT_EQ(MemoLines(), (QStringList{"Timestamp\t" + Tabs(12) + date + " 13:05:11",
                                      "Modem Status\tSignal:15\tpresent\tTCP connected\t", "Modem soft restart\t",
                                      "Unknown event\t36"}));
}

// The simulated module's own log, with its replies and status reports delayed as a real
// module's are.
class CompactLogDelays : public CompactLogWindow, public ::testing::WithParamInterface<int> {};

// Whatever the delay, the module's own log takes ten block requests and gives 9 events of 46
// bytes, all with known ids.
TEST_P(CompactLogDelays, TheModulesOwnLogIsReadToItsEnd) {
  module->SetReplyDelay(GetParam());
  module->SetStatusDelay(GetParam());
  TakeCodes();
  form->btn1->click();
  WaitForEnd();
  std::vector<uint8_t> expected{0x4A};
  expected.insert(expected.end(), 10, 0x4B);
  expected.push_back(0x41);
  EXPECT_EQ(TakeCodes(), expected);
  EXPECT_EQ(form->lbl1->text(), "Done, got 9 events (46 bytes)");
  EXPECT_TRUE(MemoLines().first().startsWith("Compressor version\t01"));
  EXPECT_FALSE(form->mmo1->toPlainText().contains("Unknown event"));
}

// Names the instances "0ms", "5ms" and "20ms".
INSTANTIATE_TEST_SUITE_P(Delays, CompactLogDelays, ::testing::Values(0, 5, 20),
                         [](const ::testing::TestParamInfo<int>& Info) { return std::to_string(Info.param) + "ms"; });

// With only the end block there is a single 0x4B, and the old memo text is cleared.
TEST_F(CompactLogWindow, EndReplyAtOnceShowsNoEventsAndStillMonitors) {
  form->mmo1->setPlainText("old");
  Read({});
  EXPECT_EQ(TakeCodes(), (std::vector<uint8_t>{0x4A, 0x4B, 0x41}));
  EXPECT_EQ(form->lbl1->text(), "Done, got 0 events (0 bytes)");
  EXPECT_EQ(form->mmo1->toPlainText(), "");
}

// The setup event's text holds line breaks, so it fills four memo lines, the last empty after the
// trailing break. Sixty events before it make the memo scroll, so maximum > 0 shows there is a
// scroll to test.
TEST_F(CompactLogWindow, LinesWithLineBreaksShowAsSeveralAndTheEndIsInView) {
  Blocks log(60, {4, 4, 0x09, 0x00, 0x0F});
  log.push_back({9, 2, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00});
  Read(log);
  const QStringList lines = MemoLines();
  ASSERT_EQ(lines.size(), 60 + 4);
  EXPECT_EQ(lines.mid(60), (QStringList{"Modem setup\t", "GPIOLED\t\tOK", "GMM\t\tERROR", ""}));
  QScrollBar* bar = form->mmo1->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

// Refresh clears the memo at once, checked before any waiting, and goes on with 0x4B without a new
// 0x4A. The totals include the earlier event (1 + 4 = 5 bytes), and the memo shows both events
// again.
TEST_F(CompactLogWindow, RefreshEmptiesTheMemoAndAppendsWhatTheModuleStillSends) {
  Read({{1, 5}});
  ASSERT_EQ(MemoLines(), QStringList{"Modem soft restart\t"});

  module->SetCompactLog({{4, 4, 0x09, 0x00, 0x0F}}, EndBlock);
  TakeCodes();
  form->mniRefresh->trigger();
  EXPECT_EQ(form->mmo1->toPlainText(), "");
  // Cleared so that Done() waits for this read's label, not the previous one.
  form->lbl1->clear();
  WaitForEnd();
  EXPECT_EQ(TakeCodes(), (std::vector<uint8_t>{0x4B, 0x4B, 0x41}));
  EXPECT_EQ(form->lbl1->text(), "Done, got 2 events (5 bytes)");
  const QStringList both = {"Modem soft restart\t", "Modem Status\tSignal:15\tpresent\tTCP connected\t"};
  EXPECT_EQ(MemoLines(), both);

  // A double-click on the memo does the same; the module has nothing more.
  form->lbl1->clear();
  // Sent to the viewport, where the plain-text edit receives its mouse events. Only the end block
  // is left, so one 0x4B follows.
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(form->mmo1->viewport(), &click);
  EXPECT_EQ(form->mmo1->toPlainText(), "");
  WaitForEnd();
  EXPECT_EQ(TakeCodes(), (std::vector<uint8_t>{0x4B, 0x41}));
  EXPECT_EQ(MemoLines(), both);
}

// A reply whose second byte is 0x4C, and a one-byte reply, change nothing and send nothing.
TEST_F(CompactLogWindow, OtherRepliesAreIgnoredAndDamagedBlocksLeftOut) {
  form->lbl1->setText("before");
  tduomenys other(InputReportDataSize, 0);
  other[1] = 0x4C;
  form->MLCEventReceived(link.get(), other);
  form->MLCEventReceived(link.get(), {0x00});
  Pump(20);
  EXPECT_EQ(form->lbl1->text(), "before");
  EXPECT_TRUE(TakeCodes().empty());

  // Length 61 cannot fit the report. This block is left out and counted as damaged, and the read
  // goes on to decode the next one.
  tduomenys tooLong(61, 0x11);
  tooLong[0] = 61;  // its data would run past the report
  Read({tooLong, {3, 8, 0x01, 0x02}});
  EXPECT_EQ(form->lbl1->text(), "Done, got 1 events (3 bytes), 1 damaged blocks left out");
  EXPECT_EQ(MemoLines(), QStringList{"TCP connect\t2 OK\t"});
}

// The save creates "new folder" and writes each event as a record: 01 05, then 03 08 01 02. No box
// is shown.
TEST_F(CompactLogWindow, SavesTheEventsAndOpensFilesShowingWhatCouldBeRead) {
  Read({{1, 5}, {3, 8, 0x01, 0x02}});
  const QString saved = home.filePath("new folder/log.rlc");
  dialogs.fileAnswers = {saved};
  form->btn3->click();
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray::fromHex("0105030801 02"));
  EXPECT_TRUE(dialogs.messageTexts().isEmpty());

  form->lbl1->setText("kept");
  const QString damaged = home.filePath("damaged.rlc");
  QFile out(damaged);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // Opening this file shows the first record's line and exactly one box. The label keeps its text,
  // since opening a file does not set it.
  out.write(QByteArray::fromHex("030800FF 0404 0900"));  // the second record is cut short
  out.close();
  dialogs.fileAnswers = {damaged};
  form->btn4->click();
  EXPECT_EQ(MemoLines(), QStringList{"TCP connect\t255 "});
  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  EXPECT_TRUE(dialogs.messageTexts()[0].contains("The file ends inside record 2")) << dialogs.messageTexts()[0].toStdString();
  EXPECT_EQ(form->lbl1->text(), "kept");

  dialogs.fileAnswers = {saved};
  form->btn4->click();
  // Opening the good file replaces the memo, and no new box appears.
  EXPECT_EQ(MemoLines(), (QStringList{"Modem soft restart\t", "TCP connect\t2 OK\t"}));
  EXPECT_EQ(dialogs.messageTexts().size(), 1);

  // A file that cannot be opened leaves the event list cleared.
  dialogs.fileAnswers = {home.filePath("absent.rlc")};
  form->btn4->click();
  ASSERT_EQ(dialogs.messageTexts().size(), 2);
  EXPECT_TRUE(dialogs.messageTexts()[1].startsWith("Cannot open"));
  EXPECT_EQ(form->Decompressor().EventCount, 0u);
  EXPECT_EQ(MemoLines(), QStringList{});

  // A cancelled dialog changes nothing.
  form->btn3->click();
  form->btn4->click();
  EXPECT_EQ(dialogs.messageTexts().size(), 2);
}

// A file that does not open, or does not read whole, is named whole in its box, shown as a
// real message box, however long its folder; its name's blanks and hyphens never split it.
TEST_F(CompactLogWindow, BoxesAboutAFileNameTheWholeFile) {
  struct Case {
    const char* name;
    std::optional<QByteArray> bytes;  // none: no file
    const char* before;               // the path
    const char* after;
  } cases[] = {
      {"a file cut inside a record", QByteArray::fromHex("030800FF 0404 0900"), "",
       ": The file ends inside record 2"},
      {"no file", std::nullopt, "Cannot open ", ": "},
  };
  // Each long folder yields a logs folder of at least 115 characters. The file name has blanks and
  // hyphens, and the box text must start with the prefix, the native path and the suffix.
  for (const QString& folder : LongDataFolders) {
    const QString logs = MadeLongLogsFolder(home.filePath(folder));
    ASSERT_GE(logs.size(), 115);
    ASSERT_TRUE(QDir(logs).exists());
    const QString file = logs + "/RUX6G SIM000001 - 2024-03-12.rlc";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + std::string(NameWiderThanABox(folder).isEmpty() ? "" : ", a single long name"));
      // Removed on each pass, so the no-file case really has no file after the damaged case wrote
      // one.
      QFile::remove(file);
      if (c.bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*c.bytes);
      }
      dialogs.fileAnswers = {file};
      MessageBoxLayout box;
      {
        // Real boxes are used only inside this block, while the click runs.
        RealBoxes real(dialogs);
        box = BoxShownBy([&] { form->btn4->click(); });
      }
      EXPECT_TRUE(box.plainText.startsWith(c.before + QDir::toNativeSeparators(file) + c.after))
          << box.plainText.toStdString();
      ExpectPathShownWhole(box, file, NameWiderThanABox(folder));
    }
  }
}

// The file dialogs are captioned in the user's language; their filters are the window's own.
TEST_F(CompactLogWindow, FileDialogsAreCaptionedInEveryShippedLanguage) {
  std::string error;
  // The expected captions are indexed like the shipped languages. The open and save filters
  // differ: "all files" against "all".
  ASSERT_TRUE(LoadLanguageFile(QStringLiteral(RUX_SHIPPED_COMPS), error)) << error;
  const struct {
    const char16_t *open, *saveAs;
  } expected[] = {
      {u"Open", u"Save As"},
      {u"Atidaryti", u"I\u0161saugoti kaip"},
      {u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C",
       u"\u0421\u043E\u0445\u0440\u0430\u043D\u0438\u0442\u044C \u043A\u0430\u043A"},
  };
  ASSERT_GE(Languages.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(SetLanguage(Languages[i].Name));
    dialogs.shown.clear();
    form->btn4->click();  // both cancelled
    form->btn3->click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, QString::fromUtf16(expected[i].open));
    EXPECT_EQ(dialogs.shown[0].filter, "rlc (*.rlc);;all files (*.*)");
    EXPECT_EQ(dialogs.shown[1].caption, QString::fromUtf16(expected[i].saveAs));
    EXPECT_EQ(dialogs.shown[1].filter, "rlc (*.rlc);;all (*.*)");
  }
  // Puts the language globals back to empty and zero for the tests that follow.
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}

TEST_F(CompactLogWindow, FormAndControlsAreFoundByTheirTableNames) {
  // The window is found by its table name "ldform", and each control by its object name in the
  // form's name index.
  EXPECT_EQ(FindForm("ldform"), form.get());
  EXPECT_EQ(form->windowTitle(), "RUXx log decompressor");
  for (QObject* control : std::initializer_list<QObject*>{form->btn1, form->btn2, form->btn3, form->btn4, form->lbl1,
                                                          form->mniRefresh})
    EXPECT_EQ(FormNameIndex(form.get()).find(control->objectName()), control) << control->objectName().toStdString();
}

// LDFORM_SCREENSHOT=<file.png> saves a picture of the window after a read of a typical log.
TEST_F(CompactLogWindow, Screenshot) {
  const QString path = qEnvironmentVariable("LDFORM_SCREENSHOT");
  if (path.isEmpty()) GTEST_SKIP() << "LDFORM_SCREENSHOT not set";
  // Builds a block whose text takes two bytes per character, a character then 0. The length is 1 +
  // 2 × characters, so "SIM000001" gives 19.
  auto wide = [](uint8_t Id, const std::string& Text) {
    tduomenys block{uint8_t(1 + 2 * Text.size()), Id};
    for (char c : Text) block.insert(block.end(), {uint8_t(c), 0});
    return block;
  };
  // Length 10 is the id plus the nine characters of "SARA-U270".
  tduomenys modem{10, 33};
  for (char c : std::string("SARA-U270")) modem.push_back(uint8_t(c));
  Read({{2, 32, 1}, {5, 1, 0x18, 0x53, 0x2A, 0x6D}, wide(34, "  RUX6G v.141c"), wide(35, "SIM000001"), modem,
        {9, 2, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00},
        {5, 3, 0x49, 0x00, 0x02, 0x00},
        {4, 4, 0x0B, 0x00, 0x14},
        {3, 8, 0x01, 0x01},
        {6, 10, 0x01, 0x3D, 0x19, 0x20, 0x01},
        {6, 10, 0x01, 0x11, 0x00, 0x40, 0x00},
        {3, 14, 0x01, 0x01},
        {2, 7, 0x01},
        {2, 12, 0x02},
        {2, 15, 0x01},
        {5, 1, 0x18, 0x63, 0x2A, 0x6E},
        {4, 4, 0x0B, 0x02, 0x12},
        {1, 5},
        {2, 40, 0}});
  // Sets a fixed size before grabbing the window.
  form->resize(854, 534);
  ASSERT_TRUE(form->grab().save(path));
}

}  // namespace
