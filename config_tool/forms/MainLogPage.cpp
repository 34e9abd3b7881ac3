// The Log page: the module's live status groups and the read and monitoring buttons.
#include "Indicators.h"
#include "Main.h"
#include "StatusDisplay.h"
#include "TranslatableWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Builds a QString from the view's explicit length, so the view does not need to end in a null
// character.
QString Latin(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// The group gets the table class "TGroupBox" and an object name, so the translation table can find
// it; the caption given here is shown until a table is applied.
QGroupBox* MakeGroup(QWidget* parent, const char* Name, const char* Caption) {
  auto* group = SetTableClass(new QGroupBox(QString::fromLatin1(Caption), parent), "TGroupBox");
  group->setObjectName(QString::fromLatin1(Name));
  return group;
}

// The label's name is "Label" followed by the LED's name, so a caption is found in the table
// through the LED it stands beside.
QLabel* CaptionLabel(QWidget* parent, std::string_view LedName, std::string_view Caption) {
  auto* label = SetTableClass(new QLabel(Latin(Caption), parent), "TLabel");
  label->setObjectName(QStringLiteral("Label") + Latin(LedName));
  return label;
}

// Gives each status group the same cell spacing, and puts a column stretch at the grid's current
// column count so that column takes the spare width.
QGridLayout* LedGrid(QGroupBox* group) {
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->setColumnStretch(grid->columnCount(), 1);
  return grid;
}
}  // namespace

// Every control here is placed by a layout, so the caption-widening pass that runs after a
// language switch skips them; longer translated captions grow through the layouts instead.
void TForm1::BuildLogPage() {
  auto* page = new QVBoxLayout(TntTabSheet1);
  auto* status = MakeGroup(TntTabSheet1, "GroupBoxStatus", "Status");
  auto* groups = new QHBoxLayout(status);
  page->addWidget(status);

  auto* flags = MakeGroup(status, "GroupBoxMC55iFlags", "MC55i Flags");
  auto* flagGrid = LedGrid(flags);
  // One row counter is shared by the four groups and is reset before each one; it is advanced only
  // after both cells of a row are filled.
  int row = 0;
  for (const LedBit& led : MC55iFlagLeds) {
    flagGrid->addWidget(AddLed(led.Led), row, 0);
    flagGrid->addWidget(CaptionLabel(flags, led.Led, led.Caption), row++, 1);
  }
  // A stretch on the row after the last LED keeps the rows at the top of the group when a
  // neighbouring group is taller.
  flagGrid->setRowStretch(row, 1);

  auto* control = MakeGroup(status, "GroupBoxMC55iControl", "MC55i Control");
  auto* controlGrid = LedGrid(control);
  auto* request = SetTableClass(new QLabel(QStringLiteral("Request"), control), "TLabel");
  request->setObjectName(QStringLiteral("LabelRequest"));
  auto* process = SetTableClass(new QLabel(QStringLiteral("Process"), control), "TLabel");
  process->setObjectName(QStringLiteral("LabelProcess"));
  controlGrid->addWidget(request, 0, 0);
  controlGrid->addWidget(process, 0, 1);
  // Row 0 holds the Request and Process headers, so the LED rows start at 1 and each LED stands
  // under its header.
  row = 1;
  for (const ControlRow& r : MC55iControlRows) {
    controlGrid->addWidget(AddLed(r.RequestLed), row, 0, Qt::AlignHCenter);
    controlGrid->addWidget(AddLed(r.ProcessLed), row, 1, Qt::AlignHCenter);
    // The caption takes its name from the request LED, so each control row has one caption name.
    controlGrid->addWidget(CaptionLabel(control, r.RequestLed, r.Caption), row++, 2);
  }
  controlGrid->setRowStretch(row, 1);

  auto* tcp = MakeGroup(status, "GroupBoxTCPEngine", "TCP Engine");
  auto* tcpGrid = LedGrid(tcp);
  row = 0;
  for (const LedBit& led : TcpEngineLeds) {
    tcpGrid->addWidget(AddLed(led.Led), row, 0);
    // The caption spans columns 1 and 2, which keeps column 2 free for the counter values added
    // below.
    tcpGrid->addWidget(CaptionLabel(tcp, led.Led, led.Caption), row++, 1, 1, 2);
  }
  // Makes a caption named "Caption" plus the name and a value label named with the name alone; the
  // value label, which starts at "0", is stored in the member passed in.
  auto addCounter = [&](QLabel*& value, const char* name, const char* caption) {
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(caption), tcp), "TLabel");
    label->setObjectName(QStringLiteral("Caption") + QString::fromLatin1(name));
    value = SetTableClass(new QLabel(QStringLiteral("0"), tcp), "TLabel");
    value->setObjectName(QString::fromLatin1(name));
    tcpGrid->addWidget(label, row, 0, 1, 2);
    tcpGrid->addWidget(value, row++, 2);
  };
  addCounter(Label31, "Label31", "Buff mess cnt:");
  addCounter(Label33, "Label33", "Sent mess cnt:");
  tcpGrid->setRowStretch(row, 1);

  auto* rux = MakeGroup(status, "GroupBoxRUX2Flags", "RUX2 Flags");
  auto* ruxGrid = LedGrid(rux);
  struct {
    std::string_view led, caption;
  } ruxLeds[] = {{BusyLed, "Busy"}, {MonitoringLed, "Monitoring"}, {ErrorLed, "Error"}};
  row = 0;
  for (const auto& led : ruxLeds) {
    ruxGrid->addWidget(AddLed(led.led), row, 0);
    ruxGrid->addWidget(CaptionLabel(rux, led.led, led.caption), row++, 1);
  }
  // This label is named after the level bar it stands above.
  auto* signal = SetTableClass(new QLabel(QStringLiteral("GSM signal"), rux), "TLabel");
  signal->setObjectName(QStringLiteral("LabelVrLevelBar1"));
  VrLevelBar1 = new TVrLevelBar(rux);
  VrLevelBar1->setObjectName(QStringLiteral("VrLevelBar1"));
  // The signal caption and its bar each fill a whole row across both columns, below the LEDs.
  ruxGrid->addWidget(signal, row++, 0, 1, 2);
  ruxGrid->addWidget(VrLevelBar1, row++, 0, 1, 2);
  ruxGrid->setRowStretch(row, 1);

  // The groups stand side by side, and the final stretch keeps them at the left edge.
  for (QGroupBox* g : {flags, control, tcp, rux}) groups->addWidget(g);
  groups->addStretch(1);

  auto* buttons = new QHBoxLayout;
  // The read button and the other two carry different table classes, so the table must list each
  // under its own class.
  TntButton7 = SetTableClass(new QPushButton(QStringLiteral("Read settings"), TntTabSheet1), "TTntButton");
  TntButton7->setObjectName(QStringLiteral("TntButton7"));
  Button15 = SetTableClass(new QPushButton(QStringLiteral("Set monitoring"), TntTabSheet1), "TButton");
  Button15->setObjectName(QStringLiteral("Button15"));
  Button14 = SetTableClass(new QPushButton(QStringLiteral("Testing"), TntTabSheet1), "TButton");
  Button14->setObjectName(QStringLiteral("Button14"));
  for (QPushButton* b : {TntButton7, Button15, Button14}) buttons->addWidget(b);
  buttons->addStretch(1);
  page->addLayout(buttons);
  page->addStretch(1);

  connect(TntButton7, &QPushButton::clicked, this, &TForm1::TntButton7Click);
  connect(Button15, &QPushButton::clicked, this, &TForm1::Button15Click);
}
