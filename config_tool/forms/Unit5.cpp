/*
 * Builds the busy window and drives it through its visibility. Showing it disables the main
 * window, refreshes the second line, centres the window over the main window and starts the busy
 * bar. Hiding it stops the bar and enables the main window again. The constructor puts the newest
 * window in Form5. The destructor clears Form5 only while it still points here, so destroying an
 * older window leaves a newer one's entry in place.
 */
#include "Unit5.h"

#include "Indicators.h"
#include "MessageBox.h"
#include "OnScreen.h"
#include "TranslatableWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>

TForm5* Form5 = nullptr;

namespace {
constexpr int ClientWidth = 243;
constexpr int ClientHeight = 98;
// The phrase number passed to PhraseOr together with the design text each time the window is
// shown.
constexpr int WaitPhrase = 42;
const QString WaitDesignText = QStringLiteral("Please wait...");
// $FF8000 and $FFFFFF, blue in the high byte.
const QColor BusyForeground(0x00, 0x80, 0xFF);
const QColor BusyBackground(0xFF, 0xFF, 0xFF);
}  // namespace

TForm5::TForm5(QWidget* Window, int BusyBarStepMs)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), mainWindow_(Window), stepMs_(BusyBarStepMs) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("Please wait..."));
  setFixedSize(ClientWidth, ClientHeight);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::Panel);
  bevel->setFrameShadow(QFrame::Raised);
  bevel->setLineWidth(2);
  bevel->setGeometry(0, 0, ClientWidth, ClientHeight);

  QFont bold = font();
  bold.setBold(true);
  Label1 = SetTableClass(new QLabel(QStringLiteral("Reading RUX2 settings"), this), "TTntLabel");
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(bold);
  Label2 = SetTableClass(new QLabel(WaitDesignText, this), "TTntLabel");
  Label2->setObjectName(QStringLiteral("Label2"));
  // The labels span the whole client width, so text of any length stays centred.
  for (QLabel* label : {Label1, Label2}) label->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(0, 16, ClientWidth, 20);
  Label2->setGeometry(0, 42, ClientWidth, 20);

  BusyBar = new TBusyBar(this);
  BusyBar->setObjectName(QStringLiteral("BusyBar1"));
  BusyBar->setGeometry(16, 72, 209, 14);

  // A later TForm5 replaces this entry.
  Form5 = this;
}

TForm5::~TForm5() {
  if (Form5 == this) Form5 = nullptr;
}

void TForm5::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FormShow();
}

void TForm5::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  FormClose();
}

void TForm5::FormShow() {
  if (mainWindow_) mainWindow_->setEnabled(false);
  Label2->setText(PhraseOr(WaitPhrase, WaitDesignText));
  for (QLabel* label : {Label1, Label2}) {
    label->setAlignment(Qt::AlignCenter);
    // A new text keeps the label at full width and centred, with its row left as it is.
    label->setGeometry(0, label->y(), ClientWidth, label->height());
  }
  // The window is centred after the texts are set. KeepOnScreen then has the final say on the
  // position.
  CentreOnMainWindow();
  BusyBar->SetColors(BusyForeground, BusyBackground);
  BusyBar->SetStepInterval(stepMs_);
  BusyBar->SetOn(true);
}

void TForm5::FormClose() {
  // The bar stops before the main window is enabled again.
  BusyBar->SetOn(false);
  if (mainWindow_) mainWindow_->setEnabled(true);
}

void TForm5::CentreOnMainWindow() {
  if (!mainWindow_) return;
  QRect frame = mainWindow_->frameGeometry();
  // The centres are put on top of each other. For the 243 by 98 window, the top-left corner is the
  // main frame's centre less (121, 49).
  move(frame.center() - QPoint(width() / 2, height() / 2));
  KeepOnScreen(this);
}
