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

#include "Kalbos.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {
constexpr int ModuleTextPhrase = 26;
constexpr int ReadFailedPhrase = 33;
constexpr int ReadingPhrase = 41;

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
  setEnabled(false);
  ShowPages(true);
  ApplyFirmwareFeatures(DeviceLink->FFirmware, DeviceLink->FModuleKind);
  TntLabel2->setText(QString::fromLatin1(DeviceLink->FProductName + " SN:" + DeviceLink->FSerialNumber));
  if (ProductionMode) {
    PrepTest->start();
  } else {
    PC1->setCurrentWidget(TntTabSheet2);
    for (QPushButton* b : {Button1, Button11, TntButton4}) b->show();
    if (DebugMode) {
      PC1->setCurrentIndex(0);
      setEnabled(true);
    } else {
      Timer2->start();
    }
    btn1->show();
  }
  if (LogF) LogF->SetActiveLed(true);
  ShowGsmIndicator(true);
}

void TForm1::ModuleDisconnected(QObject*) {
  TntLabel2->setText(PhraseOr(ModuleTextPhrase, QStringLiteral("No Module")));
  for (const char* name : {"Led40", "Led41"})
    if (TVrUserLed* led = findChild<TVrUserLed*>(QString::fromLatin1(name))) led->SetActive(false);
  ShowDisconnectedState();
  // The modem identity belongs to the module that left; the next one shows its own.
  ShowModemIdentity({});
  if (LogF) LogF->SetActiveLed(false);
}

void TForm1::ShowDisconnectedState() {
  AdvStatusBar1->SetPanelText(2, QString());
  ShowPages(false);
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button11, TntButton4, TntLabel8, btn1}) w->hide();
  ShowGsmIndicator(false);
}

void TForm1::OnTimer2() {
  Timer2->stop();
  if (DeviceLink && DeviceLink->FConnected) {
    if (DeviceLink->FPasswordRequired) {
      std::optional<QString> typed =
          AppDialogs().input(QStringLiteral("Enter RUX password"), QStringLiteral("Password"), QString(), true);
      if (!DeviceLink) return;
      DeviceLink->SendUSBLogin(WideToAnsiByRow(typed.value_or(QString()), CurrentCodePageRow));
      // Asked again on the next tick for as long as the module wants a password.
      Timer2->start();
    } else {
      WaitForDeviceInstall();
      if (!DeviceLink || closed_) return;
      DeviceLink->ReadAll();
      Timer4->start();
    }
  }
  setEnabled(true);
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
  Timer4->stop();
  // A read over before the first tick has still run: the test preparation waits no longer.
  TestPrepBusy = false;
  if (Form5) Form5->close();
  if (DeviceLink->FReadAllFailed)
    ShowMessageBox(PhraseOr(ReadFailedPhrase, QStringLiteral("UF: 33")), dlg::Kind::Error, dlg::Ok);
}

void TForm1::TntButton7Click() { Timer2->start(); }

void TForm1::Button15Click() {
  if (DeviceLink && DeviceLink->FConnected) DeviceLink->SetMonitoring(true);
}

void TForm1::HandleKeybusData(QObject*, const tduomenys& Data) { ForwardKeybusRecord(Data); }

void TForm1::ForwardKeybusRecord(const tduomenys& Record) {
  if (LogF) LogF->DecodeLogRecord(Record, true, std::string());
}
