#pragma once
// The module's voice-file records ($A0 replies): the language of its voice files and
// the date and time they were uploaded.
#include "mytypes.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <string>

// Request indexes, which are also the record kinds of the replies.
inline constexpr uint8_t VoiceLanguageIndex = 0;
inline constexpr uint8_t VoiceUploadDateIndex = 1;

struct TVoiceReply {
  enum class Kind {
    Ignored,      // nothing to show: short record, other kind, no text, unreadable date
    Language,     // Language holds the text (empty when its length leaves the record)
    DateMissing,  // the module keeps no upload date
    Date,         // UploadDate holds it
  };
  Kind What = Kind::Ignored;
  std::string Language;  // single-byte
  QDateTime UploadDate;
};

// Bytes 0-1: kind, low byte first. Kind 0: byte 2 the text length, the text from byte 3.
// Kind 1: byte 2 is 0 when no date is stored, bytes 3-8 year - 2000 (0 or 255: none),
// month, day, hour, minute, second.
TVoiceReply DecodeVoiceRecord(const tduomenys& Data);

// The locale's long time format without its time-zone field: the module's clock keeps
// no zone.
QString LongTimeFormatWithoutZone(const QLocale& Locale);
// The locale's short date and long time.
QString VoiceDateText(const QDateTime& Moment, const QLocale& Locale = QLocale::system());
