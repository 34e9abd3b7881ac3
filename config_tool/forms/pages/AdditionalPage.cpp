#include "AdditionalPage.h"

#include "PageHost.h"
#include "TranslatableWidgets.h"

TAdditionalPage::TAdditionalPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet4"));
  SetTableClass(this, "TTntTabSheet");
}
