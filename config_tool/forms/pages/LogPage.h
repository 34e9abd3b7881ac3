#pragma once
// The Log page: the module's status, the communication log and the service tools.
#include <QWidget>

class PageHost;

class TLogPage : public QWidget {
  Q_OBJECT

 public:
  TLogPage(PageHost& Host, QWidget* Parent);

 private:
  PageHost& host_;
};
