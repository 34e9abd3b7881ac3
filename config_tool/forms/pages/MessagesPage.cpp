#include "MessagesPage.h"

#include "PageHost.h"
#include "TranslatableWidgets.h"

TMessagesPage::TMessagesPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet5"));
  SetTableClass(this, "TTntTabSheet");
}
