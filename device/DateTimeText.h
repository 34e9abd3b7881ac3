#pragma once
// The time stamp of log lines, rows and compact-log events, made here alone: the
// locale's short date, a blank and HH:mm:ss (the locale's long time format would add a
// zone name).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <string>

// For the screen: every character of the locale's text kept.
QString DateTimeText(const QDate& Date, const QTime& Time);
QString DateTimeText(const QDateTime& Moment);

// For a line of a single-byte file: the same text in the system code page, or, when that
// code page cannot hold it, yyyy-MM-dd HH:mm:ss in Latin digits.
std::string DateTimeFileText(const QDateTime& Moment);
