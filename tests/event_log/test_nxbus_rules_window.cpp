// The rule file as the event-log window loads it: messages, legend and named frames.
#include "test_logwindow_support.h"

#include <QTableView>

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
