#pragma once
// The Additional settings page: alarm-server options, control users, owner and USB password.
#include <QWidget>

class PageHost;

class TAdditionalPage : public QWidget {
  Q_OBJECT

 public:
  TAdditionalPage(PageHost& Host, QWidget* Parent);

 private:
  PageHost& host_;
};
