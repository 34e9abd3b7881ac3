#pragma once
// The GPRS Reporting page: the two reporting channels, mobile data, heartbeat, SIM PIN
// and modem restart.
#include <QWidget>

class PageHost;

class TGprsPage : public QWidget {
  Q_OBJECT

 public:
  TGprsPage(PageHost& Host, QWidget* Parent);

 private:
  PageHost& host_;
};
