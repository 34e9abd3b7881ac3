#pragma once
// TLDForm ("LDForm"): reads the module's compact log block by block, shows the decoded
// lines and saves or opens the raw events as a .rlc file. Created once at start-up with
// the main window's device link; the main window shows it.
#include "RUXx_LogDecompressor.h"
#include "mytypes.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TRUX2;

class TLDForm : public QWidget {
  Q_OBJECT

 public:
  // DeviceLink: the main window's link; its OnMLCEvent is pointed at this window.
  explicit TLDForm(TRUX2* DeviceLink, QWidget* parent = nullptr);
  ~TLDForm() override;

  QWidget* pnl1 = nullptr;
  QPushButton* btn1 = nullptr;  // Read compressed log
  QLabel* lbl1 = nullptr;       // status text
  QPushButton* btn4 = nullptr;  // Open...
  QPushButton* btn3 = nullptr;  // Save...
  QPushButton* btn2 = nullptr;  // Refresh
  QPlainTextEdit* mmo1 = nullptr;
  QMenu* pm1 = nullptr;
  QAction* mniRefresh = nullptr;

  tLogDecompressor& Decompressor() { return *decompressor_; }

  void FormCreate();
  void AttachDevice(TRUX2* DeviceLink);
  void btn1Click();
  void btn2Click();
  void btn3Click();
  void btn4Click();
  void MLCEventReceived(QObject* Sender, const tduomenys& D);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildControls();
  void ShowLines();
  void ShowError(const QString& Text);

  QPointer<TRUX2> deviceLink_;
  std::unique_ptr<tLogDecompressor> decompressor_;
  uint32_t damagedBlocks_ = 0;
  QString saveFolder_;
  QString openFolder_;
};
