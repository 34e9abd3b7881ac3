#pragma once
#include <QDateTime>

#include <string>

// The time stamp of log lines and rows: the locale's short date, then HH:mm:ss (the
// locale's long time format would add a zone name).
std::string ShortDateTimeText(const QDateTime& Moment);
