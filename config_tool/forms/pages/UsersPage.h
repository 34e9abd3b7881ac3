#pragma once
// The Users page: the five user phones, their report options and the SMS/PSTN control word.
#include "UserPhones.h"

#include <QWidget>

#include <cstdint>
#include <string>

class PageHost;
struct BlinkTick;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class TRUX2;
class UsersGridModel;

class TUsersPage : public QWidget {
  Q_OBJECT

 public:
  TUsersPage(PageHost& Host, QWidget* Parent);

  // Builds the page's controls; the window calls it once, in its order of pages.
  void Build();
  // Sets the link's reply events of this page.
  void ConnectLink(TRUX2& Link);

  TUserPhones UserPhones{};
  int EditedUserRow = 0;  // the row of the last store; shown again after a read
  int UserGridRow = 0;    // the grid's selected row
  // Set by PrepareTestUser: the next store leaves user 1 as prepared.
  bool KeepPreparedTestUser = false;
  QCheckBox* CheckBox10 = nullptr;  // Answer to user phone numbers only
  QTableView* StringGrid1 = nullptr;
  UsersGridModel* UsersGrid = nullptr;
  QLineEdit* Edit10 = nullptr;
  QPushButton* Button6 = nullptr;  // store, never shown
  QPushButton* Button7 = nullptr;  // Delete
  QCheckBox* CheckBox5 = nullptr;
  QCheckBox* CheckBox6 = nullptr;
  QCheckBox* CheckBox7 = nullptr;
  QCheckBox* CheckBox9 = nullptr;
  QCheckBox* CheckBox15 = nullptr;
  QCheckBox* CheckBox16 = nullptr;
  QCheckBox* CheckBox17 = nullptr;
  QCheckBox* TntCheckBox2 = nullptr;
  QCheckBox* TntCheckBox4 = nullptr;
  QCheckBox* TntCheckBox5 = nullptr;
  QCheckBox* TntCheckBox6 = nullptr;
  QCheckBox* TntCheckBox7 = nullptr;
  QCheckBox* TntCheckBox10 = nullptr;
  QCheckBox* TntCheckBox11 = nullptr;
  QCheckBox* TntCheckBox19 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;  // periodic test, days
  QLabel* Label53 = nullptr;      // "day"
  QFrame* TntPanel2 = nullptr;    // smartphone panel
  QLabel* TntLabel34 = nullptr;   // "Smartphone:"
  QComboBox* TntComboBox5 = nullptr;
  QLabel* TntLabel25 = nullptr;  // "!" of an SMS backup user that backs up nothing
  void HandlePhoneNumber(QObject* Sender, uint8_t Idx, uint8_t CR, const std::string& Number);
  void HandlePhoneNumberAdditionalCR(QObject* Sender, uint8_t Idx, uint8_t CR);
  void HandleSMSPSTNCR(QObject* Sender, uint32_t Word);
  void RefreshUserGrid();
  void ShowUserRecord(int Row);
  void StringGrid1SelectCell(int Row);
  void Button6Click();
  void Button7Click();
  void CheckBox17Click();
  void CheckBox7Click();
  void CheckBox15Click();
  void CheckBox16Click();
  void CheckBox5Click();
  void CheckBox6Click();
  void TntCheckBox4Click();
  void TntCheckBox5Click();
  void CheckBox9Click();
  void TntCheckBox10Click();
  void TntComboBox5Change();
  void TntLabel25MouseEnter();
  void TntLabel25MouseLeave();
  // Key filter: Key is the typed character, set to 0 to refuse it.
  void Edit10KeyPress(char& Key);
  bool SmsBackupWarningNeeded() const;
  void RefreshSmsBackupWarning();
  void RefreshSmsBackupNumbers();
  // The use of channel 1 on the GPRS Reporting page changed.
  void Channel1UseChanged();
  // One step of the blinking "SMS Backup" option, which the warning beside it follows.
  void ShowSmsBackupBlink(const BlinkTick& Tick);
  // For the write of all settings: the five users ($0B, and $16 where the module has it,
  // each followed by a pause), and the SMS/PSTN control word for $0C.
  void SendUserPhones();
  uint32_t BuildSMSPSTNCR() const;
  // Defaults of the Users page's own controls and records.
  void ResetUsersPageToDefaults();
  // Testing: user 1 gets Number and flags $43; the next store leaves it so.
  void PrepareTestUser(const std::string& Number);
  // "Set default": the page's own defaults and the TCP server options.
  void ResetToDefaults();

  // Control over TCP, a group never shown. The TCP control word of the GPRS Reporting page
  // carries its option.
  QGroupBox* TntGroupBox8 = nullptr;
  QCheckBox* TntCheckBox14 = nullptr;  // Use TCP Server
  QLabel* TntLabel28 = nullptr;
  QLineEdit* TntEdit10 = nullptr;  // TCP server port
  void HandleTCPServerPort(QObject* Sender, uint16_t Port);
  void TntCheckBox14Click();
  void TntEdit10KeyUp();
  bool TcpServerEnabled() const;
  void ShowTcpServerEnabled(bool Enabled);
  uint16_t BuildTCPServerPort() const;  // $0F

 private:
  void BuildTcpServerGroup();

  PageHost& host_;
};
