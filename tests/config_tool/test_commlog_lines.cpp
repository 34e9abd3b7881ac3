/*
 * Tests the pure helpers behind the communication log. They cover cleaning raw modem text, the
 * direction marks and register prefix on each line, and the time stamp. They also cover reading
 * operator, access-technology and firmware-update facts from modem lines, and naming, placing and
 * encrypting the saved period files.
 */
#include "AppSettings.h"
#include "CommunicationLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

TEST(CommLogLine, CleaningDropsCrTurnsLfIntoABlankAndNulIntoADot) {
  EXPECT_EQ(CleanUsartText("OK\r\n"), "OK ");
  // Each CR is dropped and each LF becomes one blank. The leading pair gives one blank, the
  // doubled pair in the middle gives two, and the trailing pair gives one.
  EXPECT_EQ(CleanUsartText("\r\n+CSQ: 17,0\r\n\r\nOK\r\n"), " +CSQ: 17,0  OK ");
  // Only NUL is replaced; other control and high bytes pass through unchanged.
  EXPECT_EQ(CleanUsartText("a\0b\x1a\xff"s), "a.b\x1a\xff");
  EXPECT_EQ(CleanUsartText(""), "");
}

TEST(CommLogLine, MarksTheDirectionAndPutsRegistersBeforeOutgoingText) {
  const TLastStatus status{0x0102, 0x12, 0x00, 0x8F};
  // Both one-byte registers and the flags print as two uppercase hex digits, and TCPSR as four, so
  // 0x0102 becomes "0102".
  EXPECT_EQ(RegisterPrefix(status), "MC55iCR:12 MC55iSR00 MC55iFlags8F TCPSR0102");
  EXPECT_EQ(RegisterPrefix({0xABCD, 0xFF, 0x0A, 0x00}), "MC55iCR:FF MC55iSR0A MC55iFlags00 TCPSRABCD");
  EXPECT_EQ(MarkUsartText("AT", true), ">>AT");
  EXPECT_EQ(MarkUsartText("OK ", false), "<<OK ");
  // The prefix goes only before outgoing text, joined to it by CRLF. Incoming text ignores the
  // status, as the next line shows.
  EXPECT_EQ(MarkUsartText("AT", true, &status), "MC55iCR:12 MC55iSR00 MC55iFlags8F TCPSR0102\r\n>>AT");
  EXPECT_EQ(MarkUsartText("OK", false, &status), "<<OK");
}

TEST(CommLogLine, TimeStampIsTheShortDateAndTheTime) {
  const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 3));
  const std::string text = UsartDateTimeText(moment);
  // The expected date comes from the system locale's short format, so the test holds under any
  // locale, while the time is always zero-padded.
  EXPECT_EQ(text, QLocale::system().toString(moment.date(), QLocale::ShortFormat).toStdString() + " 09:07:03");
}

struct ModemCase {
  const char* line;
  bool fota, reset, changed;
  std::optional<std::string> code, name, tech;
};

TEST(ModemLine, OperatorTechnologyAndFirmwareUpdateFacts) {
  // Format 2 in the second field yields a code; formats 0 and 1 yield a name. A missing or empty
  // quoted field means no change. Outgoing AT+COPS= and ATE0 count as operator resets.
  const ModemCase cases[] = {
      {"<< +COPS: 0,2,\"24601\",7  OK ", false, false, true, "24601", {}, "LTE"},
      {"<< +COPS: 0,0,\"Tele2 LT\",2", false, false, true, {}, "Tele2 LT", "3G"},
      {"<< +COPS: 1,1,\"T2\",0", false, false, true, {}, "T2", "2G"},
      {"<< +COPS: 0,2,\"24602\",3", false, false, true, "24602", {}, "2G"},
      {"<< +COPS: 0,2,\"24602\",6", false, false, true, "24602", {}, "3G"},
      {"<< +COPS: 0", false, false, false, {}, {}, {}},
      {"<< +COPS: 0,2", false, false, false, {}, {}, {}},
      {"<< +COPS: 0,2,\"\"", false, false, false, {}, {}, {}},
      // Technology present but unknown: the texts stay, the change is still shown.
      {"<< +COPS: 0,2,\"24601\",9", false, false, true, "24601", {}, {}},
      {"<< +COPS: 0,2,\"24601\",x", false, false, true, "24601", {}, {}},
      {"<< +COPS: 0,2,\"24601\",99999999999", false, false, true, "24601", {}, {}},
      {"<<+COPS:", false, false, false, {}, {}, {}},
      {">>AT+COPS=1,2,\"24601\"", false, true, true, {}, {}, {}},
      {">>ATE0", false, true, true, {}, {}, {}},
      {"<< ^SYSSTART FOTA 3", true, false, false, {}, {}, {}},
      {"<<OK ", false, false, false, {}, {}, {}},
  };
  for (const ModemCase& c : cases) {
    const TModemLineFacts facts = ParseModemLine(c.line);
    EXPECT_EQ(facts.FirmwareUpdate, c.fota) << c.line;
    EXPECT_EQ(facts.OperatorReset, c.reset) << c.line;
    EXPECT_EQ(facts.OperatorChanged, c.changed) << c.line;
    EXPECT_EQ(facts.OperatorCode, c.code) << c.line;
    EXPECT_EQ(facts.OperatorName, c.name) << c.line;
    EXPECT_EQ(facts.AccessTech, c.tech) << c.line;
  }
}

TEST(ModemLine, AccessTechnologyNames) {
  const char* expected[] = {"2G", "2G", "3G", "2G", "3G", "3G", "3G", "LTE"};
  // Codes 0 to 7 map to a generation; anything outside that range has no name.
  for (int code = 0; code < 8; ++code) EXPECT_EQ(AccessTechnologyName(code), expected[code]) << code;
  for (int code : {-1, 8, 255}) EXPECT_EQ(AccessTechnologyName(code), std::nullopt) << code;
}

TEST(PeriodLogFiles, NameIsStartAndEndWithoutLeadingZeros) {
  const QDate day(2024, 3, 5);
  // Seconds are dropped and no part is zero-padded, so 09:07:59 gives "9_7".
  EXPECT_EQ(PeriodLogName(QDateTime(day, QTime(9, 7, 59)), QDateTime(day, QTime(14, 30))),
            "2024_3_5 9_7 - 2024_3_5 14_30");
  EXPECT_EQ(PeriodLogName(QDateTime(QDate(2023, 12, 31), QTime(23, 59)), QDateTime(QDate(2024, 1, 1), QTime(0, 0))),
            "2023_12_31 23_59 - 2024_1_1 0_0");
}

// A name either file of the pair already has gets the next free counter, for both files.
TEST(PeriodLogFiles, ATakenNameGetsACounterBeforeTheExtension) {
  const QString name = QStringLiteral("2024_3_5 9_7 - 2024_3_5 9_7");
  struct Case {
    QStringList existing;
    QString free;
  } cases[] = {
      {{}, name},
      {{name + ".rxl"}, name + " (2)"},
      {{name + "_comm.rxl"}, name + " (2)"},
      {{name + ".rxl", name + " (2)_comm.rxl"}, name + " (3)"},
      {{name + " (2).rxl"}, name},
  };
  // A fresh temporary folder per case keeps files from earlier cases from taking names.
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // Opening a file for writing creates it empty, which is enough to take the name.
    for (const QString& file : c.existing) QFile(folder + file).open(QIODevice::WriteOnly);
    // The last case shows that a free base name wins even when " (2)" is taken.
    EXPECT_EQ(FreePeriodLogName(folder, name), c.free) << c.existing.join(", ").toStdString();
  }
}

TEST(PeriodLogFiles, FolderIsLogsUnderTheDataFolder) {
  EXPECT_EQ(PeriodLogFolder("/data/RUX6 Loader/"), QString("/data/RUX6 Loader/Logs/"));
  // A missing trailing slash is added, and an empty data folder gives a relative "Logs/".
  EXPECT_EQ(PeriodLogFolder("/data/RUX6 Loader"), QString("/data/RUX6 Loader/Logs/"));
  EXPECT_EQ(PeriodLogFolder(""), QString("Logs/"));
}

TEST(PeriodLogFiles, PassphraseIsASettingWithTheBuiltInDefault) {
  QTemporaryDir home;
  // The environment variable points the settings file at the temporary folder.
  qputenv("RUX6_HOME", home.path().toUtf8());
  struct Case {
    const char* ini;
    const char* passphrase;
  } cases[] = {
      {nullptr, "TQW5Miren"},
      {"[Settings]\nLogPassphrase=\n", "TQW5Miren"},
      {"[settings]\nlogpassphrase=Another phrase\n", "Another phrase"},
  };
  for (const auto& c : cases) {
    // Removing the file first keeps one case's settings from leaking into the next; the nullptr
    // case leaves no file at all.
    QFile::remove(home.filePath("Settings.ini"));
    if (c.ini) {
      QFile f(home.filePath("Settings.ini"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.ini);
    }
    EXPECT_EQ(LogPassphrase(), c.passphrase);
  }
  // Unset so that later tests do not read a folder deleted when this test ends.
  qunsetenv("RUX6_HOME");
}

}  // namespace
