// Attaching and detaching a module, the USB password, and reading all its settings.
#include "AdvStatusBar.h"
#include "Indicators.h"
#include "LogWindowLink.h"
#include "DeviceInstall.h"
#include "LinkTiming.h"
#include "Main.h"
#include "MessageBox.h"
#include "RUX2_SDK.h"
#include "Unit5.h"

#include "SystemCodePage.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

#include <utility>
#include <vector>

namespace {
constexpr int ModuleTextPhrase = 26;
constexpr int ReadFailedPhrase = 33;
constexpr int ReadingPhrase = 41;
constexpr int PasswordCaptionPhrase = 311;
constexpr int PasswordPromptPhrase = 312;
constexpr int PasswordRefusedPhrase = 313;
constexpr int ReadCutShortPhrase = 321;
constexpr int LockedPhrase = 322;
constexpr int ReplugToBeAskedPhrase = 323;
constexpr int ReadSettingsToBeAskedPhrase = 324;
constexpr int CannotOpenStatusPhrase = 325;
constexpr int CannotOpenPhrase = 326;
constexpr int InstallRulePhrase = 327;
constexpr int AttachedOnceOpenPhrase = 328;

QString PasswordPrompt(bool Refused) {
  const QString prompt = PhraseOr(PasswordPromptPhrase, QStringLiteral("Password"));
  if (!Refused) return prompt;
  return PhraseOr(PasswordRefusedPhrase, QStringLiteral("The module refused the password.")) + '\n' + prompt;
}

// The rule command of the README: a module present but not to be opened is nearly always
// one whose hidraw node this user may not open. Its paths are kept whole in the box.
QString UdevRuleCommand() {
  return QStringLiteral("sudo install -m 644 ") + UnbrokenPath(QStringLiteral("packaging/70-rux-module.rules")) +
         u' ' + UnbrokenPath(QStringLiteral("/etc/udev/rules.d/")) +
         QStringLiteral("\nsudo udevadm control --reload-rules && sudo udevadm trigger");
}

QString OpenFailureMessage(const QString& Reason) {
  return PhraseOr(CannotOpenPhrase, QStringLiteral("A RUX module was found, but it cannot be opened:")) + ' ' + Reason +
         QStringLiteral("\n\n") +
         PhraseOr(InstallRulePhrase, QStringLiteral("To let this user open it, install the udev rule once (from the "
                                                    "program's source folder):")) +
         QStringLiteral("\n\n") + UdevRuleCommand() + QStringLiteral("\n\n") +
         PhraseOr(AttachedOnceOpenPhrase, QStringLiteral("The module is attached as soon as it can be opened."));
}

template <typename... Args>
void TakeAndDrop(std::function<void(Args...)>& Event) {
  Event = [](Args...) {};
}
}  // namespace

void TForm1::AcceptReadAllReplies() {
  // Every reply of the read-all sequence needs a receiver, or the sequence stalls.
  // These take the replies whose pages do not show them yet.
  TRUX2& link = *DeviceLink;
  for (auto* event : {&link.OnConnectionString3, &link.OnConnectionString2, &link.OnConnectionString,
                      &link.OnUSBPassword, &link.OnRUXOwnerName, &link.OnReserveAccount, &link.OnAPN,
                      &link.OnUserName, &link.OnPassword, &link.OnModemData, &link.OnSIMpin})
    if (!*event) TakeAndDrop(*event);
  for (auto* event : {&link.OnTCPCR, &link.OnRUX2CR, &link.OnSMSPSTNCR})
    if (!*event) TakeAndDrop(*event);
  for (auto* event : {&link.OnTCPServerPort, &link.OnHeartBeatEventId})
    if (!*event) TakeAndDrop(*event);
  for (auto* event : {&link.OnPhoneNumber, &link.OnPhoneNumberAdditionalCR})
    if (!*event) TakeAndDrop(*event);
  for (auto* event : {&link.OnSMSPhrase, &link.OnAES128Key})
    if (!*event) TakeAndDrop(*event);
  if (!link.OnAdditionalSMSText) TakeAndDrop(link.OnAdditionalSMSText);
  for (auto* event : {&link.OnAlarmSettings, &link.OnNetworkNames, &link.OnSelectedNetwork, &link.OnTCPUser,
                      &link.OnNetworkPriority, &link.OnRemoteServSettings, &link.OnRemoteServConnString,
                      &link.OnRemoteServEncryptionKey, &link.OnModuleCr2})
    if (!*event) TakeAndDrop(*event);
}

void TForm1::ModuleConnected(QObject*) {
  AttachPageRecords();
  // A box still open stays in reach: the window is disabled only under nothing.
  if (!QApplication::activeModalWidget()) setEnabled(false);
  ShowPages(true);
  unsentSettings_.Attached(DeviceLink->FSerialNumber);
  AdaptPagesToModule();
  TntLabel2->setText(QString::fromLatin1(DeviceLink->FProductName + " SN:" + DeviceLink->FSerialNumber));
  PasswordFlow.Attached(DeviceLink->FReportCount, flowClock_.elapsed());
  if (ProductionMode) {
    PrepTest->start();
  } else {
    PC1->setCurrentWidget(TntTabSheet2);
    for (QPushButton* b : {Button1, Button11, TntButton4}) b->show();
    if (DebugMode) {
      PC1->setCurrentIndex(0);
      setEnabled(true);
    } else {
      ReadAttachedModule();
    }
    btn1->show();
  }
  if (LogF) LogF->SetActiveLed(true);
  ShowGsmIndicator(true);
}

void TForm1::ReadAttachedModule() {
  if (SaveRunning())
    readAfterSave_ = true;
  else
    Timer2->start();
}

// Adapting the pages refills some lists without a selection until the module's settings
// are read. A module back during a Save, or the same module back with settings a Save
// could not send, may get them written before any read: the lists keep what they showed.
void TForm1::AdaptPagesToModule() {
  std::vector<std::pair<QComboBox*, QString>> shown;
  if (SaveRunning() || unsentSettings_.Offered())
    for (QComboBox* list : PC1->findChildren<QComboBox*>()) shown.emplace_back(list, list->currentText());
  ApplyFirmwareFeatures(DeviceLink->FFirmware, DeviceLink->FModuleKind);
  for (const auto& [list, text] : shown) {
    if (list->currentText() == text) continue;
    const QSignalBlocker quiet(list);  // as set from code: the controls that follow it still do
    list->setCurrentIndex(list->findText(text));
  }
}

void TForm1::ModuleDisconnected(QObject*) {
  TntLabel2->setText(PhraseOr(ModuleTextPhrase, QStringLiteral("No Module")));
  for (const char* name : {"Led40", "Led41"})
    if (TVrUserLed* led = findChild<TVrUserLed*>(QString::fromLatin1(name))) led->SetActive(false);
  ShowDisconnectedState();
  // The modem identity belongs to the module that left; the next one shows its own.
  ShowModemIdentity({});
  if (LogF) LogF->SetActiveLed(false);
  // Pages held back from a locked module are no longer its pages.
  pagesHeldBack_ = false;
  ShowLockedNotice(false);
  for (int i = 0; i < PC1->count(); ++i) PC1->setTabEnabled(i, true);
  EndReadOfLeftModule();
}

// The read cannot go on without the module: it ends now rather than when the watchdog
// calls it a failure. A read error is an unplug too, after which the link looks again at
// once; whether the module has left is known only after that look.
void TForm1::EndReadOfLeftModule() {
  if (!Timer4->isActive()) return;
  Timer4->stop();
  if (Form5) Form5->close();
  setEnabled(true);
  readOfLeftModule_ = true;
}

// Found again, the module is read anew and nothing needs saying; not found, it has left,
// and the user is told how to have it read.
void TForm1::ModuleLookedFor() {
  if (!std::exchange(readOfLeftModule_, false) || (DeviceLink && DeviceLink->FConnected)) return;
  // Shown from the event loop, not from inside the link's device handling.
  QTimer::singleShot(0, this, [] {
    ShowMessageBox(PhraseOr(ReadCutShortPhrase, QStringLiteral("The module was disconnected while its settings were "
                                                               "being read. Plug it in again to read them.")),
                   dlg::Kind::Error, dlg::Ok);
  });
}

void TForm1::ShowDisconnectedState() {
  AdvStatusBar1->SetPanelText(2, QString());
  ShowPages(false);
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button11, TntButton4, TntLabel8, btn1}) w->hide();
  ShowGsmIndicator(false);
}

// Each tick looks at the password state once; while the module's answer is still due the
// tick comes again, so nothing waits inside it and the window can close meanwhile.
void TForm1::OnTimer2() {
  Timer2->stop();
  if (closed_) return;  // the window's closing pauses run timers too
  if (SaveRunning()) {  // the Save's pauses run timers too: the read comes once it has ended
    readAfterSave_ = true;
    return;
  }
  if (DeviceLink && DeviceLink->FConnected) {
    switch (PasswordFlow.Next(DeviceLink->FReportCount, DeviceLink->FPasswordRequired, flowClock_.elapsed())) {
      case TPasswordFlow::Step::Wait:
        Timer2->start();
        return;
      case TPasswordFlow::Step::Ask:
        // The prompt waits for the translation table, so it speaks the user's language.
        if (Timer3->isActive()) {
          Timer2->start();
          return;
        }
        AskForPassword();
        return;
      case TPasswordFlow::Step::Read:
        if (pagesHeldBack_) HoldBackPages(false);
        // A box still open (one that said the Save or the read was cut short) is read
        // first: neither the question nor the busy window of the read opens over it, and
        // the window stays enabled, or its box would be out of reach too.
        if (QApplication::activeModalWidget()) {
          setEnabled(true);
          Timer2->start();
          return;
        }
        if (unsentSettings_.Offered() && WriteUnsentSettingsInstead()) break;
        WaitForDeviceInstall();
        if (!DeviceLink || closed_) return;
        if (!DeviceLink->FConnected) break;  // it left during the wait: nothing to read
        PasswordFlow.ReadStarted(DeviceLink->FReportCount);
        DeviceLink->ReadAll();
        Timer4->start();
        break;
      case TPasswordFlow::Step::Stop:
        break;
    }
  }
  setEnabled(true);
}

// Cancel sends the empty password (16 blanks) and asks no more for this attachment; the
// pages of the unread module stay out of reach until "Read settings" or the next attach.
void TForm1::AskForPassword() {
  const std::optional<QString> typed =
      ShowInputBox(PhraseOr(PasswordCaptionPhrase, QStringLiteral("Enter RUX password")),
                   PasswordPrompt(PasswordFlow.LastLoginRefused()), QString(), true);
  if (!DeviceLink || closed_) return;
  DeviceLink->SendUSBLogin(ToSystemCodePage(typed.value_or(QString())));
  if (!typed) {
    PasswordFlow.Declined();
    HoldBackPages(true);
    setEnabled(true);
    return;
  }
  PasswordFlow.LoggedIn(DeviceLink->FReportCount, flowClock_.elapsed());
  Timer2->start();
}

void TForm1::HoldBackPages(bool Held) {
  pagesHeldBack_ = Held;
  for (QPushButton* b : {Button1, Button11}) b->setVisible(!Held);
  if (RestrictedMode) {
    ShowPages(!Held);
  } else {
    // The Log page keeps "Read settings" at hand.
    for (int i = 0; i < PC1->count(); ++i)
      if (PC1->widget(i) != TntTabSheet1) PC1->setTabEnabled(i, !Held);
    if (Held) PC1->setCurrentWidget(TntTabSheet1);
  }
  ShowLockedNotice(Held);
}

// Says, in place of the pages, that the module is locked and how to be asked again:
// "Read settings" only where the Log page is shown.
void TForm1::ShowLockedNotice(bool Shown) {
  if (Shown) {
    const QString how =
        RestrictedMode ? PhraseOr(ReplugToBeAskedPhrase, QStringLiteral("To be asked for the password again, unplug the "
                                                                        "module and plug it in again."))
                       : PhraseOr(ReadSettingsToBeAskedPhrase,
                                  QStringLiteral("To be asked for the password again, press \"Read settings\" on the Log "
                                                 "page, or unplug the module and plug it in again."));
    const QString locked =
        PhraseOr(LockedPhrase, QStringLiteral("The module is locked with a USB password: its settings were not read."));
    LockedNotice->setText(locked + '\n' + how);
  }
  LockedNotice->setVisible(Shown);
  if (Shown) Label56->hide();
}

// Called by the status timer: a locked module whose lock showed only after the failure
// message (its word came later than the wait) is still asked, once.
void TForm1::WatchForLockAfterFailedRead() {
  if (!DeviceLink || !DeviceLink->FConnected || closed_ || SaveRunning() || DeviceLink->FReadingAll) return;
  if (Timer2->isActive() || Timer4->isActive()) return;
  if (PasswordFlow.AfterFailedRead(DeviceLink->FReportCount, DeviceLink->FPasswordRequired, flowClock_.elapsed()) ==
      TPasswordFlow::AfterRead::Locked)
    Timer2->start();
}

QString TForm1::NoModuleText() const {
  if (openFailureCause_.isEmpty()) return PhraseText(ModuleTextPhrase);
  return PhraseOr(CannotOpenStatusPhrase, QStringLiteral("Module found, but it cannot be opened:")) + ' ' +
         openFailureCause_;
}

void TForm1::ModuleOpenFailed(const QString& Reason) {
  // The status bar takes the platform's last words ("Permission denied"); the message has them all.
  openFailureCause_ = Reason.section(QStringLiteral(": "), -1);
  if (!openFailureCause_.isEmpty())
    TntLabel2->setText(NoModuleText());
  else if (!DeviceLink || !DeviceLink->FConnected)
    TntLabel2->setText(PhraseOr(ModuleTextPhrase, QStringLiteral("No Module")));
  if (Reason.isEmpty() || openFailureShown_) return;
  openFailureShown_ = true;
  // Shown from the event loop, not from inside the link's device handling, and once the
  // translation table is there, so it speaks the user's language.
  QTimer::singleShot(0, this, [this, Reason] {
    auto show = [Reason] {
      AppDialogs().message(dlg::Kind::Warning, QStringLiteral("RUX6 Loader"), OpenFailureMessage(Reason), dlg::Ok);
    };
    if (Timer3->isActive())
      connect(Timer3, &QTimer::timeout, this, show, Qt::SingleShotConnection);
    else
      show();
  });
}

void TForm1::WaitForDeviceInstall() {
  QEventLoop wait;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
  auto done = connect(Timer5, &QTimer::timeout, &wait, [this, &wait] {
    if (!Timer5->isActive()) wait.quit();
  });
  Timer5->start();
  limit.start(LinkTiming().InstallWaitMaxMs);
  wait.exec();
  disconnect(done);
  Timer5->stop();
}

void TForm1::Timer5Timer() {
  if (InstallQueueIsEmpty()) Timer5->stop();
}

void TForm1::Timer4Timer() {
  if (!DeviceLink) {
    Timer4->stop();
    return;
  }
  if (DeviceLink->FReadingAll) {
    if (Form5 && !Form5->isVisible()) {
      Form5->Label1->setText(PhraseOr(ReadingPhrase, QStringLiteral("Reading RUX2 settings")));
      Form5->show();
    }
    TestPrepBusy = false;
    return;
  }
  // A read over before the first tick has still run: the test preparation waits no longer.
  TestPrepBusy = false;
  // A failed read may have met a module that is locked but silent until asked: the report
  // after the failure tells, and the busy window stays up until it has come (bounded).
  auto afterRead = TPasswordFlow::AfterRead::Nothing;
  if (DeviceLink->FReadAllFailed) {
    PasswordFlow.ReadFailed(flowClock_.elapsed());
    afterRead = PasswordFlow.AfterFailedRead(DeviceLink->FReportCount, DeviceLink->FPasswordRequired,
                                             flowClock_.elapsed());
    if (afterRead == TPasswordFlow::AfterRead::Waiting) return;
  }
  Timer4->stop();
  if (Form5) Form5->close();
  if (!DeviceLink->FReadAllFailed) return;
  if (afterRead == TPasswordFlow::AfterRead::Locked)
    Timer2->start();  // the password flow asks, once
  else
    ShowMessageBox(PhraseOr(ReadFailedPhrase, QStringLiteral("UF: 33")), dlg::Kind::Error, dlg::Ok);
}

void TForm1::TntButton7Click() {
  PasswordFlow.AskAgain();
  Timer2->start();
}

void TForm1::Button15Click() {
  if (DeviceLink && DeviceLink->FConnected) DeviceLink->SetMonitoring(true);
}

void TForm1::HandleKeybusData(QObject*, const tduomenys& Data) { ForwardKeybusRecord(Data); }

void TForm1::ForwardKeybusRecord(const tduomenys& Record) {
  if (LogF) LogF->DecodeLogRecord(Record, true, std::string());
}
