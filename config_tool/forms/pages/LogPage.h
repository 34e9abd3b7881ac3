#pragma once
// The Log page: the module's status, the communication log and the service tools.
#include "AppSettings.h"
#include "DebugCommands.h"
#include "mytypes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class PageHost;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class RuxLabeledEdit;
class TRUX2;
class TVrLevelBar;

class TLogPage : public QWidget {
  Q_OBJECT

 public:
  TLogPage(PageHost& Host, QWidget* Parent);

  // The status groups, the three action buttons and the bottom panel of service tools.
  void Build();
  // The log controls and memo, placed above the bottom panel.
  void BuildCommLog();
  // "Comps+", beside Testing.
  void BuildCompsButton();
  void ConnectLink(TRUX2& Link);

  // Status groups and the buttons whose actions the window connects.
  QPushButton* TntButton7 = nullptr;  // Read settings
  QPushButton* Button15 = nullptr;    // Set monitoring
  QPushButton* Button14 = nullptr;    // Testing
  QPushButton* Button21 = nullptr;    // "Comps+": the comps editor
  TVrLevelBar* VrLevelBar1 = nullptr;
  QLabel* Label31 = nullptr;
  QLabel* Label33 = nullptr;
  void ShowSignalLevel(int Level);
  int SignalLevel() const;
  void ShowMessageCounts(int Buffered, int Sent);
  QString BufferedCountText() const;
  QString SentCountText() const;

  // Communication log.
  QPlainTextEdit* Memo1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;   // Lock
  QCheckBox* CheckBox12 = nullptr;  // Put Registers into LOG
  QPushButton* Button3 = nullptr;   // Clear
  QPushButton* btn2 = nullptr;      // ComprLog
  // The compact module-log window that "ComprLog" shows; set at start-up.
  void SetCompactLogWindow(QWidget* Window) { LDForm = Window; }
  QPointer<QWidget> LDForm;
  bool LogLocked() const;
  bool RegistersLogged() const;
  void AppendLogText(const QString& Text);
  void ClearLog();
  void Button3Click();
  void btn2Click();

  // Service and production tools: the SN/IMEI list, the production test numbers and the
  // debug command box.
  QFrame* Panel1 = nullptr;               // bottom panel of the Log page
  QGroupBox* TntGroupBox2 = nullptr;      // "Save SN and IMEI to file"
  QCheckBox* TntCheckBox3 = nullptr;      // saving on
  RuxLabeledEdit* TntEdit2 = nullptr;     // list file name, without ".txt"
  QComboBox* TntComboBox1 = nullptr;      // production test numbers
  QLineEdit* Edit29 = nullptr;            // debug command
  QPushButton* Button16 = nullptr;        // Send CMD
  QTableWidget* StringGrid10 = nullptr;   // debug command history
  TDebugCommandHistory DebugCommands;
  void SaveSnImeiToFile(const std::string& Name, const std::string& SerialNumber, const std::string& Imei);
  void LoadProductionPhoneNumbers();
  // False when Settings.ini could not take them; Failure says why, for the closing's message.
  bool SaveProductionPhoneNumbers(IniWriteFailure* Failure);
  // The number Testing gives user 1 in production mode: the selected test number.
  std::string ProductionTestNumber() const;
  void LoadDebugCommands();
  void Button16Click();
  void StringGrid10DblClick();
  void RememberDebugCommand(const std::string& Command);
  // The history keeps the bytes sent; it shows them in the letters of the language in
  // force, and again after every switch.
  void ShowDebugCommands();

  // The voice-file language and upload date.
  QPushButton* Button20 = nullptr;  // Get voice lang
  QLabel* Label58 = nullptr;        // voice language
  QLabel* Label59 = nullptr;        // voice upload date
  void Button20Click();
  void ApplyVoiceString(QObject* Sender, const tduomenys& Data);
  // Runs Change (the language switch); once asked, the voice labels keep the module's answers.
  void KeepVoiceAnswers(const std::function<void()>& Change);

 private:
  void BuildServicePanel();
  void BuildVoiceControls(QBoxLayout* Into);

  PageHost& host_;
  // Once asked, the voice labels show the module's answers, which a language leaves.
  bool voiceAsked_ = false;
};
