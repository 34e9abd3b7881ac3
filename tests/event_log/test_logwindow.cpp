// The event-log window: filter boxes, auto-scroll, copying, its controls and buttons.
#include "test_logwindow_support.h"

#include "ApplyLanguage.h"
#include "Kalbos.h"
#include "SystemCodePage.h"
#include "UnitEil.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

namespace {
using B = TLogFilterBox;

// A programmatic click changes the check state and emits the same signals as a user's click, so
// the filter reacts through its normal path.
void Toggle(QCheckBox* box) { box->click(); }

// Builds the Ctrl+C key press with its control character as the event text, and delivers it
// synchronously through sendEvent, so the clipboard is already set when this returns.
void PressCopy(QWidget* target) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
  QApplication::sendEvent(target, &press);
}
}  // namespace

// For each category it checks three things: the row is hidden with every box off, shown with
// exactly its listed boxes on, and hidden again when any one of them is turned off. Categories 46
// and 48 therefore need both RawData and Serial at once.
TEST(LogFilter, CategoriesSelectTheirBox) {
  struct Case {
    uint16_t category;
    std::vector<B> boxes;  // checking every one of these (and only these) shows the row
  };
  const Case cases[] = {
      {3, {B::SystemEvents}},   {4, {B::AlarmServer}},    {7, {B::AlarmServer}},    {88, {B::AlarmServer}},
      {8, {B::Keybus}},         {11, {B::Keybus}},        {12, {B::Sms}},           {17, {B::Sms}},
      {18, {B::GprsChannel1}},  {25, {B::GprsChannel1}},  {51, {B::GprsChannel1}},  {56, {B::GprsChannel1}},
      {26, {B::GprsChannel2}},  {33, {B::GprsChannel2}},  {52, {B::GprsChannel2}},  {57, {B::GprsChannel2}},
      {34, {B::TechInfo}},      {55, {B::TechInfo}},      {35, {B::Call}},          {36, {B::Call}},
      {38, {B::InputOutput}},   {39, {B::InputOutput}},   {40, {B::Serial}},        {45, {B::Serial}},
      {62, {B::Serial}},        {67, {B::Serial}},        {46, {B::RawData, B::Serial}},
      {48, {B::RawData, B::Serial}},                      {54, {B::RawData}},       {254, {B::RawData}},
      {73, {B::RemoteServer}},  {76, {B::RemoteServer}},  {0x5909, {B::NxbusFullArs}},
  };
  // Each case starts from a fresh filter, so no box state carries over from the previous category.
  for (const Case& c : cases) {
    TLogFilter none;
    // Clearing the boxes by index relies on the box enum running from zero to LogFilterBoxCount
    // minus one.
    for (size_t b = 0; b < LogFilterBoxCount; ++b) none.SetChecked(static_cast<B>(b), false);
    TLogFilter only = none;
    for (B box : c.boxes) only.SetChecked(box, true);
    EXPECT_FALSE(none.RowVisible(c.category)) << c.category;
    EXPECT_TRUE(only.RowVisible(c.category)) << c.category;
    for (B box : c.boxes) {
      TLogFilter missingOne = only;
      missingOne.SetChecked(box, false);
      EXPECT_FALSE(missingOne.RowVisible(c.category)) << c.category;
    }
  }
}

// With every box off, these categories stay visible because no box governs them. The list includes
// ordinary categories and values in the 0x59xx range next to the NXBUS one.
TEST(LogFilter, CategoriesWithoutABoxAreAlwaysVisible) {
  TLogFilter none;
  for (size_t b = 0; b < LogFilterBoxCount; ++b) none.SetChecked(static_cast<B>(b), false);
  for (uint16_t category : {0, 1, 2, 37, 49, 50, 53, 58, 61, 68, 70, 77, 87, 89, 253, 255, 0x590F, 0x5912, 0x5917})
    EXPECT_TRUE(none.RowVisible(category)) << category;
}

// In a default-built filter, category 46 is hidden because RawData and Serial both start off.
// Category 37 is shown because no box covers it.
TEST(LogFilter, BoxesAtStart) {
  const TLogFilter start;
  for (B on : {B::SystemEvents, B::Call, B::Sms, B::GprsChannel1, B::GprsChannel2, B::TechInfo, B::AlarmServer})
    EXPECT_TRUE(start.Checked(on));
  for (B off : {B::NxbusFullArs, B::RawData, B::InputOutput, B::Keybus, B::Serial, B::RemoteServer})
    EXPECT_FALSE(start.Checked(off));
  EXPECT_FALSE(start.RowVisible(46));
  EXPECT_TRUE(start.RowVisible(37));
}

// The same checks run in normal and full mode. Only the four full-only controls change visibility
// with the mode. isVisibleTo is used because it answers for a window that has not been shown.
TEST_F(LogWindowTest, ControlsOfNormalAndFullMode) {
  for (bool full : {false, true}) {
    TLogF& w = Open(full);
    EXPECT_EQ(w.objectName(), "LogF");
    EXPECT_EQ(w.windowTitle(), "Log");
    for (QWidget* fullOnly : std::initializer_list<QWidget*>{w.FlatButton1, w.TntCheckBox12, w.TntCheckBox15, w.VSNXBUS})
      EXPECT_EQ(fullOnly->isVisibleTo(&w), full) << fullOnly->objectName().toStdString();
    for (QWidget* never : std::initializer_list<QWidget*>{w.TntCheckBox10, w.TntCheckBox6, w.TntCheckBox11, w.TntCheckBox13})
      EXPECT_FALSE(never->isVisibleTo(&w)) << never->objectName().toStdString();
    for (QWidget* always : std::initializer_list<QWidget*>{w.TntCheckBox7, w.TntCheckBox2, w.TntCheckBox9, w.TntCheckBox1,
                                                           w.TntCheckBox3, w.TntCheckBox4, w.TntCheckBox8, w.TntCheckBox5,
                                                           w.FlatButton3, w.FlatButton4, w.ActiveLed})
      EXPECT_TRUE(always->isVisibleTo(&w)) << always->objectName().toStdString();
    // Start states: TntCheckBox7 unchecked, TntCheckBox1 (labelled "SMS") checked, and the
    // full-mode TntCheckBox12 unchecked.
    EXPECT_FALSE(w.TntCheckBox7->isChecked());
    EXPECT_TRUE(w.TntCheckBox1->isChecked());
    EXPECT_FALSE(w.TntCheckBox12->isChecked());
    EXPECT_EQ(w.TntCheckBox1->text(), "SMS");
  }
}

// Open() reads Settings.ini on each call. Without the file the box shows its default label; with
// AlarmServerHost set, the host name becomes the label in upper case.
TEST_F(LogWindowTest, AlarmServerBoxShowsTheHostSettingInUpperCase) {
  EXPECT_EQ(Open().TntCheckBox5->text(), "SENTIQ");
  WriteHomeFile("Settings.ini", "[Settings]\r\nAlarmServerHost=alarms.example.net\r\n");
  EXPECT_EQ(Open().TntCheckBox5->text(), "ALARMS.EXAMPLE.NET");
}

// The system code page is switched only around the second AddLogRow call, so the single-byte time
// stamp is converted when the row is added, not when it is shown. In Windows-1257 the byte C0 is
// U+0104, which is C4 84 in UTF-8.
TEST_F(LogWindowTest, RowsKeepTheirOrderTextsAndColours) {
  Open();
  window->AddLogRow(QStringLiteral("SHORT"), QStringLiteral("A\u0104 \u0442\u0435\u0441\u0442"), 0x0000FF, 70, "");
  const int machineCodePage = SystemCodePage();
  SetSystemCodePage(1257);
  window->AddLogRow(QStringLiteral("FOTA"), QStringLiteral("\u03A9"), 0xF0CAA6, 34, "saved \xC0");
  SetSystemCodePage(machineCodePage);
  // A saved time stamp is single-byte: it goes through the machine's code page (Windows-1257 here).
  EXPECT_EQ(Shown(TLogRowModel::DateTimeColumn), (std::vector<std::string>{Stamp(), "saved \xC4\x84"}));
  EXPECT_EQ(Shown(TLogRowModel::ShortColumn), (std::vector<std::string>{"SHORT", "FOTA"}));
  EXPECT_EQ(Shown(TLogRowModel::DataColumn), (std::vector<std::string>{"A\xC4\x84 \xD1\x82\xD0\xB5\xD1\x81\xD1\x82", "\xCE\xA9"}));
  // Colours are stored in blue-green-red order. For example, 0x0000FF becomes QColor(FF,0,0) and
  // 0xF0CAA6 becomes QColor(A6,CA,F0). The colour is checked in different columns to show that it
  // covers the whole row.
  const QModelIndex first = window->VSTLOG->model()->index(0, 2);
  EXPECT_EQ(first.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0, 0));
  EXPECT_EQ(window->VSTLOG->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xA6, 0xCA, 0xF0));
}

// Rows added while their box is off are still stored; they just don't appear. Checking the box
// again shows every stored row in its original insertion order.
TEST_F(LogWindowTest, UncheckingABoxHidesItsRowsAndCheckingItShowsThemWhereTheyWere) {
  Open();
  Add("sys", 3);
  Add("sms1", 12);
  Add("call", 35);
  Add("sms2", 17);
  Add("other", 70);
  Toggle(window->TntCheckBox1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"sys", "call", "other"}));
  Add("sms3", 13);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"sys", "call", "other"}));
  // RowVisible takes a stored-row index, counting hidden rows too. Index 5 is "sms3"; an index
  // past the end reports visible.
  EXPECT_FALSE(window->RowVisible(5));
  EXPECT_TRUE(window->RowVisible(99));  // no such row
  Toggle(window->TntCheckBox1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"sys", "sms1", "call", "sms2", "other", "sms3"}));
  EXPECT_EQ(window->RowCount(), 6u);
}

// Category 46 needs RawData and Serial together, so turning on only TntCheckBox12 shows category
// 254 but leaves 46 hidden.
TEST_F(LogWindowTest, SerialRawRowsNeedBothBoxesWhichNeverHappens) {
  Open(true);
  Add("raw serial", 46);
  Add("raw", 254);
  Toggle(window->TntCheckBox12);
  EXPECT_EQ(Shown(), std::vector<std::string>{"raw"});
}

// ShowPendingRows pushes stored rows into the table. Auto-scroll moves the bar to its maximum only
// when unpaused and when at least one visible row was added.
TEST_F(LogWindowTest, AutoScrollFollowsNewRowsUnlessPausedOrHidden) {
  Open();
  window->resize(992, 300);
  window->show();
  QScrollBar* bar = window->VSTLOG->verticalScrollBar();
  for (int i = 0; i < 200; ++i) Add("row" + std::to_string(i), 3);
  window->ShowPendingRows();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());

  // With TntCheckBox7 toggled, new rows still reach the table (the last shown row is "paused"),
  // but the scroll position stays at 10.
  bar->setValue(10);
  Toggle(window->TntCheckBox7);
  for (int i = 0; i < 20; ++i) Add("paused", 3);
  window->ShowPendingRows();
  EXPECT_EQ(bar->value(), 10);
  EXPECT_EQ(Shown().back(), "paused");

  Toggle(window->TntCheckBox7);
  Toggle(window->TntCheckBox1);
  // A row hidden by the SMS filter does not move the bar. The next visible row does, and it
  // scrolls all the way to the bottom.
  Add("hidden sms", 12);
  window->ShowPendingRows();
  EXPECT_EQ(bar->value(), 10);
  Add("shown", 3);
  window->ShowPendingRows();
  EXPECT_EQ(bar->value(), bar->maximum());
}

// Rows alternate categories 3 and 12, so odd stored rows are SMS rows. Hiding them maps stored row
// 40 to table row 20 and stored row 42 to table row 21. Both the top row and the selection follow
// that mapping, and both return to 40 and 42 when the SMS rows are shown again.
TEST_F(LogWindowTest, FilteringKeepsTheSelectionAndTheTopRow) {
  Open();
  window->resize(992, 300);
  window->show();
  for (int i = 0; i < 100; ++i) Add("r" + std::to_string(i), i % 2 ? 12 : 3);
  window->ShowPendingRows();
  window->VSTLOG->scrollTo(window->VSTLOG->model()->index(40, 0), QAbstractItemView::PositionAtTop);
  QItemSelectionModel* selection = window->VSTLOG->selectionModel();
  for (int row : {40, 42}) selection->select(window->VSTLOG->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  auto selectedRows = [&] {
    std::vector<int> rows;
    for (const QModelIndex& index : selection->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  Toggle(window->TntCheckBox1);  // odd rows are SMS rows
  EXPECT_EQ(window->VSTLOG->indexAt(QPoint(0, 0)).row(), 20);
  EXPECT_EQ(selectedRows(), (std::vector<int>{20, 21}));
  Toggle(window->TntCheckBox1);
  EXPECT_EQ(window->VSTLOG->indexAt(QPoint(0, 0)).row(), 40);
  EXPECT_EQ(selectedRows(), (std::vector<int>{40, 42}));
}

// A UCS2 text whose record ends inside a surrogate pair keeps its lone high surrogate in
// the table and in the copied text: the units are shown as the module sent them.
TEST_F(LogWindowTest, SmsTextCutInsideASurrogatePairKeepsItsUnits) {
  // The first record's hex fields give a UCS2 coding and a length of 4 bytes. The second record
  // then carries 0041 D83D, which ends mid surrogate pair.
  Open();
  window->DecodeLogRecord(HexToBytes("0C" "00" "04" "0391" "21F3" "00" "08" "00000000000000" "04"), true, "");
  window->DecodeLogRecord(HexToBytes("25" "0041" "D83D"), true, "");
  window->ShowPendingRows();
  QAbstractItemModel* model = window->VSTLOG->model();
  // Two rows result: the SMS header row and the text row.
  ASSERT_EQ(model->rowCount(), 2);
  const QString text = QString::fromUtf16(u"A\xD83D", 2);
  EXPECT_EQ(model->index(1, TLogRowModel::ShortColumn).data().toString(), "SMS IN TEXT");
  EXPECT_EQ(model->index(1, TLogRowModel::DataColumn).data().toString(), text);
  window->VSTLOG->selectionModel()->select(model->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Copied rows are formatted as stamp, short text and data, separated by tabs and ended by CRLF,
  // with the lone surrogate kept.
  PressCopy(window->VSTLOG);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromStdString(Stamp()) + QStringLiteral("\tSMS IN TEXT\t") + text + QStringLiteral("\r\n"));
}

// AddLogRow's last argument becomes the date-time cell, so the copied lines start with "d1", "d2"
// and "d3".
TEST_F(LogWindowTest, CtrlCCopiesTheSelectedRowsInTableOrder) {
  Open();
  window->AddLogRow(QStringLiteral("A"), QStringLiteral("first"), 0, 70, "d1");
  window->AddLogRow(QStringLiteral("B"), QString::fromLatin1("sec\0ond", 7), 0, 70, "d2");
  window->AddLogRow(QStringLiteral("C"), QStringLiteral("third"), 0, 70, "d3");
  window->ShowPendingRows();
  QClipboard* clipboard = QGuiApplication::clipboard();

  // With nothing selected, Ctrl+C replaces the clipboard with an empty text rather than leaving
  // "old" in place.
  clipboard->setText(QStringLiteral("old"));
  PressCopy(window->VSTLOG);
  EXPECT_EQ(clipboard->text(), QString());

  QItemSelectionModel* selection = window->VSTLOG->selectionModel();
  QAbstractItemModel* model = window->VSTLOG->model();
  // Rows are selected in the order 2 then 1, but copying follows table order. The NUL inside
  // "sec\0ond" does not reach the clipboard.
  selection->select(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  PressCopy(window->VSTLOG);
  EXPECT_EQ(clipboard->text(), QStringLiteral("d2\tB\tsecond\r\nd3\tC\tthird\r\n"));

  // Other keys are the table's own.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // VSTLOGKeyPress returns false for keys it does not handle, so the table view processes them
  // itself.
  EXPECT_FALSE(window->VSTLOGKeyPress(&down));
}

// A right or middle press on a row selects just that row. After the second press only row 1 is
// selected, so the earlier selection of row 3 has been replaced.
TEST_F(LogWindowTest, MiddleAndRightClickSelectARow) {
  Open();
  window->show();
  for (int i = 0; i < 5; ++i) Add("r" + std::to_string(i), 3);
  window->ShowPendingRows();
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    const int row = button == Qt::RightButton ? 3 : 1;
    const QPoint at = window->VSTLOG->visualRect(window->VSTLOG->model()->index(row, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, window->VSTLOG->viewport()->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(window->VSTLOG->viewport(), &press);
    const QModelIndexList selected = window->VSTLOG->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), row);
  }
}

TEST_F(LogWindowTest, LiveRecordsAreRecordedAndClearLogKeepsThem) {
  Open();
  // Each live record is logged with a time stamp followed by its bytes as upper-case hex, for
  // example 0C 1F A0 gives "0C1FA0". Text passed to AddCommLogText is logged with the byte 46
  // before it, so three spaces give "46202020".
  window->DecodeLogRecord({0x0C, 0x1F, 0xA0}, true, "");
  window->AddCommLogText("   ");
  EXPECT_EQ(window->CommLog(), (std::vector<std::string>{Stamp() + "\t0C1FA0", Stamp() + "\t46202020"}));
  EXPECT_EQ(window->LiveRecordLines(), 2u);

  Add("row", 3);
  ASSERT_GT(window->RowCount(), 0u);
  // FlatButton4 empties the rows, both stored and shown. The live-record log keeps its two lines.
  window->FlatButton4->click();
  EXPECT_EQ(window->RowCount(), 0u);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(window->LiveRecordLines(), 2u);
}

TEST_F(LogWindowTest, SaveLogAsksTheMainWindowToSaveAndShowTheFile) {
  Open();
  // The fixture's host records each SaveSessionLogs call. FlatButton3 asks for the logs to be
  // saved and the file shown, which records a single true.
  window->FlatButton3->click();
  EXPECT_EQ(saves, std::vector<bool>{true});
}

// The main window as the event-log window sees it.
class RecordingHost : public LogWindowHost {
 public:
  // Each vector grows by one entry per call of its override, in call order, so tests can compare
  // whole call histories.
  std::vector<bool> saves;
  std::vector<std::pair<int, std::string>> identities;
  std::vector<LogWindowLink*> gone;
  void SaveSessionLogs(bool ShowFile) override { saves.push_back(ShowFile); }
  void SetModemIdentity(int Kind, const std::string& Text) override { identities.emplace_back(Kind, Text); }
  void LogWindowGone(LogWindowLink* Window) override { gone.push_back(Window); }
};

TEST_F(LogWindowTest, SaveLogAndModemIdentityGoToTheHostWhichHearsOfTheWindowsEnd) {
  RecordingHost host;
  TLogFOptions options;
  options.Host = &host;
  options.Flags = &flags;
  // The window is built directly instead of through Open() so that this host receives its calls.
  window = std::make_unique<TLogF>(nullptr, options);
  window->FlatButton3->click();
  // A category 55 record carrying "QUECTEL" is zero-padded to 61 bytes. The host then receives
  // kind 0 with that text.
  tduomenys record{55, 'Q', 'U', 'E', 'C', 'T', 'E', 'L'};
  record.resize(61, 0);
  window->DecodeLogRecord(record, true, "");
  // The pointer is taken before reset, because the destructor reports the window to LogWindowGone
  // and the test compares against that same pointer.
  LogWindowLink* link = window.get();
  window.reset();
  EXPECT_EQ(host.saves, std::vector<bool>{true});
  EXPECT_EQ(host.identities, (std::vector<std::pair<int, std::string>>{{0, "QUECTEL"}}));
  EXPECT_EQ(host.gone, std::vector<LogWindowLink*>{link});
}

TEST_F(LogWindowTest, LedFollowsTheModule) {
  Open();
  // The LED's Active() state follows the last value passed to SetActiveLed.
  window->SetActiveLed(true);
  EXPECT_TRUE(window->ActiveLed->Active());
  window->SetActiveLed(false);
  EXPECT_FALSE(window->ActiveLed->Active());
}

// The date-time and short columns have fixed widths of 180 and 140. The data column receives what
// remains after a further 225 and 40, so at a width of 1200 it is 1200 - 585 = 615.
TEST_F(LogWindowTest, DataColumnTakesTheRestOfTheWidth) {
  Open();
  window->resize(1200, 640);
  window->show();
  EXPECT_EQ(window->VSTLOG->columnWidth(TLogRowModel::DataColumn), 1200 - 225 - 180 - 140 - 40);
  EXPECT_EQ(window->VSTLOG->columnWidth(TLogRowModel::DateTimeColumn), 180);
  EXPECT_EQ(window->VSTLOG->columnWidth(TLogRowModel::ShortColumn), 140);
  EXPECT_TRUE(window->VSTLOG->horizontalHeader()->isHidden());
}

// LOGF_SCREENSHOT=<file.png> saves a picture of the window in full log mode with rows of
// several kinds, some filtered out, and a legend of three rule groups;
// LOGF_SCREENSHOT_NORMAL=<file.png> one in normal mode.
TEST_F(LogWindowTest, ScreenshotNormalMode) {
  // Skipped unless the environment variable names the output file.
  const QString path = qEnvironmentVariable("LOGF_SCREENSHOT_NORMAL");
  if (path.isEmpty()) GTEST_SKIP() << "LOGF_SCREENSHOT_NORMAL not set";
  Open(false);
  for (int i = 0; i < 5; ++i) {
    Add("SYSTEM", 3);
    Add("SMS IN", 12, 0xDF9700);
    Add("TECH", 34, TechColor);
  }
  window->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window->grab().save(path));
}

// The nxbusparser.txt rule file is written before Open so that the full-mode window loads its
// three rule groups.
TEST_F(LogWindowTest, Screenshot) {
  const QString path = qEnvironmentVariable("LOGF_SCREENSHOT");
  if (path.isEmpty()) GTEST_SKIP() << "LOGF_SCREENSHOT not set";
  WriteHomeFile("nxbusparser.txt",
                "#Door\n.bytes:0000\n.mask:00FF\n.filter:Doors\n.color:0000FF\n.checked\n"
                "#Window\n.bytes:01\n.filter:Windows\n.color:00A000\n"
                "#Motion\n.bytes:02\n.filter:Motion sensors\n.color:C08000\n.checked\n");
  Open(true);
  // TntCheckBox12 is turned on so the DATA rows (category 254) appear in the picture.
  window->TntCheckBox12->click();
  const struct {
    const char* shortText;
    const char* data;
    TColor color;
    uint16_t category;
  } rows[] = {
      {"CID", "18 1 130 01 005 - Burglary, zone 5", 0x008000, 3},
      {"DATA", "030112341301000500000000000000000000", DataRowColor, 254},
      {"SMS IN", "+37060000000: ARM 1234", 0xDF9700, 12},
      {"SMS TEXT", "System armed", 0xDF9700, 13},
      {"GPRS 1 SENT", "Frame 0012 to 192.0.2.10:5000", 0x005BB7, 18},
      {"GPRS 2 ACK", "Frame 0012 acknowledged", 0x005BB7, 26},
      {"SNTQ OUT", "K 0010 2710 seq 12345678 cmd HEARTBEAT", 0x910091, 4},
      {"CALL", "Incoming call +37060000000", 0x808000, 35},
      {"TECH", "Modem: MC55i REVISION 03.01", TechColor, 34},
      {"NXBUS Doors", "00 1F 33 01 02 03 04 05 06 07 : Door", 0x0000FF, 0x5909},
      {"NXBUS EVENT", "Zone alarm", 0x4080FF, 0x590F},
      {"MODEM ERROR", "+CME ERROR: 10 SIM not inserted", ErrorColor, 77},
      {"DATA", "4D000A", DataRowColor, 254},
  };
  // LOGF_SCREENSHOT_COMPS=<comps.txt> and LOGF_SCREENSHOT_LANGUAGE=<index>: in that language.
  const QString comps = qEnvironmentVariable("LOGF_SCREENSHOT_COMPS");
  // The code-page row is restored after the rows are added, so a language loaded for the picture
  // does not leave it changed for later tests.
  const int savedRow = CurrentCodePageRow;
  if (!comps.isEmpty()) {
    std::string error;
    ASSERT_TRUE(LoadLanguageFile(comps, error)) << error;
    const auto language = static_cast<size_t>(qEnvironmentVariableIntValue("LOGF_SCREENSHOT_LANGUAGE"));
    ASSERT_LT(language, Languages.size());
    ASSERT_TRUE(SetLanguage(Languages[language].Name));
  }
  const QString sms = QString::fromUtf16(u"\u0104\u010D\u0119\u0117\u012F\u0161\u0173\u016B\u017E \u0442\u0435\u0441\u0442");
  for (int repeat = 0; repeat < 3; ++repeat) {
    for (const auto& r : rows) window->AddLogRow(r.shortText, r.data, r.color, r.category, "");
    window->AddLogRow(QStringLiteral("SMS OUT TEXT"), sms, 0xDF8700, 17, "");
    window->AddLogRow(QStringLiteral("TECH INFO"), ToWide(GetPhrase(131)), TechColor, 34, "");
  }
  CurrentCodePageRow = savedRow;
  // Toggling after the rows are added refilters rows that are already stored, so the picture shows
  // some rows filtered out.
  window->TntCheckBox9->click();  // calls hidden
  window->SetActiveLed(true);
  window->VSTLOG->selectRow(4);
  window->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window->grab().save(path));
}

// Calling setChecked from code filters exactly as a click does: the rows hide and reappear.
TEST_F(LogWindowTest, SettingABoxFromCodeFiltersAsAClickDoes) {
  Open();
  Add("sms", 12);
  window->TntCheckBox1->setChecked(false);
  EXPECT_TRUE(Shown().empty());
  window->TntCheckBox1->setChecked(true);
  EXPECT_EQ(Shown(), std::vector<std::string>{"sms"});
}

// Rows added between ticks wait in the store and reach the model together. The toggle pair first
// flushes the 50 earlier rows, and inserts is cleared afterwards so only the later batch is
// counted.
TEST_F(LogWindowTest, RowsAddedTogetherReachTheTableInOneInsert) {
  Open();
  window->show();
  QAbstractItemModel* model = window->VSTLOG->model();
  QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
  for (int i = 0; i < 50; ++i) Add("r" + std::to_string(i), i % 2 ? 12 : 3);
  Toggle(window->TntCheckBox9);  // any filter change shows what is pending first
  Toggle(window->TntCheckBox9);
  inserts.clear();
  for (int i = 0; i < 300; ++i) Add("live" + std::to_string(i), i % 3 ? 3 : 12);
  Add("hidden call", 35);
  // The 301 new rows are counted by RowCount but are not yet in the model.
  EXPECT_EQ(model->rowCount(), 50);  // stored, not yet in the table
  EXPECT_EQ(window->RowCount(), 351u);
  // One rowsInserted signal covers the whole batch, with first row 50 and last row 350 (50 + 301 -
  // 1). A further event pass brings no second insert, and the view ends scrolled to the bottom.
  ASSERT_TRUE(inserts.wait(5000));  // the window's own tick
  ASSERT_EQ(inserts.size(), 1);
  EXPECT_EQ(inserts[0].at(1).toInt(), 50);
  EXPECT_EQ(inserts[0].at(2).toInt(), 350);
  EXPECT_EQ(model->rowCount(), 351);
  QCoreApplication::processEvents();
  EXPECT_EQ(inserts.size(), 1);
  EXPECT_EQ(window->VSTLOG->verticalScrollBar()->value(), window->VSTLOG->verticalScrollBar()->maximum());
}

// Selecting all 1000 rows and then hiding the 500 odd SMS rows leaves one selection range of 500
// table rows. When the SMS rows return they are unselected, so copying yields only the even rows,
// in order.
TEST_F(LogWindowTest, ASelectionOfEveryRowSurvivesFilterTogglesAndCopiesInTableOrder) {
  Open();
  window->show();
  for (int i = 0; i < 1000; ++i) Add("r" + std::to_string(i), i % 2 ? 12 : 3);
  window->ShowPendingRows();
  window->VSTLOG->selectAll();
  Toggle(window->TntCheckBox1);  // SMS rows hidden
  QItemSelectionModel* selection = window->VSTLOG->selectionModel();
  EXPECT_EQ(selection->selection().size(), 1);
  EXPECT_EQ(selection->selectedRows().size(), 500);
  Toggle(window->TntCheckBox1);  // shown again, no longer selected
  EXPECT_EQ(selection->selectedRows().size(), 500);
  EXPECT_FALSE(selection->isRowSelected(1));
  EXPECT_TRUE(selection->isRowSelected(998));

  PressCopy(window->VSTLOG);
  std::string expected;
  for (int i = 0; i < 1000; i += 2) expected += Stamp() + "\tr" + std::to_string(i) + "\tdata r" + std::to_string(i) + "\r\n";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

// SMS texts are Unicode at their source: every UI language shows and copies them whole.
// Texts made of record bytes go through the machine's code page, the same in every language.
TEST_F(LogWindowTest, SmsTextsReachTheTableAndTheClipboardWholeInEveryLanguage) {
  // The 9 Lithuanian letters, a space and 4 Cyrillic letters make 14 characters, which is 28 bytes
  // in UCS2 and a length field of 1C.
  const QString lithuanianAndRussian = QString::fromUtf16(u"\u0104\u010D\u0119\u0117\u012F\u0161\u0173\u016B\u017E \u0442\u0435\u0441\u0442");
  QByteArray ucs2;
  // Each character is written high byte first, which is the big-endian order UCS2 user data uses.
  for (QChar c : lithuanianAndRussian) ucs2 += char(c.unicode() >> 8), ucs2 += char(c.unicode() & 0xFF);
  struct Sms {
    const char* coding;
    const char* dcs;
    QByteArray userData;
    int udl;
    QString text;
  } const texts[] = {
      {"UCS2", "08", ucs2, static_cast<int>(ucs2.size()), lithuanianAndRussian},
      {"7-bit", "00", QByteArray::fromHex("E8329BFD06"), 5, QStringLiteral("hello")},
      {"8-bit", "04", QByteArray("Voil\xE0 1", 7), 7, QString::fromUtf16(u"Voil\u0105 1")},  // in code page 1257
  };
  struct Language {
    const char* name;
    int charset;  // of the language in comps.txt
  } const languages[] = {{"English", 0}, {"Lithuanian", 186}, {"Russian", 204}};
  const int savedRow = CurrentCodePageRow;
  const int savedCodePage = SystemCodePage();
  SetSystemCodePage(1257);
  const QString commandText = QString::fromUtf16(u"\u0104");  // the byte 0xC0 of an SMS command record
  for (const Language& language : languages) {
    // The language's code-page row is set before Open, so each window is built under that
    // language.
    CurrentCodePageRow = CharsetToRow(language.charset);
    Open();
    for (const Sms& sms : texts) {
      SCOPED_TRACE(std::string(language.name) + " " + sms.coding);
      window->ClearLogRows();
      // The two-hex-digit length field comes from the user data length. For example, 5 becomes
      // "05" and 28 becomes "1C".
      const tduomenys header = HexToBytes(std::string("0F" "00" "11" "00" "0191" "F1" "00") + sms.dcs + "AA" +
                                          QByteArray::number(sms.udl, 16).rightJustified(2, '0').toStdString());
      tduomenys text{0x11};
      text.insert(text.end(), sms.userData.begin(), sms.userData.end());
      window->DecodeLogRecord(header, true, "");
      window->DecodeLogRecord(text, true, "");
      // A command record holding the single byte C0 becomes U+0104 through code page 1257,
      // whatever the language.
      window->DecodeLogRecord({0x44, 0xC0}, true, "");
      window->ShowPendingRows();
      QAbstractItemModel* model = window->VSTLOG->model();
      ASSERT_EQ(model->rowCount(), 3);
      EXPECT_EQ(model->index(1, TLogRowModel::ShortColumn).data().toString(), "SMS OUT TEXT");
      EXPECT_EQ(model->index(1, TLogRowModel::DataColumn).data().toString(), sms.text);
      EXPECT_EQ(model->index(2, TLogRowModel::DataColumn).data().toString(), commandText);
      window->VSTLOG->selectAll();
      PressCopy(window->VSTLOG);
      // Splitting on CRLF gives four parts: three rows and the empty text after the last line
      // break.
      const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
      ASSERT_EQ(lines.size(), 4);
      EXPECT_EQ(lines[1], QString::fromStdString(Stamp()) + QStringLiteral("\tSMS OUT TEXT\t") + sms.text);
      EXPECT_EQ(lines[2], QString::fromStdString(Stamp()) + QStringLiteral("\tCMD\t") + commandText);
    }
  }
  // Both global settings are restored so later tests start from the machine's own code page and
  // row.
  CurrentCodePageRow = savedRow;
  SetSystemCodePage(savedCodePage);
}
