#include "UsersPage.h"

#include "PageHost.h"
#include "TranslatableWidgets.h"

TUsersPage::TUsersPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet3"));
  SetTableClass(this, "TTntTabSheet");
}
