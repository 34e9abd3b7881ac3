// The row store of the event-log window and the text colour of its rows and boxes.
#include "LogRowStore.h"
#include "RowTextColor.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <string>
#include <vector>

namespace {
using B = TLogFilterBox;

TLogFilter WithSms(bool On) {
  TLogFilter filter;
  filter.SetChecked(B::Sms, On);
  return filter;
}

// Rows "r0".."r(n-1)"; every odd one is an SMS row (category 12), the others system rows (3).
TLogRowStore StoreOf(size_t Rows) {
  TLogRowStore store;
  for (size_t i = 0; i < Rows; ++i)
    store.Append(QStringLiteral("d%1").arg(i / 4), QStringLiteral("S%1").arg(i % 2), QStringLiteral("r%1").arg(i),
                 0x008000, i % 2 ? 12 : 3);
  return store;
}

std::string Lines(const QString& Text) { return Text.toStdString(); }
}  // namespace

TEST(LogRowStore, TextsComeBackWholeAndRepeatedOnesAreShared) {
  const QString big(300000, QChar(0x0416));  // more than a block of the arena holds
  const struct {
    QString date, shortText, data;
  } rows[] = {
      {"12.03.2024 09:05:07", "SMS OUT TEXT", QString::fromUtf16(u"\u0104\u010D\u0119\u0117\u012F\u0161\u0173\u016B\u017E \u0442\u0435\u0441\u0442")},
      {"12.03.2024 09:05:07", "SMS OUT TEXT", QString::fromUtf16(u"\U0001F600 A\u00E9")},
      {QString::fromUtf16(u"14.12.2026 \u0440."), "DATA", ""},
      {"", "", big},
      {"x", QString::fromUtf16(u"\u03A9"), QString::fromLatin1("a\0b", 3)},
      // Units below 0x100 kept a byte each, and units no UTF can hold: lone surrogates.
      {"y", "SMS IN TEXT", QString::fromLatin1("\xFF\xE9\x80 ")},
      {"z", "SMS IN TEXT", QString::fromUtf16(u"A\xD83D", 2)},
      {"z", "SMS IN TEXT", QString::fromUtf16(u"\xDE00\xE9\xD83D", 3)},
  };
  TLogRowStore store;
  for (const auto& r : rows) store.Append(r.date, r.shortText, r.data, 0x123456, 70);
  ASSERT_EQ(store.Count(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const TStoredLogRow row = store.Row(i);
    EXPECT_EQ(row.DateText, rows[i].date) << i;
    EXPECT_EQ(row.Short, rows[i].shortText) << i;
    EXPECT_EQ(row.Data, rows[i].data) << i;
    EXPECT_EQ(store.Text(i, TLogColumn::Data), rows[i].data) << i;
    EXPECT_EQ(row.Color, 0x123456u);
    EXPECT_EQ(row.Category, 70);
  }
  store.Clear();
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(store.VisibleCount(), 0u);
}

// "Clear log" gives back the memory of the rows and of every index over them: the date
// stamps of rows stamped a second apart, and labels of many kinds.
TEST(LogRowStore, ClearingLetsGoOfTheMemoryOfRowsAndIndexes) {
  const size_t fresh = TLogRowStore().HeldBytes();
  TLogRowStore store;
  const QDateTime start(QDate(2024, 3, 12), QTime(9, 5, 7));
  for (int n = 0; n < 200000; ++n)
    store.Append(start.addSecs(n).toString(Qt::ISODate), QString::number(n % 3000), QStringLiteral("data"), 0x123456,
                 static_cast<uint16_t>(n % 70));
  ASSERT_GT(store.HeldBytes(), 200000 * sizeof(uint32_t) * 3);
  store.Clear();
  EXPECT_EQ(store.HeldBytes(), fresh);
  store.Append(QStringLiteral("again"), QStringLiteral("s"), QStringLiteral("d"), 0, 1);
  EXPECT_EQ(store.Row(0).DateText, QStringLiteral("again"));
}

TEST(LogRowStore, AFilterKeepsTheSelectionOfTheRowsThatStayVisible) {
  struct Case {
    const char* what;
    std::vector<TRowRange> selected;  // table rows with every row shown
    std::vector<TRowRange> whileSmsHidden;
    std::vector<TRowRange> shownAgain;  // the SMS rows hidden in between lost their selection
  } cases[] = {
      {"nothing", {}, {}, {}},
      {"everything", {{0, 9}}, {{0, 4}}, {{0, 0}, {2, 2}, {4, 4}, {6, 6}, {8, 8}}},
      {"one system row", {{4, 4}}, {{2, 2}}, {{4, 4}}},
      {"one SMS row", {{5, 5}}, {}, {}},
      {"two runs", {{1, 2}, {6, 9}}, {{1, 1}, {3, 4}}, {{2, 2}, {6, 6}, {8, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLogRowStore store = StoreOf(10);
    const std::vector<TRowRange> hidden = store.SetFilterKeepingSelection(WithSms(false), c.selected);
    EXPECT_EQ(store.VisibleCount(), 5u);
    ASSERT_EQ(hidden.size(), c.whileSmsHidden.size());
    for (size_t i = 0; i < hidden.size(); ++i) {
      EXPECT_EQ(hidden[i].First, c.whileSmsHidden[i].First);
      EXPECT_EQ(hidden[i].Last, c.whileSmsHidden[i].Last);
    }
    const std::vector<TRowRange> shown = store.SetFilterKeepingSelection(WithSms(true), hidden);
    ASSERT_EQ(shown.size(), c.shownAgain.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].First, c.shownAgain[i].First);
      EXPECT_EQ(shown[i].Last, c.shownAgain[i].Last);
    }
  }
}

TEST(LogRowStore, CopyGivesTheShownRowsInTableOrderWithoutNuls) {
  TLogRowStore store = StoreOf(6);
  store.Append(QStringLiteral("d9"), QStringLiteral("SMS"), QString::fromUtf16(u"\u0442\0\u0435", 3), 0, 37);
  store.SetFilter(WithSms(false));  // visible: r0 r2 r4 and the row of category 37
  EXPECT_EQ(Lines(store.CopyText({{0, 0}, {2, 3}})),
            "d0\tS0\tr0\r\nd1\tS0\tr4\r\nd9\tSMS\t\xD1\x82\xD0\xB5\r\n");
  EXPECT_EQ(Lines(store.CopyText({})), "");
  EXPECT_EQ(Lines(store.CopyText({{3, 7}})), "d9\tSMS\t\xD1\x82\xD0\xB5\r\n");  // past the end: left out
}

TEST(LogRowStore, CopyKeepsEveryUnitAsStored) {
  TLogRowStore store;
  store.Append(QString::fromLatin1("d\xE9"), QStringLiteral("S"), QString::fromUtf16(u"A\xD83D\0\xDE00", 4), 0, 37);
  store.Append(QStringLiteral("d"), QString::fromUtf16(u"\x0416"), QString::fromLatin1("\xFF\0\x80", 3), 0, 37);
  EXPECT_EQ(store.CopyText({{0, 1}}), QString::fromUtf16(u"d\xE9\tS\tA\xD83D\xDE00\r\nd\t\x0416\t\xFF\x80\r\n"));
}

TEST(LogRowStore, VisiblePositionsFollowTheFilter) {
  TLogRowStore store = StoreOf(6);
  EXPECT_EQ(store.Append(QString(), QStringLiteral("sms"), QString(), 0, 12), std::optional<size_t>(6));
  store.SetFilter(WithSms(false));
  EXPECT_EQ(store.Append(QString(), QStringLiteral("sms"), QString(), 0, 12), std::nullopt);
  EXPECT_EQ(store.Append(QString(), QStringLiteral("sys"), QString(), 0, 3), std::optional<size_t>(3));
  EXPECT_EQ(store.VisiblePosOf(2), std::optional<size_t>(1));
  EXPECT_EQ(store.VisiblePosOf(1), std::nullopt);
  EXPECT_EQ(store.FirstVisibleFrom(1), 1u);
  EXPECT_FALSE(store.RowVisible(7));
  EXPECT_TRUE(store.RowVisible(99));
}

// Every background the window paints: the boxes, the panel and its buttons, and the
// colours of the decoder's rows.
TEST(RowTextColor, EveryRowAndBoxColourGetsReadableText) {
  constexpr TColor Backgrounds[] = {
      0x0074E8, 0x006BD7, 0x008000, 0x808000, 0xDF9700, 0xDF8700, 0x005BB7, 0x004BB7, TechColor, 0x800080,
      0x910091, 0x4080FF, 0x4070FF, DataRowColor, 0x001DC1, 0x457885, 0xFF0080, 0xFF4080, 0xFF8080, ErrorColor,
      0x807000, 0x98BFC9, 0x808080, 0x757575, 0xFFB720, 0xF0CAA6, 0x00FF00, 0xFFFFFF, 0x000000,
  };
  for (TColor background : Backgrounds) {
    const TColor text = ReadableTextOn(background);
    EXPECT_GE(ContrastRatio(text, background), ReadableContrast) << std::hex << background;
    // White, the designed colour, stays wherever it reads well.
    if (ContrastRatio(WhiteText, background) >= ReadableContrast) {
      EXPECT_EQ(text, WhiteText) << std::hex << background;
    }
  }
  // The cases that were hard to read: white on pink, lime, silver and sky blue.
  for (TColor light : {TechColor, TColor{0x00FF00}, DataRowColor, TColor{0xF0CAA6}}) EXPECT_EQ(ReadableTextOn(light), BlackText);
  EXPECT_EQ(ReadableTextOn(0x800080), WhiteText);
  EXPECT_NEAR(ContrastRatio(BlackText, WhiteText), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x777777, 0x777777), 1.0, 1e-9);
}
