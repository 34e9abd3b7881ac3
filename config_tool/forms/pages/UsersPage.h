#pragma once
// The Users page: the five user phones, their report options and the SMS/PSTN control word.
#include <QWidget>

class PageHost;

class TUsersPage : public QWidget {
  Q_OBJECT

 public:
  TUsersPage(PageHost& Host, QWidget* Parent);

 private:
  PageHost& host_;
};
