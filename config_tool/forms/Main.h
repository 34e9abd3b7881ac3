#pragma once
// TForm1, the main window of RUX6Loader: the frame (tabs, bottom buttons, status bar,
// timers), the device link, the operating modes, start-up and shut-down. Each settings
// page is a class of its own (pages/); the window composes them, implements what they ask
// of it (PageHost) and what the event-log window asks (LogWindowHost).
// Main.cpp (creation, modes, placement, closing), MainFrame.cpp (the frame),
// MainConnection.cpp (attach, password, read of all settings), MainWrite.cpp (Save, Set
// default, Testing), MainStatus.cpp (status report, LEDs, blink), MainLanguage.cpp,
// MainFirmwareGates.cpp, MainCommLog.cpp (the period's log lines and files),
// MainServiceTools.cpp, MainLogWindow.cpp, MainPageHost.cpp.
#include "AppSettings.h"
#include "CompsEntry.h"
#include "HidTransport.h"
#include "LogWindowHost.h"
#include "MainTimings.h"
#include "PageHost.h"
#include "PageRecordOrigins.h"
#include "PasswordFlow.h"
#include "SafeSave.h"
#include "StatusDisplay.h"
#include "UnsentSettings.h"
#include "mytypes.h"
#include "pages/AdditionalPage.h"
#include "pages/GprsPage.h"
#include "pages/GsmPage.h"
#include "pages/LogPage.h"
#include "pages/MessagesPage.h"
#include "pages/RemotePage.h"
#include "pages/UsersPage.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <optional>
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
class TVrUserLed;

struct TForm1Options {
  MainTimings Timings;
  // The module transport; by default the one the environment selects.
  std::function<std::unique_ptr<HidTransport>()> MakeTransport;
  // Height of the screen the window is placed on; 0: the primary screen's.
  int ScreenHeight = 0;
  // The part of the screen the window must lie in; empty: its screen's available geometry.
  QRect ScreenArea;
  // Where the translation table is looked for; by default this program's folders.
  CompsTableFolders CompsFolders = CompsTableFolders::OfThisProgram();
};

class TForm1 : public QMainWindow, public PageHost, public LogWindowHost {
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
  void LogWindowGone(LogWindowLink* Window) override;
  void WhenTextsLoaded(std::function<void()> Show) override;
  void btn1Click();

  const MainTimings& Timings() const override { return timings_; }
  TRUX2* Link() const override;
  PageRecordOrigins& RecordOrigins() override { return recordOrigins_; }

  // What the pages ask of the window and of each other (MainPageHost.cpp).
  void StartBlink() override;
  void ShowSmsBackupUsers() override;
  int ShortCallDuration() const override;
  void SetShortCallDuration(int Seconds) override;
  bool TcpServerEnabled() const override;
  void ShowTcpServerEnabled(bool Enabled) override;
  bool UsbPasswordUsed() const override;
  bool KeybusUploadEnabled() const override;
  void ShowModuleOptions(bool UsbPassword, bool KeybusUpload) override;
  bool Channel1Unused() const override;
  void ShowSmsBackupNumbers(const QString& Numbers) override;
  void Channel1UseChanged() override;
  bool Restricted() const override;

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
  QLabel* LockedNotice = nullptr;   // in place of the pages of a locked module whose password was not given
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

  // The period's communication-log lines, shown on the Log page, and the period-log files.
  QDateTime LogPeriodEnd;
  // The compact module-log window that the Log page's "ComprLog" shows; set at start-up.
  void SetCompactLogWindow(QWidget* Window) { LogPage()->SetCompactLogWindow(Window); }
  void HandleUsart(QObject* Sender, const std::string& Output, bool OutGoing);
  void ParseModemLine(const std::string& Line);
  void TntButton4Click();
  // Opens the file manager on Path, a file or a folder; where neither a file manager nor
  // the folder opener answers, a box says UnshownText.
  virtual void ShowFileInExplorer(const QString& Path, const QString& UnshownText);
  // The desktop's opener of a folder; false when none opened it.
  virtual bool OpenFolder(const QString& Folder);

 private:
  void BuildCommLogPage();
  void WireCommLogEvents();
  bool SavePeriodLog(const QString& Path, std::vector<std::string>& Lines);
  void ShowSaveFailure(const TSaveFailure& Failure);
  bool SaveCommLog(const QString& Path);
  void NoteSavedLogs(const QStringList& Paths);
  QString savedLogsNote_;
  size_t usartAutoSaveAt_ = 0;  // UsartLog size past which the next automatic save runs
  bool savingLogs_ = false;

 public:
  // The modem identity in status-bar panel 3 (listed with the SN by the Log page) and the
  // production test preparation. MainServiceTools.cpp.
  std::string ModemIdentityText;             // panel 3, single-byte
  void HandleModemData(QObject* Sender, const std::string& Text);
  void SaveIMEITimer();
  // Called by the log decoder with kind 0, 1 or 2.
  void SetModemIdentity(int Kind, const std::string& Text) override;
  void PrepTestTimer();
  void PrepareForTesting();

 private:
  // The Log page's buttons whose actions are the window's, and the service timers.
  void ConnectLogPage();
  void WireServiceEvents();
  void ShowModemIdentity(const std::string& Text);
  // The module is still attached and the window open.
  bool PreparationCanGoOn() const;
  // Pumps events while Busy holds; false when the module left or the window closed.
  bool WaitWhileModuleAttached(const std::function<bool()>& Busy);

 public:
  // Writing all settings ("Save"), every page back to its defaults ("Set default") and
  // the test preparation ("Testing"). MainWrite.cpp.
  // True when the whole sequence was sent; returns once it has ended.
  bool WriteAllSettings();
  // Fate: what becomes of the settings not sent, as things stand when the box is shown.
  void ShowNotAllSaved(const std::vector<int>& Pages, TUnsentSettings::Fate Fate);
  // The module left during a Save, on Pages or before them; it may be back already.
  void SaveCutShort(const std::string& Serial, const std::vector<int>& Pages);
  // Before a read of the module whose Save was cut short: asks whether to write the
  // settings still on the pages; true when the write was chosen (it reads back itself).
  bool WriteUnsentSettingsInstead();
  void Button1Click();
  void Button11Click();
  // Every page to its defaults; deletes the control users in the module.
  void ResetFormToDefaults();
  void Button14Click();

 private:
  void BuildWriteActions();
  // Notes the user's changes of the records whose origin the write checks.
  void WatchPageRecordEdits();
  // The pages' records now belong to the module just attached; those of another module
  // give way to the defaults (MainRecordOrigins.cpp).
  void AttachPageRecords();
  // The serial number of the module attached, none when no module is.
  std::optional<std::string> AttachedSerial() const;
  // Starts the read that a module attached during the Save waits for.
  void ReadWhatWaitedForTheSave();
  // Starts the read of the module just attached, or leaves it to the end of the Save.
  void ReadAttachedModule();
  bool writingAll_ = false;
  bool readAfterSave_ = false;  // a module attached during the Save is read once it has ended
  // The module a Save is for, from the first command of Set default's or Testing's reset
  // to the end of the Save and its box. SaveRunScope holds it (MainWrite.cpp).
  struct SaveRun {
    bool Attached = false;
    std::string Serial;
  };
  class SaveRunScope;
  std::optional<SaveRun> saveRun_;
  bool SaveRunning() const { return saveRun_.has_value(); }
  bool SaveRunModuleLeft() const;
  PageRecordOrigins recordOrigins_;
  TUnsentSettings unsentSettings_;

 public:
  // The LED of that name, nullptr when there is none.
  TVrUserLed* Led(std::string_view Name) const override;

  // Timers.
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* Timer3 = nullptr;
  QTimer* Timer4 = nullptr;
  QTimer* Timer5 = nullptr;
  QTimer* PrepTest = nullptr;
  QTimer* SaveIMEI = nullptr;
  QTimer* Timer_Blink = nullptr;

  // Start-up and shut-down.
  void FormCreate();
  bool FormCloseQuery();
  void FormClose();
  // Settings.ini could not be written: one message names the file and the reason.
  void ShowSettingsNotSaved(const IniWriteFailure& Failure);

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
  // What the comps editor works on: the table this window loads, written in place, or
  // written to the user's own table where it is a shipped one.
  CompsEditFiles CompsEditorFiles() const;
  void ShowTableWithoutLanguage(const QString& CompsPath);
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
  // "Comps+" of the Log page: the comps editor.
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
  void SaveSessionLogs(bool ShowFile) override;

 signals:
  // The window has closed and let go of the module; the program may end.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildFrame();
  void BuildTimers();
  template <typename Page>
  Page* AddPage(const char* Caption);
  TVrUserLed* AddLed(std::string_view Name) override;
  void RestoreWindowPlacement();
  void ReadOperatingModes();
  void ClearStartupFields();
  void FlattenChannelPanels();
  void InstallHintHandler();
  void CreateDeviceLink();
  void AcceptReadAllReplies();
  void ShowPages(bool Visible);
  void AskForPassword();
  void HoldBackPages(bool Held);
  void ShowLockedNotice(bool Shown);
  void AdaptPagesToModule();
  void EndReadOfLeftModule();
  void ModuleLookedFor();
  void WatchForLockAfterFailedRead();
  bool pagesHeldBack_ = false;
  bool readOfLeftModule_ = false;  // a read was cut short by the module leaving: said unless it is found again
  bool unknownLanguageFailureSaid_ = false;  // the saved language the table lacks could not be dropped
  bool openFailureShown_ = false;
  QString openFailureCause_;  // the platform's words on why a present module cannot be opened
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
  CompsTableFolders compsFolders_;
  std::function<std::unique_ptr<HidTransport>()> makeTransport_;
  QScrollArea* scroll_ = nullptr;
  QWidget* client_ = nullptr;
  QHash<QString, TVrUserLed*> leds_;
  int extraWidth_ = 0;  // added for the vertical scroll bar on small screens
  bool closed_ = false;
  // The first Settings.ini write of this closing that failed, reported once it is done.
  std::optional<IniWriteFailure> closingWriteFailure_;
};
