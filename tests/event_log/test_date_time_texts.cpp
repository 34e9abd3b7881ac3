// Time stamps keep every character of the locale's date: on screen as the locale writes
// it, in a saved log line through the system code page or, where that code page lacks a
// character, as a numeric date.
#include "test_logwindow_support.h"

#include "AppSettings.h"
#include "DateTimeText.h"
#include "EncryptedStrings.h"
#include "RUXx_LogDecompressor.h"
#include "SystemCodePage.h"

#include <QLocale>

namespace {
// The locale and the code page of a machine set up for it, for one test.
class MachineLocale {
 public:
  explicit MachineLocale(const char* Name) : before_(QLocale()), codePage_(SystemCodePage()) {
    QLocale::setDefault(QLocale(QString::fromLatin1(Name)));
    SetSystemCodePage(DefaultSystemCodePage(QLocale()));
  }
  ~MachineLocale() {
    QLocale::setDefault(before_);
    SetSystemCodePage(codePage_);
  }

 private:
  QLocale before_;
  int codePage_;
};

QString LocaleStamp(const QDate& Date, const QString& Time) { return QLocale().toString(Date, QLocale::ShortFormat) + u' ' + Time; }

const char* const Locales[] = {"C", "en_US", "lt_LT", "ru_RU", "bg_BG", "ar_EG", "fa_IR"};
}  // namespace

class DateTimeTexts : public LogWindowTest {
 protected:
  QString StampOfDataRow() const {
    for (size_t i = 0; i < window->Rows().Count(); ++i)
      if (window->Rows().Row(i).Category == DataRowCategory) return window->Rows().Row(i).DateText;
    return QStringLiteral("<no row>");
  }
};

TEST_F(DateTimeTexts, LiveRowsSavedLinesAndCompactEventsKeepEveryCharacter) {
  readRealFiles = true;
  for (const char* name : Locales) {
    SCOPED_TRACE(name);
    MachineLocale locale(name);
    const QString shown = LocaleStamp(now.date(), QStringLiteral("09:05:07"));

    Open(true);
    window->DecodeLogRecord({0x0C, 0x1F, 0xA0}, true, "");
    EXPECT_EQ(StampOfDataRow(), shown);
    EXPECT_FALSE(StampOfDataRow().contains(u'?'));

    // The saved line holds the locale's text where the code page has every character of it.
    const QString file = home.filePath(QStringLiteral("stamp_comm.rxl"));
    ASSERT_TRUE(SaveEncryptedStrings(file, LogPassphrase(), window->CommLog()));
    window->FlatButton4Click();
    chosenFiles = {file};
    window->FlatButton1Click();
    const QString reopened = StampOfDataRow();
    EXPECT_EQ(reopened, FitsSystemCodePage(shown) ? shown : QStringLiteral("2024-03-12 09:05:07"));
    EXPECT_FALSE(reopened.contains(u'?'));

    tLogDecompressor compact;
    std::string event;
    ASSERT_TRUE(compact.DecodeEvent(1, {0x18, 0x53, 0x2A, 0x6D}, event));
    const QString compactShown = QString::fromStdString(event);
    EXPECT_EQ(compactShown, "Timestamp\t" + QString(12, u'\t') + LocaleStamp(QDate(2024, 3, 10), QStringLiteral("13:05:11")));
    EXPECT_FALSE(compactShown.contains(u'?'));
  }
}

TEST(DateTimeFileText, NumericWhereTheCodePageLacksTheLocalesLetters) {
  const QDateTime moment(QDate(2024, 3, 5), QTime(14, 30, 5));
  struct Case {
    const char* locale;
    int codePage;
    bool numeric;
  } cases[] = {{"bg_BG", 1251, false}, {"bg_BG", 1257, true}, {"fa_IR", 1252, true}, {"ru_RU", 1257, false}};
  const QLocale before;
  const int codePage = SystemCodePage();
  for (const Case& c : cases) {
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    SetSystemCodePage(c.codePage);
    const std::string text = DateTimeFileText(moment);
    EXPECT_EQ(text, c.numeric ? "2024-03-05 14:30:05" : ToSystemCodePage(DateTimeText(moment))) << c.locale;
    EXPECT_EQ(text.find('?'), std::string::npos) << c.locale;
  }
  QLocale::setDefault(before);
  SetSystemCodePage(codePage);
}
