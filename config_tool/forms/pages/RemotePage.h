#pragma once
// The Remote server page: a second server the module may report to.
#include <QWidget>

class PageHost;

class TRemotePage : public QWidget {
  Q_OBJECT

 public:
  TRemotePage(PageHost& Host, QWidget* Parent);

 private:
  PageHost& host_;
};
