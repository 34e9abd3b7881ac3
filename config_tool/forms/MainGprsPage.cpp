// The GPRS Reporting page.
#include "Indicators.h"
#include "Main.h"
#include "StatusDisplay.h"
#include "TranslatableWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

void TForm1::BuildGprsCommunicationGroup() {
  auto* page = new QVBoxLayout(TntTabSheet2);
  auto* group = SetTableClass(new QGroupBox(QStringLiteral("GPRS Communication"), TntTabSheet2), "TGroupBox");
  group->setObjectName(QStringLiteral("GroupBoxGPRSCommunication"));
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(3);
  int row = 0;
  for (const MirrorLed& m : GprsMirrorLeds) {
    TVrUserLed* led = AddLed(m.Mirror);
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(m.Caption.data(), m.Caption.size()), group), "TLabel");
    label->setObjectName(QStringLiteral("Label") + led->objectName());
    grid->addWidget(led, row, 0);
    grid->addWidget(label, row++, 1, 1, 2);
    // "Powered Up" is kept in step but never shown here.
    if (m.Mirror == "VrUserLed37") {
      led->hide();
      label->hide();
    }
  }
  VrLevelBar2 = new TVrLevelBar(group);
  VrLevelBar2->setObjectName(QStringLiteral("VrLevelBar2"));
  grid->addWidget(VrLevelBar2, row++, 0, 1, 3);
  auto addCounter = [&](QLabel*& value, const char* name, const char* caption) {
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(caption), group), "TLabel");
    label->setObjectName(QStringLiteral("Caption") + QString::fromLatin1(name));
    value = SetTableClass(new QLabel(QStringLiteral("0"), group), "TLabel");
    value->setObjectName(QString::fromLatin1(name));
    grid->addWidget(label, row, 0, 1, 2);
    grid->addWidget(value, row++, 2);
  };
  addCounter(Label129, "Label129", "Buffer message count:");
  addCounter(Label131, "Label131", "Sent message count:");
  grid->setColumnStretch(3, 1);
  page->addWidget(group, 0, Qt::AlignLeft | Qt::AlignTop);
  page->addStretch(1);
}
