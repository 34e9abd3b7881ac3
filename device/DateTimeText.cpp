#include "DateTimeText.h"

#include <QLocale>

std::string ShortDateTimeText(const QDateTime& Moment) {
  const QString text = QLocale::system().toString(Moment.date(), QLocale::ShortFormat) + u' ' +
                       Moment.time().toString(QStringLiteral("HH:mm:ss"));
  return text.toLatin1().toStdString();
}
