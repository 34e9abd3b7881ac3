// What the settings pages ask of the main window, and through it of each other.
#include "Main.h"

#include <QTabWidget>
#include <QTimer>

void TForm1::StartBlink() { Timer_Blink->start(); }

// Switches to the Users page first, then starts the blink timer.
void TForm1::ShowSmsBackupUsers() {
  PC1->setCurrentWidget(UsersPage());
  StartBlink();
}

int TForm1::ShortCallDuration() const { return GprsPage()->ShortCallDuration(); }

void TForm1::SetShortCallDuration(int Seconds) { GprsPage()->SetShortCallDuration(Seconds); }

bool TForm1::TcpServerEnabled() const { return UsersPage()->TcpServerEnabled(); }

void TForm1::ShowTcpServerEnabled(bool Enabled) { UsersPage()->ShowTcpServerEnabled(Enabled); }

// Gives false when the Additional page does not exist, and does not ask it then.
bool TForm1::UsbPasswordUsed() const { return AdditionalPage() && AdditionalPage()->UsbPasswordUsed(); }

bool TForm1::KeybusUploadEnabled() const { return AdditionalPage() && AdditionalPage()->KeybusUploadEnabled(); }

// Unlike the two getters above, this does not check that the Additional page exists.
void TForm1::ShowModuleOptions(bool UsbPassword, bool KeybusUpload) {
  AdditionalPage()->ShowModuleOptions(UsbPassword, KeybusUpload);
}

bool TForm1::Channel1Unused() const { return GprsPage()->Channel1Unused(); }

void TForm1::ShowSmsBackupNumbers(const QString& Numbers) { GprsPage()->ShowSmsBackupNumbers(Numbers); }

void TForm1::Channel1UseChanged() { UsersPage()->Channel1UseChanged(); }

// Gives back the stored mode flag, which is not read from any page.
bool TForm1::Restricted() const { return RestrictedMode; }
