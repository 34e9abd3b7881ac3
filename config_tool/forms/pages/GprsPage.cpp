// The GPRS Reporting page: its groups and controls, the hidden controls whose module
// values it reads and writes, and the page at work: the module's replies fill it, its
// controls keep one another consistent, and its values are built back for the write of
// all settings.
#include "GprsPage.h"

#include "GprsPageWidgets.h"
#include "GprsSettings.h"
#include "Indicators.h"
#include "MainPageControls.h"
#include "ModuleTextEdits.h"
#include "PageHost.h"
#include "PageRecordOrigins.h"
#include "RUX2_SDK.h"
#include "StatusDisplay.h"
#include "TranslatableWidgets.h"
#include "UserPhones.h"
#include "WriteAllOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {
// Maximum characters of the server address edits.
constexpr int AddressChars = 44;
// Port edits take at most 5 characters, enough for 65535.
constexpr int PortChars = 5;
// 32 hex digits hold the 16 bytes of an AES-128 key.
constexpr int KeyChars = 32;
constexpr int SimPinChars = 8;
constexpr int HeartBeatIdChars = 3;
constexpr int DefaultHeartBeatPeriod = 600;
constexpr int DefaultRestartHours = 6;
// Eight spaces, filling the PIN edit's SimPinChars.
constexpr const char* DefaultSimPin = "        ";
constexpr const char* DefaultTransport = "TCP";
// Range and start value of the hidden short-call spin box.
constexpr int ShortCallMin = 1;
constexpr int ShortCallMax = 8;
constexpr int DefaultShortCall = 3;
// Style sheet text for the warning labels.
constexpr const char* RedText = "color: #ff0000;";

using page_controls::Named;
using page_controls::SelectFirstItem;

QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* TableClass, const char* Caption) {
  return Named(new QLabel(QString::fromLatin1(Caption), Parent), Name, TableClass);
}

QCheckBox* MakeCheckBox(QWidget* Parent, const char* Name, const char* TableClass, const char* Caption) {
  return Named(new QCheckBox(QString::fromLatin1(Caption), Parent), Name, TableClass);
}

// A MaxChars of 0 leaves the edit's own limit in place.
QLineEdit* MakeEdit(QWidget* Parent, const char* Name, const char* TableClass, int MaxChars = 0) {
  auto* edit = Named(new QLineEdit(Parent), Name, TableClass);
  if (MaxChars > 0) edit->setMaxLength(MaxChars);
  return edit;
}

QLineEdit* MakeMaskedEdit(QWidget* Parent, const char* Name, const char* TableClass, int MaxChars) {
  QLineEdit* edit = MakeEdit(Parent, Name, TableClass, MaxChars);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

RuxLabeledEdit* MakeLabeledEdit(QWidget* Parent, const char* Name, const char* Caption) {
  auto* edit = Named(new RuxLabeledEdit(Parent), Name, "TLabeledEdit");
  edit->editLabel()->setText(QString::fromLatin1(Caption));
  return edit;
}

// The items are added in order. A non-empty list starts on its first item, and an empty one stays
// without a selection.
QComboBox* MakeCombo(QWidget* Parent, const char* Name, const char* TableClass, std::initializer_list<const char*> Items) {
  auto* combo = Named(new QComboBox(Parent), Name, TableClass);
  for (const char* item : Items) combo->addItem(QString::fromLatin1(item));
  return combo;
}

QSpinBox* MakeSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Value) {
  auto* spin = Named(new QSpinBox(Parent), Name, "TSpinEdit");
  spin->setRange(Min, Max);
  spin->setValue(Value);
  // The tooltip shows the range. For 1 to 8 it reads "Min: 1;  Max: 8;".
  spin->setToolTip(QStringLiteral("Min: %1;  Max: %2;").arg(Min).arg(Max));
  return spin;
}

// Panels get a name only, with no table class.
QFrame* MakePanel(QWidget* Parent, const char* Name) {
  auto* panel = new QFrame(Parent);
  panel->setObjectName(QString::fromLatin1(Name));
  return panel;
}

QGroupBox* MakeGroup(QWidget* Parent, const char* Name, const char* TableClass, const char* Caption) {
  return Named(new QGroupBox(QString::fromLatin1(Caption), Parent), Name, TableClass);
}

QLabel* MakeNote(QWidget* Parent, const char* Name, const char* Caption) {
  QLabel* note = MakeLabel(Parent, Name, "TTntLabel", Caption);
  note->setWordWrap(true);
  return note;
}

// Each row is a horizontal layout with 4-pixel spacing, appended to Into.
QHBoxLayout* Row(QBoxLayout* Into) {
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  Into->addLayout(row);
  return row;
}

// Panels get narrow margins, so stacked panels sit close together.
template <typename Layout>
Layout* PanelLayout(QFrame* Panel) {
  auto* layout = new Layout(Panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  return layout;
}

// The space a labelled edit's own label takes above it.
void ReserveLabelRow(QBoxLayout* Column, RuxLabeledEdit* Edit) {
  Column->addSpacing(Edit->editLabel()->sizeHint().height() + 3);
  Column->addWidget(Edit);
}

void Shrink(QWidget* Control, int Width) { Control->setFixedWidth(Width); }

// Text that is missing from the list selects the first item instead.
void SelectItemText(QComboBox* List, const char* Text) {
  const int item = List->findText(QString::fromLatin1(Text));
  List->setCurrentIndex(item >= 0 ? item : 0);
}

// An index the list does not have leaves it without selection.
void SelectItem(QComboBox* List, int Index) { List->setCurrentIndex(Index < List->count() ? Index : -1); }

// Both text roles are set, so the colour shows on labels and on buttons.
void SetTextColour(QWidget* Control, const QColor& Colour) {
  QPalette palette = Control->palette();
  palette.setColor(QPalette::WindowText, Colour);
  palette.setColor(QPalette::ButtonText, Colour);
  Control->setPalette(palette);
}

void ShowServerAddress(const std::string& Text, QLineEdit* Address, QLineEdit* Port) {
  // The module string is split into address and port. BuildConnectionString joins the two edits
  // back together.
  const ServerAddress server = SplitConnectionString(Text);
  ShowModuleBytes(Address, server.Address);
  ShowModuleBytes(Port, server.Port);
}
}  // namespace

// Only names the page. Build makes the controls.
TGprsPage::TGprsPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet2"));
  SetTableClass(this, "TTntTabSheet");
}

void TGprsPage::Build() {
  auto* page = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // The left column takes 3 parts of the width and the right column 2.
  page->addLayout(left, 3);
  page->addLayout(right, 2);

  BuildChannel1Group(left);
  BuildChannel2Group(left);
  left->addStretch(1);
  BuildGprsSettingsGroup(right);
  // The communication group is built in two steps and only then placed. The second step appends to
  // the grid that the first step made.
  BuildGprsCommunicationGroup();
  BuildGprsCommunicationOptions();
  right->addWidget(GroupBox13);
  right->addStretch(1);
  BuildHiddenGprsControls();
  // The protocol lists are filled before the handlers are connected and before the sync below.
  // They end with no selection, so both key panels start hidden.
  FillProtocolLists();
  ConnectGprsHandlers();

  // Initial sync: creating the controls ran no handler, so each call brings the dependent controls
  // into line with the starting values.
  ComboBox4Change();
  ComboBox2Change();
  ComboBox1Change();
  ComboBox3Change();
  TntCheckBox12Click();
  TntCheckBox13Click();
  CheckBox13Click();
  TntCheckBox8Click();
  TntCheckBox1Click();
}

void TGprsPage::BuildChannel1Group(QBoxLayout* Column) {
  TntGroupBox5 = MakeGroup(this, "TntGroupBox5", "TTntGroupBox", "Channel 1");
  auto* panels = new QVBoxLayout(TntGroupBox5);
  // With no spacing between panels, a hidden panel leaves no gap.
  panels->setSpacing(0);
  panels->setContentsMargins(4, 2, 4, 4);

  CH1_Panel1 = MakePanel(TntGroupBox5, "CH1_Panel1");
  auto* p1 = PanelLayout<QVBoxLayout>(CH1_Panel1);
  ComboBox4 = MakeCombo(CH1_Panel1, "ComboBox4", "TComboBox", {"Not used", "Used"});
  ComboBox1 = MakeCombo(CH1_Panel1, "ComboBox1", "TComboBox", {});
  QHBoxLayout* use = Row(p1);
  use->addWidget(ComboBox4, 1);
  use->addWidget(ComboBox1, 1);
  TntEdit4 = MakeEdit(CH1_Panel1, "TntEdit4", "TTntEdit", AddressChars);
  TntLabel9 = MakeLabel(CH1_Panel1, "TntLabel9", "TTntLabel", ":");
  TntEdit5 = MakeEdit(CH1_Panel1, "TntEdit5", "TTntEdit", PortChars);
  TntComboBox2 = MakeCombo(CH1_Panel1, "TntComboBox2", "TTntComboBox", {"TCP", "UDP"});
  QHBoxLayout* server = Row(p1);
  server->addWidget(TntEdit4, 1);
  server->addWidget(TntLabel9);
  server->addWidget(TntEdit5);
  server->addWidget(TntComboBox2);
  Shrink(TntEdit5, 52);
  Shrink(TntComboBox2, 64);

  CH1_Panel2 = MakePanel(TntGroupBox5, "CH1_Panel2");
  auto* p2 = PanelLayout<QVBoxLayout>(CH1_Panel2);
  TntCheckBox12 = MakeCheckBox(CH1_Panel2, "TntCheckBox12", "TTntCheckBox", "Use Encryption Key");
  TntLabel21 = MakeLabel(CH1_Panel2, "TntLabel21", "TTntLabel", "Key:");
  TntEdit8 = MakeMaskedEdit(CH1_Panel2, "TntEdit8", "TTntEdit", KeyChars);
  p2->addWidget(TntCheckBox12);
  QHBoxLayout* key1 = Row(p2);
  key1->addWidget(TntLabel21);
  key1->addWidget(TntEdit8, 1);

  CH1_Panel3 = MakePanel(TntGroupBox5, "CH1_Panel3");
  auto* p3 = PanelLayout<QHBoxLayout>(CH1_Panel3);
  TntButton3 = Named(new QPushButton(QStringLiteral("Manage SMS Backup numbers"), CH1_Panel3), "TntButton3", "TTntButton");
  p3->addWidget(TntButton3);
  p3->addStretch(1);

  CH1_Panel4 = MakePanel(TntGroupBox5, "CH1_Panel4");
  auto* p4 = PanelLayout<QHBoxLayout>(CH1_Panel4);
  TntLabel23 = MakeLabel(CH1_Panel4, "TntLabel23", "TTntLabel", "SMS Backup numbers:");
  TntLabel24 = MakeLabel(CH1_Panel4, "TntLabel24", "TTntLabel", "");
  TntLabel24->setWordWrap(true);
  TntLabel26 = MakeLabel(CH1_Panel4, "TntLabel26", "TTntLabel", "!");
  TntLabel26->setStyleSheet(QString::fromLatin1(RedText) + QStringLiteral(" font-weight: bold;"));
  // The warning mark and the SMS backup panel stay hidden until ShowSmsBackupNumbers and
  // ComboBox4Change decide otherwise.
  TntLabel26->hide();
  p4->addWidget(TntLabel23, 0, Qt::AlignTop);
  p4->addWidget(TntLabel24, 0, Qt::AlignTop);
  p4->addWidget(TntLabel26, 0, Qt::AlignTop);
  p4->addStretch(1);
  CH1_Panel4->hide();

  CH1_Panel5 = MakePanel(TntGroupBox5, "CH1_Panel5");
  TntLabel27 =
      MakeNote(CH1_Panel5, "TntLabel27", "Channel 1 Account number will be the same as SERIAL Interface Account number");
  PanelLayout<QHBoxLayout>(CH1_Panel5)->addWidget(TntLabel27);

  CH1_Panel6 = MakePanel(TntGroupBox5, "CH1_Panel6");
  TntLabel33 = MakeNote(CH1_Panel6, "TntLabel33", "Backup of PSTN will only work with QEN48 v.2.04C or higher version");
  PanelLayout<QHBoxLayout>(CH1_Panel6)->addWidget(TntLabel33);

  for (QFrame* panel : {CH1_Panel1, CH1_Panel2, CH1_Panel3, CH1_Panel4, CH1_Panel5, CH1_Panel6})
    panels->addWidget(panel);
  Column->addWidget(TntGroupBox5);
}

void TGprsPage::BuildChannel2Group(QBoxLayout* Column) {
  TntGroupBox6 = MakeGroup(this, "TntGroupBox6", "TTntGroupBox", "Channel 2");
  auto* panels = new QVBoxLayout(TntGroupBox6);
  panels->setSpacing(0);
  panels->setContentsMargins(4, 2, 4, 4);

  CH2_Panel1 = MakePanel(TntGroupBox6, "CH2_Panel1");
  auto* p1 = PanelLayout<QVBoxLayout>(CH2_Panel1);
  ComboBox2 = MakeCombo(CH2_Panel1, "ComboBox2", "TComboBox", {"Not used", "As regular", "As reserve"});
  ComboBox3 = MakeCombo(CH2_Panel1, "ComboBox3", "TComboBox", {});
  QHBoxLayout* use = Row(p1);
  use->addWidget(ComboBox2, 1);
  use->addWidget(ComboBox3, 1);
  TntEdit6 = MakeEdit(CH2_Panel1, "TntEdit6", "TTntEdit", AddressChars);
  TntEdit7 = MakeEdit(CH2_Panel1, "TntEdit7", "TTntEdit", PortChars);
  TntComboBox3 = MakeCombo(CH2_Panel1, "TntComboBox3", "TTntComboBox", {"TCP", "UDP"});
  QHBoxLayout* server = Row(p1);
  server->addWidget(TntEdit6, 1);
  server->addWidget(new QLabel(QStringLiteral(":"), CH2_Panel1));
  server->addWidget(TntEdit7);
  server->addWidget(TntComboBox3);
  Shrink(TntEdit7, 52);
  Shrink(TntComboBox3, 64);

  CH2_Panel2 = MakePanel(TntGroupBox6, "CH2_Panel2");
  auto* p2 = PanelLayout<QVBoxLayout>(CH2_Panel2);
  TntCheckBox13 = MakeCheckBox(CH2_Panel2, "TntCheckBox13", "TTntCheckBox", "Use Encryption Key");
  TntLabel22 = MakeLabel(CH2_Panel2, "TntLabel22", "TTntLabel", "Key:");
  TntEdit9 = MakeMaskedEdit(CH2_Panel2, "TntEdit9", "TTntEdit", KeyChars);
  p2->addWidget(TntCheckBox13);
  QHBoxLayout* key2 = Row(p2);
  key2->addWidget(TntLabel22);
  key2->addWidget(TntEdit9, 1);

  CH2_Panel3 = MakePanel(TntGroupBox6, "CH2_Panel3");
  auto* p3 = PanelLayout<QVBoxLayout>(CH2_Panel3);
  TntRadioButton1 = Named(new QRadioButton(QStringLiteral("Use same Account as in Channel 1"), CH2_Panel3),
                          "TntRadioButton1", "TTntRadioButton");
  TntRadioButton2 =
      Named(new QRadioButton(QStringLiteral("Enter your own Account:"), CH2_Panel3), "TntRadioButton2", "TTntRadioButton");
  // Channel 2 starts on the same account as channel 1.
  TntRadioButton1->setChecked(true);
  Edit6 = MakeEdit(CH2_Panel3, "Edit6", "TEdit");
  Shrink(Edit6, 60);
  p3->addWidget(TntRadioButton1);
  QHBoxLayout* own = Row(p3);
  own->addWidget(TntRadioButton2);
  own->addWidget(Edit6);
  own->addStretch(1);

  for (QFrame* panel : {CH2_Panel1, CH2_Panel2, CH2_Panel3}) panels->addWidget(panel);
  Column->addWidget(TntGroupBox6);
}

void TGprsPage::BuildGprsSettingsGroup(QBoxLayout* Column) {
  GroupBox2 = MakeGroup(this, "GroupBox2", "TGroupBox", "GPRS settings");
  auto* rows = new QVBoxLayout(GroupBox2);
  rows->setSpacing(4);
  Edit2 = MakeLabeledEdit(GroupBox2, "Edit2", "APN:");
  Edit3 = MakeLabeledEdit(GroupBox2, "Edit3", "APN user name:");
  Edit4 = MakeLabeledEdit(GroupBox2, "Edit4", "APN password:");
  Edit4->setEchoMode(QLineEdit::Password);
  for (RuxLabeledEdit* edit : {Edit2, Edit3, Edit4}) ReserveLabelRow(rows, edit);
  rows->addSpacing(4);

  CheckBox13 = MakeCheckBox(GroupBox2, "CheckBox13", "TCheckBox", "HeartBeat check enabled");
  // The heartbeat period starts at 600 s within HeartBeatPeriodMin to HeartBeatPeriodMax.
  SpinEdit3 = MakeSpinEdit(GroupBox2, "SpinEdit3", HeartBeatPeriodMin, HeartBeatPeriodMax, DefaultHeartBeatPeriod);
  Label46 = MakeLabel(GroupBox2, "Label46", "TLabel", "sec");
  QHBoxLayout* heartBeat = Row(rows);
  heartBeat->addWidget(CheckBox13);
  heartBeat->addWidget(SpinEdit3);
  heartBeat->addWidget(Label46);
  heartBeat->addStretch(1);

  TntCheckBox8 = MakeCheckBox(GroupBox2, "TntCheckBox8", "TTntCheckBox", "Heart Beat Event ID:");
  TntEdit3 = MakeEdit(GroupBox2, "TntEdit3", "TTntEdit", HeartBeatIdChars);
  // The event-id edit starts with DefaultHeartBeatId. ResetToDefaults puts it back.
  TntEdit3->setText(QString::fromLatin1(DefaultHeartBeatId));
  Shrink(TntEdit3, 40);
  QHBoxLayout* eventId = Row(rows);
  eventId->addWidget(TntCheckBox8);
  eventId->addWidget(TntEdit3);
  eventId->addStretch(1);
  Column->addWidget(GroupBox2);
}

void TGprsPage::BuildGprsCommunicationGroup() {
  GroupBox13 = MakeGroup(this, "GroupBox13", "TGroupBox", "GPRS Communication");
  auto* grid = new QGridLayout(GroupBox13);
  grid->setVerticalSpacing(3);
  int row = 0;
  // Each entry gets a LED that the host adds and keeps for its Mirror, and a caption. Every pair
  // takes the next grid row.
  for (const MirrorLed& m : GprsMirrorLeds) {
    TVrUserLed* led = host_.AddLed(m.Mirror);
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(m.Caption.data(), m.Caption.size()), GroupBox13), "TLabel");
    // The caption's name follows the LED's name, so each pair is easy to find by name.
    label->setObjectName(QStringLiteral("Label") + led->objectName());
    grid->addWidget(led, row, 0);
    grid->addWidget(label, row++, 1, 1, 2);
    // "Powered Up" is kept in step but never shown here.
    if (m.Mirror == "VrUserLed37") {
      led->hide();
      label->hide();
    }
  }
  VrLevelBar2 = new TVrLevelBar(GroupBox13);
  VrLevelBar2->setObjectName(QStringLiteral("VrLevelBar2"));
  grid->addWidget(VrLevelBar2, row++, 0, 1, 3);
  // The lambda shares row with the loop, so each counter takes the next free row.
  auto addCounter = [&](QLabel*& value, const char* name, const char* caption) {
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(caption), GroupBox13), "TLabel");
    label->setObjectName(QStringLiteral("Caption") + QString::fromLatin1(name));
    value = SetTableClass(new QLabel(QStringLiteral("0"), GroupBox13), "TLabel");
    value->setObjectName(QString::fromLatin1(name));
    grid->addWidget(label, row, 0, 1, 2);
    grid->addWidget(value, row++, 2);
  };
  addCounter(Label129, "Label129", "Buffer message count:");
  addCounter(Label131, "Label131", "Sent message count:");
  grid->setColumnStretch(3, 1);
}

void TGprsPage::BuildGprsCommunicationOptions() {
  // Assumes BuildGprsCommunicationGroup has already given GroupBox13 its grid.
  auto* grid = static_cast<QGridLayout*>(GroupBox13->layout());
  auto* options = new QVBoxLayout;
  options->setSpacing(4);
  options->setContentsMargins(0, 6, 0, 0);
  // The options go in a new row below everything else and span all four columns.
  grid->addLayout(options, grid->rowCount(), 0, 1, 4);

  TntCheckBox9 = MakeCheckBox(GroupBox13, "TntCheckBox9", "TTntCheckBox", "Show TCP statistics");
  options->addWidget(TntCheckBox9);

  TntCheckBox1 = MakeCheckBox(GroupBox13, "TntCheckBox1", "TTntCheckBox", "Use SIM PIN");
  TntEdit1 = MakeMaskedEdit(GroupBox13, "TntEdit1", "TTntEdit", SimPinChars);
  Shrink(TntEdit1, 100);
  QHBoxLayout* pin = Row(options);
  pin->addWidget(TntCheckBox1);
  pin->addWidget(TntEdit1);
  pin->addStretch(1);
  TntLabel3 = MakeLabel(GroupBox13, "TntLabel3", "TTntLabel", "Incorrect PIN");
  TntLabel3->setStyleSheet(QString::fromLatin1(RedText));
  // Shown only while HandleRUX2CR reports a rejected PIN.
  TntLabel3->hide();
  options->addWidget(TntLabel3);

  Label49 = MakeLabel(GroupBox13, "Label49", "TLabel", "Modem restart every");
  // The restart spin starts at RestartHoursMin. ResetToDefaults sets DefaultRestartHours instead.
  SpinEdit4 = MakeSpinEdit(GroupBox13, "SpinEdit4", RestartHoursMin, RestartHoursMax, RestartHoursMin);
  Label54 = MakeLabel(GroupBox13, "Label54", "TLabel", "hour");
  QHBoxLayout* restart = Row(options);
  restart->addWidget(Label49);
  restart->addWidget(SpinEdit4);
  restart->addWidget(Label54);
  restart->addStretch(1);
}

void TGprsPage::BuildHiddenGprsControls() {
  TntPanel1 = Named(new QFrame(this), "TntPanel1", "TTntPanel");
  auto* panel = new QVBoxLayout(TntPanel1);
  // The panel never shows, but its controls still carry values. Edit7 holds the third connection
  // string.
  Edit7 = MakeLabeledEdit(TntPanel1, "Edit7", "Velmora server address:");
  ReserveLabelRow(panel, Edit7);
  // The short call duration of the Users page's SMS/PSTN word is kept here.
  panel->addWidget(MakeSpinEdit(TntPanel1, "SpinEdit2", ShortCallMin, ShortCallMax, DefaultShortCall));
  // ShortCallDuration and SetShortCallDuration find the spin box by its name, SpinEdit2.
  TntPanel1->hide();

}

void TGprsPage::ConnectGprsHandlers() {
  // activated fires only on a user's choice. Code that sets a list must call its Change handler
  // itself.
  connect(ComboBox4, &QComboBox::activated, this, [this] { ComboBox4Change(); });
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
  connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
  connect(TntCheckBox12, &QCheckBox::toggled, this, [this] { TntCheckBox12Click(); });
  connect(TntCheckBox13, &QCheckBox::toggled, this, [this] { TntCheckBox13Click(); });
  connect(TntRadioButton1, &QRadioButton::toggled, this, [this] { TntRadioButton1Click(); });
  connect(TntRadioButton2, &QRadioButton::toggled, this, [this] { TntRadioButton2Click(); });
  connect(CheckBox13, &QCheckBox::toggled, this, [this] { CheckBox13Click(); });
  connect(TntCheckBox8, &QCheckBox::toggled, this, [this] { TntCheckBox8Click(); });
  connect(TntCheckBox1, &QCheckBox::toggled, this, [this] { TntCheckBox1Click(); });
  connect(TntButton3, &QPushButton::clicked, this, [this] { TntButton3Click(); });

  // Ports, the SIM PIN and the heartbeat event id take digits. The keys take hex digits, and the
  // reserve account takes its own filter. Each filter may replace the key it receives.
  for (QLineEdit* edit : {TntEdit5, TntEdit7, TntEdit1, TntEdit3})
    InstallKeyPress(edit, [this](char& Key) { Edit10KeyPress(Key); });
  for (QLineEdit* edit : {TntEdit8, TntEdit9}) InstallKeyPress(edit, [this](char& Key) { TntEdit8KeyPress(Key); });
  InstallKeyPress(Edit6, [this](char& Key) { Edit6KeyPress(Key); });
  // Every text edit refuses characters that the system code page cannot hold, so ModuleBytesOf can
  // convert them.
  RefuseCharactersOutsideSystemCodePage({TntEdit4, TntEdit5, TntEdit8, TntEdit6, TntEdit7, TntEdit9, Edit6, Edit2, Edit3,
                                         Edit4, TntEdit3, TntEdit1, Edit7});
}

void TGprsPage::ConnectLink(TRUX2& link) {
  // The handlers capture this page, so the link must not call them once the page is gone.
  link.OnConnectionString = [this](QObject* s, const std::string& t) { HandleConnectionString(s, t); };
  link.OnConnectionString2 = [this](QObject* s, const std::string& t) { HandleConnectionString2(s, t); };
  link.OnConnectionString3 = [this](QObject* s, const std::string& t) { HandleConnectionString3(s, t); };
  link.OnAPN = [this](QObject* s, const std::string& t) { HandleAPN(s, t); };
  link.OnUserName = [this](QObject* s, const std::string& t) { HandleUserName(s, t); };
  link.OnPassword = [this](QObject* s, const std::string& t) { HandlePassword(s, t); };
  link.OnReserveAccount = [this](QObject* s, const std::string& t) { HandleReserveAccount(s, t); };
  link.OnSIMpin = [this](QObject* s, const std::string& t) { HandleSIMpin(s, t); };
  link.OnTCPCR = [this](QObject* s, uint32_t w) { HandleTCPCR(s, w); };
  link.OnRUX2CR = [this](QObject* s, uint32_t w) { HandleRUX2CR(s, w); };
  link.OnHeartBeatEventId = [this](QObject* s, uint16_t w) { HandleHeartBeatEventId(s, w); };
  link.OnAES128Key = [this](QObject* s, uint8_t i, const std::string& k) { HandleAES128Key(s, i, k); };
}

// Replies.

void TGprsPage::HandleConnectionString(QObject*, const std::string& Text) { ShowServerAddress(Text, TntEdit4, TntEdit5); }

void TGprsPage::HandleConnectionString2(QObject*, const std::string& Text) {
  // The second channel's string goes to its own address and port edits.
  ShowServerAddress(Text, TntEdit6, TntEdit7);
}

void TGprsPage::HandleConnectionString3(QObject*, const std::string& Text) {
  // The edit is enabled once the module has given its value. The same goes for the APN, user name
  // and password below.
  ShowModuleBytes(Edit7, Text);
  Edit7->setEnabled(true);
}

void TGprsPage::HandleAPN(QObject*, const std::string& Text) {
  ShowModuleBytes(Edit2, Text);
  Edit2->setEnabled(true);
}

void TGprsPage::HandleUserName(QObject*, const std::string& Text) {
  ShowModuleBytes(Edit3, Text);
  Edit3->setEnabled(true);
}

void TGprsPage::HandlePassword(QObject*, const std::string& Text) {
  ShowModuleBytes(Edit4, Text);
  Edit4->setEnabled(true);
}

void TGprsPage::HandleReserveAccount(QObject*, const std::string& Text) { ShowModuleBytes(Edit6, Text); }

void TGprsPage::HandleSIMpin(QObject*, const std::string& Text) {
  ShowModuleBytes(TntEdit1, Text);
  // Marking the PIN as given by the module lets the save tell it from a PIN set on the page.
  host_.RecordOrigins().NoteGiven(WriteAllStep::SIMpin);
}

void TGprsPage::HandleTCPCR(QObject*, uint32_t Word) {
  // The decoder gets the sizes of the protocol lists along with the word.
  const TcpControlView v = ReadTcpControlWord(Word, ComboBox1->count(), ComboBox3->count());
  ComboBox3->setEnabled(true);
  // Channel 1's use goes back to "Not used" first, so a zero in the word leaves it there. The
  // channel-2 radio is set before ComboBox2Change, which reads it to decide whether Edit6 is
  // usable.
  ComboBox4->setCurrentIndex(0);
  (v.Channel2SameAccount ? TntRadioButton1 : TntRadioButton2)->setChecked(true);
  if (v.Channel1Use > 0) SelectItem(ComboBox4, v.Channel1Use);
  // Each Change handler is called directly, because setting a list from code runs none of them.
  ComboBox4Change();
  SelectItem(ComboBox1, v.Channel1Protocol);
  ComboBox1Change();
  TntComboBox2->setCurrentIndex(v.Channel1Transport);
  TntCheckBox12->setChecked(v.Channel1Encryption);
  TntCheckBox12Click();
  ComboBox2->setCurrentIndex(v.Channel2Use);
  ComboBox2Change();
  SelectItem(ComboBox3, v.Channel2Protocol);
  ComboBox3Change();
  TntComboBox3->setCurrentIndex(v.Channel2Transport);
  TntCheckBox13->setChecked(v.Channel2Encryption);
  TntCheckBox13Click();
  // The TCP server bit is part of this word but is shown by the host.
  host_.ShowTcpServerEnabled(v.TcpServer);
}

void TGprsPage::HandleRUX2CR(QObject*, uint32_t Word) {
  const ModuleControlView v = ReadModuleControlWord(Word);
  // The USB password and KeyBus bits of the word belong to the Additional page, so they go through
  // the host.
  host_.ShowModuleOptions(v.UsbPassword, v.KeybusUpload);
  CheckBox13->setEnabled(true);
  CheckBox13->setChecked(v.HeartBeatCheck);
  CheckBox13Click();
  SpinEdit3->setValue(v.HeartBeatPeriod);
  SpinEdit4->setValue(v.RestartHours);
  TntCheckBox1->setChecked(v.UseSimPin);
  TntCheckBox1Click();
  // A rejected PIN shows the warning, turns the box's caption red and starts the host's blinking.
  // An accepted PIN hides the warning and turns the caption black.
  TntLabel3->setVisible(v.PinRejected);
  SetTextColour(TntCheckBox1, v.PinRejected ? QColor(Qt::red) : QColor(Qt::black));
  if (v.PinRejected) host_.StartBlink();
  TntCheckBox9->setChecked(v.TcpStatistics);
}

void TGprsPage::HandleHeartBeatEventId(QObject*, uint16_t Word) {
  const HeartBeatEvent event = ReadHeartBeatWord(Word);
  // The box and the id are set first. TntCheckBox8Click then makes the edit usable to match.
  TntCheckBox8->setChecked(event.Enabled);
  TntEdit3->setText(QString::fromStdString(event.Id));
  TntCheckBox8Click();
}

void TGprsPage::HandleAES128Key(QObject*, uint8_t Idx, const std::string& Key) {
  (Idx == 0 ? TntEdit8 : TntEdit9)->setText(QString::fromStdString(KeyToHex(Key)));
  // Each key is marked as given by the module.
  host_.RecordOrigins().NoteGiven(Idx == 0 ? WriteAllStep::AES128Key0 : WriteAllStep::AES128Key1);
}

// Controls.

void TGprsPage::ComboBox4Change() {
  const int use = ComboBox4->currentIndex();
  // With no selection (-1), nothing is changed, but the group is still repainted and the host
  // still told.
  if (use >= 0) {
    const bool used = use > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{TntEdit4, TntEdit5, ComboBox1, TntEdit8}) SetUsable(w, used);
    // A control for which Marked holds is left as it is.
    if (!Marked(TntComboBox2)) SetUsable(TntComboBox2, used);
    TntCheckBox12->setEnabled(used);
    // The SMS backup button shows only while channel 1 is used.
    CH1_Panel3->setVisible(used && !Marked(CH1_Panel3));
    // SMS backup numbers while the channel is not used back up nothing.
    TntLabel26->setVisible(!used && !CH1_Panel4->isHidden());
    // The PSTN backup note shows only while the third item is chosen.
    CH1_Panel6->setVisible(use == 2);
  }
  TntGroupBox5->update();
  // The host hears of every change, including one with no selection.
  host_.Channel1UseChanged();
}

void TGprsPage::ComboBox2Change() {
  // Both "As regular" and "As reserve" count as used.
  const bool used = ComboBox2->currentIndex() != 0;
  for (QWidget* w : std::initializer_list<QWidget*>{TntEdit6, TntEdit7, ComboBox3, TntEdit9}) SetUsable(w, used);
  if (!Marked(TntComboBox3)) SetUsable(TntComboBox3, used);
  for (QWidget* w : std::initializer_list<QWidget*>{TntCheckBox13, TntRadioButton1, TntRadioButton2})
    w->setEnabled(used);
  // The own-account edit is usable only while the channel is used and "own account" is chosen.
  SetUsable(Edit6, used && !TntRadioButton1->isChecked());
}

// The encryption-key panel shows only for FibroProtocolItem. No selection (-1) hides it.
void TGprsPage::ComboBox1Change() { CH1_Panel2->setVisible(ComboBox1->currentIndex() == FibroProtocolItem); }

void TGprsPage::ComboBox3Change() { CH2_Panel2->setVisible(ComboBox3->currentIndex() == FibroProtocolItem); }

void TGprsPage::TntCheckBox12Click() {
  // The key edit and its label show only while the box is checked.
  TntEdit8->setVisible(TntCheckBox12->isChecked());
  TntLabel21->setVisible(TntCheckBox12->isChecked());
}

void TGprsPage::TntCheckBox13Click() {
  TntEdit9->setVisible(TntCheckBox13->isChecked());
  TntLabel22->setVisible(TntCheckBox13->isChecked());
}

void TGprsPage::TntRadioButton1Click() {
  // toggled fires for the button turning off as well as the one turning on. Each handler acts only
  // for its own checked state. ComboBox2Change later makes Edit6 match the channel's use as well.
  if (TntRadioButton1->isChecked()) SetUsable(Edit6, false);
}

void TGprsPage::TntRadioButton2Click() {
  if (TntRadioButton2->isChecked()) SetUsable(Edit6, true);
}

// The heartbeat period is usable only while the heartbeat check is on.
void TGprsPage::CheckBox13Click() { SetUsable(SpinEdit3, CheckBox13->isChecked()); }

void TGprsPage::TntCheckBox8Click() {
  // When Marked holds for the box, the edit is left alone. When it holds only for the edit, the
  // edit is only ever made unusable, never usable.
  if (Marked(TntCheckBox8)) return;
  if (!TntCheckBox8->isChecked())
    SetUsable(TntEdit3, false);
  else if (!Marked(TntEdit3))
    SetUsable(TntEdit3, true);
}

// The PIN stays enabled so its text is still there to be written.
void TGprsPage::TntCheckBox1Click() {
  // Unused, the PIN is painted in the menu colour and made read-only.
  const bool used = TntCheckBox1->isChecked();
  PaintControl(TntEdit1, used ? ControlColour::Window : ControlColour::Menu);
  TntEdit1->setReadOnly(!used);
}

void TGprsPage::TntButton3Click() {
  host_.ShowSmsBackupUsers();
}

// Port, PIN and event-id keys go through DigitKeyFilter.
void TGprsPage::Edit10KeyPress(char& Key) { Key = DigitKeyFilter(Key); }

// Encryption-key keys go through HexKeyFilter.
void TGprsPage::TntEdit8KeyPress(char& Key) { Key = HexKeyFilter(Key); }

// Reserve-account keys go through AccountKeyFilter.
void TGprsPage::Edit6KeyPress(char& Key) { Key = AccountKeyFilter(Key); }

void TGprsPage::FillProtocolLists() {
  TRUX2* const link = host_.Link();
  for (QComboBox* list : {ComboBox1, ComboBox3}) {
    list->clear();
    // A protocol is listed when it has no firmware gate, when no link is attached, or when the
    // attached module meets its gate. Without a link, every protocol is offered.
    for (const GprsProtocol& p : GprsProtocols)
      if (p.GateFirmware == 0 || !link || link->FirmwareAtLeast(p.GateKind, p.GateFirmware, ""))
        list->addItem(QString::fromLatin1(p.Name.data(), static_cast<qsizetype>(p.Name.size())));
    // Both lists start with no selection, so their key panels stay hidden until a protocol is
    // chosen.
    list->setCurrentIndex(-1);
  }
}

// Values for the write of all settings.

std::string TGprsPage::BuildConnectionString() const { return JoinConnectionString(ModuleBytesOf(TntEdit4), ModuleBytesOf(TntEdit5)); }

std::string TGprsPage::BuildConnectionString2() const {
  // The address and port of channel 2 joined the same way as channel 1.
  return JoinConnectionString(ModuleBytesOf(TntEdit6), ModuleBytesOf(TntEdit7));
}

std::string TGprsPage::BuildConnectionString3() const { return ModuleBytesOf(Edit7); }
std::string TGprsPage::BuildAPN() const { return ModuleBytesOf(Edit2); }
std::string TGprsPage::BuildUserName() const { return ModuleBytesOf(Edit3); }
std::string TGprsPage::BuildPassword() const { return ModuleBytesOf(Edit4); }
std::string TGprsPage::BuildReserveAccount() const { return ModuleBytesOf(Edit6); }
std::string TGprsPage::BuildSIMpin() const { return ModuleBytesOf(TntEdit1); }

uint32_t TGprsPage::BuildTCPCR() const {
  // The list positions go into the word as they are, so the order of items in each list matters
  // for what is written.
  TcpControlView v;
  v.Channel1Use = ComboBox4->currentIndex();
  v.Channel1Protocol = ComboBox1->currentIndex();
  v.Channel1Transport = TntComboBox2->currentIndex();
  v.Channel1Encryption = TntCheckBox12->isChecked();
  v.Channel2Use = ComboBox2->currentIndex();
  v.Channel2Protocol = ComboBox3->currentIndex();
  v.Channel2Transport = TntComboBox3->currentIndex();
  v.Channel2Encryption = TntCheckBox13->isChecked();
  v.Channel2SameAccount = TntRadioButton1->isChecked();
  v.TcpServer = host_.TcpServerEnabled();
  TRUX2* const link = host_.Link();
  // The word is built with its security options counted as known when no link is attached, or when
  // the attached kind-0 module passes the firmware gate of 2020.
  const bool securityOptionsKnown = !link || link->FirmwareAtLeast(0, 2020, "");
  return BuildTcpControlWord(v, securityOptionsKnown);
}

uint32_t TGprsPage::BuildRUX2CR() const {
  ModuleControlView v;
  // Two of the bits come from the Additional page through the host. The rest come from this page.
  v.UsbPassword = host_.UsbPasswordUsed();
  v.KeybusUpload = host_.KeybusUploadEnabled();
  v.HeartBeatCheck = CheckBox13->isChecked();
  v.RestartHours = SpinEdit4->value();
  v.UseSimPin = TntCheckBox1->isChecked();
  v.HeartBeatPeriod = SpinEdit3->value();
  v.TcpStatistics = TntCheckBox9->isChecked();
  return BuildModuleControlWord(v);
}

bool TGprsPage::BuildHeartBeatEnabled() const { return TntCheckBox8->isChecked(); }

// The id edit's text is turned into the module's number by HeartBeatIdValue.
uint16_t TGprsPage::BuildHeartBeatEventId() const { return HeartBeatIdValue(ModuleBytesOf(TntEdit3)); }

// The inverse of HandleAES128Key: the hex text goes back to key bytes.
std::string TGprsPage::BuildAES128Key(uint8_t Idx) const { return HexKeyToBytes(ModuleBytesOf(Idx == 0 ? TntEdit8 : TntEdit9)); }

// For the write of all settings and the defaults.

bool TGprsPage::ApnMissing() const {
  // An APN is needed when either channel is used. For example, channel 1 "Not used" with channel 2
  // "As reserve" and an empty APN gives true.
  const bool channelUsed = ComboBox4->currentIndex() > 0 || ComboBox2->currentIndex() > 0;
  return channelUsed && Edit2->text().isEmpty();
}

void TGprsPage::WatchRecordEdits() {
  auto noteOn = [this](WriteAllStep Step) { return [this, Step] { host_.RecordOrigins().NoteSetOnPage(Step); }; };
  // Only the SIM PIN and the two keys are watched, each for the step it belongs to.
  const struct {
    QLineEdit* Edit;
    WriteAllStep Step;
  } edits[] = {
      {TntEdit1, WriteAllStep::SIMpin},
      {TntEdit8, WriteAllStep::AES128Key0},
      {TntEdit9, WriteAllStep::AES128Key1},
  };
  // textEdited comes only from typing, not from setText, so replies and defaults do not mark these
  // records.
  for (const auto& e : edits) connect(e.Edit, &QLineEdit::textEdited, this, noteOn(e.Step));
}

void TGprsPage::ResetToDefaults() {
  // The event-id box is turned off and the edit updated before its default text is restored.
  TntCheckBox8->setChecked(false);
  TntCheckBox8Click();
  TntEdit3->setText(QString::fromLatin1(DefaultHeartBeatId));
  for (QLineEdit* edit : {TntEdit4, TntEdit5, TntEdit6, TntEdit7}) edit->clear();
  for (QComboBox* list : {ComboBox4, ComboBox2, ComboBox3, ComboBox1}) SelectFirstItem(list);
  // Lists set from code run no change handler; these keep the channels' controls in step.
  ComboBox4Change();
  ComboBox2Change();
  ComboBox1Change();
  ComboBox3Change();
  // Checkboxes set here run their toggled handlers when their state changes.
  for (QCheckBox* box : {CheckBox13, TntCheckBox9, TntCheckBox1}) box->setChecked(false);
  TntRadioButton1->setChecked(true);
  SpinEdit3->setValue(DefaultHeartBeatPeriod);
  SpinEdit4->setValue(DefaultRestartHours);
  // The transport lists are set to "TCP", or to their first item when that text is missing.
  for (QComboBox* list : {TntComboBox2, TntComboBox3}) SelectItemText(list, DefaultTransport);
  for (QCheckBox* box : {TntCheckBox12, TntCheckBox13}) box->setChecked(false);
  ShowSimPinAndKeyDefaults();
  // The reset puts the defaults on these records' controls.
  for (WriteAllStep step : {WriteAllStep::SIMpin, WriteAllStep::AES128Key0, WriteAllStep::AES128Key1})
    host_.RecordOrigins().NoteSetOnPage(step);
}

// Only the PIN and the keys belong to one module's records. The other settings stay as they are.
void TGprsPage::ForgetAnotherModulesRecords() { ShowSimPinAndKeyDefaults(); }

void TGprsPage::ShowSimPinAndKeyDefaults() {
  // The default PIN is eight spaces. The keys are emptied.
  TntEdit1->setText(QString::fromLatin1(DefaultSimPin));
  for (QLineEdit* edit : {TntEdit8, TntEdit9}) edit->clear();
}

// What the window and the other pages ask of this page.

int TGprsPage::ShortCallDuration() const {
  // The hidden spin box is found by its name. Without it, the kept value is returned.
  if (auto* spin = findChild<QSpinBox*>(QStringLiteral("SpinEdit2"))) return spin->value();
  return ShortCallDurationKept;
}

void TGprsPage::SetShortCallDuration(int Seconds) {
  // The kept value is clamped to ShortCallDurationField's range. The spin box gets the raw value
  // and applies its own range of 1 to 8, so 12 shows as 8.
  ShortCallDurationKept = std::clamp(Seconds, ShortCallDurationField.Minimum, ShortCallDurationField.Maximum);
  if (auto* spin = findChild<QSpinBox*>(QStringLiteral("SpinEdit2"))) spin->setValue(Seconds);
}

// False before Build, because no list exists yet.
bool TGprsPage::Channel1Unused() const { return ComboBox4 && ComboBox4->currentIndex() == 0; }

// The Users page is built before this one.
void TGprsPage::ShowSmsBackupNumbers(const QString& Numbers) {
  // Does nothing until Build has made the label.
  if (!TntLabel24) return;
  TntLabel24->setText(Numbers);
  // Empty numbers hide the panel and the warning. Otherwise the warning shows only while channel 1
  // is unused.
  CH1_Panel4->setVisible(!Numbers.isEmpty());
  TntLabel26->setVisible(!Numbers.isEmpty() && Channel1Unused());
}

void TGprsPage::ShowPinWarningBold(bool Bold) {
  // Changes only the PIN warning's weight.
  QFont f = TntLabel3->font();
  f.setBold(Bold);
  TntLabel3->setFont(f);
}

void TGprsPage::ShowCommunication(int Level, const QString& Buffered, const QString& Sent) {
  // Sets the level bar and the buffered and sent counters as given.
  VrLevelBar2->SetPosition(Level);
  Label129->setText(Buffered);
  Label131->setText(Sent);
}

QStringList TGprsPage::ChannelUseTexts() const {
  QStringList items;
  // The channel-1 use items, in list order.
  for (int i = 0; i < ComboBox4->count(); ++i) items << ComboBox4->itemText(i);
  return items;
}

void TGprsPage::DropChannelUseItem(int Item) {
  // An item that the list does not have is ignored.
  if (ComboBox4->count() <= Item) return;
  // The removal runs with the list's signals blocked. No Change handler runs either, so dependent
  // controls keep their state until the next change.
  QSignalBlocker quiet(ComboBox4);
  ComboBox4->removeItem(Item);
}
