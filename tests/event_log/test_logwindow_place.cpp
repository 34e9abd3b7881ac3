// The user's place in the event-log table across a filter change: the focused row, the
// start of a shift-click and the part of the table in view, worked by mouse and keys.
#include "test_logwindow_support.h"

#include "LogRowPlace.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {
// The row's centre in the table's viewport.
QPoint RowCentre(const TLogF& Window, int TableRow) {
  return Window.VSTLOG->visualRect(Window.VSTLOG->model()->index(TableRow, TLogRowModel::ShortColumn)).center();
}

class LogWindowPlaceTest : public LogWindowTest {
 protected:
  // Rows "r0".."r199"; every third one, from r1 on, is an SMS row.
  void OpenScrolled() {
    Open();
    window->resize(992, 400);
    window->show();
    for (int i = 0; i < 200; ++i) Add("r" + std::to_string(i), i % 3 == 1 ? 12 : 3);
    window->ShowPendingRows();
    ScrollRowToTop(40);
  }

  void ScrollRowToTop(int TableRow) {
    window->VSTLOG->scrollTo(window->VSTLOG->model()->index(TableRow, 0), QAbstractItemView::PositionAtTop);
  }

  int TableRowOf(const std::string& Short) const {
    const std::vector<std::string> shown = Shown();
    const auto it = std::find(shown.begin(), shown.end(), Short);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
  }

  void Click(int TableRow, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::mouseClick(window->VSTLOG->viewport(), Qt::LeftButton, Modifiers, RowCentre(*window, TableRow));
  }
  void ClickRow(const std::string& Short, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    const int row = TableRowOf(Short);
    ASSERT_GE(row, 0) << Short;
    Click(row, Modifiers);
  }
  void ToggleSms() {
    QCheckBox* box = window->TntCheckBox1;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  }
  void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::keyClick(window->VSTLOG, Key, Modifiers);
  }

  std::string Focused() const {
    return window->VSTLOG->currentIndex().siblingAtColumn(TLogRowModel::ShortColumn).data().toString().toStdString();
  }
  int FocusedTop() const { return window->VSTLOG->visualRect(window->VSTLOG->currentIndex()).top(); }

  // Short texts of the lines Ctrl+C puts on the clipboard.
  std::vector<std::string> Copied() {
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    Press(Qt::Key_C, Qt::ControlModifier);
    std::vector<std::string> shorts;
    for (const QString& line : QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      shorts.push_back(line.section(u'\t', 1, 1).toStdString());
    return shorts;
  }
};

using Rows = std::vector<std::string>;
}  // namespace

TEST_F(LogWindowPlaceTest, AShiftClickAfterAFilterChangeSelectsFromWhereTheSelectionStarted) {
  OpenScrolled();
  ClickRow("r45");
  ToggleSms();
  Click(window->VSTLOG->currentIndex().row() + 5, Qt::ShiftModifier);
  EXPECT_EQ(Copied(), (Rows{"r45", "r47", "r48", "r50", "r51", "r53"}));

  // The start of the selection is kept apart from the focused row at its end.
  ToggleSms();
  ClickRow("r42");
  ClickRow("r46", Qt::ShiftModifier);
  EXPECT_EQ(Focused(), "r46");
  ToggleSms();  // hides r43 and r46, which was focused
  ClickRow("r50", Qt::ShiftModifier);
  EXPECT_EQ(Copied(), (Rows{"r42", "r44", "r45", "r47", "r48", "r50"}));
}

TEST_F(LogWindowPlaceTest, KeysMoveOnFromTheFocusedRowAfterAFilterChange) {
  OpenScrolled();
  ClickRow("r45");
  ToggleSms();
  Press(Qt::Key_Down);
  EXPECT_EQ(Focused(), "r47");
  EXPECT_GT(window->VSTLOG->verticalScrollBar()->value(), 0);
  Press(Qt::Key_Down, Qt::ShiftModifier);
  Press(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Copied(), (Rows{"r47", "r48", "r50"}));

  ToggleSms();
  Press(Qt::Key_Up);
  EXPECT_EQ(Focused(), "r49");
  Press(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(Copied(), (Rows{"r48", "r49"}));
}

TEST_F(LogWindowPlaceTest, TheFocusedRowStaysWhereItWasOnScreen) {
  OpenScrolled();
  ClickRow("r51");
  const int top = FocusedTop();
  for (int toggle = 0; toggle < 2; ++toggle) {
    ToggleSms();
    EXPECT_EQ(Focused(), "r51");
    EXPECT_EQ(FocusedTop(), top) << toggle;
  }

  // Scrolled away from the focused row, the row at the top stays there.
  ScrollRowToTop(99);
  const std::string topRow = Shown()[99];
  ToggleSms();
  EXPECT_EQ(window->VSTLOG->indexAt(QPoint(0, 0)).siblingAtColumn(TLogRowModel::ShortColumn).data().toString().toStdString(),
            topRow);
  EXPECT_EQ(Focused(), "r51");
}

TEST_F(LogWindowPlaceTest, AFocusedRowThatTheFilterHidesGivesWayToTheNearestShownRow) {
  // a, e and f are system rows; b, c, d and g SMS rows.
  const struct {
    const char* focused;
    const char* after;
  } cases[] = {{"b", "a"}, {"c", "e"}, {"d", "e"}, {"g", "f"}, {"e", "e"}};
  for (const auto& c : cases) {
    Open();
    window->show();
    for (const char* row : {"a", "b", "c", "d", "e", "f", "g"})
      Add(row, std::string("bcdg").find(row[0]) == std::string::npos ? 3 : 12);
    window->ShowPendingRows();
    ClickRow(c.focused);
    ToggleSms();
    EXPECT_EQ(Focused(), c.after) << c.focused;
    // The selection starts there too.
    ClickRow("f", Qt::ShiftModifier);
    const Rows shown{"a", "e", "f"};
    EXPECT_EQ(Copied(), Rows(std::find(shown.begin(), shown.end(), c.after), shown.end())) << c.focused;
  }
}

TEST(LogRowPlace, NearestShownRowAndTheRowAtTheTop) {
  // Rows 0..9; 2-4 and 8-9 are SMS rows.
  TLogRowStore store;
  for (size_t i = 0; i < 10; ++i)
    store.Append(u"d", u"s", u"x", 0, (i >= 2 && i <= 4) || i >= 8 ? 12 : 3);
  TLogFilter noSms;
  noSms.SetChecked(TLogFilterBox::Sms, false);
  store.SetFilter(noSms);  // shown: 0 1 5 6 7
  const struct {
    size_t row;
    size_t nearest;
  } nearest[] = {{0, 0}, {2, 1}, {3, 2}, {4, 2}, {7, 4}, {9, 4}};
  for (const auto& n : nearest) EXPECT_EQ(NearestVisiblePos(store, n.row), n.nearest) << n.row;

  const struct {
    TTablePlace place;
    size_t top;
  } tops[] = {
      {{3, std::nullopt, 0}, 2},  // the first shown row after a hidden top row
      {{8, std::nullopt, 0}, 4},  // none follows: the last one
      {{0, 6, 3}, 0},             // the focused row three below the top, as far as it goes
      {{5, 7, 1}, 3},
      {{5, 3, 1}, 2},  // a hidden focused row: the top row counts
  };
  for (const auto& t : tops) EXPECT_EQ(TopAfterFilter(store, t.place), t.top) << t.place.TopRow;

  TLogFilter none;
  for (size_t b = 0; b < LogFilterBoxCount; ++b) none.SetChecked(static_cast<TLogFilterBox>(b), false);
  TLogRowStore sms;
  sms.Append(u"d", u"s", u"x", 0, 12);
  sms.SetFilter(none);
  EXPECT_EQ(NearestVisiblePos(sms, 0), std::nullopt);
  EXPECT_EQ(TopAfterFilter(sms, {}), std::nullopt);
}
