// The module's status report on the LEDs, level bars, counters and signal icon; the
// link's own flags and the operator text; the warning blink.
#include "AdvStatusBar.h"
#include "Indicators.h"
#include "LogFlags.h"
#include "Main.h"
#include "RUX2_SDK.h"

#include <algorithm>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

// Builds one report from the raw status bytes and sets every LED that StatusLedStates lists; a
// name that Led cannot find is skipped. LastStatus keeps the raw words of the latest report.
void TForm1::HandleState(QObject*, uint8_t MC55iFlags, uint8_t MC55iCR, uint8_t MC55iSR, uint16_t TCPSR,
                         uint8_t OutBufMessCount, uint8_t SentCounter) {
  TStatusReport report{MC55iFlags, MC55iCR, MC55iSR, TCPSR, OutBufMessCount, SentCounter};
  for (const LedState& state : StatusLedStates(report))
    if (TVrUserLed* led = Led(state.Led)) led->SetActive(state.On);
  LogPage()->ShowSignalLevel(SignalLevel(TCPSR));
  LastStatus = {TCPSR, MC55iCR, MC55iSR, MC55iFlags};

  int icon = GsmIconIndex(report);
  // The icon is redrawn only when its index changes. The index is stored even when it is IconCount
  // or above, so such an index draws nothing and is not tried again until it changes.
  if (icon != ModuleFlags.GsmIconIndex) {
    ModuleFlags.GsmIconIndex = icon;
    if (icon < TGsmIcon::IconCount) img1->DrawPicture(icon);
  }

  LogPage()->ShowMessageCounts(OutBufMessCount, SentCounter);

  // Mirror LEDs copy their sources after the status LEDs above were set, so they show this
  // report's states and not the previous one's. A pair is skipped when either LED is not found.
  for (const MirrorLed& m : GprsMirrorLeds) {
    TVrUserLed* mirror = Led(m.Mirror);
    TVrUserLed* source = Led(m.Source);
    if (mirror && source) mirror->SetActive(source->Active());
  }
  // The GPRS page is given the values the Log page was just given above, so this call has to stay
  // after ShowSignalLevel and ShowMessageCounts.
  GprsPage()->ShowCommunication(LogPage()->SignalLevel(), LogPage()->BufferedCountText(), LogPage()->SentCountText());
}

void TForm1::ShowGsmIndicator(bool Visible) {
  img1->setVisible(Visible);
  lbl1->setVisible(Visible);
}

// Copies the link's busy, monitoring and error flags onto their LEDs on every tick; VrUserLed34
// follows the monitoring LED. Nothing changes while there is no link.
void TForm1::Timer1Timer() {
  if (!DeviceLink) return;
  Led(BusyLed)->SetActive(DeviceLink->FBusy);
  Led(MonitoringLed)->SetActive(DeviceLink->FMonitoring);
  Led(ErrorLed)->SetActive(DeviceLink->FError);
  VrUserLed34->SetActive(Led(MonitoringLed)->Active());

  if (!DeviceLink->FConnected)
    for (auto it = leds_.cbegin(); it != leds_.cend(); ++it)
      if (IsLinkStatusLed(it.key().toStdString())) it.value()->SetActive(false);

  WatchForLockAfterFailedRead();

  // The flag is cleared as the label is rebuilt, so the operator text is converted once for each
  // change and not on every tick.
  if (ModuleFlags.OperatorChanged) {
    ModuleFlags.OperatorChanged = false;
    lbl1->setText(QString::fromLatin1(
        OperatorText(ModuleFlags.OperatorName, ModuleFlags.OperatorCode, ModuleFlags.AccessTech)));
  }
}

// The target follows the page shown at each tick. A tick that does not act leaves the count and
// the timer as they are. A stopping tick still applies its appearance, so the last state BlinkStep
// chose stays shown.
void TForm1::Timer_BlinkTimer() {
  BlinkTarget target = BlinkTargetOfPage(PC1->currentIndex());
  BlinkTick tick = BlinkStep(target, BlinkCount);
  if (!tick.Acts) return;
  BlinkCount = tick.NextCount;
  if (tick.Stops) Timer_Blink->stop();

  if (target == BlinkTarget::IncorrectPin)
    GprsPage()->ShowPinWarningBold(tick.Bold);
  else
    UsersPage()->ShowSmsBackupBlink(tick);
}
