#include "LogPage.h"

#include "PageHost.h"
#include "TranslatableWidgets.h"

TLogPage::TLogPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet1"));
  SetTableClass(this, "TTntTabSheet");
}
