// The frame of the main window: pages, bottom panel, status bar and timers.
#include "AdvStatusBar.h"
#include "Indicators.h"
#include "Main.h"
#include "TranslatableWidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The object name is what findChild and the firmware gate rows look controls up by, and
// SetTableClass hands back the same widget, so one expression makes, classes and names it.
QPushButton* MakeButton(QWidget* parent, const char* Name, const char* TableClass, const char* Caption) {
  auto* button = SetTableClass(new QPushButton(QString::fromLatin1(Caption), parent), TableClass);
  button->setObjectName(QString::fromLatin1(Name));
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* Name, const char* TableClass, const char* Caption) {
  auto* label = SetTableClass(new QLabel(QString::fromLatin1(Caption), parent), TableClass);
  label->setObjectName(QString::fromLatin1(Name));
  return label;
}

// A wrapped notice above the pages that asks for the height its text takes at the width it
// has. Were it a height-for-width item, the scroll area would size the whole client by
// preferred heights rather than minimum ones, and the window would scroll on a laptop
// screen with the bottom buttons out of view.
class TWrappedNotice : public QLabel {
 public:
  explicit TWrappedNotice(QWidget* Parent) : QLabel(Parent) {
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
  }
  bool hasHeightForWidth() const override { return false; }
  // The preferred and the minimum height are the same, the text's height at the present width, so
  // the layout gives the notice neither more nor less than its lines need; only the width comes
  // from QLabel.
  QSize sizeHint() const override { return {QLabel::sizeHint().width(), NeededHeight()}; }
  QSize minimumSizeHint() const override { return {QLabel::minimumSizeHint().width(), NeededHeight()}; }

 protected:
  // A new width rewraps the text and changes NeededHeight, so the layout is asked to query the
  // hints again; a change of height alone leaves the needed height as it was and asks nothing.
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    if (e->size().width() != e->oldSize().width()) updateGeometry();
  }

 private:
  // QLabel::heightForWidth still measures wrapped text although hasHeightForWidth answers false;
  // that answer only changes what the layout is told.
  int NeededHeight() const { return heightForWidth(width()); }
};

// One row per timer: a pointer to the form's timer field, its object name, and a pointer to its
// interval field in MainTimings.
struct TimerSpec {
  QTimer* TForm1::*Timer;
  const char* Name;
  int MainTimings::*Interval;
};
// BuildTimers connects the timeouts of six of these eight; PrepTest and SaveIMEI get only their
// name and interval there.
constexpr TimerSpec TimerSpecs[] = {
    {&TForm1::Timer1, "Timer1", &MainTimings::Timer1},
    {&TForm1::Timer2, "Timer2", &MainTimings::Timer2},
    {&TForm1::Timer3, "Timer3", &MainTimings::Timer3},
    {&TForm1::Timer4, "Timer4", &MainTimings::Timer4},
    {&TForm1::Timer5, "Timer5", &MainTimings::Timer5},
    {&TForm1::PrepTest, "PrepTest", &MainTimings::PrepTest},
    {&TForm1::SaveIMEI, "SaveIMEI", &MainTimings::SaveIMEI},
    {&TForm1::Timer_Blink, "Timer_Blink", &MainTimings::Timer_Blink},
};
}  // namespace

// Every timer is owned by the form, made stopped and repeating, so a handler that wants one tick
// stops its timer first, as OnTimer2 does. It must run before any code that starts or tests a
// timer through these fields.
void TForm1::BuildTimers() {
  for (const TimerSpec& spec : TimerSpecs) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(spec.Name));
    timer->setInterval(timings_.*spec.Interval);
    this->*spec.Timer = timer;
  }
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, &TForm1::OnTimer2);
  connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
  connect(Timer4, &QTimer::timeout, this, &TForm1::Timer4Timer);
  connect(Timer5, &QTimer::timeout, this, &TForm1::Timer5Timer);
  connect(Timer_Blink, &QTimer::timeout, this, &TForm1::Timer_BlinkTimer);
}

// Tabs take the order of the calls, so the first page added, Log, is index 0, the tab
// ModuleConnected selects in debug mode.
template <typename Page>
Page* TForm1::AddPage(const char* Caption) {
  auto* page = new Page(*this, PC1);
  PC1->addTab(page, QString::fromLatin1(Caption));
  return page;
}

// The LED is kept by name in leds_ for Led() and named as an object as well, so findChild reaches
// it too.
TVrUserLed* TForm1::AddLed(std::string_view Name) {
  auto* led = SetTableClass(new TVrUserLed(this), "TVrLed");
  QString name = QString::fromLatin1(Name.data(), static_cast<qsizetype>(Name.size()));
  led->setObjectName(name);
  leds_.insert(name, led);
  return led;
}

// A name never added gives a null pointer.
TVrUserLed* TForm1::Led(std::string_view Name) const {
  return leds_.value(QString::fromLatin1(Name.data(), static_cast<qsizetype>(Name.size())));
}

// The pages and the "Please connect" label take turns; ShowLockedNotice hides the label once more
// when the locked notice takes its place.
void TForm1::ShowPages(bool Visible) {
  PC1->setVisible(Visible);
  Label56->setVisible(!Visible);
}

// The client sits in a resizable scroll area, so it follows the viewport's width and scrolls only
// when the minimum heights of its rows exceed the window. Label56 and PC1 both take stretch 1;
// ShowPages shows only one of them at a time.
void TForm1::BuildFrame() {
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("ScrollBox1"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  client_ = new QWidget(scroll_);
  client_->setObjectName(QStringLiteral("ClientArea"));
  scroll_->setWidget(client_);
  setCentralWidget(scroll_);

  auto* layout = new QVBoxLayout(client_);
  layout->setContentsMargins(6, 6, 6, 4);
  layout->setSpacing(6);

  // Hidden until a module with old firmware is attached; ShowDisconnectedState hides it again.
  TntLabel8 = SetTableClass(new TWrappedNotice(client_), "TTntLabel");
  TntLabel8->setObjectName(QStringLiteral("TntLabel8"));
  TntLabel8->setText(QStringLiteral("This module has old firmware: some settings are not available."));
  TntLabel8->hide();
  layout->addWidget(TntLabel8);

  Label56 = MakeLabel(client_, "Label56", "TTntLabel", "Please connect RUX2 module...");
  QFont big = Label56->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  Label56->setFont(big);
  Label56->setAlignment(Qt::AlignCenter);
  Label56->setStyleSheet(QStringLiteral("color: #606060;"));
  Label56->hide();
  layout->addWidget(Label56, 1);

  // Not a control of the translation table: its text is made of phrases when shown.
  LockedNotice = new TWrappedNotice(client_);
  LockedNotice->setObjectName(QStringLiteral("LockedNotice"));
  LockedNotice->setAlignment(Qt::AlignCenter);
  LockedNotice->hide();
  // TntLabel8 is at index 0, so the notice goes to index 1 and Label56, added before it, moves to
  // index 2: the locked notice stands under the firmware notice and above the pages.
  layout->insertWidget(layout->indexOf(TntLabel8) + 1, LockedNotice);

  PC1 = SetTableClass(new QTabWidget(client_), "TTntPageControl");
  PC1->setObjectName(QStringLiteral("PC1"));
  TntTabSheet1 = AddPage<TLogPage>("Log");
  TntTabSheet2 = AddPage<TGprsPage>("GPRS Reporting");
  TntTabSheet3 = AddPage<TUsersPage>("Users");
  TntTabSheet4 = AddPage<TAdditionalPage>("Additional settings");
  TntTabSheet5 = AddPage<TMessagesPage>("Messages");
  TntTabSheet6 = AddPage<TGsmPage>("GSM Networks");
  tntbsht1 = AddPage<TRemotePage>("Remote server");
  layout->addWidget(PC1, 1);

  auto* bottom = SetTableClass(new QFrame(client_), "TPanel");
  bottom->setObjectName(QStringLiteral("Panel2"));
  auto* buttons = new QHBoxLayout(bottom);
  buttons->setContentsMargins(0, 0, 0, 0);
  // These buttons are shown by ModuleConnected and hidden by ShowDisconnectedState; Button1 and
  // Button11 also hide while HoldBackPages holds the pages.
  Button1 = MakeButton(bottom, "Button1", "TTntButton", "Save");
  Button11 = MakeButton(bottom, "Button11", "TTntButton", "Set default");
  TntButton4 = MakeButton(bottom, "TntButton4", "TTntButton", "Save log to file");
  btn1 = MakeButton(bottom, "btn1", "TTntButton", "Show log");
  for (QPushButton* b : {Button1, Button11, TntButton4, btn1}) buttons->addWidget(b);
  buttons->addStretch(1);
  Label52 = MakeLabel(bottom, "Label52", "TTntLabel", "Language:");
  ComboBox6 = SetTableClass(new QComboBox(bottom), "TComboBox");
  ComboBox6->setObjectName(QStringLiteral("ComboBox6"));
  ComboBox6->setMaxVisibleItems(10);
  ComboBox6->setMinimumWidth(140);
  ComboBox6->addItem(QStringLiteral("English"));
  // activated comes only from the user's choice, not from setCurrentIndex in code.
  connect(ComboBox6, &QComboBox::activated, this, [this] { ComboBox6Change(true); });
  buttons->addWidget(Label52);
  buttons->addWidget(ComboBox6);
  layout->addWidget(bottom);

  // Panel 0 holds the module text, panel 1 the monitoring LED, panel 2 the GSM icon and label;
  // ShowDisconnectedState clears the text of panel 2.
  AdvStatusBar1 = new TAdvStatusBar({190, 90, 170, 50}, this);
  AdvStatusBar1->setObjectName(QStringLiteral("AdvStatusBar1"));
  setStatusBar(AdvStatusBar1);
  TntLabel2 = MakeLabel(AdvStatusBar1, "TntLabel2", "TTntLabel", "No Module");
  AdvStatusBar1->AddChildControl(0, TntLabel2);
  VrUserLed34 = AddLed(StatusBarLed);
  AdvStatusBar1->AddChildControl(1, VrUserLed34);
  AdvStatusBar1->SetPanelText(1, QStringLiteral("Monitoring"));
  img1 = new TGsmIcon(AdvStatusBar1);
  img1->setObjectName(QStringLiteral("img1"));
  img1->hide();
  lbl1 = MakeLabel(AdvStatusBar1, "lbl1", "TTntLabel", "GSM");
  lbl1->hide();
  AdvStatusBar1->AddChildControl(2, img1);
  AdvStatusBar1->AddChildControl(2, lbl1);

  // The pages are built only after the frame and all its named controls exist.
  LogPage()->Build();
  ConnectLogPage();
  BuildWriteActions();
  AdditionalPage()->Build();
  RemotePage()->Build();
  MessagesPage()->Build();
  // The Messages page's button clicks Save itself, so both run the same handlers.
  connect(MessagesPage()->TntButton10, &QPushButton::clicked, Button1, &QPushButton::click);
  GsmPage()->Build();
  BuildCommLogPage();
  UsersPage()->Build();
  GprsPage()->Build();
  BuildLanguageControls();
  WatchPageRecordEdits();
}
