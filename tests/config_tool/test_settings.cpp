/*
 * Tests the settings layer: IniFile, which reads an INI file without regard to letter case or
 * surrounding blanks and rewrites it keeping every line it does not touch, and the free functions
 * that reopen Settings.ini in the folder named by the home environment variable on each call. Each
 * TEST_F gets its own QTemporaryDir, so no file from one test reaches another. Writes go through
 * WriteString and then Save, and the file changes only when Save succeeds. The last tests are
 * tables for the pure helpers that turn stored texts into modes, a code page and a window
 * placement.
 */
#include "AppSettings.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "FileSizeLimit.h"
#include "StartupSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// An unopenable file gives an empty array, so a file that was never created compares equal to "".
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on and fails
// later on the file's content.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class LoaderIniFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Only names the file; nothing exists there until WriteAll or Save creates it.
  QString path() const { return dir.filePath("Settings.ini"); }
};

TEST_F(LoaderIniFile, ReadsIgnoringLetterCaseAndBlanks) {
  // The leading "; comment" line is skipped, blanks around key and value are trimmed, and posx=99
  // sits in [Other], so a match must come from the section asked for.
  WriteAll(path(), "; comment\n[settings]\n  Language = Lietuviu \nPOSX=12\n[Other]\nposx=99\n");
  IniFile ini(path());
  EXPECT_EQ(ini.ReadString("Settings", "language", "English"), "Lietuviu");
  EXPECT_EQ(ini.ReadInteger("SETTINGS", "posX", 0), 12);
  EXPECT_EQ(ini.ReadString("Settings", "Missing", "dflt"), "dflt");
  // A section that is absent yields the default just as a missing key does.
  EXPECT_EQ(ini.ReadString("Nowhere", "posX", "0"), "0");
}

TEST_F(LoaderIniFile, MissingFileGivesDefaults) {
  IniFile ini(dir.filePath("absent.ini"));
  EXPECT_EQ(ini.ReadString("Settings", "Language", "English"), "English");
  // With no file at all, every read returns its default, true included.
  EXPECT_TRUE(ini.ReadBool("Settings", "DEBUG", true));
}

// Traced from the table: a value that parses as an integer, decimal or with a $ or 0x prefix, is
// true unless it is zero; "yes", "" and "1.5" are not integers and leave the default.
TEST_F(LoaderIniFile, IntegersServeAsBooleans) {
  struct Case {
    const char* stored;
    bool defaultValue;
    bool expected;
  } cases[] = {
      {"0", true, false},   {"1", false, true},  {"-3", false, true}, {"$10", false, true},
      {"0x0", true, false}, {"yes", true, true}, {"yes", false, false}, {"", true, true},
      {"1.5", false, false},
  };
  for (const auto& c : cases) {
    WriteAll(path(), QByteArray("[Settings]\nDEBUG=") + c.stored + "\n");
    // A new IniFile per case, so each read sees only the bytes just written.
    EXPECT_EQ(IniFile(path()).ReadBool("Settings", "DEBUG", c.defaultValue), c.expected) << c.stored;
  }
}

TEST_F(LoaderIniFile, WritingKeepsEverythingElse) {
  WriteAll(path(), "; kept\r\n[Settings]\r\nposX=1\r\nCustom=abc\r\n\r\n[Tail]\r\nx=y\r\n");
  IniFile ini(path());
  // The key is matched case-insensitively but keeps its stored spelling, so "posX=250" replaces
  // "posX=1".
  ini.WriteString("settings", "POSX", "250");      // existing key keeps its spelling
  ini.WriteString("Settings", "Language", "Eesti");  // new key joins its section
  ini.WriteString("New", "k", "v");                  // new section at the end
  ASSERT_TRUE(ini.Save());
  // The new key goes after the section's last key and before its blank line, and the new section
  // follows a blank line at the end, all with the file's CR LF ends.
  EXPECT_EQ(ReadAll(path()),
            "; kept\r\n[Settings]\r\nposX=250\r\nCustom=abc\r\nLanguage=Eesti\r\n\r\n[Tail]\r\nx=y\r\n\r\n[New]\r\nk=v\r\n");
}

TEST_F(LoaderIniFile, ValueCannotBreakTheLineStructure) {
  IniFile ini(path());
  ini.WriteString("Settings", "PhoneNumber", "123\n[Evil]\r\nx=1");
  ASSERT_TRUE(ini.Save());
  IniFile again(path());
  // Each CR and each LF becomes one space, so "\r\n" turns into two spaces and the [Evil] text
  // stays inside the value instead of opening a section.
  EXPECT_EQ(again.ReadString("Settings", "PhoneNumber", ""), "123 [Evil]  x=1");
  EXPECT_EQ(again.ReadString("Evil", "x", "none"), "none");
}

TEST_F(LoaderIniFile, FailedWriteIsReportedAndCreatesNothing) {
  // A plain file called blocker makes creating the folder blocker/ fail.
  WriteAll(dir.filePath("blocker"), "a file where a folder should be");
  IniFile ini(dir.filePath("blocker/Settings.ini"));
  ini.WriteString("Settings", "posX", "1");
  TSaveFailure failure;
  EXPECT_FALSE(ini.Save(&failure));
  EXPECT_EQ(failure.Step, TSaveStep::CreateFolder);
  EXPECT_FALSE(failure.Reason.isEmpty());
  // The failed Save leaves the blocking file exactly as it was.
  EXPECT_EQ(ReadAll(dir.filePath("blocker")), "a file where a folder should be");
}

// The end of the first line decides the end of every line written; a last line that had no end
// gets one.
TEST_F(LoaderIniFile, LinesEndAtCrLfLfOrALoneCrAndKeepTheirEndWhenWritten) {
  struct Case {
    const char* name;
    QByteArray stored;
    QByteArray written;  // after posX=5 is written
  } cases[] = {
      {"CR LF", "[Settings]\r\nCode=48061\r\n", "[Settings]\r\nCode=48061\r\nposX=5\r\n"},
      {"LF", "[Settings]\nCode=48061\n", "[Settings]\nCode=48061\nposX=5\n"},
      {"lone CR", "[Settings]\rCode=48061\r", "[Settings]\rCode=48061\rposX=5\r"},
      {"no end on the last line", "[Settings]\rCode=48061", "[Settings]\rCode=48061\rposX=5\r"},
      {"the first line's end rules", "[Settings]\rCode=48061\r\n\n", "[Settings]\rCode=48061\rposX=5\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(path(), c.stored);
    IniFile ini(path());
    // Each kind of line end must split the lines for reading before any write is tested.
    EXPECT_EQ(ini.ReadInteger("Settings", "Code", 0), 48061);
    ini.WriteString("Settings", "posX", "5");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadAll(path()), c.written);
  }
}

// The stored "English" is quoted and stored "posx" differs in case, yet both count as the values
// written below.
TEST_F(LoaderIniFile, AValueItHoldsAlreadyChangesNothing) {
  WriteAll(path(), "[Settings]\nLanguage=\"English\"\nposx=5\n");
  IniFile ini(path());
  ini.WriteString("SETTINGS", "Language", "English");
  ini.WriteString("Settings", "posX", "5");
  // Changed stays false because both writes hold what the file already had; a new key at the next
  // step makes it true.
  EXPECT_FALSE(ini.Changed());
  ini.WriteString("Settings", "posY", "0");
  EXPECT_TRUE(ini.Changed());
}

class LoaderSettingsIni : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Points SettingsIniPath at the temporary folder; TearDown unsets it so no later test writes
  // into a removed folder.
  void SetUp() override { qputenv("RUX6_HOME", dir.path().toUtf8()); }
  void TearDown() override { qunsetenv("RUX6_HOME"); }
};

TEST_F(LoaderSettingsIni, EveryAccessSeesTheFileAsItIsNow) {
  EXPECT_EQ(SettingsIniPath(), dir.filePath("Settings.ini"));
  EXPECT_EQ(ReadIniString("Settings", "Language", "English"), "English");
  ASSERT_TRUE(WriteIniString("Settings", "Language", "Polski"));
  EXPECT_EQ(ReadIniString("Settings", "language", "English"), "Polski");
  // The file is rewritten outside the settings functions, and the next reads must see the new
  // content, so no copy is cached between calls.
  WriteAll(SettingsIniPath(), "[Settings]\nLanguage=Latviesu\nDEBUG=1\n");  // changed behind our back
  EXPECT_EQ(ReadIniString("Settings", "Language", "English"), "Latviesu");
  EXPECT_TRUE(ReadIniBool("Settings", "DEBUG", false));
}

// The file size limit equals the old file's size: a write that changes nothing must still succeed,
// and one that grows the file must fail.
TEST_F(LoaderSettingsIni, AFullDiskFailsOnlyWritesThatChangeSomethingAndKeepsTheOldFile) {
  const QByteArray old = "[Settings]\r\nLanguage=English\r\nposX=5\r\n";
  WriteAll(SettingsIniPath(), old);
  IniWriteFailure failure;
  bool unchanged = false, placement = false;
  {
    // The write after this block must succeed, so the test expects the limit to last only while
    // `full` is in scope.
    FileSizeLimit full(static_cast<rlim_t>(old.size()));
    unchanged = WriteIniStrings("Settings", {{"Language", "English"}, {"posX", "5"}}, &failure);
    placement = WriteIniStrings("Settings", {{"posX", "6"}, {"posY", "7"}}, &failure);
  }
  EXPECT_TRUE(unchanged);
  EXPECT_FALSE(placement);
  EXPECT_EQ(failure.Path, SettingsIniPath());
  EXPECT_FALSE(failure.Reason.isEmpty());
  EXPECT_EQ(ReadAll(SettingsIniPath()), old);
  // Hidden files included, only Settings.ini remains: a failed write leaves no extra file beside
  // it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Settings.ini"});

  ASSERT_TRUE(WriteIniStrings("Settings", {{"posX", "6"}, {"posY", "7"}}, &failure));
  EXPECT_EQ(ReadIniString("Settings", "posX", ""), "6");
  EXPECT_EQ(ReadIniString("Settings", "posY", ""), "7");
}

TEST_F(LoaderSettingsIni, AFolderThatCannotBeMadeIsNamedWithItsReason) {
  WriteAll(dir.filePath("blocker"), "a file where a folder should be");
  // The home folder lies under a plain file, so it cannot be created.
  qputenv("RUX6_HOME", dir.filePath("blocker/home").toUtf8());
  IniWriteFailure failure;
  EXPECT_FALSE(WriteIniString("Settings", "Language", "Eesti", &failure));
  EXPECT_EQ(failure.Path, dir.filePath("blocker/home/Settings.ini"));
  EXPECT_FALSE(failure.Reason.isEmpty());
  // The message is the caption line, the path through UnbrokenPath, and the reason, joined by
  // newlines.
  EXPECT_EQ(IniWriteFailureText("Not saved:", failure),
            "Not saved:\n" + UnbrokenPath(failure.Path) + "\n" + failure.Reason);
  EXPECT_EQ(ReadAll(dir.filePath("blocker")), "a file where a folder should be");
}

TEST_F(LoaderSettingsIni, DataFolderEndsInTheToolsName) {
  // The data folder path ends in the tool's folder name followed by a slash.
  EXPECT_TRUE(GetDataFolder().endsWith("/RUX6 Loader/"));
}

// By the table, only exact texts change the modes: a sign, a trailing letter or an empty text each
// give restricted mode alone, and DebugMode comes only from the second argument.
TEST(LoaderModes, FromCode) {
  struct Case {
    const char* code;
    bool restricted, production, offline;
  } cases[] = {
      {"0", true, false, false},       {"48061", false, false, false}, {"790385", true, true, false},
      {"1", false, false, true},       {"12x", true, false, false},    {"", true, false, false},
      {"-48061", true, false, false}, {"+-48061", true, false, false}, {"++1", true, false, false},
  };
  for (const auto& c : cases) {
    OperatingModes m = ModesFromCode(c.code, false);
    EXPECT_EQ(m.RestrictedMode, c.restricted) << c.code;
    EXPECT_EQ(m.ProductionMode, c.production) << c.code;
    EXPECT_EQ(m.OfflineMode, c.offline) << c.code;
    EXPECT_FALSE(m.DebugMode);
  }
  EXPECT_TRUE(ModesFromCode("0", true).DebugMode);
}

// A leading blank is accepted (" 1250" gives 1250); "866", trailing letters or an extra sign fall
// back to the locale's default, 1257 for lt_LT.
TEST(LoaderSystemCodePage, OneOfTheSevenNumbersElseTheLocalesDefault) {
  const QLocale lithuanian("lt_LT");
  const std::pair<const char*, int> cases[] = {
      {"1251", 1251}, {" 1250", 1250}, {"1252", 1252}, {"", 1257}, {"866", 1257}, {"1251x", 1257}, {"+-1251", 1257},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(SystemCodePageFromText(text, lithuanian), number) << text;
}

// Texts go in the order left, top, width, height; a negative, zero or non-numeric text keeps the
// design value, 797, 351, 830 or 766.
TEST(LoaderPlacement, OnlyPositiveNumbersReplaceTheDesign) {
  WindowPlacement p = PlacementFromTexts({"5", "-1", "0", "abc"});
  EXPECT_EQ(p.Left, 5);
  EXPECT_EQ(p.Top, 351);
  EXPECT_EQ(p.Width, 830);
  EXPECT_EQ(p.Height, 766);
  p = PlacementFromTexts({"0", "10", "900", "700"});
  EXPECT_EQ(p.Left, 797);
  EXPECT_EQ(p.Top, 10);
  EXPECT_EQ(p.Width, 900);
  EXPECT_EQ(p.Height, 700);
}

TEST(LoaderPlacement, SmallScreensScroll) {
  // At screen height 600 the window scrolls: height 450, range 660, and the width grows by
  // ExtraWidth 20, from 830 to 850.
  ScreenFit fit = FitToScreen({797, 351, 830, 766}, 600);
  EXPECT_TRUE(fit.Scrolls);
  EXPECT_EQ(fit.Width, 850);
  EXPECT_EQ(fit.Height, 450);
  EXPECT_EQ(fit.ScrollRange, 660);
  EXPECT_EQ(fit.ExtraWidth, 20);
  // At height 700 the test expects no scrolling and the design size unchanged.
  fit = FitToScreen({797, 351, 830, 766}, 700);
  EXPECT_FALSE(fit.Scrolls);
  EXPECT_EQ(fit.Width, 830);
  EXPECT_EQ(fit.Height, 766);
}

TEST(LoaderPeriodLogs, SavedWhenEitherLogHoldsLines) {
  struct Case {
    size_t usart, live;
    bool wanted;
  } cases[] = {{0, 0, false}, {3, 0, true}, {0, 2, true}, {1, 1, true}};
  // True when either count is nonzero, so one line in either log is enough.
  for (const auto& c : cases) EXPECT_EQ(PeriodLogsWanted(c.usart, c.live), c.wanted) << c.usart << "/" << c.live;
}

}  // namespace
