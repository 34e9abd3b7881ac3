/*
 * Turns a raw voice-file reply into a TVoiceReply according to its two-byte kind. It also formats
 * an upload moment as the locale's short date followed by its long time without the zone field.
 */
#include "VoiceRecords.h"

#include <QLocale>

namespace {
constexpr size_t MinRecordSize = 5;
constexpr size_t LengthPos = 2;
constexpr size_t TextPos = 3;
constexpr size_t DateStoredPos = 2;
constexpr size_t YearPos = 3;
constexpr size_t DateRecordSize = 9;  // through the second at byte 8
constexpr uint8_t ErasedYear = 0xFF;

TVoiceReply LanguageReply(const tduomenys& Data) {
  TVoiceReply reply;
  const uint8_t length = Data[LengthPos];
  // A zero length leaves the reply Ignored rather than an empty Language.
  if (length == 0) return reply;
  reply.What = TVoiceReply::Kind::Language;
  reply.Language = BytesToStrRange(Data, TextPos, length);
  return reply;
}

TVoiceReply UploadDateReply(const tduomenys& Data) {
  TVoiceReply reply;
  const uint8_t year = Data[YearPos];
  if (Data[DateStoredPos] == 0 || year == 0 || year == ErasedYear) {
    reply.What = TVoiceReply::Kind::DateMissing;
    return reply;
  }
  // Reading a date needs bytes through 8, so a 5-to-8-byte record with a stored date stays
  // Ignored.
  if (Data.size() < DateRecordSize) return reply;
  // A year byte of 24 gives 2024; an impossible value such as month 13 makes the date invalid, and
  // the reply stays Ignored.
  const QDate date(2000 + year, Data[4], Data[5]);
  const QTime time(Data[6], Data[7], Data[8]);
  if (!date.isValid() || !time.isValid()) return reply;
  reply.What = TVoiceReply::Kind::Date;
  reply.UploadDate = QDateTime(date, time);
  return reply;
}
}  // namespace

TVoiceReply DecodeVoiceRecord(const tduomenys& Data) {
  if (Data.size() < MinRecordSize) return {};
  const unsigned kind = Data[0] | (Data[1] << 8);
  if (kind == VoiceLanguageIndex) return LanguageReply(Data);
  if (kind == VoiceUploadDateIndex) return UploadDateReply(Data);
  return {};
}

QString LongTimeFormatWithoutZone(const QLocale& Locale) {
  const QString format = Locale.timeFormat(QLocale::LongFormat);
  QString kept;
  bool quoted = false;
  for (const QChar c : format) {
    // Quotes are kept and only toggle quoting, so a quoted literal t survives and only unquoted t
    // letters are dropped.
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') continue;
    kept += c;
  }
  // The zone field leaves its separating blanks behind.
  return kept.simplified();
}

QString VoiceDateText(const QDateTime& Moment, const QLocale& Locale) {
  return Locale.toString(Moment.date(), QLocale::ShortFormat) + u' ' +
         Locale.toString(Moment.time(), LongTimeFormatWithoutZone(Locale));
}
