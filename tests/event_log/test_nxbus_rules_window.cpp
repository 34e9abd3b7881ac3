// The rule file as the event-log window loads it: messages, legend and named frames.
#include "test_logwindow_support.h"

#include "Kalbos.h"
#include "QtDialogs.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {
const QByteArray RuleFile =
    "// NXBUS rules\r\n"
    "#Door\r\n.bytes:0000\r\n.mask:00FF\r\n.filter:Doors\r\n.color:0000FF\r\n.checked\r\n"
    "#Window\r\n.bytes:0G\r\n.filter:Windows\r\n.color:XYZ\r\n";
}  // namespace

TEST_F(LogWindowTest, RuleFileFillsTheLegendAndReportsItsBadLinesInOneMessage) {
  WriteHomeFile("nxbusparser.txt", RuleFile);
  Open(true);
  // Nothing stops the program's start: the message comes once its windows run.
  EXPECT_TRUE(dialogs.shown.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.messageTexts(), QStringList{"Klaida atidarinejant faila nxbusparser.txt : .bytes:0G\n"
                                                "Klaida atidarinejant faila nxbusparser.txt : .color:XYZ"});
  EXPECT_EQ(dialogs.shown.at(0).kind, dlg::Kind::Error);

  QAbstractItemModel* legend = window->VSNXBUS->model();
  ASSERT_EQ(legend->rowCount(), 2);
  EXPECT_EQ(legend->index(0, 1).data().toString(), "Doors");
  EXPECT_EQ(legend->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(legend->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0, 0));
  EXPECT_EQ(legend->index(0, 0).data().toString(), "");
  EXPECT_EQ(legend->index(1, 1).data().toString(), "Windows");
  EXPECT_EQ(legend->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

  EXPECT_TRUE(legend->setData(legend->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(window->NxbusRules().Groups()[0].Checked);
  EXPECT_FALSE(legend->setData(legend->index(0, 1), Qt::Checked, Qt::CheckStateRole));
}

// A file of many bad lines, one of them very long: the message lists the first lines,
// each within a width, and counts the rest, so its box and its OK button stay on a
// 1366x768 screen (less a 40-pixel panel).
TEST_F(LogWindowTest, ManyBadLinesListTheFirstAndCountTheRestInABoxOnScreen) {
  QByteArray file = "#Long\r\n.bytes:" + QByteArray(5000, 'Z') + "\r\n";
  for (int i = 0; i < 2000; ++i) file += ".bytes:0G" + QByteArray::number(i) + "\r\n";
  WriteHomeFile("nxbusparser.txt", file);
  Open(true);
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  const QString text = dialogs.messageTexts().at(0);
  const QStringList lines = text.split(u'\n');
  ASSERT_EQ(lines.size(), ListedNxbusProblems + 1);
  EXPECT_EQ(lines[0], "Klaida atidarinejant faila nxbusparser.txt : .bytes:" + QString(48, u'Z') + u'\u2026');
  EXPECT_EQ(lines[1], "Klaida atidarinejant faila nxbusparser.txt : .bytes:0G0");
  EXPECT_EQ(lines.last(), "Lines with errors not listed here: 1991");

  QtDialogs real;
  QRect box, ok;
  QTimer::singleShot(0, qApp, [&] {
    QWidget* shown = QApplication::activeModalWidget();
    ASSERT_NE(shown, nullptr);
    box = QRect(QPoint(), shown->size());
    if (auto* button = shown->findChild<QPushButton*>()) ok = QRect(button->mapTo(shown, QPoint()), button->size());
    shown->close();
  });
  real.message(dlg::Kind::Error, QStringLiteral("RUX6 Loader"), text, dlg::Ok);
  EXPECT_LE(box.width(), 1366);
  EXPECT_LE(box.height(), 728);
  EXPECT_TRUE(box.contains(ok)) << ok.x() << "," << ok.y();
}

// The file is read as the window is made, before the saved language is applied; its bad
// lines read in the letters of the language in force when the message comes, as the
// legend's group names do.
TEST_F(LogWindowTest, BadLinesReadInTheLettersOfTheLanguageInForceWhenShown) {
  const QByteArray doors = "\xC4\xE2\xE5\xF0\xE8";  // "Двери" in 1251
  WriteHomeFile("nxbusparser.txt", "#Door\r\n.filter:" + doors + "\r\n.bytes:0G " + doors + "\r\n");
  CurrentCodePageRow = CharsetToRow(186);  // Baltic, the row at start
  Open(true);
  CurrentCodePageRow = CharsetToRow(204);  // the saved language, Russian, applied
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.messageTexts(),
            QStringList{QString::fromUtf8("Klaida atidarinejant faila nxbusparser.txt : .bytes:0G Двери")});
  EXPECT_EQ(window->VSNXBUS->model()->index(0, 1).data().toString(), QString::fromUtf8("Двери"));
  CurrentCodePageRow = 0;
}

TEST(NxbusProblemsMessage, FewBadLinesAreListedWhole) {
  QStringList problems;
  for (int i = 0; i < ListedNxbusProblems; ++i) problems << QString(ListedNxbusProblemChars, u'x');
  EXPECT_EQ(NxbusProblemsMessage(problems, "more:"), problems.join(u'\n'));
}

TEST_F(LogWindowTest, FramesMatchingARuleTakeItsNameGroupAndColour) {
  WriteHomeFile("nxbusparser.txt", RuleFile);
  Open(true);
  tduomenys record = {0x59, 0x09, 0x00, 0x20, 0x33, 1, 2, 3, 4, 5, 6, 7};
  record.resize(61, 0);
  window->DecodeLogRecord(record, true, "");
  bool found = false;
  for (size_t i = 0; i < window->Rows().Count(); ++i) {
    const TStoredLogRow& row = window->Rows().Row(i);
    if (row.Short != "NXBUS Doors") continue;
    found = true;
    EXPECT_EQ(row.Color, 0x0000FFu);
    EXPECT_TRUE(row.Data.endsWith(" : Door")) << row.Data.toStdString();
    EXPECT_EQ(row.Category, 0x5909);
    EXPECT_FALSE(window->RowVisible(i));  // "NXBUS FULL ARS" is unchecked at start
  }
  EXPECT_TRUE(found);

  std::string name, group;
  TColor color = 0;
  EXPECT_FALSE(window->MatchNxbusRule({0x01}, name, group, color));
}

TEST_F(LogWindowTest, NoRuleFileNoRulesNoMessage) {
  Open(true);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(window->VSNXBUS->model()->rowCount(), 0);
  EXPECT_TRUE(window->NxbusRules().Rules().empty());
}
