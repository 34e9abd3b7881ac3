#pragma once
// The GPRS Reporting page: the two reporting channels, mobile data, heartbeat, SIM PIN
// and modem restart.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <string>

class PageHost;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class RuxLabeledEdit;
class TRUX2;
class TVrLevelBar;

class TGprsPage : public QWidget {
  Q_OBJECT

 public:
  TGprsPage(PageHost& Host, QWidget* Parent);

  // Creates the page's controls; the window calls it once, in its build order.
  void Build();
  // Sets the link's reply events of this page.
  void ConnectLink(TRUX2& Link);

  QGroupBox* TntGroupBox5 = nullptr;  // Channel 1
  QFrame* CH1_Panel1 = nullptr;
  QFrame* CH1_Panel2 = nullptr;
  QFrame* CH1_Panel3 = nullptr;
  QFrame* CH1_Panel4 = nullptr;
  QFrame* CH1_Panel5 = nullptr;
  QFrame* CH1_Panel6 = nullptr;
  QComboBox* ComboBox4 = nullptr;     // channel 1 use
  QComboBox* ComboBox1 = nullptr;     // channel 1 protocol
  QLineEdit* TntEdit4 = nullptr;      // channel 1 address
  QLabel* TntLabel9 = nullptr;        // ":"
  QLineEdit* TntEdit5 = nullptr;      // channel 1 port
  QComboBox* TntComboBox2 = nullptr;  // channel 1 TCP/UDP
  QLabel* TntLabel21 = nullptr;       // "Key:"
  QLineEdit* TntEdit8 = nullptr;      // channel 1 key
  QCheckBox* TntCheckBox12 = nullptr;
  QPushButton* TntButton3 = nullptr;  // Manage SMS Backup numbers
  QLabel* TntLabel23 = nullptr;
  QLabel* TntLabel24 = nullptr;  // the SMS backup numbers
  QLabel* TntLabel26 = nullptr;  // red "!"
  QLabel* TntLabel27 = nullptr;
  QLabel* TntLabel33 = nullptr;
  QGroupBox* TntGroupBox6 = nullptr;  // Channel 2
  QFrame* CH2_Panel1 = nullptr;
  QFrame* CH2_Panel2 = nullptr;
  QFrame* CH2_Panel3 = nullptr;
  QComboBox* ComboBox2 = nullptr;  // channel 2 use
  QComboBox* ComboBox3 = nullptr;  // channel 2 protocol
  QLineEdit* TntEdit6 = nullptr;
  QLineEdit* TntEdit7 = nullptr;
  QComboBox* TntComboBox3 = nullptr;
  QLabel* TntLabel22 = nullptr;
  QLineEdit* TntEdit9 = nullptr;  // channel 2 key
  QCheckBox* TntCheckBox13 = nullptr;
  QRadioButton* TntRadioButton1 = nullptr;
  QRadioButton* TntRadioButton2 = nullptr;
  QLineEdit* Edit6 = nullptr;       // channel 2 account
  QGroupBox* GroupBox2 = nullptr;   // GPRS settings
  RuxLabeledEdit* Edit2 = nullptr;  // APN
  RuxLabeledEdit* Edit3 = nullptr;
  RuxLabeledEdit* Edit4 = nullptr;
  QCheckBox* CheckBox13 = nullptr;  // HeartBeat check enabled
  QSpinBox* SpinEdit3 = nullptr;
  QLabel* Label46 = nullptr;          // "sec"
  QCheckBox* TntCheckBox8 = nullptr;  // Heart Beat Event ID
  QLineEdit* TntEdit3 = nullptr;
  QGroupBox* GroupBox13 = nullptr;    // GPRS Communication
  TVrLevelBar* VrLevelBar2 = nullptr;
  QLabel* Label129 = nullptr;
  QLabel* Label131 = nullptr;
  QCheckBox* TntCheckBox9 = nullptr;  // Show TCP statistics
  QCheckBox* TntCheckBox1 = nullptr;  // Use SIM PIN
  QLineEdit* TntEdit1 = nullptr;
  QLabel* TntLabel3 = nullptr;  // Incorrect PIN
  QLabel* Label49 = nullptr;
  QSpinBox* SpinEdit4 = nullptr;  // modem restart hours
  QLabel* Label54 = nullptr;
  QFrame* TntPanel1 = nullptr;      // never shown
  RuxLabeledEdit* Edit7 = nullptr;  // project server address
  // The short call duration while the page has no such control.
  int ShortCallDurationKept = 1;

  void HandleConnectionString(QObject* Sender, const std::string& Text);
  void HandleConnectionString2(QObject* Sender, const std::string& Text);
  void HandleConnectionString3(QObject* Sender, const std::string& Text);
  void HandleAPN(QObject* Sender, const std::string& Text);
  void HandleUserName(QObject* Sender, const std::string& Text);
  void HandlePassword(QObject* Sender, const std::string& Text);
  void HandleReserveAccount(QObject* Sender, const std::string& Text);
  void HandleSIMpin(QObject* Sender, const std::string& Text);
  void HandleTCPCR(QObject* Sender, uint32_t Word);
  void HandleRUX2CR(QObject* Sender, uint32_t Word);
  void HandleHeartBeatEventId(QObject* Sender, uint16_t Word);
  void HandleAES128Key(QObject* Sender, uint8_t Idx, const std::string& Key);
  void ComboBox4Change();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox3Change();
  void TntCheckBox12Click();
  void TntCheckBox13Click();
  void TntRadioButton1Click();
  void TntRadioButton2Click();
  void CheckBox13Click();
  void TntCheckBox8Click();
  void TntCheckBox1Click();
  void TntButton3Click();
  // Key filters: Key is the typed character, set to 0 to refuse it.
  void Edit10KeyPress(char& Key);
  void TntEdit8KeyPress(char& Key);
  void Edit6KeyPress(char& Key);
  // Empties both protocol lists and offers what the attached module knows; no selection.
  void FillProtocolLists();

  // What the write of all settings sends from this page, one per write command.
  // Texts are single-byte through the current code page; the command pads and cuts.
  std::string BuildConnectionString() const;   // $00
  std::string BuildConnectionString2() const;  // $05
  std::string BuildConnectionString3() const;  // $06
  std::string BuildAPN() const;                // $01
  std::string BuildUserName() const;           // $02
  std::string BuildPassword() const;           // $03
  std::string BuildReserveAccount() const;     // $08
  std::string BuildSIMpin() const;             // $14
  uint32_t BuildTCPCR() const;                 // $04
  uint32_t BuildRUX2CR() const;                // $0A
  bool BuildHeartBeatEnabled() const;          // $15, with BuildHeartBeatEventId
  uint16_t BuildHeartBeatEventId() const;
  // $17 for index 0 (channel 1) or 1; throws RuxError on a non-hexadecimal key.
  std::string BuildAES128Key(uint8_t Idx) const;

  // The write of all settings needs an APN while a channel is used.
  bool ApnMissing() const;
  // Notes the user's changes of the records whose origin the write checks.
  void WatchRecordEdits();
  // The page's controls back to their defaults, noted as set on the page.
  void ResetToDefaults();
  // Another module was attached: the SIM PIN and keys shown are not its own, so the page
  // shows their defaults until the module gives its records.
  void ForgetAnotherModulesRecords();

  // The short call duration of the Users page's SMS/PSTN word, kept here.
  int ShortCallDuration() const;
  void SetShortCallDuration(int Seconds);
  bool Channel1Unused() const;
  void ShowSmsBackupNumbers(const QString& Numbers);
  // The level and counters of the Log page, repeated in "GPRS Communication".
  void ShowCommunication(int Level, const QString& Buffered, const QString& Sent);
  // One step of the blinking "Incorrect PIN" notice.
  void ShowPinWarningBold(bool Bold);
  // The items of the channel 1 use list, and the quiet removal of one.
  QStringList ChannelUseTexts() const;
  void DropChannelUseItem(int Item);

 private:
  void BuildChannel1Group(QBoxLayout* Column);
  void BuildChannel2Group(QBoxLayout* Column);
  void BuildGprsSettingsGroup(QBoxLayout* Column);
  void BuildGprsCommunicationGroup();
  void BuildGprsCommunicationOptions();
  void BuildHiddenGprsControls();
  void ConnectGprsHandlers();
  void ShowSimPinAndKeyDefaults();

  PageHost& host_;
};
