// The event-log window in each language of the shipped translation table.
#include "AppSettings.h"
#include "ApplyLanguage.h"
#include "EncryptedStrings.h"
#include "Kalbos.h"
#include "LogRowModel.h"
#include "MessageBox.h"
#include "SystemCodePage.h"
#include "test_logwindow_support.h"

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
      if (i > 0) EXPECT_NE(p(n), english[n]) << n;  // translated
    }
    dialogs.shown.clear();
    chosenFiles = {cut, whole, foreign, missing, huge};
    w.FlatButton1Click();
    const QStringList messages = dialogs.messageTexts();
    ASSERT_EQ(messages.size(), 5);
    EXPECT_EQ(messages[0], cut + '\n' + p(334) + " 9\n" + p(335) + " 289-319\n" + p(336) + '\n' + p(357) + " 1\n" +
                               p(360) + " Ne HEX ZZ");
    EXPECT_EQ(messages[1], whole + '\n' + p(356) + " 2\n" + p(357) + " 1\n" + p(359) + " 2: " + p(361));
    EXPECT_EQ(messages[2], foreign + '\n' + p(356) + " 2\n" + p(357) + " 2\n" + p(358) + '\n' + p(359) + " 1: Ne HEX .0")
        << messages[2].toStdString();
    EXPECT_EQ(messages[3], missing + '\n' + p(354));
    EXPECT_EQ(messages[4], huge + '\n' + p(355));
    EXPECT_EQ(SaveFailureText({TSaveStep::Write, "/x/a.rxl", "File too large"}), p(353) + " /x/a.rxl\nFile too large");
    EXPECT_EQ(SaveFailureText({TSaveStep::CreateFolder, "/x", "Not a directory"}), p(306) + " /x\nNot a directory");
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
