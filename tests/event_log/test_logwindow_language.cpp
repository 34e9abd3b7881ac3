// The event-log window in each language of the shipped translation table.
#include "AppSettings.h"
#include "ApplyLanguage.h"
#include "EncryptedStrings.h"
#include "Kalbos.h"
#include "LogRowModel.h"
#include "MessageBox.h"
#include "SystemCodePage.h"
#include "test_logwindow_support.h"

#include "QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>

#include <map>

namespace {
QString ShippedTable() {
  return QStringLiteral(RUX_SHIPPED_COMPS);
}
}  // namespace

// Its flat buttons are of a class the table does not name: they show phrases instead.
TEST_F(LogWindowTest, ButtonsSpeakEveryShippedLanguage) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(ShippedTable(), error)) << error;
  TLogF& w = Open(true);
  struct {
    const char16_t *open, *save, *clear;
  } expected[] = {
      {u"Open log file", u"Save log", u"Clear log"},
      {u"Atidaryti \u017Eurnalo fail\u0105", u"I\u0161saugoti \u017Eurnal\u0105", u"I\u0161valyti \u017Eurnal\u0105"},
      {u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C \u0444\u0430\u0439\u043B \u0436\u0443\u0440\u043D\u0430\u043B\u0430",
       u"\u0421\u043E\u0445\u0440\u0430\u043D\u0438\u0442\u044C \u0436\u0443\u0440\u043D\u0430\u043B",
       u"\u041E\u0447\u0438\u0441\u0442\u0438\u0442\u044C \u0436\u0443\u0440\u043D\u0430\u043B"},
  };
  ASSERT_GE(Languages.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(SetLanguage(Languages[i].Name));
    EXPECT_EQ(w.FlatButton1->text(), QString::fromUtf16(expected[i].open));
    EXPECT_EQ(w.FlatButton3->text(), QString::fromUtf16(expected[i].save));
    EXPECT_EQ(w.FlatButton4->text(), QString::fromUtf16(expected[i].clear));
  }
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}

// Record bytes read through the machine's code page, whatever the language of the
// window: a byte $C0 is the same letter in every language, alone or after a phrase.
TEST_F(LogWindowTest, RecordBytesReadTheSameInEveryLanguage) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(ShippedTable(), error)) << error;
  const int systemCodePage = SystemCodePage();
  SetSystemCodePage(1257);
  TLogF& w = Open(true);
  tduomenys record;
  for (int b = 0x80; b <= 0xFF; ++b) record.push_back(static_cast<uint8_t>(b));
  std::string recordBytes(record.begin(), record.end());
  const QString expected = FromSystemCodePage(recordBytes);
  ASSERT_TRUE(expected.startsWith(QChar(0x20AC)));           // $80 in 1257
  ASSERT_TRUE(expected.contains(QChar(0x0104)));             // $C0
  for (size_t i = 0; i < std::min<size_t>(Languages.size(), 3); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(SetLanguage(Languages[i].Name));
    w.FlatButton4Click();
    tduomenys command = {0x44};  // an SMS command
    command.insert(command.end(), record.begin(), record.end());
    w.DecodeLogRecord(command, true, "");
    tduomenys callOut = {0x23};  // a call out: a phrase, then the number as the module gave it
    callOut.insert(callOut.end(), record.begin(), record.end());
    w.DecodeLogRecord(callOut, true, "");
    tduomenys packet = {0x04};  // a plain packet to the alarm server
    packet.insert(packet.end(), record.begin(), record.end());
    w.DecodeLogRecord(packet, true, "");
    w.DecodeLogRecord({22, 0, 0, 0, 7, 0xC0, 0xC1, 0xC2, 0xC3}, true, "");  // an E2 acknowledgement
    const std::vector<std::string> shorts = Shown(TLogRowModel::ShortColumn);
    const std::vector<std::string> data = Shown(TLogRowModel::DataColumn);
    ASSERT_EQ(shorts, (std::vector<std::string>{"CMD", "CALL OUT", "SNTQ OUT", "GPRS CH1 IN E2"}));
    EXPECT_EQ(QString::fromStdString(data[0]), expected);
    EXPECT_TRUE(QString::fromStdString(data[1]).endsWith(": " + expected)) << data[1];
    EXPECT_EQ(QString::fromStdString(data[2]), expected);
    EXPECT_TRUE(QString::fromStdString(data[3]).endsWith(" ACCOUNT:" + expected.mid(0x40, 4) + " SEQ:7")) << data[3];
  }
  SetSystemCodePage(systemCodePage);
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}

// A received panel identity's name is the frame's own bytes, as a remote server's text
// is: with the machine's code page 1257 the name bytes 53 50 36 30 C0 read "SP60\u0104" in
// every language, as the byte C0 of a "REMOTE IN" record does.
TEST_F(LogWindowTest, APanelNameReadsTheSameInEveryLanguage) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(ShippedTable(), error)) << error;
  const int systemCodePage = SystemCodePage();
  SetSystemCodePage(1257);
  TLogF& w = Open(true);
  tduomenys panel(61, 0);  // a received frame of type $72: version, serial, then the name
  panel[0] = 46;
  panel[1] = 0x72;
  panel[10] = 1;
  panel[11] = 20;
  panel[15] = 0x2A;
  const uint8_t name[] = {0x53, 0x50, 0x36, 0x30, 0xC0};
  std::copy(std::begin(name), std::end(name), panel.begin() + 29);
  const struct {
    const char* language;  // as the table names it, in its own code page
    const char16_t* parsed;
    const char16_t* remoteIn;
  } cases[] = {
      {"English", u"SP60\u0104 v1.20 SN:00002A00", u"\u0104"},
      {"Lietuvi\xF8", u"SP60\u0104 v1.20 SN:00002A00", u"\u0104"},
      {"\xD0\xF3\xF1\xF1\xEA\xE8\xE9", u"SP60\u0104 v1.20 SN:00002A00", u"\u0104"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(SetLanguage(c.language));
    w.FlatButton4Click();
    w.DecodeLogRecord(panel, true, "");
    w.DecodeLogRecord({74, 0xC0}, true, "");
    ASSERT_EQ(Stored(), (std::vector<std::string>{"SERIAL RECEIVE", "SERIAL RECEIVE PARSED", "DATA", "REMOTE IN", "DATA"}));
    EXPECT_EQ(w.Rows().Row(1).Data, QString::fromUtf16(c.parsed));
    EXPECT_EQ(w.Rows().Row(3).Data, QString::fromUtf16(c.remoteIn));
  }
  SetSystemCodePage(systemCodePage);
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}

namespace {
void WriteCipher(const QString& Path, const QByteArray& Text) {
  QByteArray cipher;
  Rc4EncryptStream(Text, cipher, LogPassphrase());
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(cipher);
}
}  // namespace

// Every message of a reopen, and of a file that could not be written, is made of phrases
// of the user's language; only figures, paths and the platform's or the record's own
// texts are not.
TEST_F(LogWindowTest, ReopenAndSaveMessagesSpeakEveryShippedLanguage) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(ShippedTable(), error)) << error;
  readRealFiles = true;
  TLogF& w = Open(true);
  const QString cut = home.filePath("cut_comm.rxl"), whole = home.filePath("whole_comm.rxl"),
                foreign = home.filePath("foreign_comm.rxl"), missing = home.filePath("missing_comm.rxl"),
                huge = home.filePath("huge_comm.rxl");
  std::vector<std::string> lines(10, "12.03.2024 09:05:07\t0C1FA0B0C0");  // 32 bytes a line
  lines[3] = "12.03.2024 09:05:07\tZZ1FA0B0C0";
  WriteCipher(cut, StringsToText(lines).chopped(1));
  WriteCipher(whole, StringsToText({"t\t03", "t\t"}));
  WriteCipher(foreign, StringsToText({"05.03.2024 09:07:01 <<OK ", "05.03.2024 09:07:02 <<+CSQ: 17,0 "}));
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize((qint64(1) << 30) + 1));  // sparse
  }
  const int used[] = {334, 335, 336, 353, 354, 355, 356, 357, 358, 359, 360, 361};
  std::map<int, QString> english;
  ASSERT_GE(Languages.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(SetLanguage(Languages[i].Name));
    auto p = [](int n) { return PhraseText(n); };
    for (const int n : used) {
      EXPECT_FALSE(p(n).isEmpty()) << n;
      if (i == 0) english[n] = p(n);
      if (i > 0) {
        EXPECT_NE(p(n), english[n]) << n;  // translated
      }
    }
    dialogs.shown.clear();
    chosenFiles = {cut, whole, foreign, missing, huge};
    w.FlatButton1Click();
    const QStringList messages = dialogs.messageTexts();
    ASSERT_EQ(messages.size(), 5);
    EXPECT_EQ(messages[0], UnbrokenPath(cut) + '\n' + p(334) + " 9\n" + p(335) + " 289-319\n" + p(336) + '\n' +
                               p(357) + " 1\n" + p(360) + " Ne HEX ZZ");
    EXPECT_EQ(messages[1], UnbrokenPath(whole) + '\n' + p(356) + " 2\n" + p(357) + " 1\n" + p(359) + " 2: " + p(361));
    EXPECT_EQ(messages[2],
              UnbrokenPath(foreign) + '\n' + p(356) + " 2\n" + p(357) + " 2\n" + p(358) + '\n' + p(359) +
                  " 1: Ne HEX .0")
        << messages[2].toStdString();
    EXPECT_EQ(messages[3], UnbrokenPath(missing) + '\n' + p(354));
    EXPECT_EQ(messages[4], UnbrokenPath(huge) + '\n' + p(355));
    EXPECT_EQ(SaveFailureText({TSaveStep::Write, "/x/a.rxl", "File too large"}),
              p(353) + ' ' + UnbrokenPath("/x/a.rxl") + "\nFile too large");
    EXPECT_EQ(SaveFailureText({TSaveStep::CreateFolder, "/x", "Not a directory"}),
              p(306) + ' ' + UnbrokenPath("/x") + "\nNot a directory");
  }
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}

// The reopen dialog is captioned, and its filter entries named, in the user's language; the
// patterns stay as they are.
TEST_F(LogWindowTest, OpenDialogSpeaksEveryShippedLanguage) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(ShippedTable(), error)) << error;
  chooseThroughDialogs = true;
  TLogF& w = Open(true);
  const struct {
    const char16_t *caption, *filter;
  } expected[] = {
      {u"Open", u"Live-record logs (*_comm.rxl);;Period logs (*.rxl);;All files (*)"},
      {u"Atidaryti", u"Realiuoju laiku gaut\u0173 \u012Fra\u0161\u0173 \u017Eurnalai (*_comm.rxl);;"
                     u"Periodo \u017Eurnalai (*.rxl);;Visi failai (*)"},
      {u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C",
       u"\u0416\u0443\u0440\u043D\u0430\u043B\u044B \u0437\u0430\u043F\u0438\u0441\u0435\u0439, "
       u"\u043F\u043E\u043B\u0443\u0447\u0435\u043D\u043D\u044B\u0445 \u0432 \u0440\u0435\u0430\u043B\u044C\u043D\u043E\u043C "
       u"\u0432\u0440\u0435\u043C\u0435\u043D\u0438 (*_comm.rxl);;"
       u"\u0416\u0443\u0440\u043D\u0430\u043B\u044B \u043F\u0435\u0440\u0438\u043E\u0434\u043E\u0432 (*.rxl);;"
       u"\u0412\u0441\u0435 \u0444\u0430\u0439\u043B\u044B (*)"},
  };
  ASSERT_GE(Languages.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(SetLanguage(Languages[i].Name));
    dialogs.shown.clear();
    w.FlatButton1->click();  // cancelled: nothing is reopened
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, QString::fromUtf16(expected[i].caption));
    EXPECT_EQ(dialogs.shown[0].filter, QString::fromUtf16(expected[i].filter));
  }
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}

// The room a combo box has for the text of its current entry.
int TextRoom(const QComboBox& Box) {
  QStyleOptionComboBox option;
  option.initFrom(&Box);
  option.frame = Box.hasFrame();
  return Box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &Box).width();
}

// The reopen dialog, as Qt shows it, lists every file type whole in every language (the
// Russian name of the live-record logs is four words long), and stays on its screen.
TEST_F(LogWindowTest, OpenDialogShowsEveryFileTypeWholeInEveryShippedLanguage) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(ShippedTable(), error)) << error;
  chooseThroughDialogs = true;
  TLogF& w = Open(true);
  ASSERT_GE(Languages.size(), 3u);
  for (const tkalba& language : Languages) {
    SCOPED_TRACE(language.Name);
    ASSERT_TRUE(SetLanguage(language.Name));
    dialogs.shown.clear();
    w.FlatButton1->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    QStringList entries, cut;
    QRect placed;
    QTimer::singleShot(0, qApp, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      ASSERT_NE(shown, nullptr);
      const auto* types = shown->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      QCoreApplication::processEvents();
      for (int n = 0; n < types->count(); ++n) {
        entries << types->itemText(n);
        if (types->fontMetrics().horizontalAdvance(types->itemText(n)) > TextRoom(*types)) cut << types->itemText(n);
      }
      placed = shown->frameGeometry();
      static_cast<QDialog*>(shown)->reject();
    });
    QtDialogs qtDialogs;
    qtDialogs.openFileNames(dialogs.shown[0].caption, home.path(), dialogs.shown[0].filter);
    EXPECT_EQ(entries.join(QStringLiteral(";;")), dialogs.shown[0].filter);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(placed));
  }
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}

// A period log damaged past its first 64 KiB, a file of another passphrase and a file
// that is no period log: each says which it is, in every language.
TEST_F(LogWindowTest, DamagedStartsAndForeignFilesSayWhichTheyAreInEveryShippedLanguage) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(ShippedTable(), error)) << error;
  readRealFiles = true;
  TLogF& w = Open(true);
  std::vector<std::string> lines;
  for (int n = 0; n < 700; ++n) lines.push_back("05.03.2024 09:10:01\t0C1FA0" + std::string(116, "0123456789"[n % 10]));
  const QByteArray text = StringsToText(lines);
  const QString zeroed = home.filePath("zeroed_comm.rxl"), other = home.filePath("other_comm.rxl"),
                plain = home.filePath("plain_comm.txt");
  WriteCipher(zeroed, text);
  {
    QFile file(zeroed);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(66 * 1024, '\0'));
  }
  {
    QByteArray cipher;
    Rc4EncryptStream(text, cipher, "another passphrase");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cipher);
  }
  {
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  const TLoadedStrings read = LoadEncryptedStrings(zeroed, LogPassphrase());
  ASSERT_EQ(read.LeftOut.size(), 1u);
  ASSERT_GT(read.Lines.size(), 200u);
  const int otherPassphrase = 332, leftOut = 335, notPeriodLog = 375, damagedAtStart = 376;
  std::map<int, QString> english;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(SetLanguage(Languages[i].Name));
    auto p = [](int n) { return PhraseText(n); };
    for (const int n : {notPeriodLog, damagedAtStart}) {
      if (i == 0) english[n] = p(n);
      if (i > 0) {
        EXPECT_NE(p(n), english[n]) << n;  // translated
      }
    }
    w.FlatButton4Click();
    dialogs.shown.clear();
    chosenFiles = {zeroed, other, plain};
    w.FlatButton1Click();
    const QStringList messages = dialogs.messageTexts();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], UnbrokenPath(zeroed) + '\n' + p(damagedAtStart) + ' ' +
                               QString::number(read.Lines.size()) + '\n' + p(leftOut) + " 1-" +
                               QString::number(read.LeftOut[0].To));
    EXPECT_EQ(messages[1], UnbrokenPath(other) + '\n' + p(otherPassphrase));
    EXPECT_EQ(messages[2], UnbrokenPath(plain) + '\n' + p(notPeriodLog)) << messages[2].toStdString();
    EXPECT_EQ(w.RowCount(), read.Lines.size() * 2);  // every line read: its DATA row and its record's
  }
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}
