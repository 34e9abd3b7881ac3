// The Users page: the five user phones in their grid, the report options of the
// selected user, and the settings for all users of the SMS/PSTN control word.
#include "UsersPage.h"

#include "GprsPageWidgets.h"
#include "GprsSettings.h"
#include "MainPageControls.h"
#include "MessageBox.h"
#include "ModuleTextEdits.h"
#include "PageHost.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"
#include "UserPhones.h"
#include "UsersGridModel.h"

#include "StatusDisplay.h"
#include "SystemCodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {
// Phrase number that Button6Click passes to PhraseText for its error box when the typed number
// already belongs to another user.
constexpr int DuplicateNumberPhrase = 46;
// Argument to Pause after each phone-number write to the link, so the module gets one command at a
// time.
constexpr int CommandPause = 5;
// Button6Click uses this CR byte for user 1 only when PrepareTestUser set it.
constexpr uint8_t TestUserFlags = 0x43;  // "Arming SMS", "Disarming SMS", "Alarm SMS"
// ResetUsersPageToDefaults hands this to the host as the short call duration.
constexpr int DefaultShortCallDuration = 3;
// ResetUsersPageToDefaults puts this value in SpinEdit1.
constexpr int DefaultPeriodicTestDays = 3;
// Maximum length of the TCP port edit; five digits are enough for any 16-bit port, up to 65535.
constexpr int PortChars = 5;

// Windows' captioned check box: its caption's width plus this much.
constexpr int CheckBoxFitExtra = 19;
constexpr int CheckBoxBoldExtra = 11;  // room for the bold caption
// Horizontal gap PlaceRightOf leaves between a control and the one on its left.
constexpr int GapRight = 5;

// Page geometry (fixed, Windows-style).
constexpr int Margin = 12;
// Vertical distance between rows inside a group box.
constexpr int RowStep = 24;
// Y of the first row inside a group, below its caption.
constexpr int GroupTop = 22;
// Width of every group box. Columns are placed as Margin and Margin + ColumnWidth + 12.
constexpr int ColumnWidth = 390;
// Fixed height of each grid row, also used to size the grid so all rows fit without scrolling.
constexpr int GridRowHeight = 21;

// Uses the view's length rather than a terminator, so a string_view that is not null-terminated
// still converts exactly.
QString Latin(std::string_view Text) { return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())); }

// Module text is held as system-code-page bytes; this is the conversion used for everything the
// grid and backup numbers show.
QString ShownText(const std::string& Text) { return FromSystemCodePage(Text); }

using page_controls::Named;

// Names that start with "Tnt" get the TTntCheckBox table class, the rest TCheckBox. The box takes
// its size from sizeHint, which callers may later widen.
QCheckBox* MakeCheckBox(QWidget* Parent, std::string_view Name, std::string_view Caption, int X, int Y) {
  auto* box = new QCheckBox(Latin(Caption), Parent);
  box->setObjectName(Latin(Name));
  SetTableClass(box, Name.starts_with("Tnt") ? "TTntCheckBox" : "TCheckBox");
  box->move(X, Y);
  box->resize(box->sizeHint());
  return box;
}

// The caption comes from the UserFlagBit entry for the name; with no entry the control name itself
// is shown.
QCheckBox* MakeFlagBox(QWidget* Parent, std::string_view Name, int X, int Y) {
  const UserFlagBit* bit = UserFlagBitOf(Name);
  return MakeCheckBox(Parent, Name, bit ? bit->Caption : Name, X, Y);
}

// Height grows with the row count. For example, 3 rows give 22 + 3*24 + 6 = 100 pixels.
QGroupBox* MakeGroup(QWidget* Parent, const char* Name, const char* Caption, int X, int Y, int Rows) {
  auto* group = Named(new QGroupBox(QString::fromLatin1(Caption), Parent), Name, "TGroupBox");
  group->setGeometry(X, Y, ColumnWidth, GroupTop + Rows * RowStep + 6);
  return group;
}

// Room up to the group's right edge, for a longer or bold caption.
void StretchToParent(QWidget* Control) {
  // The width runs to Margin short of the parent's right edge. For example, a box at x 12 in a
  // 390-wide group becomes 390 - 12 - 12 = 366 wide.
  Control->resize(Control->parentWidget()->width() - Control->x() - Margin, Control->height());
}

void PlaceRightOf(QWidget* Control, const QWidget* Left) {
  // Only x changes; the control keeps its own y.
  Control->move(Left->x() + Left->width() + GapRight, Control->y());
}

// Width beyond the caption that a check box needs here; never less than Windows'.
int CheckBoxExtra(const QCheckBox* Box) {
  const QStyle* style = Box->style();
  // The current style's indicator width plus label spacing plus 4; the larger of this and the
  // Windows figure is used.
  const int styled = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, Box) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, Box) + 4;
  return std::max(CheckBoxFitExtra, styled);
}

// Disables the window while a handler runs and gives it back its earlier state, also
// when the handler leaves early; a write of all settings keeps it disabled throughout.
class WindowDisabled {
 public:
  // Saves the enabled state before disabling. A nested guard taken during a write of all settings
  // therefore saves false, and restores false.
  explicit WindowDisabled(QWidget& Window) : window_(Window), wasEnabled_(Window.isEnabled()) {
    window_.setEnabled(false);
  }
  // Restore may already have run early; running it again only sets the same saved state.
  ~WindowDisabled() { Restore(); }
  void Restore() { window_.setEnabled(wasEnabled_); }

 private:
  QWidget& window_;
  bool wasEnabled_;
};

// Qt tells of the pointer entering and leaving a label by events, not signals.
class HoverEvents : public QObject {
 public:
  HoverEvents(QObject* Parent, std::function<void()> Enter, std::function<void()> Leave)
      : QObject(Parent), enter_(std::move(Enter)), leave_(std::move(Leave)) {}

  // Returns false so the label still handles the enter and leave events itself.
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Enter) enter_();
    if (Event->type() == QEvent::Leave) leave_();
    return false;
  }

 private:
  std::function<void()> enter_, leave_;
};
}  // namespace

// Only names the page here; the controls exist after Build, and most members are null until then.
TUsersPage::TUsersPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet3"));
  SetTableClass(this, "TTntTabSheet");
}

void TUsersPage::Build() {
  QWidget* page = this;

  // Lies above the grid at the page's top margin.
  CheckBox10 = MakeCheckBox(page, "CheckBox10", "Answer to user phone numbers only", Margin, 10);

  UsersGrid = new UsersGridModel(this);
  StringGrid1 = Named(new QTableView(page), "StringGrid1", "TStringGrid");
  StringGrid1->setModel(UsersGrid);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  // Fixed row height with both headers hidden and scroll bars off: the grid shows exactly RowCount
  // rows of GridRowHeight.
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(GridRowHeight);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setColumnWidth(0, 40);
  StringGrid1->setColumnWidth(1, 220);
  // Width is the two columns, 40 + 220, plus both frames; height is RowCount rows plus both
  // frames.
  StringGrid1->setGeometry(Margin, 38, 40 + 220 + 2 * StringGrid1->frameWidth(),
                           UsersGridModel::RowCount * GridRowHeight + 2 * StringGrid1->frameWidth());
  // The grid, Edit10 and Button7 stay disabled until HandlePhoneNumber receives the reply for the
  // last user index.
  StringGrid1->setEnabled(false);

  auto* plus = Named(new QLabel(QStringLiteral("+"), page), "LabelPlus", nullptr);
  Edit10 = Named(new QLineEdit(page), "Edit10", "TEdit");
  Edit10->setGeometry(StringGrid1->geometry().right() + 26, 38, 160, 24);
  // The "+" label sits 12 pixels left of the number edit and 4 below its top.
  plus->move(Edit10->x() - 12, Edit10->y() + 4);
  Edit10->setEnabled(false);
  Button7 = Named(new QPushButton(QStringLiteral("Delete"), page), "Button7", "TButton");
  Button7->setGeometry(Edit10->x(), Edit10->y() + 32, 90, 26);
  Button7->setEnabled(false);
  Button6 = Named(new QPushButton(QStringLiteral("Save phone number"), page), "Button6", "TButton");
  // Never shown. StringGrid1SelectCell calls its handler to store the edited record before another
  // row is shown.
  Button6->hide();

  // The notification groups start 16 pixels below the grid's bottom edge.
  const int groupsTop = StringGrid1->geometry().bottom() + 16;
  const int rightColumn = Margin + ColumnWidth + 12;

  auto* alarm = MakeGroup(page, "GroupBoxAlarmNotifications", "Alarm notifications", Margin, groupsTop, 3);
  CheckBox16 = MakeFlagBox(alarm, "CheckBox16", Margin, GroupTop);
  CheckBox15 = MakeFlagBox(alarm, "CheckBox15", Margin, GroupTop + RowStep);
  CheckBox7 = MakeFlagBox(alarm, "CheckBox7", Margin, GroupTop + 2 * RowStep);

  auto* status = MakeGroup(page, "GroupBoxStatusNotifications", "Status notifications", rightColumn, groupsTop, 4);
  CheckBox5 = MakeFlagBox(status, "CheckBox5", Margin, GroupTop);
  CheckBox6 = MakeFlagBox(status, "CheckBox6", Margin, GroupTop + RowStep);
  TntCheckBox5 = MakeFlagBox(status, "TntCheckBox5", Margin, GroupTop + 2 * RowStep);
  TntCheckBox4 = MakeFlagBox(status, "TntCheckBox4", Margin, GroupTop + 3 * RowStep);

  auto* other = MakeGroup(page, "GroupBoxOtherNotifications", "Other notifications", Margin,
                          alarm->geometry().bottom() + 10, 3);
  CheckBox17 = MakeFlagBox(other, "CheckBox17", Margin, GroupTop);
  // Created on CheckBox17's row and then moved to its right, so its x depends on CheckBox17's
  // width; the hover handlers move it again.
  TntCheckBox2 = MakeCheckBox(other, "TntCheckBox2", "Limited trouble SMS", Margin, GroupTop);
  // Checked by default, the same as ResetUsersPageToDefaults.
  TntCheckBox2->setChecked(true);
  PlaceRightOf(TntCheckBox2, CheckBox17);
  CheckBox9 = MakeFlagBox(other, "CheckBox9", Margin, GroupTop + RowStep);
  SpinEdit1 = Named(new QSpinBox(other), "SpinEdit1", "TSpinEdit");
  // The range comes from PeriodicTestDaysField, and the tooltip text is fixed.
  SpinEdit1->setRange(PeriodicTestDaysField.Minimum, PeriodicTestDaysField.Maximum);
  SpinEdit1->setValue(1);
  SpinEdit1->setToolTip(QStringLiteral("Min: 0;  Max: 4;"));
  // X is set by PlaceRightOf; the spin box is 2 pixels taller than CheckBox9 and starts 1 pixel
  // above it.
  SpinEdit1->setGeometry(0, CheckBox9->y() - 1, 50, CheckBox9->height() + 2);
  PlaceRightOf(SpinEdit1, CheckBox9);
  Label53 = Named(new QLabel(QStringLiteral("day"), other), "Label53", "TLabel");
  Label53->resize(Label53->sizeHint());  // a label placed by hand keeps Qt's default height otherwise
  // Centres the label vertically on CheckBox9's row using its size hint height.
  Label53->move(0, CheckBox9->y() + (CheckBox9->height() - Label53->sizeHint().height()) / 2);
  PlaceRightOf(Label53, SpinEdit1);
  TntCheckBox6 = MakeFlagBox(other, "TntCheckBox6", Margin, GroupTop + 2 * RowStep);

  auto* settings = MakeGroup(page, "GroupBoxOther", "Other", rightColumn, status->geometry().bottom() + 10, 4);
  // Holds the smartphone label, combo and TntCheckBox19, so TntCheckBox10Click can hide all three
  // at once.
  TntPanel2 = Named(new QFrame(settings), "TntPanel2", "TTntPanel");
  TntPanel2->setGeometry(Margin - 4, GroupTop - 4, ColumnWidth - 2 * Margin, RowStep + 6);
  TntLabel34 = Named(new QLabel(QStringLiteral("Smartphone:"), TntPanel2), "TntLabel34", "TTntLabel");
  TntComboBox5 = Named(new QComboBox(TntPanel2), "TntComboBox5", "TTntComboBox");
  // ShowUserRecord sets this index from FlagsShown, and Button6Click passes the current index to
  // FlagsFromControls.
  TntComboBox5->addItems({QStringLiteral("No"), QStringLiteral("Android"), QStringLiteral("iPhone")});
  TntComboBox5->setGeometry(0, 2, 100, TntComboBox5->sizeHint().height());
  TntLabel34->move(4, TntComboBox5->y() + (TntComboBox5->height() - TntLabel34->sizeHint().height()) / 2);
  TntLabel34->resize(TntLabel34->sizeHint());
  PlaceRightOf(TntComboBox5, TntLabel34);
  TntCheckBox19 = MakeFlagBox(TntPanel2, "TntCheckBox19", 0, TntComboBox5->y() + 2);
  TntCheckBox19->move(TntComboBox5->x() + TntComboBox5->width() + 12, TntCheckBox19->y());
  // TntComboBox5Change shows this box only for the Android or iPhone items.
  TntCheckBox19->hide();
  TntCheckBox7 = MakeFlagBox(settings, "TntCheckBox7", Margin, GroupTop + RowStep + 4);
  TntCheckBox10 = MakeFlagBox(settings, "TntCheckBox10", Margin, GroupTop + 2 * RowStep + 4);
  TntLabel25 = Named(new QLabel(QStringLiteral("!"), settings), "TntLabel25", "TTntLabel");
  TntLabel25->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold;"));
  TntLabel25->resize(TntLabel25->sizeHint().width() + 4, TntCheckBox10->height());
  TntLabel25->move(0, TntCheckBox10->y());
  PlaceRightOf(TntLabel25, TntCheckBox10);
  // Shown by RefreshSmsBackupWarning when SmsBackupWarningNeeded holds, or when TntCheckBox10 is
  // checked.
  TntLabel25->hide();
  TntCheckBox11 = MakeFlagBox(settings, "TntCheckBox11", Margin, GroupTop + 3 * RowStep + 4);
  // TntCheckBox10Click shows this box while TntCheckBox10 is checked.
  TntCheckBox11->hide();
  // Widened to the group's edge so a caption made bold by TntLabel25MouseEnter is not cut off.
  for (QCheckBox* box : {CheckBox16, CheckBox15, CheckBox7, CheckBox5, CheckBox6, TntCheckBox5, TntCheckBox4,
                         TntCheckBox6, TntCheckBox7, TntCheckBox11})
    StretchToParent(box);

  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& Current) {
            // ShowUserRecord sets UserGridRow before it calls selectRow. The row-change this emits
            // is therefore skipped here, and Button6Click does not run again.
            if (Current.isValid() && Current.row() != UserGridRow) StringGrid1SelectCell(Current.row());
          });
  connect(Button6, &QPushButton::clicked, this, &TUsersPage::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &TUsersPage::Button7Click);
  const std::pair<QCheckBox*, void (TUsersPage::*)()> clickHandlers[] = {
      {CheckBox17, &TUsersPage::CheckBox17Click},     {CheckBox7, &TUsersPage::CheckBox7Click},
      {CheckBox15, &TUsersPage::CheckBox15Click},     {CheckBox16, &TUsersPage::CheckBox16Click},
      {CheckBox5, &TUsersPage::CheckBox5Click},       {CheckBox6, &TUsersPage::CheckBox6Click},
      {TntCheckBox4, &TUsersPage::TntCheckBox4Click}, {TntCheckBox5, &TUsersPage::TntCheckBox5Click},
      {CheckBox9, &TUsersPage::CheckBox9Click},       {TntCheckBox10, &TUsersPage::TntCheckBox10Click},
  };
  // A state set from code runs the handler as a click does.
  for (const auto& [box, handler] : clickHandlers) connect(box, &QCheckBox::toggled, this, handler);
  // activated fires only on a user's choice, so code that calls setCurrentIndex calls
  // TntComboBox5Change itself.
  connect(TntComboBox5, &QComboBox::activated, this, &TUsersPage::TntComboBox5Change);

  // The filter is parented to the label and is deleted with it.
  TntLabel25->installEventFilter(
      new HoverEvents(TntLabel25, [this] { TntLabel25MouseEnter(); }, [this] { TntLabel25MouseLeave(); }));
  InstallKeyPress(Edit10, [this](char& Key) { Edit10KeyPress(Key); });
  RefuseCharactersOutsideSystemCodePage({Edit10});

  // Sets the starting enable and visible states of the dependent controls from the default control
  // values.
  RefreshUserGrid();
  CheckBox17Click();
  CheckBox9Click();
  TntComboBox5Change();
  // Built last, after the controls that the handlers above use.
  BuildTcpServerGroup();
}

void TUsersPage::BuildTcpServerGroup() {
  // The group is built hidden; nothing in this file shows it.
  TntGroupBox8 = page_controls::MakeGroupBox(this, "TntGroupBox8", "Control over TCP");
  auto* tcp = new QHBoxLayout(TntGroupBox8);
  TntCheckBox14 = page_controls::MakeCheckBox(TntGroupBox8, "TntCheckBox14", "TTntCheckBox", "Use TCP Server");
  TntLabel28 = page_controls::MakeLabel(TntGroupBox8, "TntLabel28", "TCP Port:");
  TntEdit10 = Named(new QLineEdit(TntGroupBox8), "TntEdit10", "TTntEdit");
  TntEdit10->setMaxLength(PortChars);
  TntEdit10->setEnabled(false);
  // Starts disabled with the menu colour; TntCheckBox14Click decides the usable state afterwards.
  PaintControl(TntEdit10, ControlColour::Menu);
  for (QWidget* w : std::initializer_list<QWidget*>{TntCheckBox14, TntLabel28, TntEdit10}) tcp->addWidget(w);
  TntGroupBox8->hide();

  connect(TntCheckBox14, &QCheckBox::toggled, this, &TUsersPage::TntCheckBox14Click);
  // The port takes the same digit filter as the phone number edit. On key up, the text is clamped
  // to a valid port.
  InstallKeyPress(TntEdit10, [this](char& Key) { Edit10KeyPress(Key); });
  InstallKeyUp(TntEdit10, [this] { TntEdit10KeyUp(); });
  RefuseCharactersOutsideSystemCodePage({TntEdit10});
  TntCheckBox14Click();
}

void TUsersPage::ConnectLink(TRUX2& Link) {
  // Replaces any earlier callbacks of this link with calls into this page.
  Link.OnPhoneNumber = [this](QObject* Sender, uint8_t Idx, uint8_t CR, const std::string& Number) {
    HandlePhoneNumber(Sender, Idx, CR, Number);
  };
  // The number text in this reply is ignored; only the additional CR byte is kept.
  Link.OnPhoneNumberAdditionalCR = [this](QObject* Sender, uint8_t Idx, uint8_t CR, const std::string&) {
    HandlePhoneNumberAdditionalCR(Sender, Idx, CR);
  };
  Link.OnSMSPSTNCR = [this](QObject* Sender, uint32_t Word) { HandleSMSPSTNCR(Sender, Word); };
  Link.OnTCPServerPort = [this](QObject* Sender, uint16_t Port) { HandleTCPServerPort(Sender, Port); };
}

// Replies.

void TUsersPage::HandlePhoneNumber(QObject*, uint8_t Idx, uint8_t CR, const std::string& Number) {
  // Indices beyond the five users are ignored.
  if (Idx >= UserPhoneCount) return;
  // Keeps the AdditionalCR, because it arrives in a separate reply.
  UserPhones[Idx] = {CutUserNumber(Number), CR, UserPhones[Idx].AdditionalCR};
  // Work on the whole page waits for the reply of the last index, UserPhoneCount - 1. Only then
  // are the grid and record shown and the controls enabled.
  if (Idx != UserPhoneCount - 1) return;
  RefreshUserGrid();
  ShowUserRecord(EditedUserRow);
  for (QWidget* w : std::initializer_list<QWidget*>{StringGrid1, Edit10, Button7}) w->setEnabled(true);
}

void TUsersPage::HandlePhoneNumberAdditionalCR(QObject*, uint8_t Idx, uint8_t CR) {
  if (Idx >= UserPhoneCount) return;
  UserPhones[Idx].AdditionalCR = CR;
  // Redraws the option boxes once the last user's additional CR has arrived.
  if (Idx == UserPhoneCount - 1) ShowUserRecord(EditedUserRow);
}

void TUsersPage::HandleSMSPSTNCR(QObject*, uint32_t Word) {
  // Unpacks the one control word into four settings; BuildSMSPSTNCR packs them back.
  const SmsPstnSettings settings = SmsPstnFromWord(Word);
  SpinEdit1->setValue(settings.PeriodicTestDays);
  host_.SetShortCallDuration(settings.ShortCallDuration);
  CheckBox10->setChecked(settings.AnswerUserPhonesOnly);
  TntCheckBox2->setChecked(settings.LimitedTroubleSms);
}

// The grid and the record shown.

void TUsersPage::RefreshUserGrid() {
  // Column 1 is cleared first, then each row's number and 1-based position are written again.
  UsersGrid->ClearColumn(1);
  for (int row = 0; row < UserPhoneCount; ++row) {
    UsersGrid->SetCell(0, row, QString::number(row + 1));
    UsersGrid->SetCell(1, row, ShownText(UserPhones[static_cast<size_t>(row)].Number));
  }
}

void TUsersPage::ShowUserRecord(int Row) {
  // Out-of-range rows are clamped. For example, -1 shows row 0, and 9 shows row UserPhoneCount -
  // 1.
  Row = std::clamp(Row, 0, UserPhoneCount - 1);
  UserGridRow = Row;
  StringGrid1->selectRow(Row);

  const tUserPhone& user = UserPhones[static_cast<size_t>(Row)];
  const UserFlagsShown shown = FlagsShown(user);
  // Names with no check box on the page are skipped.
  auto show = [&](std::string_view name) {
    if (auto* box = findChild<QCheckBox*>(Latin(name))) box->setChecked(shown.Checked(name));
  };
  // Order matters. CheckBox17Click runs after the CR boxes so TntCheckBox2's enable state follows
  // the record. TntCheckBox10Click runs before TntCheckBox11 is set. The combo change may clear
  // TntCheckBox19 before the record's value is shown.
  for (std::string_view name : CRBoxesShowOrder) show(name);
  CheckBox17Click();
  for (std::string_view name : AdditionalBoxesBeforeSmsBackup) show(name);
  show("TntCheckBox10");
  TntCheckBox10Click();
  show("TntCheckBox11");
  TntComboBox5->setCurrentIndex(shown.Smartphone());
  TntComboBox5Change();
  show("TntCheckBox19");
  // Shows the stored bytes as they are, not the trimmed grid text.
  ShowModuleBytes(Edit10, user.Number);
  RefreshSmsBackupNumbers();
}

void TUsersPage::StringGrid1SelectCell(int Row) {
  // At this point UserGridRow is still the old row, so Button6Click stores the edits to it before
  // the new row is shown.
  Button6Click();
  ShowUserRecord(Row);
  Edit10->setFocus();
  Edit10->selectAll();
}

// Store, delete.

void TUsersPage::Button6Click() {
  // Does nothing while the link is reading all settings.
  if (host_.Link() && host_.Link()->FReadingAll) return;
  WindowDisabled disabled(*window());
  const int row = UserGridRow;
  EditedUserRow = row;
  // The flag is always cleared. It skips storing only for row 0, so a record made by
  // PrepareTestUser is not overwritten by the check boxes.
  const bool keepTestUser = std::exchange(KeepPreparedTestUser, false) && row == 0;
  const std::string number = ModuleBytesOf(Edit10);
  if (!keepTestUser) {
    // The duplicate check runs only when the host is restricted and the number is not empty.
    if (!number.empty() && host_.Restricted() && UserWithSameNumber(UserPhones, row, number)) {
      ShowMessageBox(PhraseText(DuplicateNumberPhrase), dlg::Kind::Error, dlg::Ok);
      // The window is enabled again before focus goes to Edit10, since a disabled widget cannot
      // take focus.
      disabled.Restore();
      Edit10->setFocus();
      Edit10->selectAll();
      return;
    }
    tUserPhone& user = UserPhones[static_cast<size_t>(row)];
    if (number.empty()) {
      // An empty number clears the whole record, its flags included.
      user = {};
    } else {
      const UserFlags flags = FlagsFromControls(
          [this](std::string_view name) {
            auto* box = findChild<QCheckBox*>(Latin(name));
            return box && box->isChecked();
          },
          TntComboBox5->currentIndex());
      user = {CutUserNumber(number), flags.CR, flags.AdditionalCR};
    }
  }
  RefreshUserGrid();
  ShowUserRecord(row);
}

// Unlike storing, a delete also writes to the module at once: an empty number with CR 0.
void TUsersPage::Button7Click() {
  if (host_.Link() && host_.Link()->FReadingAll) return;
  {
    WindowDisabled disabled(*window());
    // The next read-all reply then shows the first user.
    EditedUserRow = 0;
    const int row = UserGridRow;
    UserPhones[static_cast<size_t>(row)] = {};
    const auto index = static_cast<uint8_t>(row);
    if (host_.Link()) host_.Link()->WritePhoneNumber(index, 0, std::string());
    Pause(CommandPause);
    RefreshUserGrid();
    ShowUserRecord(row);
    // The additional CR is cleared only when FirmwareAtLeast(0, 2001, ...) holds, as in
    // SendUserPhones.
    if (host_.Link() && host_.Link()->FirmwareAtLeast(0, 2001, std::string())) {
      host_.Link()->WritePhoneNumberAdditionalCR(index, 0);
      Pause(CommandPause);
    }
  }
  // Runs after the block, so monitoring starts with the window's state already restored.
  if (host_.Link()) host_.Link()->SetMonitoring(true);
}

// Dependencies between the options.

void TUsersPage::CheckBox17Click() {
  // The enable state of TntCheckBox2 follows CheckBox17 unless Marked(TntCheckBox2).
  if (!Marked(TntCheckBox2)) TntCheckBox2->setEnabled(CheckBox17->isChecked());
  RefreshSmsBackupWarning();
}

void TUsersPage::CheckBox7Click() {
  // CheckBox15 excludes CheckBox7, so checking either one with CheckBox15 on leaves CheckBox7
  // unchecked.
  if (CheckBox15->isChecked()) CheckBox7->setChecked(false);
  RefreshSmsBackupWarning();
}

void TUsersPage::CheckBox15Click() { CheckBox7Click(); }
void TUsersPage::CheckBox16Click() { RefreshSmsBackupWarning(); }
void TUsersPage::CheckBox5Click() { RefreshSmsBackupWarning(); }
void TUsersPage::CheckBox6Click() { RefreshSmsBackupWarning(); }
void TUsersPage::TntCheckBox4Click() { RefreshSmsBackupWarning(); }
void TUsersPage::TntCheckBox5Click() { RefreshSmsBackupWarning(); }

void TUsersPage::CheckBox9Click() {
  const bool on = CheckBox9->isChecked();
  // The spin box is usable only while periodic testing is on, and is painted to match.
  SpinEdit1->setEnabled(on);
  PaintControl(SpinEdit1, on ? ControlColour::Window : ControlColour::Menu);
}

void TUsersPage::TntComboBox5Change() {
  const int item = TntComboBox5->currentIndex();
  // The extra option appears only for a smartphone item; "No" also clears it, so a hidden box is
  // never stored as checked.
  TntCheckBox19->setVisible(item == SmartphoneAndroid || item == SmartphoneIPhone);
  if (item == SmartphoneNo) TntCheckBox19->setChecked(false);
}

void TUsersPage::TntCheckBox10Click() {
  // Nothing changes while Marked(TntCheckBox10).
  if (Marked(TntCheckBox10)) return;
  auto hideUnlessMarked = [](QCheckBox* box) {
    if (Marked(box)) return;
    box->hide();
    box->setChecked(false);
  };
  auto showUnlessMarked = [](QWidget* w) {
    if (!Marked(w)) w->show();
  };
  // When checked, options for the mode are hidden and cleared: CheckBox7, CheckBox15 and periodic
  // testing always, the rest unless Marked. The smartphone is set to Android and its panel hidden.
  if (TntCheckBox10->isChecked()) {
    for (QCheckBox* box : {CheckBox7, CheckBox15}) {
      box->setChecked(false);
      box->hide();
    }
    if (!Marked(TntPanel2)) {
      TntComboBox5->setCurrentIndex(SmartphoneAndroid);
      TntComboBox5Change();
      TntPanel2->hide();
    }
    showUnlessMarked(TntCheckBox11);
    CheckBox9->hide();
    CheckBox9->setChecked(false);
    SpinEdit1->hide();
    Label53->hide();
    hideUnlessMarked(TntCheckBox6);
    hideUnlessMarked(TntCheckBox7);
    if (SmsBackupWarningNeeded()) TntLabel25->show();
  } else {
    CheckBox7->show();
    CheckBox15->show();
    // TntCheckBox11 is cleared and hidden unless it is Marked.
    if (!Marked(TntCheckBox11)) {
      TntCheckBox11->setChecked(false);
      TntCheckBox11->hide();
    }
    showUnlessMarked(TntPanel2);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox9, SpinEdit1, Label53}) w->show();
    showUnlessMarked(TntCheckBox6);
    showUnlessMarked(TntCheckBox7);
    TntLabel25->hide();
  }
}

void TUsersPage::TntLabel25MouseEnter() {
  // While the pointer is on the red warning, these report options turn bold.
  for (QCheckBox* box : {CheckBox16, CheckBox5, CheckBox6, TntCheckBox4, TntCheckBox5, CheckBox17}) {
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
  }
  // The plain caption's width: the box's own font is bold now.
  const int caption = QFontMetrics(window()->font()).horizontalAdvance(CheckBox17->text());
  // CheckBox17 is widened by CheckBoxBoldExtra so TntCheckBox2 moves clear of its bold caption.
  CheckBox17->resize(caption + CheckBoxExtra(CheckBox17) + CheckBoxBoldExtra, CheckBox17->height());
  PlaceRightOf(TntCheckBox2, CheckBox17);
}

void TUsersPage::TntLabel25MouseLeave() {
  for (QCheckBox* box : {CheckBox16, CheckBox5, CheckBox6, TntCheckBox4, TntCheckBox5, CheckBox17}) {
    QFont f = box->font();
    f.setBold(false);
    box->setFont(f);
  }
  const int caption = QFontMetrics(window()->font()).horizontalAdvance(CheckBox17->text());
  // Back to the plain width, so TntCheckBox2 returns beside it.
  CheckBox17->resize(caption + CheckBoxExtra(CheckBox17), CheckBox17->height());
  PlaceRightOf(TntCheckBox2, CheckBox17);
}

// DigitKeyFilter decides whether the key is kept or changed.
void TUsersPage::Edit10KeyPress(char& Key) { Key = DigitKeyFilter(Key); }

// SMS backup numbers.

bool TUsersPage::SmsBackupWarningNeeded() const {
  // True when any box named in SmsBackupReportOptions is checked; names with no box count as
  // unchecked.
  const bool anyReport = std::any_of(SmsBackupReportOptions.begin(), SmsBackupReportOptions.end(),
                                     [this](std::string_view name) {
                                       auto* box = findChild<QCheckBox*>(Latin(name));
                                       return box && box->isChecked();
                                     });
  // Combines the SMS backup option, that result and the host's Channel1Unused.
  return SmsBackupWarning(TntCheckBox10->isChecked(), anyReport, host_.Channel1Unused());
}

void TUsersPage::RefreshSmsBackupWarning() { TntLabel25->setVisible(SmsBackupWarningNeeded()); }

void TUsersPage::Channel1UseChanged() {
  // The host may call this before Build has created the label.
  if (TntLabel25) RefreshSmsBackupWarning();
}

void TUsersPage::RefreshSmsBackupNumbers() {
  // The host shows the backup numbers built from all five user records.
  host_.ShowSmsBackupNumbers(ShownText(SmsBackupNumbersText(UserPhones)));
}

// Writing, defaults and testing.

void TUsersPage::SendUserPhones() {
  for (uint8_t i = 0; i < UserPhoneCount; ++i) {
    // Stops when the link is gone, which is checked before each user.
    if (!host_.Link()) return;
    const tUserPhone& user = UserPhones[i];
    // Each user's number and CR are written, followed by a pause.
    host_.Link()->WritePhoneNumber(i, user.CR, user.Number);
    Pause(CommandPause);
    if (host_.Link() && host_.Link()->FirmwareAtLeast(0, 2001, std::string())) {
      host_.Link()->WritePhoneNumberAdditionalCR(i, UserPhones[i].AdditionalCR);
      Pause(CommandPause);
    }
  }
}

uint32_t TUsersPage::BuildSMSPSTNCR() const {
  // Packs the host's short call duration with the three page settings, the reverse of
  // HandleSMSPSTNCR.
  return SmsPstnWord(
      {host_.ShortCallDuration(), SpinEdit1->value(), CheckBox10->isChecked(), TntCheckBox2->isChecked()});
}

void TUsersPage::ResetUsersPageToDefaults() {
  CheckBox10->setChecked(false);
  TntCheckBox2->setChecked(true);
  host_.SetShortCallDuration(DefaultShortCallDuration);
  SpinEdit1->setValue(DefaultPeriodicTestDays);
  // Clears all five user records; the grid is refreshed, but the option boxes keep their states.
  UserPhones = {};
  Edit10->clear();
  RefreshUserGrid();
}

void TUsersPage::PrepareTestUser(const std::string& Number) {
  tUserPhone& user = UserPhones[0];
  // An empty number clears user 1. Otherwise it gets TestUserFlags and keeps its additional CR.
  user = Number.empty() ? tUserPhone{} : tUserPhone{CutUserNumber(Number), TestUserFlags, user.AdditionalCR};
  // The next Button6Click on row 0 keeps this record rather than reading it from the controls.
  KeepPreparedTestUser = true;
}

void TUsersPage::ResetToDefaults() {
  ResetUsersPageToDefaults();
  // The hidden SMS backup group, where the page has it.
  if (auto* backup = findChild<QCheckBox*>(QStringLiteral("CheckBox14"))) backup->setChecked(false);
  if (auto* backupNumber = findChild<QLineEdit*>(QStringLiteral("Edit11"))) backupNumber->clear();
  TntCheckBox14->setChecked(false);
  TntEdit10->clear();
}

// Control over TCP.

void TUsersPage::HandleTCPServerPort(QObject*, uint16_t Port) { TntEdit10->setText(QString::number(Port)); }

// Usable only while TCP control is on, and not when Marked(TntEdit10).
void TUsersPage::TntCheckBox14Click() { SetUsable(TntEdit10, TntCheckBox14->isChecked() && !Marked(TntEdit10)); }

void TUsersPage::TntEdit10KeyUp() {
  // ClampedPortText gives a value only when the text must change; the new text is then selected.
  if (const std::optional<std::string> clamped = ClampedPortText(ModuleBytesOf(TntEdit10))) {
    TntEdit10->setText(QString::fromStdString(*clamped));
    TntEdit10->selectAll();
  }
}

// Each tick sets TntCheckBox10's bold and blue state from the blink data.
void TUsersPage::ShowSmsBackupBlink(const BlinkTick& Tick) {
  QCheckBox* box = TntCheckBox10;
  QFont f = box->font();
  f.setBold(Tick.Bold);
  box->setFont(f);
  box->setStyleSheet(Tick.Blue ? QStringLiteral("color: #0000ff;") : QStringLiteral("color: #000000;"));
  // The margin was measured for the bold caption on another platform: never cut it here.
  const int width = Tick.Margin + QFontMetrics(window()->font()).horizontalAdvance(box->text());
  // Never narrower than Qt's size hint.
  box->resize(std::max(width, box->sizeHint().width()), box->height());
  // The warning label follows the box's new right edge, 5 pixels away.
  TntLabel25->move(box->x() + box->width() + 5, TntLabel25->y());
}

bool TUsersPage::TcpServerEnabled() const { return TntCheckBox14->isChecked(); }

void TUsersPage::ShowTcpServerEnabled(bool Enabled) {
  TntCheckBox14->setChecked(Enabled);
  // Called directly, because setChecked does not emit toggled when the state is unchanged.
  TntCheckBox14Click();
}

// TcpServerPortValue turns the edit's bytes into the port sent to the module.
uint16_t TUsersPage::BuildTCPServerPort() const { return TcpServerPortValue(ModuleBytesOf(TntEdit10)); }
