// Modem identity records decoded by the event-log window reach the main window's status bar.
#include "../config_tool/MainWindowFixture.h"
#include "AdvStatusBar.h"
#include "LogForm.h"

namespace {
// Copies the type bytes, then the text, and resizes to 61 bytes, so a short text is padded with
// zeros and a longer one would be cut.
tduomenys LiveRecord(std::initializer_list<uint8_t> Type, const std::string& Text) {
  tduomenys record(Type);
  record.insert(record.end(), Text.begin(), Text.end());
  record.resize(61, 0);
  return record;
}

class ModemIdentityBehindMainWindow : public MainWindowTest {};

// The first identity uses a one-byte type and the next two a two-byte type with sub-codes 2 and 3.
// The panel stays empty until all three have arrived.
TEST_F(ModemIdentityBehindMainWindow, ThirdIdentityFillsAnEmptyStatusPanel) {
  Start(false);
  TLogF log(form.get(), {.Host = form.get()});
  // The form needs the log window set, or decoded identities have no route to its status bar.
  form->SetLogWindow(&log);
  log.DecodeLogRecord(LiveRecord({55}, "QUECTEL"), true, "");
  log.DecodeLogRecord(LiveRecord({0x59, 0x02}, "EG91"), true, "");
  EXPECT_EQ(form->AdvStatusBar1->PanelText(3), "");
  log.DecodeLogRecord(LiveRecord({0x59, 0x03}, "356000000000001"), true, "");
  EXPECT_EQ(ModuleFlags.ModemIdentity0, "QUECTEL");
  EXPECT_EQ(ModuleFlags.ModemIdentity1, "EG91");
  EXPECT_EQ(ModuleFlags.ModemIdentity2, "356000000000001");
  EXPECT_EQ(form->AdvStatusBar1->PanelText(3), "QUECTEL EG91 356000000000001");
}
}  // namespace
