#pragma once
// TLogF, the event-log window: the module's log records as a table of coloured rows
// that filter boxes hide and show by category, the live-record log (CommLog) of the
// period, reopening of saved "_comm" files, and the legend of the NXBUS rule groups.
// Created once at start-up; closing it only hides it.
#include "Dialogs.h"
#include "EncryptedStrings.h"
#include "LogDecoder.h"
#include "LogRowStore.h"
#include "LogWindowHost.h"
#include "LogWindowLink.h"
#include "NxbusRules.h"
#include "SavedLogLines.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QToolButton;
class TLogRowModel;
class TNxbusLegendModel;
class TVrUserLed;
struct TTablePlace;

// What the window takes from the rest of the program; every empty member gets the
// program's own.
struct TLogFOptions {
  // The main window; without one "Save log" saves nothing and the flags keep the modem identity.
  LogWindowHost* Host = nullptr;
  PhraseLookup GetPhraseSafe{};  // the main window's phrases
  QString ProgramFolder{};       // where nxbusparser.txt is read
  std::function<void(bool ShowFile)> SaveSessionLogs{};  // the host's
  // Files chosen to reopen; empty when cancelled.
  std::function<QStringList()> ChooseLogFiles{};
  // Reads the lines of one saved file. Runs on a worker thread while the window keeps
  // serving its events. Empty: the period-log reader with the log passphrase.
  std::function<TLoadedStrings(const QString& FileName)> ReadSavedLog{};
  std::function<QDateTime()> Now{};
  TFlags* Flags = &ModuleFlags;
  // While a saved file is decoded, pending events run at least this often.
  int LoadEventsEveryMs = 8;
  // New rows reach the table together, at most this long after they were added.
  int RowTickMs = 25;
  // The same while a saved file is decoded and the table already shows rows: each
  // insert repaints the whole table, which would take most of the decoding time.
  int LoadRowTickMs = 250;
};

// The log table: selection by middle and right click too, Ctrl+C copies.
class TLogTableView : public QTableView {
  Q_OBJECT
 public:
  using QTableView::QTableView;
  std::function<bool(QKeyEvent*)> OnKeyPress;  // true: handled
  // Scrolls at once, also right after the model was reset.
  void ScrollToRowAtTop(int Row);
  void ScrollToRow(int Row);
  // Where the next shift-click or shift+arrow selects from.
  QModelIndex SelectionStart() const { return selectionStart_; }
  // Puts the focused row and the selection start back, e.g. after a model reset,
  // without touching the selection.
  void SetCurrentAndSelectionStart(const QModelIndex& Current, const QModelIndex& Start);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  bool MovesSelectionStart(const QModelIndex& Index, const QEvent* Event) const;
  // The view keeps its own start out of reach; this follows it by the rule the view
  // uses: a command without Current starts anew at the index, one with Current extends
  // from the start, or from the focused row when there is none.
  mutable QPersistentModelIndex selectionStart_;
  bool placingStart_ = false;
};

class TLogF : public QWidget, public TLogRowSink, public LogWindowLink {
  Q_OBJECT
 public:
  explicit TLogF(QWidget* Owner = nullptr, TLogFOptions Options = {});
  ~TLogF() override;

  // LogWindowLink: what the main window calls.
  void DecodeLogRecord(const tduomenys& Record, bool Live, const std::string& DateText) override;
  void SetActiveLed(bool On) override;
  size_t LiveRecordLines() const override { return commLog_.Size(); }

  // The one way to add a row. The row is stored at once and reaches the table with the
  // other rows of the same moment (ShowPendingRows). An empty DateText stamps the row
  // with the current time; a saved one is widened through the system's code page, as the
  // file holds it, whatever the language.
  void AddLogRow(const QString& Short, const QString& Data, TColor Color, uint16_t Category,
                 const std::string& DateText) override;
  // Tells the table of the rows added since the last time, in one insert, and scrolls
  // to the last of them that asked for it. Runs by itself shortly after rows are added.
  void ShowPendingRows();

  // The live-record log of the period; the main window saves and empties it.
  void CommLogAdd(bool Live, const tduomenys& Record) override { commLog_.Add(Live, Record); }
  void AddCommLogText(const std::string& Text) override { commLog_.AddText(Text); }
  std::vector<std::string>& CommLog() override { return commLog_.Lines(); }

  // Rows of the table, hidden ones included; "Clear log" deletes them all.
  size_t RowCount() const override;
  void ClearLogRows() override;
  const TLogRowStore& Rows() const;
  bool RowVisible(size_t Row) const;
  void ApplyRowFilter();

  // Decodes the lines of one saved "_comm" file as reopened records.
  TSavedLogReport LoadSavedLog(const std::vector<std::string>& Lines);
  bool Loading() const { return loading_ > 0; }

  bool MatchNxbusRule(const tduomenys& Frame, std::string& Name, std::string& Group, TColor& Color) const {
    return rules_.MatchNxbusRule(Frame, Name, Group, Color);
  }
  const TNxbusRules& NxbusRules() const { return rules_; }

  // Shows the window, non-modal; the first time centred on its owner.
  void ShowLog();

  // Handlers.
  void FormResize();
  void TntCheckBox1Click();
  bool VSTLOGKeyPress(QKeyEvent* e);
  void FlatButton1Click();
  void FlatButton3Click();
  void FlatButton4Click();
  void VSNXBUSChecked();

  // Controls.
  QFrame* TntPanel1 = nullptr;
  QFrame* TntPanel40 = nullptr;
  TLogTableView* VSTLOG = nullptr;
  QCheckBox* TntCheckBox7 = nullptr;  // PAUSE log auto scroll
  QCheckBox* TntCheckBox2 = nullptr;
  QCheckBox* TntCheckBox9 = nullptr;
  QCheckBox* TntCheckBox1 = nullptr;
  QCheckBox* TntCheckBox3 = nullptr;
  QCheckBox* TntCheckBox4 = nullptr;
  QCheckBox* TntCheckBox8 = nullptr;
  QCheckBox* TntCheckBox5 = nullptr;
  QCheckBox* TntCheckBox15 = nullptr;
  QCheckBox* TntCheckBox12 = nullptr;
  QCheckBox* TntCheckBox10 = nullptr;
  QCheckBox* TntCheckBox6 = nullptr;
  QCheckBox* TntCheckBox11 = nullptr;
  QCheckBox* TntCheckBox13 = nullptr;
  QTableView* VSNXBUS = nullptr;
  QFrame* Panel1 = nullptr;
  QToolButton* FlatButton1 = nullptr;  // Open log file
  QToolButton* FlatButton3 = nullptr;  // Save log
  QToolButton* FlatButton4 = nullptr;  // Clear log
  QProgressBar* LoadProgress = nullptr;  // while a saved file is reopened
  TVrUserLed* ActiveLed = nullptr;
  QLabel* TntLabel1 = nullptr;  // Module connected

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildControls();
  void BuildFilterBoxes(QWidget* Panel);
  void BuildButtonPanel();
  void BuildTable();
  void BuildLegend();
  void FormCreate();
  void LoadNxbusRules();
  void SetUpDecoder();
  QString Widen(const std::string& Text) const;
  QString LiveDateText();
  TLogFilter FilterOfBoxes() const;
  TTablePlace PlaceInView() const;
  std::vector<TRowRange> SelectedTableRows() const;
  void SelectTableRows(const std::vector<TRowRange>& Rows);
  std::optional<size_t> StoreRowOf(const QModelIndex& Index) const;
  QModelIndex TableIndexAfterFilter(std::optional<size_t> StoreRow, int Column) const;
  void ReopenFile(const QString& FileName);
  void ShowError(const QString& Text, dlg::Kind Kind = dlg::Kind::Error);

  QPointer<QWidget> owner_;
  TLogFOptions options_;
  TCommLog commLog_;
  TNxbusRules rules_;
  TLogDecoder decoder_;
  TLogRowModel* model_ = nullptr;
  TNxbusLegendModel* legend_ = nullptr;
  int loading_ = 0;
  bool placed_ = false;
  QTimer* rowTick_ = nullptr;
  std::optional<size_t> scrollTo_;  // table row to bring into view at the next tick
  qint64 liveDateSecond_ = -1;      // the current time's text, made once a second
  QString liveDate_;
};
