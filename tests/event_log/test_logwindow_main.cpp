// The event-log window behind the main window, with a simulated module attached.
#include "../config_tool/MainWindowFixture.h"
#include "Indicators.h"
#include "LogForm.h"

#include <QFile>
#include <QPushButton>

#include <set>
#include <string>

class LogWindowBehindMainWindow : public MainWindowTest {};

TEST_F(LogWindowBehindMainWindow, ShowLogLiveRecordsAndTheLed) {
  Start();
  TLogF log(form.get(), {.Host = form.get()});
  form->SetLogWindow(&log);
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  EXPECT_TRUE(log.ActiveLed->Active());
  EXPECT_FALSE(log.isVisible());
  form->btn1->click();
  EXPECT_TRUE(log.isVisible());

  tduomenys record = {3, 1, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05};
  record.resize(61, 0);
  module->PushLiveRecord(record);
  ASSERT_TRUE(WaitUntil([&] { return log.LiveRecordLines() == 1; }));
  EXPECT_GT(log.RowCount(), 0u);
  const std::string& line = log.CommLog().front();
  EXPECT_EQ(line.substr(line.find('\t') + 1), BytesToHex(record));

  module->Unplug();
  ASSERT_TRUE(WaitUntil([&] { return !log.ActiveLed->Active(); }));
}

// A bad rule file is reported once the translation table has been loaded at start, so that
// the message can speak the user's language.
TEST_F(LogWindowBehindMainWindow, RuleFileMessageComesOnceTheTranslationTableIsLoaded) {
  QFile rules(home.filePath("nxbusparser.txt"));
  ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
  rules.write("#Rule\r\n.bytes:0G\r\n");
  rules.close();
  Start(false);
  form->Timer3->start(60000);  // the table loads when the test lets it
  TLogF log(form.get(), {.Host = form.get()});
  form->SetLogWindow(&log);
  Settle(20);
  EXPECT_TRUE(dialogs.shown.empty());
  form->Timer3->start(0);
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown.empty(); }));
  EXPECT_FALSE(form->Timer3->isActive());
  EXPECT_EQ(dialogs.shown.at(0).text, "Klaida atidarinejant faila nxbusparser.txt : .bytes:0G");
}

// What a newcomer sees with RUX6_SIM_LIVE_RECORDS_PER_S set: "Show log" fills with coloured
// rows of every record group.
TEST_F(LogWindowBehindMainWindow, SimulatedModulesLiveRecordsFillTheWindowWithEveryGroup) {
  Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetLiveRecordRate(50); });
  TLogF log(form.get(), {.Host = form.get()});
  form->SetLogWindow(&log);
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  form->btn1->click();

  const char* const groups[] = {"SMS ", "CALL ", "KEYBUS ", "PSTN IN", "INPUT EVENT", "GPRS CH",
                                "SNTQ ", "REMOTE ", "TECH INFO", "NXBUS "};
  std::set<std::string> seen;
  std::set<uint16_t> categories;
  std::set<TColor> colours;
  size_t counted = 0;
  const auto take = [&] {
    const TLogRowStore& rows = log.Rows();
    for (; counted < rows.Count(); ++counted) {
      const std::string label = rows.Text(counted, TLogColumn::Short).toStdString();
      for (const char* group : groups)
        if (label.rfind(group, 0) == 0) seen.insert(group);
      categories.insert(rows.Category(counted));
      colours.insert(rows.Color(counted));
    }
    return seen.size() == std::size(groups);
  };
  EXPECT_TRUE(WaitUntil(take, 15000)) << seen.size() << " groups after " << counted << " rows";
  EXPECT_GE(categories.size(), 15u);
  EXPECT_GE(colours.size(), 10u);
  EXPECT_GT(log.Rows().VisibleCount(), 0u);
  EXPECT_TRUE(dialogs.shown.empty());
}
