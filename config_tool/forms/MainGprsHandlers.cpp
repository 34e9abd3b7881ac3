// The GPRS Reporting page at work: the module's replies fill it, its controls keep one
// another consistent, and its values are built back for the write of all settings.
#include "GprsPageWidgets.h"
#include "GprsSettings.h"
#include "Main.h"
#include "ModuleTextEdits.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Enabled state and colour always change together here: the Menu colour is how an unusable control
// is shown.
void SetUsable(QWidget* Control, bool Usable) {
  Control->setEnabled(Usable);
  PaintControl(Control, Usable ? ControlColour::Window : ControlColour::Menu);
}

// An index the list does not have leaves it without selection.
void SelectItem(QComboBox* List, int Index) { List->setCurrentIndex(Index < List->count() ? Index : -1); }

// Both roles are set so a label and a check box's caption both take the colour, as TntCheckBox1
// does when the PIN was rejected.
void SetTextColour(QWidget* Control, const QColor& Colour) {
  QPalette palette = Control->palette();
  palette.setColor(QPalette::WindowText, Colour);
  palette.setColor(QPalette::ButtonText, Colour);
  Control->setPalette(palette);
}

// One connection string from the module fills two fields; BuildConnectionString joins them back
// into one string for the write.
void ShowServerAddress(const std::string& Text, QLineEdit* Address, QLineEdit* Port) {
  const ServerAddress server = SplitConnectionString(Text);
  ShowModuleBytes(Address, server.Address);
  ShowModuleBytes(Port, server.Port);
}
}  // namespace

// Needs DeviceLink. AcceptReadAllReplies gives a dropping receiver only to events still empty, so
// these handlers must be set before it runs or their replies are thrown away.
void TForm1::WireGprsEvents() {
  TRUX2& link = *DeviceLink;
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

void TForm1::HandleConnectionString(QObject*, const std::string& Text) { ShowServerAddress(Text, TntEdit4, TntEdit5); }

void TForm1::HandleConnectionString2(QObject*, const std::string& Text) {
  ShowServerAddress(Text, TntEdit6, TntEdit7);
}

// These fields become enabled only once the module has given their value.
void TForm1::HandleConnectionString3(QObject*, const std::string& Text) {
  ShowModuleBytes(Edit7, Text);
  Edit7->setEnabled(true);
}

void TForm1::HandleAPN(QObject*, const std::string& Text) {
  ShowModuleBytes(Edit2, Text);
  Edit2->setEnabled(true);
}

void TForm1::HandleUserName(QObject*, const std::string& Text) {
  ShowModuleBytes(Edit3, Text);
  Edit3->setEnabled(true);
}

void TForm1::HandlePassword(QObject*, const std::string& Text) {
  ShowModuleBytes(Edit4, Text);
  Edit4->setEnabled(true);
}

// The account's usability is left to ComboBox2Change and the radio buttons.
void TForm1::HandleReserveAccount(QObject*, const std::string& Text) { ShowModuleBytes(Edit6, Text); }

void TForm1::HandleSIMpin(QObject*, const std::string& Text) {
  ShowModuleBytes(TntEdit1, Text);
  recordOrigins_.NoteGiven(WriteAllStep::SIMpin);
}

// Each value is set before its change handler runs, so the dependent controls follow it. ComboBox4
// is reset to 0 first: a channel use of 0 keeps "not used", while one the list lacks, say 5 of 3
// items, makes SelectItem leave no selection and ComboBox4Change then changes nothing. The radio
// is set before ComboBox2Change, which reads it for Edit6.
void TForm1::HandleTCPCR(QObject*, uint32_t Word) {
  const TcpControlView v = ReadTcpControlWord(Word, ComboBox1->count(), ComboBox3->count());
  ComboBox3->setEnabled(true);
  ComboBox4->setCurrentIndex(0);
  (v.Channel2SameAccount ? TntRadioButton1 : TntRadioButton2)->setChecked(true);
  if (v.Channel1Use > 0) SelectItem(ComboBox4, v.Channel1Use);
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
  ShowTcpServerEnabled(v.TcpServer);
}

// Checking CheckBox13 before its click handler makes SpinEdit3 usable or not before its value is
// set. A rejected PIN shows its label, paints the check box red and starts the blink.
void TForm1::HandleRUX2CR(QObject*, uint32_t Word) {
  const ModuleControlView v = ReadModuleControlWord(Word);
  ShowModuleOptions(v.UsbPassword, v.KeybusUpload);
  CheckBox13->setEnabled(true);
  CheckBox13->setChecked(v.HeartBeatCheck);
  CheckBox13Click();
  SpinEdit3->setValue(v.HeartBeatPeriod);
  SpinEdit4->setValue(v.RestartHours);
  TntCheckBox1->setChecked(v.UseSimPin);
  TntCheckBox1Click();
  TntLabel3->setVisible(v.PinRejected);
  SetTextColour(TntCheckBox1, v.PinRejected ? QColor(Qt::red) : QColor(Qt::black));
  if (v.PinRejected) StartBlink();
  TntCheckBox9->setChecked(v.TcpStatistics);
}

// The click handler runs after the text is set, so the edit's state follows the box.
void TForm1::HandleHeartBeatEventId(QObject*, uint16_t Word) {
  const HeartBeatEvent event = ReadHeartBeatWord(Word);
  TntCheckBox8->setChecked(event.Enabled);
  TntEdit3->setText(QString::fromStdString(event.Id));
  TntCheckBox8Click();
}

// Index 0 fills TntEdit8; any other index fills TntEdit9.
void TForm1::HandleAES128Key(QObject*, uint8_t Idx, const std::string& Key) {
  (Idx == 0 ? TntEdit8 : TntEdit9)->setText(QString::fromStdString(KeyToHex(Key)));
  recordOrigins_.NoteGiven(Idx == 0 ? WriteAllStep::AES128Key0 : WriteAllStep::AES128Key1);
}

// Controls.

void TForm1::ComboBox4Change() {
  // Without a selection (-1), as after the lists are refilled and before the settings are read,
  // the controls are left as they are. Controls marked by the firmware gates keep the state the
  // gates gave them.
  const int use = ComboBox4->currentIndex();
  if (use >= 0) {
    const bool used = use > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{TntEdit4, TntEdit5, ComboBox1, TntEdit8}) SetUsable(w, used);
    if (!Marked(TntComboBox2)) SetUsable(TntComboBox2, used);
    TntCheckBox12->setEnabled(used);
    CH1_Panel3->setVisible(used && !Marked(CH1_Panel3));
    // SMS backup numbers while the channel is not used back up nothing.
    TntLabel26->setVisible(!used && !CH1_Panel4->isHidden());
    CH1_Panel6->setVisible(use == 2);
  }
  // The group is repainted and Channel1UseChanged runs even without a selection.
  TntGroupBox5->update();
  Channel1UseChanged();
}

void TForm1::ComboBox2Change() {
  const bool used = ComboBox2->currentIndex() != 0;
  for (QWidget* w : std::initializer_list<QWidget*>{TntEdit6, TntEdit7, ComboBox3, TntEdit9}) SetUsable(w, used);
  if (!Marked(TntComboBox3)) SetUsable(TntComboBox3, used);
  for (QWidget* w : std::initializer_list<QWidget*>{TntCheckBox13, TntRadioButton1, TntRadioButton2})
    w->setEnabled(used);
  // The reserve account is usable only while channel 2 is used and does not share channel 1's
  // account.
  SetUsable(Edit6, used && !TntRadioButton1->isChecked());
}

void TForm1::ComboBox1Change() { CH1_Panel2->setVisible(ComboBox1->currentIndex() == FibroProtocolItem); }

void TForm1::ComboBox3Change() { CH2_Panel2->setVisible(ComboBox3->currentIndex() == FibroProtocolItem); }

void TForm1::TntCheckBox12Click() {
  TntEdit8->setVisible(TntCheckBox12->isChecked());
  TntLabel21->setVisible(TntCheckBox12->isChecked());
}

void TForm1::TntCheckBox13Click() {
  TntEdit9->setVisible(TntCheckBox13->isChecked());
  TntLabel22->setVisible(TntCheckBox13->isChecked());
}

void TForm1::TntRadioButton1Click() {
  if (TntRadioButton1->isChecked()) SetUsable(Edit6, false);
}

void TForm1::TntRadioButton2Click() {
  if (TntRadioButton2->isChecked()) SetUsable(Edit6, true);
}

void TForm1::CheckBox13Click() { SetUsable(SpinEdit3, CheckBox13->isChecked()); }

// A marked check box changes nothing; a marked TntEdit3 may be disabled here but is never enabled
// again.
void TForm1::TntCheckBox8Click() {
  if (Marked(TntCheckBox8)) return;
  if (!TntCheckBox8->isChecked())
    SetUsable(TntEdit3, false);
  else if (!Marked(TntEdit3))
    SetUsable(TntEdit3, true);
}

// The PIN stays enabled so its text is still there to be written.
void TForm1::TntCheckBox1Click() {
  // The edit is made read-only rather than disabled.
  const bool used = TntCheckBox1->isChecked();
  PaintControl(TntEdit1, used ? ControlColour::Window : ControlColour::Menu);
  TntEdit1->setReadOnly(!used);
}

void TForm1::TntButton3Click() {
  ShowSmsBackupUsers();
}

void TForm1::Edit10KeyPress(char& Key) { Key = DigitKeyFilter(Key); }

void TForm1::TntEdit8KeyPress(char& Key) { Key = HexKeyFilter(Key); }

void TForm1::Edit6KeyPress(char& Key) { Key = AccountKeyFilter(Key); }

// Protocols behind a firmware gate are listed only when the module passes it; without a link all
// are listed. The index written by BuildTCPCR is the position in this filtered list, and both
// lists end with no selection.
void TForm1::FillProtocolLists() {
  for (QComboBox* list : {ComboBox1, ComboBox3}) {
    list->clear();
    for (const GprsProtocol& p : GprsProtocols)
      if (p.GateFirmware == 0 || !DeviceLink || DeviceLink->FirmwareAtLeast(p.GateKind, p.GateFirmware, ""))
        list->addItem(QString::fromLatin1(p.Name.data(), static_cast<qsizetype>(p.Name.size())));
    list->setCurrentIndex(-1);
  }
}

// Values for the write of all settings.

std::string TForm1::BuildConnectionString() const { return JoinConnectionString(ModuleBytesOf(TntEdit4), ModuleBytesOf(TntEdit5)); }

std::string TForm1::BuildConnectionString2() const {
  return JoinConnectionString(ModuleBytesOf(TntEdit6), ModuleBytesOf(TntEdit7));
}

std::string TForm1::BuildConnectionString3() const { return ModuleBytesOf(Edit7); }
std::string TForm1::BuildAPN() const { return ModuleBytesOf(Edit2); }
std::string TForm1::BuildUserName() const { return ModuleBytesOf(Edit3); }
std::string TForm1::BuildPassword() const { return ModuleBytesOf(Edit4); }
std::string TForm1::BuildReserveAccount() const { return ModuleBytesOf(Edit6); }
std::string TForm1::BuildSIMpin() const { return ModuleBytesOf(TntEdit1); }

// Mirrors HandleTCPCR: each control's current index goes into the word as it is, -1 included when
// a list has no selection. Without a link the word is built as for a module that passes the
// firmware check.
uint32_t TForm1::BuildTCPCR() const {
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
  v.TcpServer = TcpServerEnabled();
  const bool securityOptionsKnown = !DeviceLink || DeviceLink->FirmwareAtLeast(0, 2020, "");
  return BuildTcpControlWord(v, securityOptionsKnown);
}

// Mirrors HandleRUX2CR; whether the PIN was rejected is only read from the module and never
// written.
uint32_t TForm1::BuildRUX2CR() const {
  ModuleControlView v;
  v.UsbPassword = UsbPasswordUsed();
  v.KeybusUpload = KeybusUploadEnabled();
  v.HeartBeatCheck = CheckBox13->isChecked();
  v.RestartHours = SpinEdit4->value();
  v.UseSimPin = TntCheckBox1->isChecked();
  v.HeartBeatPeriod = SpinEdit3->value();
  v.TcpStatistics = TntCheckBox9->isChecked();
  return BuildModuleControlWord(v);
}

bool TForm1::BuildHeartBeatEnabled() const { return TntCheckBox8->isChecked(); }

uint16_t TForm1::BuildHeartBeatEventId() const { return HeartBeatIdValue(ModuleBytesOf(TntEdit3)); }

// The reverse of HandleAES128Key: index 0 reads TntEdit8, any other TntEdit9, and the hex text is
// turned back into key bytes.
std::string TForm1::BuildAES128Key(uint8_t Idx) const { return HexKeyToBytes(ModuleBytesOf(Idx == 0 ? TntEdit8 : TntEdit9)); }

