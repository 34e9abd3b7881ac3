#pragma once
// The Remote server page: a second server the module may report to.
#include "mytypes.h"

#include <QWidget>

class PageHost;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class TRUX2;

class TRemotePage : public QWidget {
  Q_OBJECT

 public:
  TRemotePage(PageHost& Host, QWidget* Parent);

  // Creates the page's controls; the window calls it in its build order.
  void Build();
  // Sets the link's reply events of the page.
  void ConnectLink(TRUX2& Link);
  // Notes the user's changes of the page's records, which the write of all settings checks.
  void WatchRecordEdits();

  QGroupBox* TntGroupBox25 = nullptr;  // collapses to its first row while the server is off
  QCheckBox* TntCheckBox65 = nullptr;  // "Enable remote server"
  QLineEdit* Edit28 = nullptr;         // address
  QLineEdit* TntEdit15 = nullptr;      // port
  QCheckBox* TntCheckBox66 = nullptr;  // "Report events"
  QCheckBox* TntCheckBox67 = nullptr;  // "Persistent connection with a server"
  QSpinBox* SpinEdit5 = nullptr;       // ping period, minutes
  QLineEdit* TntEdit14 = nullptr;      // line prefix account
  QCheckBox* TntCheckBox68 = nullptr;  // "Use encryption"
  QLineEdit* Edit27 = nullptr;         // key, masked
  void HandleRemoteServSettings(QObject* Sender, const tduomenys& Data);
  void HandleRemoteServConnString(QObject* Sender, const tduomenys& Data);
  void HandleRemoteServEncryptionKey(QObject* Sender, const tduomenys& Data);
  void InvokeDataHandler(const tduomenys& Data, void (TRemotePage::*Routine)(const tduomenys&));
  void ApplyRemoteServSettings(const tduomenys& Record);
  void ApplyRemoteServConnString(const tduomenys& Record);
  void ApplyRemoteServEncryptionKey(const tduomenys& Record);
  void SetRemoteServerDefaults();
  void ClearRemoteServerAddress();
  // Each sends its record and pauses 10 ms. The key throws RuxError ("Ne HEX ..") for a
  // key text that is no hexadecimal number.
  void StoreRemoteServSettings();
  void StoreRemoteServConnString();
  void StoreRemoteServEncryptionKey();
  // All three records were read from the module now attached.
  bool RemoteServerReadFromModule() const;
  // The reset leaves a remote server the module gave; one it did not give goes to defaults.
  void ResetToDefaults();
  // Another module was attached: the page shows the defaults, not set by the user, until
  // the module gives its records.
  void ForgetAnotherModulesRecords();
  void TntCheckBox65Click();
  void TntCheckBox68Click();
  // Key filter of Edit27: Key becomes upper case, or 0 when refused.
  void TntEdit15KeyPress(QChar& Key);

 private:
  void NoteSetOnPage();
  // A value of a record or of the defaults: its change is not the user's.
  void ShowPingPeriod(int Minutes);
  PageHost& host_;
  bool showingRecord_ = false;
};
