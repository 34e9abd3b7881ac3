// The Additional settings page: alarm-server options, users registered for control
// over GPRS, the owner name and the USB password.
#include "AdditionalPage.h"

#include "AlarmServerSettings.h"
#include "MainPageControls.h"
#include "ModuleTextEdits.h"
#include "PageHost.h"
#include "PageRecordOrigins.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"

#include "SystemCodePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
using namespace page_controls;

// The pause after each control-user write, in milliseconds.
constexpr int DeletePauseMs = 10;
// Maximum characters of the owner name edit. The USB password below has the same limit.
constexpr int OwnerNameLength = 16;
constexpr int USBPasswordLength = 16;

// Each period list holds PeriodItems in order and starts on the first item. ShowPeriod and
// PeriodCodeOfItem turn module codes into item positions and back.
QComboBox* MakePeriodList(QWidget* Parent, const char* Name) {
  auto* list = Named(new QComboBox(Parent), Name, "TTntComboBox");
  for (std::string_view item : PeriodItems)
    list->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
  list->setCurrentIndex(0);
  return list;
}

void ShowPeriod(QComboBox* List, int Code) { List->setCurrentIndex(PeriodItemOfCode(Code)); }

// Module texts are single-byte text in the system code page. VST5Texts keeps them in that form and
// converts only for display.
QString FromModule(const std::string& Text) { return FromSystemCodePage(Text); }
std::string ToModule(const QString& Text) { return ToSystemCodePage(Text); }

// An enabled edit is painted in the window colour, a disabled one in the menu colour.
void PaintEditEnabled(QLineEdit* Edit, bool Enabled) {
  // The palette is changed as well as the enabled state, so a disabled edit also looks like the
  // menu background.
  Edit->setEnabled(Enabled);
  QPalette palette = Edit->palette();
  const QPalette standard = QApplication::palette(Edit);
  palette.setColor(QPalette::Base, standard.color(Enabled ? QPalette::Base : QPalette::Window));
  Edit->setPalette(palette);
}
}  // namespace

// Only names the page. Its controls come later, from Build.
TAdditionalPage::TAdditionalPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet4"));
  SetTableClass(this, "TTntTabSheet");
}

void TAdditionalPage::Build() {
  QWidget* page = this;

  TntGroupBox10 = MakeGroupBox(page, "TntGroupBox10", "Alarm server reporting");
  auto* reporting = new QGridLayout(TntGroupBox10);
  TntComboBox6 = MakePeriodList(TntGroupBox10, "TntComboBox6");
  TntComboBox7 = MakePeriodList(TntGroupBox10, "TntComboBox7");
  TntComboBox8 = MakePeriodList(TntGroupBox10, "TntComboBox8");
  TntCheckBox21 = MakeCheckBox(TntGroupBox10, "TntCheckBox21", "TTntCheckBox", "Every event");
  reporting->addWidget(MakeLabel(TntGroupBox10, "LabelTechnicalInfo", "Technical info:"), 0, 0);
  reporting->addWidget(TntComboBox6, 0, 1);
  reporting->addWidget(MakeLabel(TntGroupBox10, "LabelEventLog", "Event log:"), 1, 0);
  reporting->addWidget(TntComboBox7, 1, 1);
  reporting->addWidget(TntCheckBox21, 1, 2);
  reporting->addWidget(MakeLabel(TntGroupBox10, "LabelMotionDetection", "Motion detection:"), 2, 0);
  reporting->addWidget(TntComboBox8, 2, 1);
  reporting->setColumnStretch(3, 1);

  TntGroupBox11 = MakeGroupBox(page, "TntGroupBox11", "Alarm server privacy");
  auto* privacy = new QVBoxLayout(TntGroupBox11);
  TntCheckBox22 = MakeCheckBox(TntGroupBox11, "TntCheckBox22", "TTntCheckBox", "Report user names");
  TntCheckBox23 = MakeCheckBox(TntGroupBox11, "TntCheckBox23", "TTntCheckBox", "Report zone names");
  TntCheckBox24 = MakeCheckBox(TntGroupBox11, "TntCheckBox24", "TTntCheckBox", "Save event log");
  for (QCheckBox* box : {TntCheckBox22, TntCheckBox23, TntCheckBox24}) privacy->addWidget(box);

  TntGroupBox20 = MakeGroupBox(page, "TntGroupBox20", "Control via GPRS");
  auto* control = new QVBoxLayout(TntGroupBox20);
  VST5 = Named(new QTreeWidget(TntGroupBox20), "VST5", "TVirtualStringTree");
  VST5->setColumnCount(2);
  VST5->setHeaderLabels({QStringLiteral("No"), QStringLiteral("Phone Number")});
  VST5->setRootIsDecorated(false);
  VST5->setIndentation(0);
  VST5->setUniformRowHeights(true);
  VST5->setSelectionBehavior(QAbstractItemView::SelectRows);
  VST5->setSelectionMode(QAbstractItemView::SingleSelection);
  VST5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows are fixed: one item for each of the TCPUserRows entries. Their texts come from
  // VST5Texts.
  for (int row = 0; row < TCPUserRows; ++row) new QTreeWidgetItem(VST5);
  VST5->header()->resizeSection(0, 40);
  VST5->header()->setStretchLastSection(true);
  // When the first row has no size hint yet, the font height plus 4 stands in for it.
  const int rowHeight = VST5->sizeHintForRow(0) > 0 ? VST5->sizeHintForRow(0) : VST5->fontMetrics().height() + 4;
  // The height fits every row, the header and both frame edges. With the vertical scroll bar off,
  // all the entries show at once.
  VST5->setFixedHeight(rowHeight * TCPUserRows + VST5->header()->sizeHint().height() + 2 * VST5->frameWidth());
  VST5->setMinimumWidth(260);
  TntButton39 = Named(new QPushButton(QStringLiteral("Delete selected"), TntGroupBox20), "TntButton39", "TTntButton");
  TntCheckBox61 = MakeCheckBox(TntGroupBox20, "TntCheckBox61", "TTntCheckBox",
                               "Enable control and stay connected to the service");
  control->addWidget(MakeLabel(TntGroupBox20, "LabelRegisteredUsers", "Registered users"));
  control->addWidget(VST5);
  control->addWidget(TntButton39, 0, Qt::AlignLeft);
  control->addWidget(TntCheckBox61);
  control->addStretch(1);

  TntGroupBox12 = MakeGroupBox(page, "TntGroupBox12", "");
  auto* module = new QGridLayout(TntGroupBox12);
  Edit8 = Named(new QLineEdit(TntGroupBox12), "Edit8", "TEdit");
  Edit8->setMaxLength(OwnerNameLength);
  CheckBox4 = MakeCheckBox(TntGroupBox12, "CheckBox4", "TCheckBox", "KeyBus Upload enabled");
  CheckBox3 = MakeCheckBox(TntGroupBox12, "CheckBox3", "TCheckBox", "Use pass on USB connect");
  Edit9 = Named(new QLineEdit(TntGroupBox12), "Edit9", "TEdit");
  Edit9->setMaxLength(USBPasswordLength);
  Edit9->setEchoMode(QLineEdit::Password);
  // Both edits refuse characters that the system code page cannot hold, so their texts can be
  // converted to module bytes.
  RefuseCharactersOutsideSystemCodePage({Edit8, Edit9});
  module->addWidget(MakeLabel(TntGroupBox12, "LabelRUX2Owner", "RUX2 owner:"), 0, 0);
  module->addWidget(Edit8, 0, 1);
  module->addWidget(CheckBox4, 1, 0, 1, 2);
  module->addWidget(CheckBox3, 2, 0);
  module->addWidget(Edit9, 2, 1);
  module->setColumnMinimumWidth(1, 160);
  module->setColumnStretch(2, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(TntGroupBox10);
  left->addWidget(TntGroupBox11);
  left->addWidget(TntGroupBox12);
  left->addStretch(1);
  auto* columns = new QHBoxLayout(page);
  columns->addLayout(left);
  columns->addWidget(TntGroupBox20, 0, Qt::AlignTop);
  columns->addStretch(1);

  // toggled also fires when code changes the box's state, so these handlers follow changes made by
  // replies and resets.
  connect(TntCheckBox21, &QCheckBox::toggled, this, &TAdditionalPage::TntCheckBox21Click);
  connect(CheckBox3, &QCheckBox::toggled, this, &TAdditionalPage::CheckBox3Click);
  connect(TntButton39, &QPushButton::clicked, this, &TAdditionalPage::TntButton39Click);
  connect(VST5, &QTreeWidget::itemSelectionChanged, this, &TAdditionalPage::VST5Change);
  connect(VST5, &QTreeWidget::currentItemChanged, this, &TAdditionalPage::VST5FocusChanged);
  // Initial sync. The USB password edit follows the unchecked box and the list shows its numbers
  // with empty texts.
  CheckBox3Click();
  RepaintVST5();
}

// The handlers capture this page, so the link must not call them once the page is gone.
void TAdditionalPage::ConnectLink(TRUX2& Link) {
  Link.OnAlarmSettings = [this](QObject* s, const tduomenys& d) { HandleAlarmSettings(s, d); };
  Link.OnTCPUser = [this](QObject* s, const tduomenys& d) { HandleTCPUser(s, d); };
  Link.OnUSBPassword = [this](QObject* s, const std::string& t) { HandleUSBPassword(s, t); };
  Link.OnRUXOwnerName = [this](QObject* s, const std::string& t) { HandleRUXOwnerName(s, t); };
}

void TAdditionalPage::HandleAlarmSettings(QObject*, const tduomenys& Data) {
  // The raw record is kept and marked as given before it is parsed. Even a record the parser
  // rejects then supplies the hidden bits that AlarmSettingsToWrite keeps.
  SentiqSettings.Data = Data;
  host_.RecordOrigins().NoteGiven(WriteAllStep::AlarmSettings);
  const std::optional<AlarmServerChoices> c = ReadAlarmServerChoices(Data);
  if (!c) return;
  ShowPeriod(TntComboBox6, c->TechnicalInfo);
  TntCheckBox61->setChecked(c->ControlViaService);
  TntCheckBox21->setChecked(c->EveryEvent);
  // Called directly because setChecked emits nothing when the state does not change, and the
  // event-log list must follow the box either way.
  TntCheckBox21Click();
  ShowPeriod(TntComboBox7, c->EventLog);
  ShowPeriod(TntComboBox8, c->MotionDetection);
  TntCheckBox22->setChecked(c->ReportUserNames);
  TntCheckBox23->setChecked(c->ReportZoneNames);
  TntCheckBox24->setChecked(c->SaveEventLog);
}

void TAdditionalPage::BuildSentiqSettings(tSentiqSettings& Settings) {
  AlarmServerChoices c;
  // Each list's current item is turned back into a module code. WriteAlarmServerChoices then puts
  // the codes into the record.
  c.TechnicalInfo = PeriodCodeOfItem(TntComboBox6->currentIndex());
  c.ControlViaService = TntCheckBox61->isChecked();
  c.EveryEvent = TntCheckBox21->isChecked();
  c.EventLog = PeriodCodeOfItem(TntComboBox7->currentIndex());
  c.MotionDetection = PeriodCodeOfItem(TntComboBox8->currentIndex());
  c.ReportUserNames = TntCheckBox22->isChecked();
  c.ReportZoneNames = TntCheckBox23->isChecked();
  c.SaveEventLog = TntCheckBox24->isChecked();
  WriteAlarmServerChoices(Settings.Data, c);
}

// A record counts as the attached module's own only when four things hold: a link exists, it is
// connected, the record is at least AlarmRecordSize bytes, and its origin is still "given" rather
// than set on the page. The reset and the forgetting of another module's records each break one of
// these.
bool TAdditionalPage::AlarmSettingsReadFromModule() const {
  const TRUX2* link = host_.Link();
  return link && link->FConnected && SentiqSettings.Data.size() >= AlarmRecordSize &&
         host_.RecordOrigins().Given(WriteAllStep::AlarmSettings);
}

std::string TAdditionalPage::USBPasswordToWrite() const { return ModuleBytesOf(Edit9); }
std::string TAdditionalPage::OwnerNameToWrite() const { return ModuleBytesOf(Edit8); }

const tduomenys& TAdditionalPage::AlarmSettingsToWrite() {
  // The record carries bits no page shows. Those of a record read from another module
  // (or not read whole) must not reach this one: they go out as zeros.
  if (!AlarmSettingsReadFromModule()) SentiqSettings.Data.assign(AlarmRecordSize, 0);
  // The page's choices then go on top of either the kept record or the zeros.
  BuildSentiqSettings(SentiqSettings);
  return SentiqSettings.Data;
}

// With "Every event" on, the event-log period is not used, so its list is disabled.
void TAdditionalPage::TntCheckBox21Click() { TntComboBox7->setEnabled(!TntCheckBox21->isChecked()); }

void TAdditionalPage::HandleTCPUser(QObject*, const tduomenys& Data) {
  // A record that ParseTCPUser rejects changes nothing. Otherwise its Row picks the entry to
  // replace.
  const std::optional<TCPUserEntry> entry = ParseTCPUser(Data);
  if (!entry) return;
  VST5Texts[static_cast<size_t>(entry->Row)] = ToModule(entry->Text);
  RepaintVST5();
}

QString TAdditionalPage::VST5GetText(int Row, int Column) const {
  if (Row < 0 || Row >= TCPUserRows) return {};
  // Column 0 counts from one, so row 0 shows "1". Rows outside 0 to TCPUserRows-1 give empty text.
  return Column == 0 ? QString::number(Row + 1) : FromModule(VST5Texts[static_cast<size_t>(Row)]);
}

void TAdditionalPage::RepaintVST5() {
  // Bounded by both the item count and TCPUserRows, so neither array can be overrun.
  for (int row = 0; row < VST5->topLevelItemCount() && row < TCPUserRows; ++row)
    for (int column = 0; column < 2; ++column) VST5->topLevelItem(row)->setText(column, VST5GetText(row, column));
}

void TAdditionalPage::VST5Change() { RepaintVST5(); }
void TAdditionalPage::VST5FocusChanged() { RepaintVST5(); }

void TAdditionalPage::ShowControlUserColumnTitle(int Column, const QString& Title) {
  VST5->headerItem()->setText(Column, Title);
}

void TAdditionalPage::TntButton39Click() {
  QTreeWidgetItem* focused = VST5->currentItem();
  // With no current row, the click only repaints.
  if (!focused) {
    RepaintVST5();
    return;
  }
  const int row = VST5->indexOfTopLevelItem(focused);
  TRUX2* link = host_.Link();
  // A kind 0 module below firmware 200 keeps only the first five entries.
  if (link && (link->FirmwareAtLeast(0, TCPUserFullFirmware, "") || row < TCPUserShortRows)) {
    link->WriteTCPUser(static_cast<uint8_t>(row), QString());
    Pause(DeletePauseMs);
  }
  link = host_.Link();  // gone if the window closed during the pause
  if (!link) return;
  // The local text is cleared only while a link remains. Monitoring is then switched back on.
  VST5Texts[static_cast<size_t>(row)].clear();
  link->SetMonitoring(true);
  RepaintVST5();
}

void TAdditionalPage::HandleUSBPassword(QObject*, const std::string& Text) {
  // The edit is enabled whatever CheckBox3 shows. CheckBox3Click sets the state again when the box
  // changes.
  ShowModuleBytes(Edit9, Text);
  Edit9->setEnabled(true);
}

void TAdditionalPage::HandleRUXOwnerName(QObject*, const std::string& Text) {
  ShowModuleBytes(Edit8, Text);
  Edit8->setEnabled(true);
}

void TAdditionalPage::CheckBox3Click() {
  const bool used = CheckBox3->isChecked();
  // Unchecking clears the password, so USBPasswordToWrite then gives empty text. Checking moves
  // the focus into the edit.
  PaintEditEnabled(Edit9, used);
  if (used) {
    Edit9->setFocus();
  } else {
    Edit9->clear();
  }
}

// The null checks let the window ask before Build has made the boxes.
bool TAdditionalPage::UsbPasswordUsed() const { return CheckBox3 && CheckBox3->isChecked(); }

bool TAdditionalPage::KeybusUploadEnabled() const { return CheckBox4 && CheckBox4->isChecked(); }

void TAdditionalPage::ShowModuleOptions(bool UsbPassword, bool KeybusUpload) {
  // Both boxes are enabled once the module's control word has arrived.
  CheckBox3->setEnabled(true);
  CheckBox4->setEnabled(true);
  // The USB password edit follows the box even when the box keeps its state.
  CheckBox3->setChecked(UsbPassword);
  CheckBox3Click();
  CheckBox4->setChecked(KeybusUpload);
}

void TAdditionalPage::ResetModuleOptions() {
  // Defaults: no USB password, KeyBus upload on. The toggled handler repaints the password edit
  // when the box changes.
  CheckBox3->setChecked(false);
  CheckBox4->setChecked(true);
}

void TAdditionalPage::ResetAlarmServerOptions() {
  // Marking the record as set on the page makes AlarmSettingsReadFromModule false. The next save
  // then starts from a zeroed record.
  ShowAlarmServerDefaults();
  host_.RecordOrigins().NoteSetOnPage(WriteAllStep::AlarmSettings);
}

void TAdditionalPage::ForgetAnotherModulesRecords() {
  // An empty record fails the size test, so the next save also starts from zeros.
  SentiqSettings.Data.clear();
  ShowAlarmServerDefaults();
}

void TAdditionalPage::WatchRecordEdits() {
  // activated and clicked come only from the user, not from code setting the value. Replies and
  // defaults therefore never mark the record as set on the page.
  auto noteSet = [this] { host_.RecordOrigins().NoteSetOnPage(WriteAllStep::AlarmSettings); };
  for (QComboBox* list : {TntComboBox6, TntComboBox7, TntComboBox8}) connect(list, &QComboBox::activated, this, noteSet);
  for (QCheckBox* box : {TntCheckBox21, TntCheckBox22, TntCheckBox23, TntCheckBox24, TntCheckBox61})
    connect(box, &QCheckBox::clicked, this, noteSet);
}

void TAdditionalPage::ShowAlarmServerDefaults() {
  // The defaults are the first period everywhere, "Every event" off, all three privacy boxes on
  // and service control off.
  SelectFirstItem(TntComboBox6);
  TntCheckBox21->setChecked(false);
  TntCheckBox21Click();
  SelectFirstItem(TntComboBox7);
  SelectFirstItem(TntComboBox8);
  for (QCheckBox* box : {TntCheckBox22, TntCheckBox23, TntCheckBox24}) box->setChecked(true);
  TntCheckBox61->setChecked(false);
}

void TAdditionalPage::DeleteControlUsers() {
  const TRUX2* attached = host_.Link();
  // The firmware test runs once, on the link attached at the start. Without a link the full count
  // is chosen, but the loop then stops at once.
  const bool fullList = !attached || attached->FirmwareAtLeast(0, TCPUserFullFirmware, "");
  const int controlUsers = fullList ? TCPUserRows : TCPUserShortRows;
  for (int i = 0; i < controlUsers; ++i) {
    // The link is fetched again each step, because the window may close during a pause.
    TRUX2* link = host_.Link();
    if (!link) break;
    link->WriteTCPUser(static_cast<uint8_t>(i), QString());
    Pause(DeletePauseMs);
  }
}

void TAdditionalPage::ClearControlUserList() {
  // Only the local list is emptied. The module's entries are deleted by DeleteControlUsers.
  for (std::string& text : VST5Texts) text.clear();
  if (TRUX2* link = host_.Link()) link->SetMonitoring(true);
  RepaintVST5();
}
