#pragma once
// The Messages page: the SMS phrase slots and the two additional SMS texts.
#include <QWidget>

class PageHost;

class TMessagesPage : public QWidget {
  Q_OBJECT

 public:
  TMessagesPage(PageHost& Host, QWidget* Parent);

 private:
  PageHost& host_;
};
