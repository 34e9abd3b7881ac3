#include "GprsPage.h"

#include "PageHost.h"
#include "TranslatableWidgets.h"

TGprsPage::TGprsPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet2"));
  SetTableClass(this, "TTntTabSheet");
}
