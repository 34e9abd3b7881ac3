// The module's voice-file records: language text and upload date, bounds-safe.
#include "VoiceRecords.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {
// The full record size of a reply; Record pads shorter heads to it.
constexpr size_t ReplySize = 59;

// A record as the reply passes it: the given leading bytes, zeros up to 59 bytes.
tduomenys Record(std::initializer_list<uint8_t> Head, size_t Size = ReplySize) {
  tduomenys record(Head);
  // resize pads with zeros, and it would also cut a head longer than Size.
  record.resize(Size, 0);
  return record;
}

// Bytes 0–1 form the kind with the high byte counting, so {0, 1} is 256. Byte 2 is the text length
// and the text starts at byte 3. Length 56 ends exactly at byte 59, while 57 overruns and yields
// empty text. Length 0 or a record under five bytes is ignored.
TEST(VoiceRecords, LanguageRecords) {
  using K = TVoiceReply::Kind;
  struct Case {
    const char* name;
    tduomenys record;
    K kind;
    std::string language;
  } cases[] = {
      {"two letters", Record({0, 0, 2, 'e', 'n'}), K::Language, "en"},
      {"length 0 changes nothing", Record({0, 0, 0, 'e', 'n'}), K::Ignored, ""},
      {"single-byte text", Record({0, 0, 3, 'l', 't', 0xE0}), K::Language, "lt\xE0"},
      {"text up to the last byte", Record({0, 0, 56, 'x'}), K::Language, std::string("x") + std::string(55, '\0')},
      {"length past the record", Record({0, 0, 57, 'x'}), K::Language, ""},
      {"five bytes", Record({0, 0, 2, 'e', 'n'}, 5), K::Language, "en"},
      {"four bytes", Record({0, 0, 1, 'e'}, 4), K::Ignored, ""},
      {"empty", tduomenys{}, K::Ignored, ""},
      {"kind 2", Record({2, 0, 2, 'e', 'n'}), K::Ignored, ""},
      {"kind 256: high byte counts", Record({0, 1, 2, 'e', 'n'}), K::Ignored, ""},
  };
  for (const Case& c : cases) {
    const TVoiceReply reply = DecodeVoiceRecord(c.record);
    EXPECT_EQ(reply.What, c.kind) << c.name;
    EXPECT_EQ(reply.Language, c.language) << c.name;
  }
}

// A kind-1 record holds a stored-date flag in byte 2, then year minus 2000, month, day, hour,
// minute and second. Year 0 or 255 means no date, even in a five-byte record. Impossible dates, or
// a record ending before the second, are ignored.
TEST(VoiceRecords, UploadDateRecords) {
  using K = TVoiceReply::Kind;
  struct Case {
    const char* name;
    tduomenys record;
    K kind;
    QDateTime date;
  } cases[] = {
      {"15 March 2024 13:45:00", Record({1, 0, 1, 24, 3, 15, 13, 45, 0}), K::Date,
       QDateTime(QDate(2024, 3, 15), QTime(13, 45, 0))},
      {"year 2000 + 254", Record({1, 0, 1, 254, 12, 31, 23, 59, 59}), K::Date,
       QDateTime(QDate(2254, 12, 31), QTime(23, 59, 59))},
      {"no date stored", Record({1, 0, 0, 24, 3, 15, 13, 45, 0}), K::DateMissing, {}},
      {"year 0", Record({1, 0, 1, 0, 3, 15, 13, 45, 0}), K::DateMissing, {}},
      {"erased year 255", Record({1, 0, 1, 255, 255, 255, 255, 255, 255}), K::DateMissing, {}},
      {"erased, five bytes", Record({1, 0, 1, 255, 255}, 5), K::DateMissing, {}},
      {"month 13", Record({1, 0, 1, 24, 13, 15, 13, 45, 0}), K::Ignored, {}},
      {"30 February", Record({1, 0, 1, 24, 2, 30, 13, 45, 0}), K::Ignored, {}},
      {"hour 24", Record({1, 0, 1, 24, 3, 15, 24, 0, 0}), K::Ignored, {}},
      {"second 60", Record({1, 0, 1, 24, 3, 15, 13, 45, 60}), K::Ignored, {}},
      {"record ends before the second", Record({1, 0, 1, 24, 3, 15, 13, 45}, 8), K::Ignored, {}},
      {"record ends at the second", Record({1, 0, 1, 24, 3, 15, 13, 45, 7}, 9), K::Date,
       QDateTime(QDate(2024, 3, 15), QTime(13, 45, 7))},
  };
  for (const Case& c : cases) {
    const TVoiceReply reply = DecodeVoiceRecord(c.record);
    EXPECT_EQ(reply.What, c.kind) << c.name;
    EXPECT_EQ(reply.UploadDate, c.date) << c.name;
  }
}

TEST(VoiceRecords, DateTextIsTheLocalesShortDateAndLongTimeWithoutAZone) {
  const QDateTime moment(QDate(2024, 3, 15), QTime(13, 45, 0));
  struct Case {
    const char* locale;
    const char* time;
  } cases[] = {
      {"en_US", "1:45:00 PM"},  // a 12-hour clock stays one
      {"de_DE", "13:45:00"},
      {"fr_CA", "13 h 45 min 00 s"},  // quoted texts are kept
      {"zh_CN", "13:45:00"},          // the zone came first there
  };
  for (const Case& c : cases) {
    const QLocale locale(QString::fromLatin1(c.locale));
    // The expected text is the locale's short date, one space, and the long time with no zone.
    // Each case spells that time out, since the locales place or word it differently.
    EXPECT_EQ(VoiceDateText(moment, locale), locale.toString(moment.date(), QLocale::ShortFormat) + " " + c.time)
        << c.locale;
  }
}
}  // namespace
