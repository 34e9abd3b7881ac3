#pragma once
// The Additional settings page: alarm-server options, control users, owner and USB password.
#include "AlarmServerSettings.h"
#include "mytypes.h"

#include <QWidget>

#include <array>
#include <string>

class PageHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TRUX2;

class TAdditionalPage : public QWidget {
  Q_OBJECT

 public:
  TAdditionalPage(PageHost& Host, QWidget* Parent);

  // Creates the page's controls; the window calls it in its build order.
  void Build();
  // Sets the link's reply events of the page.
  void ConnectLink(TRUX2& Link);

  QGroupBox* TntGroupBox10 = nullptr;  // "Alarm server reporting"
  QComboBox* TntComboBox6 = nullptr;   // technical info period
  QComboBox* TntComboBox7 = nullptr;   // event log period
  QCheckBox* TntCheckBox21 = nullptr;  // "Every event"
  QComboBox* TntComboBox8 = nullptr;   // motion detection period
  QGroupBox* TntGroupBox11 = nullptr;  // "Alarm server privacy"
  QCheckBox* TntCheckBox22 = nullptr;  // "Report user names"
  QCheckBox* TntCheckBox23 = nullptr;  // "Report zone names"
  QCheckBox* TntCheckBox24 = nullptr;  // "Save event log"
  QGroupBox* TntGroupBox20 = nullptr;  // "Control via GPRS"
  QTreeWidget* VST5 = nullptr;         // registered control users
  QPushButton* TntButton39 = nullptr;  // "Delete selected"
  QCheckBox* TntCheckBox61 = nullptr;  // control through the alarm-server service
  QGroupBox* TntGroupBox12 = nullptr;
  QLineEdit* Edit8 = nullptr;          // owner name
  QCheckBox* CheckBox4 = nullptr;      // "KeyBus Upload enabled" (module control word bit 1)
  QCheckBox* CheckBox3 = nullptr;      // "Use pass on USB connect" (module control word bit 0)
  QLineEdit* Edit9 = nullptr;          // USB password, masked
  tSentiqSettings SentiqSettings;
  std::array<std::string, TCPUserRows> VST5Texts;  // single-byte, one per row
  void HandleAlarmSettings(QObject* Sender, const tduomenys& Data);
  void HandleTCPUser(QObject* Sender, const tduomenys& Data);
  void HandleUSBPassword(QObject* Sender, const std::string& Text);
  void HandleRUXOwnerName(QObject* Sender, const std::string& Text);
  // Puts the page's choices into the record; every other bit stays.
  void BuildSentiqSettings(tSentiqSettings& Settings);
  // SentiqSettings is a whole record that the module now attached gave.
  bool AlarmSettingsReadFromModule() const;
  // The texts the save writes with $07 and $09.
  std::string USBPasswordToWrite() const;
  std::string OwnerNameToWrite() const;
  // The record the save writes with $18: SentiqSettings with the page's choices put in.
  const tduomenys& AlarmSettingsToWrite();
  void TntCheckBox21Click();
  void CheckBox3Click();
  void TntButton39Click();
  QString VST5GetText(int Row, int Column) const;
  void VST5Change();
  void VST5FocusChanged();
  void RepaintVST5();
  // The title of a column of the control-user list, in the current language.
  void ShowControlUserColumnTitle(int Column, const QString& Title);

  // The module control word's bits shown on this page.
  bool UsbPasswordUsed() const;
  bool KeybusUploadEnabled() const;
  void ShowModuleOptions(bool UsbPassword, bool KeybusUpload);

  // Defaults, in the steps "Set default" takes them: the module options, the alarm-server
  // options, the deletion of the control users in the module, and then the emptied list.
  void ResetModuleOptions();
  void ResetAlarmServerOptions();
  void DeleteControlUsers();
  void ClearControlUserList();

  // Another module was attached: its alarm-server record is not yet read, so the page
  // shows the defaults and keeps no record.
  void ForgetAnotherModulesRecords();
  // Notes the user's changes of the alarm-server options.
  void WatchRecordEdits();

 private:
  void ShowAlarmServerDefaults();

  PageHost& host_;
};
