#include "RemotePage.h"

#include "PageHost.h"
#include "TranslatableWidgets.h"

TRemotePage::TRemotePage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("tntbsht1"));
  SetTableClass(this, "TTntTabSheet");
}
