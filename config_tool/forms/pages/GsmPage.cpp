#include "GsmPage.h"

#include "PageHost.h"
#include "TranslatableWidgets.h"

TGsmPage::TGsmPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet6"));
  SetTableClass(this, "TTntTabSheet");
}
