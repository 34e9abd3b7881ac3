// Writing all settings to the module ("Save"), every page back to its defaults
// ("Set default") and the test preparation ("Testing").
#include "AlarmServerSettings.h"
#include "AppSettings.h"
#include "Main.h"
#include "MessageBox.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"
#include "Unit5.h"
#include "UnitEil.h"
#include "WriteAllOrder.h"

#include "Kalbos.h"
#include "SystemCodePage.h"
#include "asciiTOunicode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <initializer_list>
#include <optional>
#include <string>

namespace {
constexpr int ResetConfirmPhrase = 27;
constexpr int ApnMissingPhrase = 43;
constexpr int WritingPhrase = 47;
constexpr int ControlUserDeletePauseMs = 10;

constexpr const char* SettingsSection = "Settings";
constexpr const char* TestNumberKey = "PhoneNumber";

constexpr int DefaultHeartBeatPeriod = 600;
constexpr int DefaultRestartHours = 6;
constexpr const char* DefaultHeartBeatId = "602";
constexpr const char* DefaultSimPin = "        ";
constexpr const char* DefaultTransport = "TCP";


bool ChannelUsed(const TForm1& Form) { return Form.ComboBox4->currentIndex() > 0 || Form.ComboBox2->currentIndex() > 0; }

FirmwareGateCheck GatesOf(const TRUX2& Link) {
  return [&Link](const FirmwareGate& Gate) { return Link.FirmwareAtLeast(Gate.Kind, Gate.Firmware, std::string(Gate.Letter)); };
}

// One step of the write; key steps throw RuxError for a key text that is no hexadecimal number.
void SendWriteStep(TForm1& Form, TRUX2& Link, WriteAllStep Step) {
  switch (Step) {
    case WriteAllStep::ConnectionString: Link.WriteConnectionString(Form.BuildConnectionString()); break;
    case WriteAllStep::ConnectionString2: Link.WriteConnectionString2(Form.BuildConnectionString2()); break;
    case WriteAllStep::APN: Link.WriteAPN(Form.BuildAPN()); break;
    case WriteAllStep::UserName: Link.WriteUserName(Form.BuildUserName()); break;
    case WriteAllStep::Password: Link.WritePassword(Form.BuildPassword()); break;
    case WriteAllStep::ConnectionString3: Link.WriteConnectionString3(Form.BuildConnectionString3()); break;
    case WriteAllStep::USBPassword: Link.WriteUSBPassword(Form.USBPasswordToWrite()); break;
    case WriteAllStep::ReserveAccount: Link.WriteReserveAccount(Form.BuildReserveAccount()); break;
    case WriteAllStep::OwnerName: Link.WriteOwnerName(Form.OwnerNameToWrite()); break;
    case WriteAllStep::TCPCR: Link.WriteTCPCR(Form.BuildTCPCR()); break;
    case WriteAllStep::RUX2CR: Link.WriteRUX2CR(Form.BuildRUX2CR()); break;
    case WriteAllStep::SIMpin: Link.WriteSIMpin(Form.BuildSIMpin()); break;
    case WriteAllStep::StoreShownUser: Form.UsersPage()->Button6Click(); break;
    case WriteAllStep::UserPhones: Form.UsersPage()->SendUserPhones(); break;
    case WriteAllStep::SMSPSTNCR: Link.WriteSMSPSTNCR(Form.UsersPage()->BuildSMSPSTNCR()); break;
    case WriteAllStep::HeartBeatEventId:
      Link.WriteHeartBeatEventId(Form.BuildHeartBeatEnabled(), Form.BuildHeartBeatEventId());
      break;
    case WriteAllStep::AES128Key0: Link.WriteAES128Key(0, Form.BuildAES128Key(0)); break;
    case WriteAllStep::AES128Key1: Link.WriteAES128Key(1, Form.BuildAES128Key(1)); break;
    case WriteAllStep::TCPServerPort: Link.WriteTCPServerPort(Form.UsersPage()->BuildTCPServerPort()); break;
    case WriteAllStep::AlarmSettings:
      // The record carries bits no page shows. Those of a record read from another module
      // (or not read whole) must not reach this one: they go out as zeros.
      if (!Form.AlarmSettingsReadFromModule()) Form.SentiqSettings.Data.assign(AlarmRecordSize, 0);
      Form.BuildSentiqSettings(Form.SentiqSettings);
      Link.WriteAlarmSettings(Form.SentiqSettings.Data);
      break;
    case WriteAllStep::RemoteServSettings: Form.StoreRemoteServSettings(); break;
    case WriteAllStep::RemoteServConnString: Form.StoreRemoteServConnString(); break;
    case WriteAllStep::RemoteServEncryptionKey: Form.StoreRemoteServEncryptionKey(); break;
    case WriteAllStep::NetworkChoice: Form.WriteNetworkChoice(); break;
    case WriteAllStep::RadioTechnology: Form.WriteRadioTechnology(); break;
    case WriteAllStep::SmsPhrases: Form.WriteSmsPhrases(); break;
  }
}

void SelectFirstItem(QComboBox* List) { List->setCurrentIndex(List->count() > 0 ? 0 : -1); }

void SelectItemText(QComboBox* List, const char* Text) {
  const int item = List->findText(QString::fromLatin1(Text));
  List->setCurrentIndex(item >= 0 ? item : 0);
}

void ResetGprsPage(TForm1& F) {
  F.TntCheckBox8->setChecked(false);
  F.TntCheckBox8Click();
  F.TntEdit3->setText(QString::fromLatin1(DefaultHeartBeatId));
  F.TntEdit1->setText(QString::fromLatin1(DefaultSimPin));
  for (QLineEdit* edit : {F.TntEdit4, F.TntEdit5, F.TntEdit6, F.TntEdit7}) edit->clear();
  for (QComboBox* list : {F.ComboBox4, F.ComboBox2, F.ComboBox3, F.ComboBox1}) SelectFirstItem(list);
  // Lists set from code run no change handler; these keep the channels' controls in step.
  F.ComboBox4Change();
  F.ComboBox2Change();
  F.ComboBox1Change();
  F.ComboBox3Change();
  for (QCheckBox* box : {F.CheckBox13, F.TntCheckBox9, F.TntCheckBox1}) box->setChecked(false);
  F.TntRadioButton1->setChecked(true);
  F.SpinEdit3->setValue(DefaultHeartBeatPeriod);
  F.SpinEdit4->setValue(DefaultRestartHours);
  for (QComboBox* list : {F.TntComboBox2, F.TntComboBox3}) SelectItemText(list, DefaultTransport);
  for (QCheckBox* box : {F.TntCheckBox12, F.TntCheckBox13}) box->setChecked(false);
  for (QLineEdit* edit : {F.TntEdit8, F.TntEdit9}) edit->clear();
}

// The reset puts the defaults on these records' controls.
void NoteGprsDefaultsSet(PageRecordOrigins& Origins) {
  for (WriteAllStep step : {WriteAllStep::SIMpin, WriteAllStep::AES128Key0, WriteAllStep::AES128Key1})
    Origins.NoteSetOnPage(step);
}

void ResetModuleOptions(TForm1& F) {
  F.CheckBox3->setChecked(false);
  F.CheckBox4->setChecked(true);
}

void ResetAlarmServerOptions(TForm1& F) {
  SelectFirstItem(F.TntComboBox6);
  F.TntCheckBox21->setChecked(false);
  F.TntCheckBox21Click();
  SelectFirstItem(F.TntComboBox7);
  SelectFirstItem(F.TntComboBox8);
  for (QCheckBox* box : {F.TntCheckBox22, F.TntCheckBox23, F.TntCheckBox24}) box->setChecked(true);
  F.TntCheckBox61->setChecked(false);
}
}  // namespace

void TForm1::BuildWriteActions() {
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
  connect(Button14, &QPushButton::clicked, this, &TForm1::Button14Click);
}

void TForm1::WatchPageRecordEdits() {
  auto noteOn = [this](WriteAllStep Step) { return [this, Step] { recordOrigins_.NoteSetOnPage(Step); }; };
  const struct {
    QLineEdit* Edit;
    WriteAllStep Step;
  } edits[] = {
      {TntEdit1, WriteAllStep::SIMpin},
      {TntEdit8, WriteAllStep::AES128Key0},
      {TntEdit9, WriteAllStep::AES128Key1},
      {TntEdit14, WriteAllStep::RemoteServSettings},
      {Edit28, WriteAllStep::RemoteServConnString},
      {TntEdit15, WriteAllStep::RemoteServConnString},
      {Edit27, WriteAllStep::RemoteServEncryptionKey},
  };
  for (const auto& e : edits) connect(e.Edit, &QLineEdit::textEdited, this, noteOn(e.Step));
  for (QCheckBox* box : {TntCheckBox65, TntCheckBox66, TntCheckBox67, TntCheckBox68})
    connect(box, &QCheckBox::clicked, this, noteOn(WriteAllStep::RemoteServSettings));
  // Set from code only where the module gives the record: any change is given or the user's.
  connect(SpinEdit5, &QSpinBox::valueChanged, this, noteOn(WriteAllStep::RemoteServSettings));
}

bool TForm1::WriteAllSettings() {
  if (writingAll_ || (DeviceLink && DeviceLink->FReadingAll)) return false;
  if (ChannelUsed(*this) && Edit2->text().isEmpty()) {
    ShowMessageBox(PhraseOr(ApnMissingPhrase, QStringLiteral("Please enter the APN.")), dlg::Kind::Error, dlg::Ok);
    setEnabled(true);
    return false;
  }
  writingAll_ = true;
  setEnabled(false);
  if (Form5) {
    Form5->Label1->setText(PhraseOr(WritingPhrase, QStringLiteral("Writing RUX settings")));
    Form5->show();
  }
  auto endWrite = [this] {
    if (Form5) Form5->close();
    setEnabled(true);
    writingAll_ = false;
  };

  bool sent = true;
  std::vector<WriteAllRow> rows;
  std::optional<size_t> leftAt;  // the step during which the module was unplugged
  try {
    // With no module attached every gate passes and every command sends nothing.
    if (DeviceLink) rows = WriteAllRowsFor(GatesOf(*DeviceLink));
    const bool attached = DeviceLink && DeviceLink->FConnected;
    for (size_t n = 0; n < rows.size(); ++n) {
      // Every pause runs the window: the link is gone once the window has closed.
      if (!DeviceLink) {
        sent = false;
        break;
      }
      // A record that may be another module's is left as the module holds it.
      if (!recordOrigins_.MayWrite(rows[n].Step)) continue;
      SendWriteStep(*this, *DeviceLink, rows[n].Step);
      if (rows[n].PauseMs > 0) Pause(rows[n].PauseMs);
      if (attached && DeviceLink && !DeviceLink->FConnected) {
        leftAt = n;
        break;
      }
    }
  } catch (const RuxError& e) {
    endWrite();
    ShowMessageBox(AnsiToWideByRow(e.what(), CurrentCodePageRow), dlg::Kind::Error, dlg::Ok);
    return false;
  }
  endWrite();
  if (leftAt) {
    ShowNotAllSaved(PagesOfRows(rows, *leftAt));
    return false;
  }
  return sent && DeviceLink;
}

// The module left during the write: what it holds is part old, part new, and the next
// attach reads it back over the pages.
void TForm1::ShowNotAllSaved(const std::vector<int>& Pages) {
  QStringList names;
  for (int page : Pages) names << PC1->tabText(page);
  ShowMessageBox(QStringLiteral("The module was disconnected during Save: not all settings were saved.\n"
                                "Not sent, or not for certain: %1.")
                     .arg(names.join(QStringLiteral(", "))),
                 dlg::Kind::Error, dlg::Ok);
}

void TForm1::Button1Click() {
  if (WriteAllSettings()) Timer2->start();
}

void TForm1::Button11Click() {
  if (DeviceLink && DeviceLink->FReadingAll) return;
  if (ShowMessageBox(PhraseText(ResetConfirmPhrase), dlg::Kind::Confirmation, dlg::Yes | dlg::No) != dlg::Yes) return;
  ResetFormToDefaults();
  Button1Click();
}

void TForm1::ResetFormToDefaults() {
  TestPrepBusy = true;
  setEnabled(false);
  for (int n = 1; n <= 9; ++n)
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n))) edit->clear();
  ResetGprsPage(*this);
  NoteGprsDefaultsSet(recordOrigins_);
  ResetModuleOptions(*this);
  UsersPage()->ResetToDefaults();
  ResetAlarmServerOptions(*this);
  ResetStaleRemoteServer();
  TntButton6Click();
  TntButton12Click();
  TntButton8Click();
  TntRadioButton3->setChecked(true);

  const bool fullList = !DeviceLink || DeviceLink->FirmwareAtLeast(0, TCPUserFullFirmware, "");
  const int controlUsers = fullList ? TCPUserRows : TCPUserShortRows;
  for (int i = 0; i < controlUsers; ++i) {
    if (!DeviceLink) break;
    DeviceLink->WriteTCPUser(static_cast<uint8_t>(i), QString());
    Pause(ControlUserDeletePauseMs);
  }

  TntRadioButton19->setChecked(true);
  for (std::string& text : VST5Texts) text.clear();
  if (DeviceLink) DeviceLink->SetMonitoring(true);
  RepaintVST5();
  setEnabled(true);
}

void TForm1::ResetStaleRemoteServer() {
  if (RemoteServerReadFromModule()) return;
  SetRemoteServerDefaults();
  ClearRemoteServerAddress();
  for (WriteAllStep step : {WriteAllStep::RemoteServSettings, WriteAllStep::RemoteServConnString,
                            WriteAllStep::RemoteServEncryptionKey})
    recordOrigins_.NoteSetOnPage(step);
}

// Outside production mode the number is asked for first, so Cancel changes nothing.
void TForm1::Button14Click() {
  std::string number;
  if (!ProductionMode) {
    const std::string offered = ReadIniString(SettingsSection, TestNumberKey, "");
    const std::optional<QString> typed =
        AppDialogs().input(QStringLiteral("Enter testing number"), QStringLiteral("Number (e.g: 37060000000)"),
                           FromSystemCodePage(offered), false);
    if (!typed) return;
    number = ToSystemCodePage(*typed);
    WriteIniString(SettingsSection, TestNumberKey, number);
  }
  TestPrepBusy = true;
  ResetFormToDefaults();
  if (ProductionMode) number = ProductionTestNumber();

  UsersPage()->PrepareTestUser(number);
  if (WriteAllSettings())
    Timer2->start();
  else
    UsersPage()->KeepPreparedTestUser = false;  // no store took the prepared user: later stores are the user's
}
