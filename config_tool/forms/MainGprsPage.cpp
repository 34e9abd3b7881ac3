// The GPRS Reporting page: its groups and controls, and the hidden controls whose
// module values it reads and writes.
#include "GprsPageWidgets.h"
#include "GprsSettings.h"
#include "Indicators.h"
#include "Main.h"
#include "MainPageControls.h"
#include "StatusDisplay.h"
#include "TranslatableWidgets.h"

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
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Maximum length of the server address edits of both channels; MakeEdit hands it to setMaxLength,
// so longer typed or pasted text is cut off at 44 characters.
constexpr int AddressChars = 44;
constexpr int PortChars = 5;
// Maximum length of the two masked encryption key edits, TntEdit8 and TntEdit9.
constexpr int KeyChars = 32;
constexpr int SimPinChars = 8;
constexpr int HeartBeatIdChars = 3;
// Starting value of SpinEdit3. It is set after the range from HeartBeatPeriodMin and
// HeartBeatPeriodMax, and QSpinBox clamps any value that falls outside that range.
constexpr int DefaultHeartBeatPeriod = 600;
// Range and default of the hidden SpinEdit2 built in BuildHiddenGprsControls; the default of 3
// lies inside 1..8.
constexpr int ShortCallMin = 1;
constexpr int ShortCallMax = 8;
constexpr int DefaultShortCall = 3;
// Style sheet fragment shared by the "!" mark, which adds bold to it, and the "Incorrect PIN"
// label.
constexpr const char* RedText = "color: #ff0000;";

using page_controls::Named;

// Captions are converted with fromLatin1, so only Latin-1 text shows correctly; the new label goes
// through Named with its object name and table class.
QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* TableClass, const char* Caption) {
  return Named(new QLabel(QString::fromLatin1(Caption), Parent), Name, TableClass);
}

QCheckBox* MakeCheckBox(QWidget* Parent, const char* Name, const char* TableClass, const char* Caption) {
  return Named(new QCheckBox(QString::fromLatin1(Caption), Parent), Name, TableClass);
}

// A MaxChars of zero or less skips setMaxLength and leaves Qt's default limit; Edit6 is built that
// way.
QLineEdit* MakeEdit(QWidget* Parent, const char* Name, const char* TableClass, int MaxChars = 0) {
  auto* edit = Named(new QLineEdit(Parent), Name, TableClass);
  if (MaxChars > 0) edit->setMaxLength(MaxChars);
  return edit;
}

// Password echo mode hides the typed characters; the length limit is applied first through
// MakeEdit.
QLineEdit* MakeMaskedEdit(QWidget* Parent, const char* Name, const char* TableClass, int MaxChars) {
  QLineEdit* edit = MakeEdit(Parent, Name, TableClass, MaxChars);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

// The table class is always "TLabeledEdit", and the caption goes onto the edit's own editLabel
// rather than onto a separate QLabel.
RuxLabeledEdit* MakeLabeledEdit(QWidget* Parent, const char* Name, const char* Caption) {
  auto* edit = Named(new RuxLabeledEdit(Parent), Name, "TLabeledEdit");
  edit->editLabel()->setText(QString::fromLatin1(Caption));
  return edit;
}

// An empty Items list gives an empty combo. ComboBox1 and ComboBox3 are built this way, and
// BuildGprsPage calls FillProtocolLists only after every group exists.
QComboBox* MakeCombo(QWidget* Parent, const char* Name, const char* TableClass, std::initializer_list<const char*> Items) {
  auto* combo = Named(new QComboBox(Parent), Name, TableClass);
  for (const char* item : Items) combo->addItem(QString::fromLatin1(item));
  return combo;
}

QSpinBox* MakeSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Value) {
  auto* spin = Named(new QSpinBox(Parent), Name, "TSpinEdit");
  // The range is set before the value because QSpinBox starts at 0..99; setting 600 first would be
  // clamped to 99.
  spin->setRange(Min, Max);
  spin->setValue(Value);
  // The tooltip shows the bounds, for example "Min: 1;  Max: 8;" for SpinEdit2.
  spin->setToolTip(QStringLiteral("Min: %1;  Max: %2;").arg(Min).arg(Max));
  return spin;
}

// Unlike the other builders, this one does not go through Named, so panels get only an object name
// and no table class.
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

// The new row is added to Into right away with 4 px spacing; callers then fill it with widgets.
QHBoxLayout* Row(QBoxLayout* Into) {
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  Into->addLayout(row);
  return row;
}

template <typename Layout>
Layout* PanelLayout(QFrame* Panel) {
  // Passing Panel to the constructor installs the layout on that panel, so callers never call
  // setLayout themselves.
  auto* layout = new Layout(Panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  return layout;
}

// The space a labelled edit's own label takes above it.
void ReserveLabelRow(QBoxLayout* Column, RuxLabeledEdit* Edit) {
  // Only the spacing is reserved, using the label's size hint height plus 3 px; the label itself
  // is not added to Column.
  Column->addSpacing(Edit->editLabel()->sizeHint().height() + 3);
  Column->addWidget(Edit);
}

// A fixed width keeps the port, protocol, PIN and similar fields from taking the stretch that
// their rows give to other widgets.
void Shrink(QWidget* Control, int Width) { Control->setFixedWidth(Width); }
}  // namespace

void TForm1::BuildGprsPage() {
  auto* page = new QHBoxLayout(TntTabSheet2);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // The stretch factors 3 and 2 give the channel column three fifths of any extra width and the
  // settings column two fifths.
  page->addLayout(left, 3);
  page->addLayout(right, 2);

  BuildChannel1Group(left);
  BuildChannel2Group(left);
  left->addStretch(1);
  BuildGprsSettingsGroup(right);
  // This must run before BuildGprsCommunicationOptions, which reads GroupBox13's layout and casts
  // it to QGridLayout. The group is added to the right column only after both steps.
  BuildGprsCommunicationGroup();
  BuildGprsCommunicationOptions();
  right->addWidget(GroupBox13);
  right->addStretch(1);
  BuildHiddenGprsControls();
  FillProtocolLists();
  ConnectGprsHandlers();

  // Each handler is run once by hand so the starting values pass through it. activated fires only
  // on a choice made by the user, and toggled fires only when a check state changes, so neither
  // would fire for the initial state.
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

void TForm1::BuildChannel1Group(QBoxLayout* Column) {
  // Channel 1 is six frames stacked with no spacing between them. Panel 4 and its "!" label start
  // hidden.
  TntGroupBox5 = MakeGroup(TntTabSheet2, "TntGroupBox5", "TTntGroupBox", "Channel 1");
  auto* panels = new QVBoxLayout(TntGroupBox5);
  panels->setSpacing(0);
  panels->setContentsMargins(4, 2, 4, 4);

  CH1_Panel1 = MakePanel(TntGroupBox5, "CH1_Panel1");
  auto* p1 = PanelLayout<QVBoxLayout>(CH1_Panel1);
  // Index 0 is "Not used" and index 1 is "Used"; the use row splits its width evenly between
  // ComboBox4 and ComboBox1.
  ComboBox4 = MakeCombo(CH1_Panel1, "ComboBox4", "TComboBox", {"Not used", "Used"});
  ComboBox1 = MakeCombo(CH1_Panel1, "ComboBox1", "TComboBox", {});
  QHBoxLayout* use = Row(p1);
  use->addWidget(ComboBox4, 1);
  use->addWidget(ComboBox1, 1);
  TntEdit4 = MakeEdit(CH1_Panel1, "TntEdit4", "TTntEdit", AddressChars);
  TntLabel9 = MakeLabel(CH1_Panel1, "TntLabel9", "TTntLabel", ":");
  TntEdit5 = MakeEdit(CH1_Panel1, "TntEdit5", "TTntEdit", PortChars);
  TntComboBox2 = MakeCombo(CH1_Panel1, "TntComboBox2", "TTntComboBox", {"TCP", "UDP"});
  // The server row is address, ':', port and protocol. Only the address stretches; the port is
  // fixed at 52 px and the protocol at 64 px.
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
  // Clicking it reaches TntButton3Click through ConnectGprsHandlers.
  TntButton3 = Named(new QPushButton(QStringLiteral("Manage SMS Backup numbers"), CH1_Panel3), "TntButton3", "TTntButton");
  p3->addWidget(TntButton3);
  p3->addStretch(1);

  CH1_Panel4 = MakePanel(TntGroupBox5, "CH1_Panel4");
  auto* p4 = PanelLayout<QHBoxLayout>(CH1_Panel4);
  TntLabel23 = MakeLabel(CH1_Panel4, "TntLabel23", "TTntLabel", "SMS Backup numbers:");
  // Starts empty and wraps, so a long number list grows the panel downwards instead of widening
  // it.
  TntLabel24 = MakeLabel(CH1_Panel4, "TntLabel24", "TTntLabel", "");
  TntLabel24->setWordWrap(true);
  TntLabel26 = MakeLabel(CH1_Panel4, "TntLabel26", "TTntLabel", "!");
  TntLabel26->setStyleSheet(QString::fromLatin1(RedText) + QStringLiteral(" font-weight: bold;"));
  TntLabel26->hide();
  // The three labels are top-aligned so they stay level when TntLabel24 wraps onto several lines.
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

  // The order of this list sets the order of the panels from top to bottom inside the group.
  for (QFrame* panel : {CH1_Panel1, CH1_Panel2, CH1_Panel3, CH1_Panel4, CH1_Panel5, CH1_Panel6})
    panels->addWidget(panel);
  Column->addWidget(TntGroupBox5);
}

void TForm1::BuildChannel2Group(QBoxLayout* Column) {
  // Channel 2 mirrors Channel 1, but ComboBox2 offers three choices (0 "Not used", 1 "As regular",
  // 2 "As reserve"), and its third panel chooses the account.
  TntGroupBox6 = MakeGroup(TntTabSheet2, "TntGroupBox6", "TTntGroupBox", "Channel 2");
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
  // This colon label has no member pointer and does not go through Named, unlike TntLabel9 in
  // Channel 1.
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
  // Both radio buttons have CH2_Panel3 as parent, so Qt's auto-exclusivity keeps exactly one of
  // them checked.
  TntRadioButton1 = Named(new QRadioButton(QStringLiteral("Use same Account as in Channel 1"), CH2_Panel3),
                          "TntRadioButton1", "TTntRadioButton");
  TntRadioButton2 =
      Named(new QRadioButton(QStringLiteral("Enter your own Account:"), CH2_Panel3), "TntRadioButton2", "TTntRadioButton");
  // The default is the Channel 1 account. Edit6 is built with no length limit because MakeEdit
  // gets no MaxChars.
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

void TForm1::BuildGprsSettingsGroup(QBoxLayout* Column) {
  GroupBox2 = MakeGroup(TntTabSheet2, "GroupBox2", "TGroupBox", "GPRS settings");
  auto* rows = new QVBoxLayout(GroupBox2);
  rows->setSpacing(4);
  Edit2 = MakeLabeledEdit(GroupBox2, "Edit2", "APN:");
  Edit3 = MakeLabeledEdit(GroupBox2, "Edit3", "APN user name:");
  Edit4 = MakeLabeledEdit(GroupBox2, "Edit4", "APN password:");
  // Only the password is masked; the APN and the user name show in clear text.
  Edit4->setEchoMode(QLineEdit::Password);
  for (RuxLabeledEdit* edit : {Edit2, Edit3, Edit4}) ReserveLabelRow(rows, edit);
  rows->addSpacing(4);

  CheckBox13 = MakeCheckBox(GroupBox2, "CheckBox13", "TCheckBox", "HeartBeat check enabled");
  // The bounds come from HeartBeatPeriodMin and HeartBeatPeriodMax, declared outside this file.
  SpinEdit3 = MakeSpinEdit(GroupBox2, "SpinEdit3", HeartBeatPeriodMin, HeartBeatPeriodMax, DefaultHeartBeatPeriod);
  Label46 = MakeLabel(GroupBox2, "Label46", "TLabel", "sec");
  QHBoxLayout* heartBeat = Row(rows);
  heartBeat->addWidget(CheckBox13);
  heartBeat->addWidget(SpinEdit3);
  heartBeat->addWidget(Label46);
  heartBeat->addStretch(1);

  TntCheckBox8 = MakeCheckBox(GroupBox2, "TntCheckBox8", "TTntCheckBox", "Heart Beat Event ID:");
  // The event ID edit takes at most 3 characters and starts with DefaultHeartBeatId.
  TntEdit3 = MakeEdit(GroupBox2, "TntEdit3", "TTntEdit", HeartBeatIdChars);
  TntEdit3->setText(QString::fromLatin1(DefaultHeartBeatId));
  Shrink(TntEdit3, 40);
  QHBoxLayout* eventId = Row(rows);
  eventId->addWidget(TntCheckBox8);
  eventId->addWidget(TntEdit3);
  eventId->addStretch(1);
  Column->addWidget(GroupBox2);
}

void TForm1::BuildGprsCommunicationGroup() {
  GroupBox13 = MakeGroup(TntTabSheet2, "GroupBox13", "TGroupBox", "GPRS Communication");
  // The grid uses columns 0-2 for content and column 3 only as a stretch. Each mirror LED takes a
  // row, with the LED in column 0 and its caption across columns 1-2.
  auto* grid = new QGridLayout(GroupBox13);
  grid->setVerticalSpacing(3);
  int row = 0;
  for (const MirrorLed& m : GprsMirrorLeds) {
    TVrUserLed* led = AddLed(m.Mirror);
    // The caption is built from data() and size(), so it need not end in a null character.
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(m.Caption.data(), m.Caption.size()), GroupBox13), "TLabel");
    // Each caption's object name is "Label" followed by the LED's object name.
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
  // The level bar spans columns 0-2 on its own row.
  grid->addWidget(VrLevelBar2, row++, 0, 1, 3);
  // The lambda captures row by reference, so each counter takes the next row. Its caption spans
  // columns 0-1 and is named "Caption" plus the name; the value label starts at "0" in column 2.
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

void TForm1::BuildGprsCommunicationOptions() {
  // The static_cast relies on BuildGprsCommunicationGroup having installed a QGridLayout on
  // GroupBox13, so this must run after it.
  auto* grid = static_cast<QGridLayout*>(GroupBox13->layout());
  auto* options = new QVBoxLayout;
  options->setSpacing(4);
  options->setContentsMargins(0, 6, 0, 0);
  // rowCount() is one past the last used row, so the options go below the counters and span all
  // four columns.
  grid->addLayout(options, grid->rowCount(), 0, 1, 4);

  TntCheckBox9 = MakeCheckBox(GroupBox13, "TntCheckBox9", "TTntCheckBox", "Show TCP statistics");
  options->addWidget(TntCheckBox9);

  TntCheckBox1 = MakeCheckBox(GroupBox13, "TntCheckBox1", "TTntCheckBox", "Use SIM PIN");
  // The SIM PIN is masked, limited to 8 characters and fixed at 100 px.
  TntEdit1 = MakeMaskedEdit(GroupBox13, "TntEdit1", "TTntEdit", SimPinChars);
  Shrink(TntEdit1, 100);
  QHBoxLayout* pin = Row(options);
  pin->addWidget(TntCheckBox1);
  pin->addWidget(TntEdit1);
  pin->addStretch(1);
  // The red "Incorrect PIN" warning starts hidden.
  TntLabel3 = MakeLabel(GroupBox13, "TntLabel3", "TTntLabel", "Incorrect PIN");
  TntLabel3->setStyleSheet(QString::fromLatin1(RedText));
  TntLabel3->hide();
  options->addWidget(TntLabel3);

  Label49 = MakeLabel(GroupBox13, "Label49", "TLabel", "Modem restart every");
  // The restart period starts at its minimum.
  SpinEdit4 = MakeSpinEdit(GroupBox13, "SpinEdit4", RestartHoursMin, RestartHoursMax, RestartHoursMin);
  Label54 = MakeLabel(GroupBox13, "Label54", "TLabel", "hour");
  QHBoxLayout* restart = Row(options);
  restart->addWidget(Label49);
  restart->addWidget(SpinEdit4);
  restart->addWidget(Label54);
  restart->addStretch(1);
}

void TForm1::BuildHiddenGprsControls() {
  // The panel and everything on it stay hidden, but the controls keep their values like any
  // others.
  TntPanel1 = Named(new QFrame(TntTabSheet2), "TntPanel1", "TTntPanel");
  auto* panel = new QVBoxLayout(TntPanel1);
  Edit7 = MakeLabeledEdit(TntPanel1, "Edit7", "Velmora server address:");
  ReserveLabelRow(panel, Edit7);
  // The short call duration of the Users page's SMS/PSTN word is kept here.
  panel->addWidget(MakeSpinEdit(TntPanel1, "SpinEdit2", ShortCallMin, ShortCallMax, DefaultShortCall));
  TntPanel1->hide();
}

void TForm1::ConnectGprsHandlers() {
  // Combos react to activated, which fires only on a choice made by the user, so setting their
  // index in code does not run these handlers.
  connect(ComboBox4, &QComboBox::activated, this, [this] { ComboBox4Change(); });
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
  connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
  connect(TntCheckBox12, &QCheckBox::toggled, this, [this] { TntCheckBox12Click(); });
  connect(TntCheckBox13, &QCheckBox::toggled, this, [this] { TntCheckBox13Click(); });
  // Both radio buttons are connected to toggled. One switch turns one button off and the other on,
  // so both handlers run for each change.
  connect(TntRadioButton1, &QRadioButton::toggled, this, [this] { TntRadioButton1Click(); });
  connect(TntRadioButton2, &QRadioButton::toggled, this, [this] { TntRadioButton2Click(); });
  connect(CheckBox13, &QCheckBox::toggled, this, [this] { CheckBox13Click(); });
  connect(TntCheckBox8, &QCheckBox::toggled, this, [this] { TntCheckBox8Click(); });
  connect(TntCheckBox1, &QCheckBox::toggled, this, [this] { TntCheckBox1Click(); });
  connect(TntButton3, &QPushButton::clicked, this, [this] { TntButton3Click(); });

  // The port, SIM PIN and heart beat ID edits share one key handler, and the two key edits share
  // another. The key is passed by reference so the handler can replace it.
  for (QLineEdit* edit : {TntEdit5, TntEdit7, TntEdit1, TntEdit3})
    InstallKeyPress(edit, [this](char& Key) { Edit10KeyPress(Key); });
  for (QLineEdit* edit : {TntEdit8, TntEdit9}) InstallKeyPress(edit, [this](char& Key) { TntEdit8KeyPress(Key); });
  InstallKeyPress(Edit6, [this](char& Key) { Edit6KeyPress(Key); });
}
