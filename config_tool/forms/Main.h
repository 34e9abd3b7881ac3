#pragma once
// TForm1, the main window of RUX6Loader. Its members are spread over files by concern:
// Main.cpp (creation, modes, placement, closing), MainFrame.cpp (the window's frame),
// MainLogPage.cpp, MainConnection.cpp (attach, password, read of all settings),
// MainStatus.cpp (status report, LEDs, blink), and one file per settings page.
#include "GsmNetworks.h"
#include "AlarmServerSettings.h"
#include "DebugCommands.h"
#include "HidTransport.h"
#include "MainTimings.h"
#include "PageHost.h"
#include "pages/AdditionalPage.h"
#include "pages/GprsPage.h"
#include "pages/GsmPage.h"
#include "pages/LogPage.h"
#include "pages/MessagesPage.h"
#include "pages/RemotePage.h"
#include "pages/UsersPage.h"
#include "PageRecordOrigins.h"
#include "PasswordFlow.h"
#include "SmsPhrases.h"
#include "StatusDisplay.h"
#include "UserPhones.h"
#include "mytypes.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LogWindowLink;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class TAdvStatusBar;
class TGsmIcon;
class TRUX2;
class TVrLevelBar;
class TVrUserLed;

struct TForm1Options {
  MainTimings Timings;
  // The module transport; by default the one the environment selects.
  std::function<std::unique_ptr<HidTransport>()> MakeTransport;
  // Height of the screen the window is placed on; 0: the primary screen's.
  int ScreenHeight = 0;
  // The part of the screen the window must lie in; empty: its screen's available geometry.
  QRect ScreenArea;
};

class TForm1 : public QMainWindow, public PageHost {
  Q_OBJECT

 public:
  using Options = TForm1Options;

  explicit TForm1(Options Settings = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // The one device link, created by FormCreate, freed by FormClose.
  QPointer<TRUX2> DeviceLink;

  // Operating modes, fixed at start-up.
  bool RestrictedMode = true;
  bool ProductionMode = false;
  bool OfflineMode = false;
  bool DebugMode = false;

  std::vector<std::string> UsartLog;  // communication-log lines of the period
  QDateTime LogPeriodStart;
  TLastStatus LastStatus;
  bool TestPrepBusy = false;
  int BlinkCount = 0;

  // The event-log window; live records and its activity LED go there.
  // "Show log" (btn1) shows it. MainLogWindow.cpp.
  void SetLogWindow(LogWindowLink* Window);
  LogWindowLink* LogF = nullptr;
  void btn1Click();

  const MainTimings& Timings() const override { return timings_; }
  TRUX2* Link() const override;
  PageRecordOrigins& RecordOrigins() override { return recordOrigins_; }

  // What the pages ask of the window and of each other (MainPageHost.cpp).
  void StartBlink() override;
  void ShowSmsBackupUsers() override;
  int ShortCallDuration() const override;
  void SetShortCallDuration(int Seconds) override;
  int ShortCallDurationKept = 1;  // while the GPRS Reporting page has no such control
  bool TcpServerEnabled() const override;
  void ShowTcpServerEnabled(bool Enabled) override;
  bool UsbPasswordUsed() const override;
  bool KeybusUploadEnabled() const override;
  void ShowModuleOptions(bool UsbPassword, bool KeybusUpload) override;
  bool Channel1Unused() const override;
  void ShowSmsBackupNumbers(const QString& Numbers) override;
  void Channel1UseChanged() override;
  bool InRestrictedMode() const override;

  // The settings pages, in the order of their tabs.
  TLogPage* LogPage() const { return TntTabSheet1; }
  TGprsPage* GprsPage() const { return TntTabSheet2; }
  TUsersPage* UsersPage() const { return TntTabSheet3; }
  TAdditionalPage* AdditionalPage() const { return TntTabSheet4; }
  TMessagesPage* MessagesPage() const { return TntTabSheet5; }
  TGsmPage* GsmPage() const { return TntTabSheet6; }
  TRemotePage* RemotePage() const { return tntbsht1; }

  // Controls of the frame.
  QTabWidget* PC1 = nullptr;
  QLabel* TntLabel8 = nullptr;      // notice for old firmware
  QLabel* Label56 = nullptr;        // "Please connect RUX2 module..."
  QPushButton* Button1 = nullptr;     // Save
  QPushButton* Button11 = nullptr;    // Set default
  QPushButton* TntButton4 = nullptr;  // Save log to file
  QPushButton* btn1 = nullptr;        // Show log
  QLabel* Label52 = nullptr;
  QComboBox* ComboBox6 = nullptr;     // languages
  TAdvStatusBar* AdvStatusBar1 = nullptr;
  QLabel* TntLabel2 = nullptr;  // module name and serial number
  TVrUserLed* VrUserLed34 = nullptr;
  QLabel* lbl1 = nullptr;  // operator
  TGsmIcon* img1 = nullptr;

  // Log page.
  QPushButton* TntButton7 = nullptr;  // Read settings
  QPushButton* Button15 = nullptr;    // Set monitoring
  QPushButton* Button14 = nullptr;    // Testing
  TVrLevelBar* VrLevelBar1 = nullptr;
  QLabel* Label31 = nullptr;
  QLabel* Label33 = nullptr;
  // GPRS Reporting page, "GPRS Communication".
  TVrLevelBar* VrLevelBar2 = nullptr;
  QLabel* Label129 = nullptr;
  QLabel* Label131 = nullptr;

  // GPRS Reporting page (TntTabSheet2): the two reporting channels, mobile data,
  // heartbeat, SIM PIN and modem restart.
  class QGroupBox* TntGroupBox5 = nullptr;  // Channel 1
  class QFrame* CH1_Panel1 = nullptr;
  class QFrame* CH1_Panel2 = nullptr;
  class QFrame* CH1_Panel3 = nullptr;
  class QFrame* CH1_Panel4 = nullptr;
  class QFrame* CH1_Panel5 = nullptr;
  class QFrame* CH1_Panel6 = nullptr;
  QComboBox* ComboBox4 = nullptr;     // channel 1 use
  QComboBox* ComboBox1 = nullptr;     // channel 1 protocol
  class QLineEdit* TntEdit4 = nullptr;  // channel 1 address
  QLabel* TntLabel9 = nullptr;          // ":"
  class QLineEdit* TntEdit5 = nullptr;  // channel 1 port
  QComboBox* TntComboBox2 = nullptr;  // channel 1 TCP/UDP
  QLabel* TntLabel21 = nullptr;       // "Key:"
  class QLineEdit* TntEdit8 = nullptr;  // channel 1 key
  class QCheckBox* TntCheckBox12 = nullptr;
  QPushButton* TntButton3 = nullptr;  // Manage SMS Backup numbers
  QLabel* TntLabel23 = nullptr;
  QLabel* TntLabel24 = nullptr;  // the SMS backup numbers
  QLabel* TntLabel26 = nullptr;  // red "!"
  QLabel* TntLabel27 = nullptr;
  QLabel* TntLabel33 = nullptr;
  class QGroupBox* TntGroupBox6 = nullptr;  // Channel 2
  class QFrame* CH2_Panel1 = nullptr;
  class QFrame* CH2_Panel2 = nullptr;
  class QFrame* CH2_Panel3 = nullptr;
  QComboBox* ComboBox2 = nullptr;  // channel 2 use
  QComboBox* ComboBox3 = nullptr;  // channel 2 protocol
  class QLineEdit* TntEdit6 = nullptr;
  class QLineEdit* TntEdit7 = nullptr;
  QComboBox* TntComboBox3 = nullptr;
  QLabel* TntLabel22 = nullptr;
  class QLineEdit* TntEdit9 = nullptr;  // channel 2 key
  class QCheckBox* TntCheckBox13 = nullptr;
  class QRadioButton* TntRadioButton1 = nullptr;
  class QRadioButton* TntRadioButton2 = nullptr;
  class QLineEdit* Edit6 = nullptr;  // channel 2 account
  class QGroupBox* GroupBox2 = nullptr;  // GPRS settings
  class RuxLabeledEdit* Edit2 = nullptr;  // APN
  class RuxLabeledEdit* Edit3 = nullptr;
  class RuxLabeledEdit* Edit4 = nullptr;
  class QCheckBox* CheckBox13 = nullptr;  // HeartBeat check enabled
  class QSpinBox* SpinEdit3 = nullptr;
  QLabel* Label46 = nullptr;  // "sec"
  class QCheckBox* TntCheckBox8 = nullptr;  // Heart Beat Event ID
  class QLineEdit* TntEdit3 = nullptr;
  class QGroupBox* GroupBox13 = nullptr;  // GPRS Communication
  class QCheckBox* TntCheckBox9 = nullptr;  // Show TCP statistics
  class QCheckBox* TntCheckBox1 = nullptr;  // Use SIM PIN
  class QLineEdit* TntEdit1 = nullptr;
  QLabel* TntLabel3 = nullptr;  // Incorrect PIN
  QLabel* Label49 = nullptr;
  class QSpinBox* SpinEdit4 = nullptr;  // modem restart hours
  QLabel* Label54 = nullptr;
  class QFrame* TntPanel1 = nullptr;  // never shown
  class RuxLabeledEdit* Edit7 = nullptr;  // project server address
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

  // Communication log (Log page) and period-log files.
  QDateTime LogPeriodEnd;
  class QPlainTextEdit* Memo1 = nullptr;
  class QCheckBox* CheckBox1 = nullptr;   // Lock
  class QCheckBox* CheckBox12 = nullptr;  // Put Registers into LOG
  QPushButton* Button3 = nullptr;         // Clear
  QPushButton* btn2 = nullptr;            // ComprLog
  // The compact module-log window that "ComprLog" shows; set at start-up.
  void SetCompactLogWindow(QWidget* Window) { LDForm = Window; }
  QPointer<QWidget> LDForm;
  void HandleUsart(QObject* Sender, const std::string& Output, bool OutGoing);
  void ParseModemLine(const std::string& Line);
  void Button3Click();
  void TntButton4Click();
  void btn2Click();
  // Opens the file manager on Path, a file or a folder.
  virtual void ShowFileInExplorer(const QString& Path);

 private:
  void BuildCommLogPage();
  void WireCommLogEvents();
  bool SavePeriodLog(const QString& Path, std::vector<std::string>& Lines);
  void NoteSavedLogs(const QStringList& Paths);
  QString savedLogsNote_;
  size_t usartAutoSaveAt_ = 0;  // UsartLog size past which the next automatic save runs
  bool savingLogs_ = false;

 public:
  // Messages page (TntTabSheet5): the SMS phrase slots and the two additional SMS texts,
  // kept as the module stores them (its character set); the edits show them converted.
  std::array<std::string, 25> SmsPhrases;
  std::array<std::string, 2> AdditionalSmsTexts;
  class QGroupBox* GroupBox22 = nullptr;  // "RUX SMS Phrases"
  std::array<class QLineEdit*, 25> SMSEdits{};  // SMSEdit1 ... SMSEdit25
  class QGroupBox* TntGroupBox7 = nullptr;  // never shown
  class QPlainTextEdit* Memo2 = nullptr;
  class QPlainTextEdit* Memo3 = nullptr;
  QPushButton* TntButton15 = nullptr;  // default texts
  QPushButton* TntButton6 = nullptr;   // never shown: default SMS phrases
  QPushButton* TntButton12 = nullptr;  // never shown: default additional texts
  QPushButton* TntButton8 = nullptr;   // never shown: default accessory messages
  QPushButton* TntButton10 = nullptr;  // never shown: Save
  // "SMSEdit" + Number (1-25) and "Memo" + Number (2-3); nullptr for other numbers.
  class QLineEdit* SMSEdit(int Number) const;
  class QPlainTextEdit* Memo(int Number) const;
  void HandleSMSPhrase(QObject* Sender, uint8_t Idx, const std::string& Text);
  void HandleAdditionalSMSText(QObject* Sender, int32_t Idx, const std::string& Text);
  // Shows the stored texts again through the current language; for the language switch.
  void RefreshSmsPhraseEdits();
  // The page's step of the write of all settings: $0D and $10 commands, then $41.
  void WriteSmsPhrases();
  void TntButton6Click();
  void TntButton12Click();
  void TntButton8Click();
  void TntButton15Click();

  // GSM Networks page (TntTabSheet6): automatic or chosen networks, the refresh of the
  // module's network list, and the radio technology of kind-2 modules.
  class QGroupBox* TntGroupBox14 = nullptr;
  class QRadioButton* TntRadioButton3 = nullptr;  // Auto
  class QRadioButton* TntRadioButton4 = nullptr;  // Manual
  class QListView* VSTGSM = nullptr;
  class GsmNetworkModel* VSTGSMNodes = nullptr;  // the nodes of VSTGSM
  QPushButton* TntButton5 = nullptr;  // Refresh GSM Network list
  class QGroupBox* TntGroupBox23 = nullptr;  // RAT, hidden unless the module has it
  class QRadioButton* TntRadioButton18 = nullptr;  // 2G
  class QRadioButton* TntRadioButton19 = nullptr;  // Auto
  class QRadioButton* TntRadioButton27 = nullptr;  // 4G
  bool NetworkRefreshRunning = false;
  bool NetworkNamesPhase = false;
  bool NetworkPriorityPhase = false;
  int NetworkRefreshIndex = 0;
  // Set once the refreshed list holds a network: from then on each names reply asks for
  // the next entry at once; before, the same entry is asked again a second later.
  bool NetworkRefreshAdvance = false;
  void HandleNetworkNames(QObject* Sender, const tduomenys& Data);
  void HandleSelectedNetwork(QObject* Sender, const tduomenys& Data);
  void HandleNetworkPriority(QObject* Sender, const tduomenys& Data);
  void HandleModuleCr2(QObject* Sender, const tduomenys& Data);
  void TntButton5Click();
  void RefreshGSMNetworksTimerTimer();
  void GSMRefreshTimeOutTimerTimer();
  void GetNetworkAfterTimeOutTimerTimer();
  // For TntRadioButton3 and TntRadioButton4: the list is usable unless "Auto" is chosen.
  void TntRadioButton3Click(QObject* Sender);
  QString VSTGSMGetText(const GsmNetworkNode& Node) const;
  int VSTGSMGetNodeDataSize() const;
  void VSTGSMChange();
  void VSTGSMFocusChanged();
  // A kind-1 module from firmware 2013 keeps up to five networks in priority order.
  bool HasNetworkPriorityList() const;
  // Code of the N-th checked network (from 0); empty when fewer are checked.
  std::string GetSelectedNetworkCode(int N) const;
  // The write of all settings: the network choice ($23 five times, or $21, or nothing,
  // each followed by a pause) and, under its gate, the radio technology word ($28, no pause).
  NetworkWritePlan BuildNetworkWritePlan() const;
  uint32_t BuildModuleCr2() const;
  void WriteNetworkChoice();
  void WriteRadioTechnology();

 private:
  void BuildMessagesPage();
  void WireMessagesEvents();
  void ShowSmsPhrase(int Slot);
  void ShowAdditionalSmsText(int Index);
  void SetDefaultSmsPhrases(SmsSlotGroup Group);
  void BuildGsmPage();
  void WireGsmEvents();
  void AddNetworkFromSelection(const std::string& Code, NodeCheckType CheckType);
  void ScheduleNextNetworkName();
  void EndNetworkRefresh();

 public:
  // Additional settings page (alarm-server options, control users, owner, USB password).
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
  // SentiqSettings is a whole record read from the module now attached.
  bool AlarmSettingsReadFromModule() const;
  // The texts the save writes with $07 and $09.
  std::string USBPasswordToWrite() const;
  std::string OwnerNameToWrite() const;
  void TntCheckBox21Click();
  void CheckBox3Click();
  void TntButton39Click();
  QString VST5GetText(int Row, int Column) const;
  void VST5Change();
  void VST5FocusChanged();
  void RepaintVST5();

  // Remote server page.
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
  void InvokeDataHandler(const tduomenys& Data, void (TForm1::*Routine)(const tduomenys&));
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
  void TntCheckBox65Click();
  void TntCheckBox68Click();
  // Key filter of Edit27: Key becomes upper case, or 0 when refused.
  void TntEdit15KeyPress(QChar& Key);

 private:
  void BuildAdditionalPage();
  void WireAdditionalPageEvents();
  void BuildRemotePage();
  void WireRemotePageEvents();
  // Product and serial number of the attached module; empty when none.
  std::string AttachedModuleId() const;
  std::string sentiqSource_;

 public:

  // Service and production tools (Log page): the modem identity in status-bar panel 3, the
  // SN/IMEI list, the production test preparation and the debug command box; and the
  // voice-file language and upload date. MainServiceTools.cpp, MainVoice.cpp.
  class QGroupBox* TntGroupBox2 = nullptr;   // "Save SN and IMEI to file"
  QCheckBox* TntCheckBox3 = nullptr;         // saving on
  class RuxLabeledEdit* TntEdit2 = nullptr;  // list file name, without ".txt"
  QComboBox* TntComboBox1 = nullptr;         // production test numbers
  QLineEdit* Edit29 = nullptr;               // debug command
  QPushButton* Button16 = nullptr;           // Send CMD
  class QTableWidget* StringGrid10 = nullptr;  // debug command history
  class QFrame* Panel1 = nullptr;            // bottom panel of the Log page
  QPushButton* Button20 = nullptr;           // Get voice lang
  QLabel* Label58 = nullptr;                 // voice language
  QLabel* Label59 = nullptr;                 // voice upload date
  std::string ModemIdentityText;             // panel 3, single-byte
  TDebugCommandHistory DebugCommands;
  void HandleModemData(QObject* Sender, const std::string& Text);
  void SaveIMEITimer();
  void SaveSnImeiToFile(const std::string& Name, const std::string& SerialNumber, const std::string& Imei);
  // Called by the log decoder with kind 0, 1 or 2.
  void SetModemIdentity(int Kind, const std::string& Text);
  void PrepTestTimer();
  void PrepareForTesting();
  // The number Testing gives user 1 in production mode: the selected test number.
  std::string ProductionTestNumber() const;
  void Button16Click();
  void StringGrid10DblClick();
  void RememberDebugCommand(const std::string& Command);
  void Button20Click();
  void ApplyVoiceString(QObject* Sender, const tduomenys& Data);

 private:
  void BuildServicePage();
  void BuildVoiceControls(class QBoxLayout* Into);
  // Once asked, the voice labels show the module's answers, which a language leaves.
  bool voiceAsked_ = false;
  void WireServiceEvents();
  void ShowModemIdentity(const std::string& Text);
  void ShowDebugCommands();
  // The module is still attached and the window open.
  bool PreparationCanGoOn() const;
  // Pumps events while Busy holds; false when the module left or the window closed.
  bool WaitWhileModuleAttached(const std::function<bool()>& Busy);

 public:
  // Writing all settings ("Save"), every page back to its defaults ("Set default") and
  // the test preparation ("Testing"). MainWrite.cpp.
  // True when the whole sequence was sent; returns once it has ended.
  bool WriteAllSettings();
  void ShowNotAllSaved(const std::vector<int>& Pages);
  void Button1Click();
  void Button11Click();
  // Every page to its defaults; deletes the control users in the module.
  void ResetFormToDefaults();
  void Button14Click();

 private:
  void BuildWriteActions();
  // Notes the user's changes of the records whose origin the write checks.
  void WatchPageRecordEdits();
  // The reset leaves a remote server the module gave; one it did not give goes to defaults.
  void ResetStaleRemoteServer();
  bool writingAll_ = false;
  PageRecordOrigins recordOrigins_;

 public:
  // The LED of that name, nullptr when there is none.
  TVrUserLed* Led(std::string_view Name) const;

  // Timers.
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* Timer3 = nullptr;
  QTimer* Timer4 = nullptr;
  QTimer* Timer5 = nullptr;
  QTimer* PrepTest = nullptr;
  QTimer* SaveIMEI = nullptr;
  QTimer* Timer_Blink = nullptr;
  QTimer* RefreshGSMNetworksTimer = nullptr;
  QTimer* GSMRefreshTimeOutTimer = nullptr;
  QTimer* GetNetworkAfterTimeOutTimer = nullptr;

  // Start-up and shut-down.
  void FormCreate();
  bool FormCloseQuery();
  void FormClose();

  // Connecting and reading all settings.
  void ModuleConnected(QObject* Sender);
  void ModuleDisconnected(QObject* Sender);
  void ShowDisconnectedState();
  void OnTimer2();
  void WaitForDeviceInstall();
  void Timer5Timer();
  void Timer4Timer();
  void TntButton7Click();
  void Button15Click();
  void HandleKeybusData(QObject* Sender, const tduomenys& Data);
  void ForwardKeybusRecord(const tduomenys& Record);
  void ApplyFirmwareFeatures(int32_t Firmware, uint8_t ModuleKind);
  // A module is present that this user may not open (Reason empty: it is gone again).
  void ModuleOpenFailed(const QString& Reason);
  // The status-bar text while no module is attached: why a present module cannot be
  // opened, else the translated "No Module" (empty before a table is loaded).
  QString NoModuleText() const;
  TPasswordFlow PasswordFlow;

  // Language (MainLanguage.cpp): loading the table, the switch, and the layout after it.
  void Timer3Timer();
  // ByUser: chosen in the list, not by the table's loading.
  void ComboBox6Change(bool ByUser);
  // The first three items of ComboBox4 as the current language words them, empty where
  // the list has fewer; the firmware gates put the third back for modules that have it.
  std::array<QString, 3> ChannelUseItems;
  void RememberChannelUseItems();
  // Fits and moves the controls beside translated captions; controls that a Qt layout
  // holds are left to it.
  void LayoutTranslatedControls();
  // Sizes Box to its visible panels Prefix + "1", "2", ...; a box that a layout holds
  // is sized by it.
  void FitChannelGroup(QWidget* Box, const QString& Prefix);
  QPushButton* Button21 = nullptr;  // "Comps+": the comps editor
  void Button21Click();

 private:
  void BuildLanguageControls();
  void FitCaptionedControl(QWidget* Control);
  void ApplyLayoutStep(const struct LayoutStep& Step);

 public:

  // Status display.
  void HandleState(QObject* Sender, uint8_t MC55iFlags, uint8_t MC55iCR, uint8_t MC55iSR, uint16_t TCPSR,
                   uint8_t OutBufMessCount, uint8_t SentCounter);
  void ShowGsmIndicator(bool Visible);
  void Timer1Timer();
  void Timer_BlinkTimer();

  // Period logs; written by the communication-log files.
  virtual void SaveSessionLogs(bool ShowFile);

 signals:
  // The window has closed and let go of the module; the program may end.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildFrame();
  void BuildTimers();
  void BuildLogPage();
  void BuildGprsCommunicationGroup();
  // GPRS Reporting page.
  void BuildGprsPage();
  void BuildChannel1Group(class QBoxLayout* Column);
  void BuildChannel2Group(class QBoxLayout* Column);
  void BuildGprsSettingsGroup(class QBoxLayout* Column);
  void BuildGprsCommunicationOptions();
  void BuildHiddenGprsControls();
  void ConnectGprsHandlers();
  void WireGprsEvents();
  template <typename Page>
  Page* AddPage(const char* Caption);
  TVrUserLed* AddLed(std::string_view Name);
  void RestoreWindowPlacement();
  void ReadOperatingModes();
  void ClearStartupFields();
  void FlattenChannelPanels();
  void InstallHintHandler();
  void CreateDeviceLink();
  void AcceptReadAllReplies();
  void LoadProductionPhoneNumbers();
  void SaveProductionPhoneNumbers();
  void LoadDebugCommands();
  void ShowPages(bool Visible);
  void AskForPassword();
  void HoldBackPages(bool Held);
  bool pagesHeldBack_ = false;
  bool openFailureShown_ = false;
  QString openFailureText_;
  QElapsedTimer flowClock_;

  MainTimings timings_;
  TLogPage* TntTabSheet1 = nullptr;
  TGprsPage* TntTabSheet2 = nullptr;
  TUsersPage* TntTabSheet3 = nullptr;
  TAdditionalPage* TntTabSheet4 = nullptr;
  TMessagesPage* TntTabSheet5 = nullptr;
  TGsmPage* TntTabSheet6 = nullptr;
  TRemotePage* tntbsht1 = nullptr;
  int screenHeight_ = 0;
  QRect screenArea_;
  std::function<std::unique_ptr<HidTransport>()> makeTransport_;
  QScrollArea* scroll_ = nullptr;
  QWidget* client_ = nullptr;
  QHash<QString, TVrUserLed*> leds_;
  int extraWidth_ = 0;  // added for the vertical scroll bar on small screens
  bool closed_ = false;
};

// The program's main window, set while it exists.
extern TForm1* Form1;
