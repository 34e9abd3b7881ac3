// Whole period logs, as the program's writer makes them, read whole: whatever their time
// stamps (every locale's short date and time, digits changing count from one line to the
// next, letters and high bytes in them), their text (control bytes a modem sends, letters
// of any code page at any length) and their size. Files of other writers, whose lines end
// with a lone LF or CR, read as they always did.
#include "EncryptedStrings.h"
#include "SystemCodePage.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
const std::string Passphrase = "TQW5Miren";

TLoadedStrings ReadBack(const Lines& Written) {
  QByteArray cipher;
  Rc4EncryptStream(StringsToText(Written), cipher, Passphrase);
  return StringsFromEncryptedBytes(cipher, Passphrase);
}

// A time stamp of a moment, as one locale writes it.
using TStamp = std::function<std::string(const QDateTime&)>;

std::string Formatted(const QDateTime& Moment, const char* Date, const char* Time) {
  return (QLocale::c().toString(Moment.date(), QString::fromLatin1(Date)) + u' ' +
          QLocale::c().toString(Moment.time(), QString::fromLatin1(Time)))
      .toStdString();
}

// Stamps with letters and high bytes of their code pages: Bulgarian "г." (windows-1251),
// a Greek day-half (windows-1253), English AM and PM.
std::string BulgarianStamp(const QDateTime& Moment) {
  return QLocale::c().toString(Moment.date(), QStringLiteral("d.MM.yy")).toStdString() + " \xe3. " +
         QLocale::c().toString(Moment.time(), QStringLiteral("H:mm:ss")).toStdString();
}

std::string GreekStamp(const QDateTime& Moment) {
  const bool morning = Moment.time().hour() < 12;
  return Formatted(Moment, "d/M/yyyy", "h:mm:ss") + (morning ? " \xf0\xec" : " \xec\xec");
}

std::string EnglishStamp(const QDateTime& Moment) {
  return Formatted(Moment, "M/d/yyyy", "h:mm:ss") + (Moment.time().hour() < 12 ? " AM" : " PM");
}

struct TNamedStamp {
  const char* Name;
  TStamp Stamp;
};

const std::vector<TNamedStamp>& Stamps() {
  static const std::vector<TNamedStamp> stamps = {
      {"dd.MM.yyyy HH:mm:ss", [](const QDateTime& m) { return Formatted(m, "dd.MM.yyyy", "HH:mm:ss"); }},
      {"d.MM.yy 'г.' H:mm:ss", BulgarianStamp},
      {"M/d/yyyy h:mm:ss AM", EnglishStamp},
      {"d/M/yyyy h:mm:ss πμ", GreekStamp},
      {"yyyy-MM-dd HH:mm:ss", [](const QDateTime& m) { return Formatted(m, "yyyy-MM-dd", "HH:mm:ss"); }},
      {"yyyy. MM. dd. H:mm:ss", [](const QDateTime& m) { return Formatted(m, "yyyy. MM. dd.", "H:mm:ss"); }},
      {"d. M. yyyy H:mm:ss", [](const QDateTime& m) { return Formatted(m, "d. M. yyyy", "H:mm:ss"); }},
      {"d.M.yyyy H.mm.ss", [](const QDateTime& m) { return Formatted(m, "d.M.yyyy", "H.mm.ss"); }},
      {"yyyy/M/d H:mm:ss", [](const QDateTime& m) { return Formatted(m, "yyyy/M/d", "H:mm:ss"); }},
  };
  return stamps;
}

// The moments of a log's lines: the first a second before midnight of the 9th, the rest
// from the 10th on, so that the day's digits change count after the first line.
QDateTime MomentOf(int Line) {
  const QDateTime first(QDate(2024, 3, 9), QTime(23, 59, 59));
  return first.addSecs(Line);
}

// "_comm" lines: a stamp, a TAB and a live record in hexadecimal; the last one the
// tool's "F" record.
Lines CommLog(const TStamp& Stamp, int Count) {
  Lines lines;
  for (int n = 0; n < Count; ++n) {
    std::string record = n == Count - 1 ? "46202020" : "0C1FA0";
    for (int k = 0; k < n * 7 % 59; ++k) record += "0123456789ABCDEF"[(n + k * 5) % 16];
    lines.push_back(Stamp(MomentOf(n)) + '\t' + record);
  }
  return lines;
}

// Modem traffic: a stamp and a marked piece, among them an SMS ended by Ctrl-Z, an ESC,
// Cyrillic letters (windows-1251) without blanks and with them, and a register line with
// the command after it.
std::string Letters(int Count, bool Blanks) {
  std::string text;
  for (int n = 0; n < Count; ++n) text += Blanks && n % 7 == 6 ? ' ' : static_cast<char>(0xC0 + (n * 11) % 64);
  return text;
}

Lines ModemLog(const TStamp& Stamp, int Count) {
  const std::vector<std::string> pieces = {
      ">>AT+CMGS=\"+37060000000\"", "<<> ", ">>Alarm zone 3 \x1a", "<<+CMGS: 12 ", ">>\x1b", "<<OK ",
      "<<+CMT: \"+37060000000\",,\"24/03/10\" " + Letters(30, false), ">>" + Letters(40, true) + "\x1a",
      "<<" + Letters(1000, true), ">>AT+CSQ", "<<+CSQ: 17,0 "};
  Lines lines;
  for (int n = 0; n < Count; ++n) {
    const std::string stamp = Stamp(MomentOf(n));
    if (n % 13 == 12) {
      lines.push_back(stamp + " MC55iCR:12 MC55iSR00 MC55iFlags8F TCPSR0102");
      lines.push_back(">>AT+CREG?");
      continue;
    }
    lines.push_back(stamp + ' ' + pieces[static_cast<size_t>(n) % pieces.size()]);
  }
  return lines;
}

// Every stamp, both kinds of log, from a single line up.
TEST(WholePeriodLog, EveryLogTheWriterMakesReadsWhole) {
  std::vector<std::string> wrong;
  for (const TNamedStamp& stamp : Stamps())
    for (const int count : {1, 2, 3, 7, 40, 1500})
      for (const auto& [kind, lines] : {std::pair{"_comm", CommLog(stamp.Stamp, count)},
                                        std::pair{"modem", ModemLog(stamp.Stamp, count)}}) {
        const TLoadedStrings loaded = ReadBack(lines);
        if (loaded.Status != TLoadStatus::Ok || loaded.Lines != lines)
          wrong.push_back(std::string(kind) + " log of " + std::to_string(count) + " stamped " + stamp.Name + ": " +
                          std::to_string(loaded.Lines.size()) + " lines of " + std::to_string(lines.size()));
      }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Every locale Qt knows, its short date and its time, in the code page a machine of that
// locale uses (a character the page lacks as '?'), as a log of another program might
// carry them; and the writer's own stamp.
TEST(WholePeriodLog, EveryLocalesStampReadsWhole) {
  std::vector<std::string> wrong;
  for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    const int row = RowOfCodePage(DefaultSystemCodePage(locale));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't').replace(QStringLiteral("  "), QStringLiteral(" "));
    const TStamp stamp = [&](const QDateTime& Moment) {
      return WideToAnsiByRow(locale.toString(Moment.date(), QLocale::ShortFormat) + u' ' +
                                 locale.toString(Moment.time(), timeFormat.trimmed()),
                             row);
    };
    for (const Lines& lines : {CommLog(stamp, 5), ModemLog(stamp, 5), CommLog(stamp, 200)}) {
      const TLoadedStrings loaded = ReadBack(lines);
      if (loaded.Status != TLoadStatus::Ok || loaded.Lines != lines)
        wrong.push_back(locale.name().toStdString() + " " + lines.front());
    }
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// A log larger than is read at once is judged by its start first, and read whole.
TEST(WholePeriodLog, ALongLogReadsWhole) {
  for (const Lines& lines : {CommLog(Stamps()[1].Stamp, 120000), ModemLog(Stamps()[2].Stamp, 40000)}) {
    ASSERT_GT(StringsToText(lines).size(), 4 << 20);
    const TLoadedStrings loaded = ReadBack(lines);
    EXPECT_EQ(loaded.Status, TLoadStatus::Ok);
    EXPECT_TRUE(loaded.Lines == lines) << loaded.Lines.size() << " of " << lines.size();
  }
}

// Other writers' line ends: lone LF or CR ends are the rule where they outnumber CR LF at
// the start; where they do not, a lone one is damage, as always.
TEST(WholePeriodLog, LoneLineEndsReadAsBefore) {
  struct Case {
    QByteArray text;
    TLoadStatus status;
    Lines lines;
  } cases[] = {
      {"05.03.2024 09:07:01 a\n", TLoadStatus::Ok, {"05.03.2024 09:07:01 a"}},
      {"05.03.2024 09:07:01 a\r", TLoadStatus::Ok, {"05.03.2024 09:07:01 a"}},
      {"05.03.2024 09:07:01 a\n05.03.2024 09:07:02 b\n", TLoadStatus::Ok,
       {"05.03.2024 09:07:01 a", "05.03.2024 09:07:02 b"}},
      {"05.03.2024 09:07:01 a\r\n05.03.2024 09:07:02 b\n05.03.2024 09:07:03 c\r", TLoadStatus::Ok,
       {"05.03.2024 09:07:01 a", "05.03.2024 09:07:02 b", "05.03.2024 09:07:03 c"}},
      {"05.03.2024 09:07:01 a\r\n05.03.2024 09:07:02 b\n", TLoadStatus::Damaged, {"05.03.2024 09:07:01 a"}},
  };
  for (const Case& c : cases) {
    QByteArray cipher;
    Rc4EncryptStream(c.text, cipher, Passphrase);
    const TLoadedStrings loaded = StringsFromEncryptedBytes(cipher, Passphrase);
    EXPECT_EQ(loaded.Status, c.status) << c.text.toStdString();
    EXPECT_EQ(loaded.Lines, c.lines) << c.text.toStdString();
  }
}

}  // namespace
