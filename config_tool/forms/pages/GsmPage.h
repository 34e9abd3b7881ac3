#pragma once
// The GSM Networks page: automatic or chosen networks and the radio technology.
#include <QWidget>

class PageHost;

class TGsmPage : public QWidget {
  Q_OBJECT

 public:
  TGsmPage(PageHost& Host, QWidget* Parent);

 private:
  PageHost& host_;
};
