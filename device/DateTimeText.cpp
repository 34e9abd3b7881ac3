/*
 * Formats a moment as the locale's short date and a fixed 24-hour time; for files, that text goes
 * to the system code page, or falls back to a numeric form.
 */
#include "DateTimeText.h"

#include "SystemCodePage.h"

#include <QLocale>

namespace {
const QString TimeFormat = QStringLiteral("HH:mm:ss");
const QString NumericDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

QString DateTimeText(const QDate& Date, const QTime& Time) {
  // QLocale::c() gives the time Latin digits whatever the user's locale, while the date follows
  // the locale.
  return QLocale().toString(Date, QLocale::ShortFormat) + u' ' + QLocale::c().toString(Time, TimeFormat);
}

QString DateTimeText(const QDateTime& Moment) { return DateTimeText(Moment.date(), Moment.time()); }

std::string DateTimeFileText(const QDateTime& Moment) {
  const QString text = DateTimeText(Moment);
  if (FitsSystemCodePage(text)) return ToSystemCodePage(text);
  const QLocale c = QLocale::c();
  return (c.toString(Moment.date(), NumericDateFormat) + u' ' + c.toString(Moment.time(), TimeFormat)).toStdString();
}
