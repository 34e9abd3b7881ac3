// The modem identity in the status bar, handed to the Log page's SN/IMEI list, and the
// production test preparation.
#include "AdvStatusBar.h"
#include "Kalbos.h"
#include "LogFlags.h"
#include "Main.h"
#include "MessageBox.h"
#include "RUX2_SDK.h"
#include "ServiceTools.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <array>

namespace {
// The status bar panel that shows the modem identity.
constexpr int ModemIdentityPanel = 3;
const QString PreparationDoneText = QStringLiteral("Paruosimas testavimui baigtas");

// Where each identity kind of the log decoder is kept.
constexpr std::array<std::string TFlags::*, 3> ModemIdentityFields = {
    &TFlags::ModemIdentity0, &TFlags::ModemIdentity1, &TFlags::ModemIdentity2};

// Converts the text using the code page of the current language.
QString Wide(const std::string& Text) { return AnsiToWideByRow(Text, CurrentCodePageRow); }
}  // namespace

void TForm1::ConnectLogPage() {
  connect(LogPage()->TntButton7, &QPushButton::clicked, this, &TForm1::TntButton7Click);
  connect(LogPage()->Button15, &QPushButton::clicked, this, &TForm1::Button15Click);
  connect(SaveIMEI, &QTimer::timeout, this, &TForm1::SaveIMEITimer);
  connect(PrepTest, &QTimer::timeout, this, &TForm1::PrepTestTimer);
}

void TForm1::WireServiceEvents() {
  // Needs DeviceLink to exist when it is called; modem data then goes to HandleModemData.
  DeviceLink->OnModemData = [this](QObject* sender, const std::string& text) { HandleModemData(sender, text); };
}

void TForm1::ShowModemIdentity(const std::string& Text) {
  ModemIdentityText = Text;
  AdvStatusBar1->SetPanelText(ModemIdentityPanel, Wide(Text));
}

// Each new piece of data restarts SaveIMEI, so the identity is written to the file only after no
// more data has come for one timer interval. This happens only while a module is connected and the
// window is not restricted.
void TForm1::HandleModemData(QObject*, const std::string& Text) {
  ShowModemIdentity(TrimModemText(Text));
  if (DeviceLink && DeviceLink->FConnected && !RestrictedMode) SaveIMEI->start();
}

// Stops the timer so the identity is written once, using the most recent text.
void TForm1::SaveIMEITimer() {
  SaveIMEI->stop();
  if (!DeviceLink) return;
  LogPage()->SaveSnImeiToFile(DeviceLink->FProductName, DeviceLink->FSerialNumber, ModemIdentityText);
}

// Kinds 0 to 2 select a field; any other kind is ignored. When kind 2 arrives and no identity has
// been shown yet, the three fields are joined with spaces, for example "a b c".
void TForm1::SetModemIdentity(int Kind, const std::string& Text) {
  if (Kind < 0 || Kind >= static_cast<int>(ModemIdentityFields.size())) return;
  ModuleFlags.*ModemIdentityFields[static_cast<size_t>(Kind)] = Text;
  if (Kind == 2 && ModemIdentityText.empty())
    ShowModemIdentity(ModuleFlags.ModemIdentity0 + " " + ModuleFlags.ModemIdentity1 + " " + ModuleFlags.ModemIdentity2);
}

// The module must still be attached, not closing, and the window not closed.
bool TForm1::PreparationCanGoOn() const {
  return DeviceLink && DeviceLink->FConnected && !DeviceLink->FClosing && !closed_;
}

// Keeps handling events every millisecond until Busy is false or preparation can no longer go on,
// then reports whether it can still go on.
bool TForm1::WaitWhileModuleAttached(const std::function<bool()>& Busy) {
  while (PreparationCanGoOn() && Busy()) {
    QApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(1);
  }
  return PreparationCanGoOn();
}

// Waits for the module to stop being busy and for its install to finish, then checks again; if it
// cannot go on, the window is enabled again unless it was closed.
void TForm1::PrepTestTimer() {
  PrepTest->stop();
  if (WaitWhileModuleAttached([this] { return DeviceLink->FBusy; })) WaitForDeviceInstall();
  if (PreparationCanGoOn())
    PrepareForTesting();
  else if (!closed_)
    setEnabled(true);
}

void TForm1::PrepareForTesting() {
  // Testing is Button14's click handler.
  emit LogPage()->Button14->clicked();
  // Waits until both the full read and the test preparation have finished.
  const bool done = WaitWhileModuleAttached([this] { return DeviceLink->FReadingAll || TestPrepBusy; });
  // The window was closed during the wait, so nothing more is shown or enabled.
  if (closed_) return;
  setEnabled(true);
  if (!done) {
    // The module left before its read-back ended: nothing to report, and the next
    // module starts afresh.
    TestPrepBusy = false;
    return;
  }
  AppDialogs().message(dlg::Kind::Information, QStringLiteral("Information"), PreparationDoneText, dlg::Ok);
}
