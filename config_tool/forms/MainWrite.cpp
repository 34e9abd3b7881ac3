// Writing all settings to the module ("Save"), every page back to its defaults
// ("Set default") and the test preparation ("Testing").
#include "AlarmServerSettings.h"
#include "AppSettings.h"
#include "Main.h"
#include "MessageBox.h"
#include "ModuleIdentity.h"
#include "ModuleTextEdits.h"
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
#include <QTabWidget>
#include <QTimer>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace {
constexpr int ResetConfirmPhrase = 27;
constexpr int ApnMissingPhrase = 43;
constexpr int WritingPhrase = 47;
constexpr int SaveCutShortPhrase = 314;
constexpr int NotSentPagesPhrase = 315;
constexpr int PlugInAgainToWritePhrase = 316;
constexpr int NotRecognisedAgainPhrase = 362;
constexpr int BackToBeAskedPhrase = 373;
constexpr int AnotherAttachedPhrase = 378;
constexpr int AnotherAttachedMeanwhilePhrase = 379;
constexpr int AnotherFirstPhrase = 380;
constexpr int TestNumberCaptionPhrase = 317;
constexpr int TestNumberPromptPhrase = 318;
constexpr int WriteUnsentQuestionPhrase = 319;
constexpr int WriteUnsentAnswersPhrase = 320;

constexpr const char* SettingsSection = "Settings";
constexpr const char* TestNumberKey = "PhoneNumber";


FirmwareGateCheck GatesOf(const TRUX2& Link) {
  return [&Link](const FirmwareGate& Gate) { return Link.FirmwareAtLeast(Gate.Kind, Gate.Firmware, std::string(Gate.Letter)); };
}

// One step of the write; key steps throw RuxError for a key text that is no hexadecimal number.
void SendWriteStep(TForm1& Form, TRUX2& Link, WriteAllStep Step) {
  switch (Step) {
    case WriteAllStep::ConnectionString: Link.WriteConnectionString(Form.GprsPage()->BuildConnectionString()); break;
    case WriteAllStep::ConnectionString2: Link.WriteConnectionString2(Form.GprsPage()->BuildConnectionString2()); break;
    case WriteAllStep::APN: Link.WriteAPN(Form.GprsPage()->BuildAPN()); break;
    case WriteAllStep::UserName: Link.WriteUserName(Form.GprsPage()->BuildUserName()); break;
    case WriteAllStep::Password: Link.WritePassword(Form.GprsPage()->BuildPassword()); break;
    case WriteAllStep::ConnectionString3: Link.WriteConnectionString3(Form.GprsPage()->BuildConnectionString3()); break;
    case WriteAllStep::USBPassword: Link.WriteUSBPassword(Form.AdditionalPage()->USBPasswordToWrite()); break;
    case WriteAllStep::ReserveAccount: Link.WriteReserveAccount(Form.GprsPage()->BuildReserveAccount()); break;
    case WriteAllStep::OwnerName: Link.WriteOwnerName(Form.AdditionalPage()->OwnerNameToWrite()); break;
    case WriteAllStep::TCPCR: Link.WriteTCPCR(Form.GprsPage()->BuildTCPCR()); break;
    case WriteAllStep::RUX2CR: Link.WriteRUX2CR(Form.GprsPage()->BuildRUX2CR()); break;
    case WriteAllStep::SIMpin: Link.WriteSIMpin(Form.GprsPage()->BuildSIMpin()); break;
    case WriteAllStep::StoreShownUser: Form.UsersPage()->Button6Click(); break;
    case WriteAllStep::UserPhones: Form.UsersPage()->SendUserPhones(); break;
    case WriteAllStep::SMSPSTNCR: Link.WriteSMSPSTNCR(Form.UsersPage()->BuildSMSPSTNCR()); break;
    case WriteAllStep::HeartBeatEventId:
      Link.WriteHeartBeatEventId(Form.GprsPage()->BuildHeartBeatEnabled(), Form.GprsPage()->BuildHeartBeatEventId());
      break;
    case WriteAllStep::AES128Key0: Link.WriteAES128Key(0, Form.GprsPage()->BuildAES128Key(0)); break;
    case WriteAllStep::AES128Key1: Link.WriteAES128Key(1, Form.GprsPage()->BuildAES128Key(1)); break;
    case WriteAllStep::TCPServerPort: Link.WriteTCPServerPort(Form.UsersPage()->BuildTCPServerPort()); break;
    case WriteAllStep::AlarmSettings: Link.WriteAlarmSettings(Form.AdditionalPage()->AlarmSettingsToWrite()); break;
    case WriteAllStep::RemoteServSettings: Form.RemotePage()->StoreRemoteServSettings(); break;
    case WriteAllStep::RemoteServConnString: Form.RemotePage()->StoreRemoteServConnString(); break;
    case WriteAllStep::RemoteServEncryptionKey: Form.RemotePage()->StoreRemoteServEncryptionKey(); break;
    case WriteAllStep::NetworkChoice: Form.GsmPage()->WriteNetworkChoice(); break;
    case WriteAllStep::RadioTechnology: Form.GsmPage()->WriteRadioTechnology(); break;
    case WriteAllStep::SmsPhrases: Form.MessagesPage()->WriteSmsPhrases(); break;
  }
}
}  // namespace

void TForm1::BuildWriteActions() {
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
  connect(LogPage()->Button14, &QPushButton::clicked, this, &TForm1::Button14Click);
}

void TForm1::WatchPageRecordEdits() {
  GprsPage()->WatchRecordEdits();
  AdditionalPage()->WatchRecordEdits();
  RemotePage()->WatchRecordEdits();
}

// Binds the link to the module attached now, for a Save and the reset before it: once that
// module has left, no command of the run goes out, to it or to a module plugged in since.
// A scope inside another (Set default's Save after its reset) keeps the outer run. A module
// attached meanwhile is read when the run has ended.
class TForm1::SaveRunScope {
 public:
  explicit SaveRunScope(TForm1& Form) : form_(Form), outermost_(!Form.saveRun_) {
    if (!outermost_) return;
    TRUX2* link = Form.DeviceLink;
    const bool attached = link && link->FConnected;
    Form.saveRun_ = SaveRun{attached, attached ? link->FSerialNumber : std::string()};
    if (link) link->BindToAttachedModule();
  }
  ~SaveRunScope() {
    if (!outermost_) return;
    form_.saveRun_.reset();
    if (form_.DeviceLink) form_.DeviceLink->Unbind();
    form_.ReadWhatWaitedForTheSave();
  }
  SaveRunScope(const SaveRunScope&) = delete;
  SaveRunScope& operator=(const SaveRunScope&) = delete;

 private:
  TForm1& form_;
  const bool outermost_;
};

// Counted, not looked at after a pause: a module back at once has still left.
bool TForm1::SaveRunModuleLeft() const {
  return saveRun_ && saveRun_->Attached && DeviceLink && DeviceLink->BoundModuleLeft();
}

bool TForm1::WriteAllSettings() {
  if (writingAll_ || (DeviceLink && DeviceLink->FReadingAll)) return false;
  if (GprsPage()->ApnMissing()) {
    ShowMessageBox(PhraseOr(ApnMissingPhrase, QStringLiteral("Please enter the APN.")), dlg::Kind::Error, dlg::Ok);
    setEnabled(true);
    return false;
  }
  // Texts typed under another language are not written with letters lost.
  if (const QString refused = MessagesPage()->LettersOutsideLanguage(); !refused.isEmpty()) {
    ShowMessageBox(RefusedLettersText(refused), dlg::Kind::Error, dlg::Ok);
    setEnabled(true);
    return false;
  }
  const SaveRunScope run(*this);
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
  std::optional<size_t> leftAt;  // the step during which the module left: none of it counts as sent
  try {
    // With no module attached every gate passes and every command sends nothing.
    if (DeviceLink) rows = WriteAllRowsFor(GatesOf(*DeviceLink));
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
      if (SaveRunModuleLeft()) {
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
    SaveCutShort(saveRun_->Serial, PagesOfRows(rows, *leftAt));
    return false;
  }
  if (saveRun_->Attached && sent) unsentSettings_.Answered();  // what was left unsent has gone out now
  return sent && DeviceLink;
}

namespace {
QString NotSentPagesText(const QTabWidget& Pages, const std::vector<int>& Numbers) {
  QStringList names;
  for (int page : Numbers) names << Pages.tabText(page);
  return PhraseOr(NotSentPagesPhrase, QStringLiteral("Not sent, or not for certain:")) + ' ' +
         names.join(QStringLiteral(", ")) + '.';
}

struct FatePhrase {
  TUnsentSettings::Fate Fate;
  int Phrase;
  const char* DesignText;
};
constexpr FatePhrase FatePhrases[] = {
    {TUnsentSettings::Fate::NotKnownAgain, NotRecognisedAgainPhrase,
     "This module gives no serial number, so it cannot be recognised when it is plugged in again: its own settings "
     "will then be read in place of those on the pages."},
    {TUnsentSettings::Fate::AskWhenBack, PlugInAgainToWritePhrase,
     "The settings are kept: plug the same module in again, and you will be asked whether to write them before it "
     "is read."},
    {TUnsentSettings::Fate::AskNow, BackToBeAskedPhrase,
     "The settings are kept: the module is back, and you will now be asked whether to write them before it is "
     "read."},
    {TUnsentSettings::Fate::Replaced, AnotherAttachedPhrase,
     "Another module is attached: its own settings will be read in place of those on the pages, and the settings "
     "not sent to the module that left are not kept."},
    {TUnsentSettings::Fate::Dropped, AnotherAttachedMeanwhilePhrase,
     "Another module was plugged in meanwhile, so the settings not sent to the module that left are not kept."},
};

// What becomes of the settings not sent; a promise to ask says when it is not kept.
QString FateText(TUnsentSettings::Fate Fate) {
  QString text;
  for (const FatePhrase& p : FatePhrases)
    if (p.Fate == Fate) text = PhraseOr(p.Phrase, QString::fromLatin1(p.DesignText));
  if (Fate != TUnsentSettings::Fate::AskWhenBack) return text;
  return text + ' ' +
         PhraseOr(AnotherFirstPhrase, QStringLiteral("If another module is plugged in first, its own settings will be "
                                                     "read in their place, and these will not be kept."));
}
}  // namespace

// The module that left may be back already: it is then treated as one plugged in after
// the Save, so another module is not offered what was typed for this one. It is read (or
// asked about) once the run has ended, also when a refused write cut the Save short and no
// attach followed. The box runs the window, so a module may come or go while it is open:
// if another one has ended the offer the box made, a second box says so before its
// settings are read; the same module back is asked, as the box said.
void TForm1::SaveCutShort(const std::string& Serial, const std::vector<int>& Pages) {
  unsentSettings_.SaveInterrupted(Serial, Pages);
  if (const std::optional<std::string> attached = AttachedSerial()) unsentSettings_.Attached(*attached);
  const TUnsentSettings::Fate told = unsentSettings_.FateWith(AttachedSerial());
  ShowNotAllSaved(Pages, told);
  const TUnsentSettings::Fate now = unsentSettings_.FateWith(AttachedSerial());
  if (OfferEndedBetween(told, now)) ShowMessageBox(FateText(now), dlg::Kind::Warning, dlg::Ok);
  if (AttachedSerial()) readAfterSave_ = true;
}

std::optional<std::string> TForm1::AttachedSerial() const {
  if (!DeviceLink || !DeviceLink->FConnected) return std::nullopt;
  return DeviceLink->FSerialNumber;
}

// A module attached during the Save is read (or asked about the settings not sent) only
// now, so no read puts its settings over the pages while they are being written.
void TForm1::ReadWhatWaitedForTheSave() {
  if (std::exchange(readAfterSave_, false) && DeviceLink && DeviceLink->FConnected) Timer2->start();
}

// The module left during the write: what it holds is part old, part new. The box says
// which pages are affected and what becomes of the settings on them.
void TForm1::ShowNotAllSaved(const std::vector<int>& Pages, TUnsentSettings::Fate Fate) {
  ShowMessageBox(PhraseOr(SaveCutShortPhrase,
                          QStringLiteral("The module was disconnected during Save: not all settings were saved.")) +
                     '\n' + NotSentPagesText(*PC1, Pages) + QStringLiteral("\n\n") + FateText(Fate),
                 dlg::Kind::Error, dlg::Ok);
}

bool TForm1::WriteUnsentSettingsInstead() {
  const QString question =
      PhraseOr(WriteUnsentQuestionPhrase,
               QStringLiteral("This module was disconnected during Save. Write the settings on the pages to it now?")) +
      '\n' + NotSentPagesText(*PC1, unsentSettings_.Pages()) + QStringLiteral("\n\n") +
      PhraseOr(WriteUnsentAnswersPhrase, QStringLiteral("Yes: write all settings, as Save does. No: read the module's "
                                                        "settings in place of those not saved."));
  const bool write = ShowMessageBox(question, dlg::Kind::Confirmation, dlg::Yes | dlg::No) == dlg::Yes;
  unsentSettings_.Answered();
  if (!write || !DeviceLink || !DeviceLink->FConnected) return false;
  Button1Click();
  return true;
}

void TForm1::Button1Click() {
  if (WriteAllSettings()) Timer2->start();
}

void TForm1::Button11Click() {
  if (DeviceLink && DeviceLink->FReadingAll) return;
  if (ShowMessageBox(PhraseText(ResetConfirmPhrase), dlg::Kind::Confirmation, dlg::Yes | dlg::No) != dlg::Yes) return;
  const SaveRunScope run(*this);  // the reset's deletions belong to the Save's module
  ResetFormToDefaults();
  Button1Click();
}

void TForm1::ResetFormToDefaults() {
  TestPrepBusy = true;
  setEnabled(false);
  for (int n = 1; n <= 9; ++n)
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n))) edit->clear();
  GprsPage()->ResetToDefaults();
  AdditionalPage()->ResetModuleOptions();
  UsersPage()->ResetToDefaults();
  AdditionalPage()->ResetAlarmServerOptions();
  RemotePage()->ResetToDefaults();
  MessagesPage()->ResetToDefaults();
  GsmPage()->ResetNetworkChoice();

  AdditionalPage()->DeleteControlUsers();

  GsmPage()->ResetRadioTechnology();
  AdditionalPage()->ClearControlUserList();
  setEnabled(true);
}

// Outside production mode the number is asked for first, so Cancel changes nothing.
void TForm1::Button14Click() {
  std::string number;
  if (!ProductionMode) {
    const std::string offered = ReadIniString(SettingsSection, TestNumberKey, "");
    const std::optional<QString> typed =
        ShowInputBox(PhraseOr(TestNumberCaptionPhrase, QStringLiteral("Enter testing number")),
                     PhraseOr(TestNumberPromptPhrase, QStringLiteral("Number (e.g: 37060000000)")),
                     FromSystemCodePage(offered), false);
    if (!typed) return;
    number = ToSystemCodePage(*typed);
    if (IniWriteFailure failure; !WriteIniString(SettingsSection, TestNumberKey, number, &failure))
      ShowSettingsNotSaved(failure);
  }
  const SaveRunScope run(*this);  // the reset's deletions belong to the Save's module
  TestPrepBusy = true;
  ResetFormToDefaults();
  if (ProductionMode) number = LogPage()->ProductionTestNumber();

  UsersPage()->PrepareTestUser(number);
  if (WriteAllSettings())
    Timer2->start();
  else
    UsersPage()->KeepPreparedTestUser = false;  // no store took the prepared user: later stores are the user's
}
