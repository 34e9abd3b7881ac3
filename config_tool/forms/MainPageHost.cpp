// What the settings pages ask of the main window, and through it of each other.
#include "Main.h"
#include "UserPhones.h"

#include <QCheckBox>
#include <QFrame>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

void TForm1::StartBlink() { Timer_Blink->start(); }

void TForm1::ShowSmsBackupUsers() {
  PC1->setCurrentWidget(TntTabSheet3);
  StartBlink();
}

int TForm1::ShortCallDuration() const {
  if (auto* spin = findChild<QSpinBox*>(QStringLiteral("SpinEdit2"))) return spin->value();
  return ShortCallDurationKept;
}

void TForm1::SetShortCallDuration(int Seconds) {
  ShortCallDurationKept = std::clamp(Seconds, ShortCallDurationField.Minimum, ShortCallDurationField.Maximum);
  if (auto* spin = findChild<QSpinBox*>(QStringLiteral("SpinEdit2"))) spin->setValue(Seconds);
}

bool TForm1::TcpServerEnabled() const { return UsersPage()->TcpServerEnabled(); }

void TForm1::ShowTcpServerEnabled(bool Enabled) { UsersPage()->ShowTcpServerEnabled(Enabled); }

bool TForm1::UsbPasswordUsed() const { return CheckBox3 && CheckBox3->isChecked(); }

bool TForm1::KeybusUploadEnabled() const { return CheckBox4 && CheckBox4->isChecked(); }

void TForm1::ShowModuleOptions(bool UsbPassword, bool KeybusUpload) {
  CheckBox3->setEnabled(true);
  CheckBox4->setEnabled(true);
  // The USB password edit follows the box even when the box keeps its state.
  CheckBox3->setChecked(UsbPassword);
  CheckBox3Click();
  CheckBox4->setChecked(KeybusUpload);
}

bool TForm1::Channel1Unused() const { return ComboBox4 && ComboBox4->currentIndex() == 0; }

// The GPRS Reporting page is built after the Users page.
void TForm1::ShowSmsBackupNumbers(const QString& Numbers) {
  if (!TntLabel24) return;
  TntLabel24->setText(Numbers);
  CH1_Panel4->setVisible(!Numbers.isEmpty());
  TntLabel26->setVisible(!Numbers.isEmpty() && Channel1Unused());
}

void TForm1::Channel1UseChanged() { UsersPage()->Channel1UseChanged(); }

bool TForm1::InRestrictedMode() const { return RestrictedMode; }
