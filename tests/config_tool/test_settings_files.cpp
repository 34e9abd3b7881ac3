// Settings.ini and comps.txt as the running main window meets them: damaged files, a full
// disk and a folder that cannot be written each give their message, and nothing is lost.
#include "MainWindowFixture.h"

#include "AppSettings.h"
#include "FileSizeLimit.h"
#include "IniFile.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTabWidget>

#include <random>

namespace {

constexpr int SettingsNotSavedPhrase = 351;
constexpr int TableWithoutLanguagePhrase = 352;
const QString SettingsNotSaved = "The settings could not be saved to the file:";
const QString TableWithoutLanguage = "The translation table holds no language:";

// English and Eesti with every phrase up to the file messages; Eesti words them its own way.
QByteArray TableWithFileMessages(const char* LineEnd = "\r\n") {
  struct Language {
    std::string head;
    std::map<int, std::string> known;
  } languages[] = {
      {"%English\t0\t0", {{SettingsNotSavedPhrase, SettingsNotSaved.toStdString()}}},
      {"%Eesti\t186\t0", {{34, "Viga"}, {SettingsNotSavedPhrase, "Seadeid ei saanud faili salvestada:"}}},
  };
  std::string table;
  for (const Language& l : languages) {
    table += l.head + LineEnd + "=Form1\tLoader" + LineEnd;
    for (int n = 1; n <= TableWithoutLanguagePhrase; ++n)
      table += "$" + (l.known.count(n) ? l.known.at(n) : "Phrase " + std::to_string(n)) + LineEnd;
  }
  return QByteArray::fromStdString(table);
}

// Bytes of no format, the same in every run; lines end in LF so each line can be found again.
QByteArray RandomBytes(size_t Count) {
  std::mt19937 random(27);
  QByteArray bytes;
  while (static_cast<size_t>(bytes.size()) < Count) {
    const char c = static_cast<char>(random() & 0xFF);
    bytes.append(c == '\r' ? 'r' : c);
  }
  return bytes + "x\n";
}

class SettingsFiles : public MainWindowTest {
 protected:
  QString IniPath() const { return home.filePath("Settings.ini"); }
  QString CompsPath() const { return home.filePath("data/RUX6 Loader/comps.txt"); }

  // Starts the window and waits until the translation table has been loaded.
  void StartAndLoadTable(bool withModule = false) {
    Start(withModule);
    ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
  }

  void CloseWindow() {
    form->close();
    busy.reset();
    form.reset();
  }
};

TEST_F(SettingsFiles, EachDamagedFileGivesItsMessageAndLosesNothing) {
  const QByteArray nuls(4096, '\0');
  const QByteArray random = RandomBytes(600);
  struct Case {
    const char* name;
    bool ini;  // Settings.ini, else comps.txt
    QByteArray bytes;
    dlg::Kind kind;
    QString message;  // the whole text, "" for none, "*" for any
    bool serviceMode;
    int languages;
  } cases[] = {
      {"empty Settings.ini", true, "", dlg::Kind::Plain, "", false, 2},
      {"Settings.ini with CR line ends", true, "[Settings]\rCode=48061\rLanguage=English\r", dlg::Kind::Plain, "", true, 2},
      {"Settings.ini with a run of NUL", true, "[Settings]\r\nCode=48061\r\nposX=" + nuls + "\r\n", dlg::Kind::Plain, "",
       true, 2},
      {"Settings.ini of random bytes", true, random, dlg::Kind::Plain, "", false, 2},
      {"empty comps.txt", false, "", dlg::Kind::Warning, TableWithoutLanguage, false, 0},
      {"comps.txt of NUL", false, nuls, dlg::Kind::Warning, TableWithoutLanguage, false, 0},
      {"comps.txt with CR line ends", false, TableWithFileMessages("\r"), dlg::Kind::Plain, "", false, 2},
      {"comps.txt of random bytes", false, random, dlg::Kind::Warning, TableWithoutLanguage, false, 0},
      // A table that cannot be read leaves the list with its design item.
      {"comps.txt cut inside its first line", false, "%English\t0", dlg::Kind::Error, "*", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.shown.clear();
    // A table that gives no language must not cost the user the language chosen before.
    QFile::remove(IniPath());
    if (!c.ini) WriteFileBytes(IniPath(), "[Settings]\r\nLanguage=Eesti\r\n");
    WriteFileBytes(CompsPath(), c.ini ? TableWithFileMessages() : QByteArray());
    WriteFileBytes(c.ini ? IniPath() : CompsPath(), c.bytes);
    StartAndLoadTable();

    EXPECT_EQ(form->RestrictedMode, !c.serviceMode);
    EXPECT_EQ(form->ComboBox6->count(), c.languages);
    const QStringList shown = dialogs.messageTexts();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
    } else {
      ASSERT_EQ(shown.size(), 1);
      EXPECT_EQ(dialogs.shown.front().kind, c.kind);
      if (c.message != "*") {
        EXPECT_EQ(shown.front(), c.message + '\n' + UnbrokenPath(QFileInfo(CompsPath()).absoluteFilePath()));
      }
    }

    CloseWindow();
    const QByteArray after = ReadFileBytes(c.ini ? IniPath() : CompsPath());
    if (c.ini) {
      EXPECT_TRUE(after.startsWith(c.bytes.left(c.bytes.indexOf("posX=")))) << after.left(80).toStdString();
      EXPECT_EQ(IniFile(IniPath()).ReadString("Settings", "posX", ""), "797");
    } else {
      EXPECT_EQ(after, c.bytes);
      EXPECT_EQ(IniFile(IniPath()).ReadString("Settings", "Language", ""), "Eesti");
    }
  }
}

TEST_F(SettingsFiles, AFullDiskOnClosingIsShownOnceInTheUsersLanguage) {
  struct Case {
    const char* name;
    QByteArray ini;
    QString notice;
  } cases[] = {
      {"English", "[Settings]\r\nLanguage=English\r\n", SettingsNotSaved},
      {"Eesti", "[Settings]\r\nLanguage=Eesti\r\n", "Seadeid ei saanud faili salvestada:"},
      // Production mode writes its test numbers as well; the closing still says it once.
      {"production", "[Settings]\r\nLanguage=English\r\nCode=790385\r\nPhoneNumber1=37060000001\r\n", SettingsNotSaved},
  };
  WriteFileBytes(CompsPath(), TableWithFileMessages());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.shown.clear();
    WriteFileBytes(IniPath(), c.ini);
    StartAndLoadTable();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.messageTexts().join(" | ").toStdString();
    form->LogPage()->TntComboBox1->addItem("37060000002");
    {
      FileSizeLimit full(static_cast<rlim_t>(c.ini.size()));
      CloseWindow();
    }
    const QStringList shown = dialogs.messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown.front().kind, dlg::Kind::Error);
    const QStringList lines = shown.front().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], c.notice);
    EXPECT_EQ(lines[1], UnbrokenPath(IniPath()));
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_EQ(ReadFileBytes(IniPath()), c.ini);
  }
}

TEST_F(SettingsFiles, AFolderThatCannotBeWrittenIsReportedOncePerChangeAndClosing) {
  WriteFileBytes(CompsPath(), TableWithFileMessages());
  WriteFileBytes(home.filePath("blocker"), "a file where the program folder should be");
  qputenv("RUX6_HOME", home.filePath("blocker/home").toUtf8());
  const QString iniPath = UnbrokenPath(home.filePath("blocker/home/Settings.ini"));
  StartAndLoadTable();
  // Loading the table only writes back what it found: nothing the user chose is lost.
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.messageTexts().join(" | ").toStdString();

  form->ComboBox6->setCurrentIndex(1);
  form->ComboBox6Change(true);
  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  EXPECT_TRUE(dialogs.messageTexts().back().startsWith("Seadeid ei saanud faili salvestada:\n" + iniPath + '\n'));
  EXPECT_EQ(dialogs.shown.back().caption, "Viga");

  form->ComboBox6Change(true);  // the language already current: nothing to write
  EXPECT_EQ(dialogs.messageTexts().size(), 1);

  CloseWindow();
  ASSERT_EQ(dialogs.messageTexts().size(), 2);
  EXPECT_TRUE(dialogs.messageTexts().back().startsWith("Seadeid ei saanud faili salvestada:\n" + iniPath + '\n'));
  EXPECT_EQ(ReadFileBytes(home.filePath("blocker")), "a file where the program folder should be");
}

// A full disk as the program starts, with a saved language the table lacks: the start-up
// write that drops it fails, and the window says so once, also when the table is loaded
// again; the file keeps what it held.
TEST_F(SettingsFiles, AnUnknownSavedLanguageThatCannotBeDroppedIsSaidOnce) {
  const QByteArray ini = "[Settings]\r\nLanguage=Klingon\r\nposX=40\r\n";
  WriteFileBytes(CompsPath(), TableWithFileMessages());
  WriteFileBytes(IniPath(), ini);
  {
    FileSizeLimit full(8);
    StartAndLoadTable();
    EXPECT_EQ(form->ComboBox6->currentIndex(), -1);
    form->Timer3->start();  // as the comps editor does after saving
    ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
    Settle(20);
  }
  const QStringList shown = dialogs.messageTexts();
  ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
  EXPECT_EQ(dialogs.shown.front().kind, dlg::Kind::Error);
  const QStringList lines = shown.front().split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], SettingsNotSaved);
  EXPECT_EQ(lines[1], UnbrokenPath(IniPath()));
  EXPECT_FALSE(lines[2].isEmpty());
  EXPECT_EQ(ReadFileBytes(IniPath()), ini);
  CloseWindow();
}

}  // namespace
