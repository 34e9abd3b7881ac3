// The event-log window in each language of the shipped translation table.
#include "ApplyLanguage.h"
#include "Kalbos.h"
#include "test_logwindow_support.h"

#include <QToolButton>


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
