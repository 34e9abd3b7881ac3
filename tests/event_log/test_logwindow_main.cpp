// The event-log window behind the main window, with a simulated module attached.
#include "../config_tool/MainWindowFixture.h"
#include "Indicators.h"
#include "LogForm.h"

#include <QPushButton>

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
