#pragma once
// TForm1, the main window of RUX6Loader. Its members are spread over files by concern:
// Main.cpp (creation, modes, placement, closing), MainFrame.cpp (the window's frame),
// MainLogPage.cpp, MainConnection.cpp (attach, password, read of all settings),
// MainStatus.cpp (status report, LEDs, blink), and one file per settings page.
#include "HidTransport.h"
#include "MainTimings.h"
#include "StatusDisplay.h"
#include "mytypes.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LogWindowLink;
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
};

class TForm1 : public QMainWindow {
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
  void SetLogWindow(LogWindowLink* Window) { LogF = Window; }
  LogWindowLink* LogF = nullptr;

  const MainTimings& Timings() const { return timings_; }

  // Controls of the frame.
  QTabWidget* PC1 = nullptr;
  QWidget* TntTabSheet1 = nullptr;  // Log
  QWidget* TntTabSheet2 = nullptr;  // GPRS Reporting
  QWidget* TntTabSheet3 = nullptr;  // Users
  QWidget* TntTabSheet4 = nullptr;  // Additional settings
  QWidget* TntTabSheet5 = nullptr;  // Messages
  QWidget* TntTabSheet6 = nullptr;  // GSM Networks
  QWidget* tntbsht1 = nullptr;      // Remote server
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

  // Communication log (Log page) and period-log files.
  QDateTime LogPeriodEnd;
  class QPlainTextEdit* Memo1 = nullptr;
  class QCheckBox* CheckBox1 = nullptr;   // Lock
  class QCheckBox* CheckBox12 = nullptr;  // Put Registers into LOG
  QPushButton* Button3 = nullptr;         // Clear
  void HandleUsart(QObject* Sender, const std::string& Output, bool OutGoing);
  void ParseModemLine(const std::string& Line);
  void Button3Click();
  void TntButton4Click();
  // Opens the file manager on Path, a file or a folder.
  virtual void ShowFileInExplorer(const QString& Path);

 private:
  void BuildCommLogPage();
  void WireCommLogEvents();
  bool SavePeriodLog(const QString& Path, std::vector<std::string>& Lines);
  size_t usartAutoSaveAt_ = 0;  // UsartLog size past which the next automatic save runs
  bool savingLogs_ = false;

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

  // Language.
  void Timer3Timer();
  void ComboBox6Change(bool ByUser);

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
  QWidget* AddPage(QWidget*& Page, const char* Name, const char* Caption);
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

  MainTimings timings_;
  int screenHeight_ = 0;
  std::function<std::unique_ptr<HidTransport>()> makeTransport_;
  QScrollArea* scroll_ = nullptr;
  QWidget* client_ = nullptr;
  QHash<QString, TVrUserLed*> leds_;
  int extraWidth_ = 0;  // added for the vertical scroll bar on small screens
  bool closed_ = false;
};

// The program's main window, set while it exists.
extern TForm1* Form1;
