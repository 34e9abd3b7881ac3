// "Get voice lang" on the Log page against the simulated module, and a picture of the
// page's service tools.
#include "MainWindowFixture.h"
#include "TranslatableWidgets.h"
#include "VoiceRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {
const std::string ServiceMode = "Code=48061\n";
constexpr int LongWaitMs = 20000;

// $A0 records as the module keeps them: kind low byte first, then the kind's fields.
tduomenys LanguageRecord(const std::string& Text) {
  tduomenys record{VoiceLanguageIndex, 0, static_cast<uint8_t>(Text.size())};
  record.insert(record.end(), Text.begin(), Text.end());
  return record;
}
tduomenys DateRecord(std::initializer_list<uint8_t> Fields) {
  tduomenys record{VoiceUploadDateIndex, 0};
  record.insert(record.end(), Fields);
  return record;
}

class VoiceFiles : public MainWindowTest {
 protected:
  void StartWith(const tduomenys& Language, const tduomenys& Date) {
    WriteSettings(ServiceMode);
    // The lambda captures both records by value, so they are still alive when Start calls it to
    // seed the simulated module before the window reads it.
    Start(true, DefaultSimulatedProduct, [=](SimulatedModule& m) {
      m.SetRecord(0xA0, VoiceLanguageIndex, Language);
      m.SetRecord(0xA0, VoiceUploadDateIndex, Date);
    });
    // Returns only once the startup read has finished, so later button clicks are not mixed into
    // that read.
    ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }, LongWaitMs));
  }

  // The label's Window colour is what the voice-date result paints; tests compare it with
  // ButtonFace to check that no colour was applied.
  QColor DateBackground() const { return form->LogPage()->Label59->palette().color(QPalette::Window); }
  QColor ButtonFace() const { return form->LogPage()->Label59->palette().color(QPalette::Button); }

  // Clicks the button and lets both replies arrive.
  void GetVoiceLanguage() {
    form->LogPage()->Button20->click();
    Settle(100);
  }
};

TEST_F(VoiceFiles, LanguageAndUploadDateShown) {
  StartWith(LanguageRecord("en"), DateRecord({1, 24, 3, 15, 13, 45, 0}));
  GetVoiceLanguage();
  EXPECT_EQ(form->LogPage()->Label58->text(), "en");
  // The date fields 24, 3, 15, 13, 45 and 0 are read back as year within the century, month, day,
  // hour, minute and second; the leading 1 is only passed through.
  EXPECT_EQ(form->LogPage()->Label59->text(), VoiceDateText(QDateTime(QDate(2024, 3, 15), QTime(13, 45, 0))));
  EXPECT_EQ(DateBackground(), QColor(0x00, 0xFF, 0x00));
  const std::vector<std::pair<uint8_t, uint8_t>> commands = module->Commands();
  const std::vector<std::pair<uint8_t, uint8_t>> voice = {{0xA0, 0}, {0xA0, 1}};
  std::vector<std::pair<uint8_t, uint8_t>> sent;
  // Only the $A0 commands are kept, so commands from the startup read do not affect the check; the
  // click must send exactly one language request and one date request, in that order.
  std::copy_if(commands.begin(), commands.end(), std::back_inserter(sent), [](auto c) { return c.first == 0xA0; });
  EXPECT_EQ(sent, voice);
}

// What a newcomer sees on the simulated module as it comes, without records of a test's own.
TEST_F(VoiceFiles, TheSimulatedModulesOwnRecordsAreShown) {
  WriteSettings(ServiceMode);
  Start(true);
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }, LongWaitMs));
  GetVoiceLanguage();
  // This expectation comes from the default simulated module's own language record, since this
  // test seeds none.
  EXPECT_EQ(form->LogPage()->Label58->text(), "English");
  EXPECT_EQ(form->LogPage()->Label59->text(), VoiceDateText(QDateTime(QDate(2024, 3, 15), QTime(13, 45, 0))));
  EXPECT_EQ(DateBackground(), QColor(0x00, 0xFF, 0x00));
}

TEST_F(VoiceFiles, ErasedDateTurnsRedAndEmptyLanguageLeavesTheLabel) {
  // A date whose fields are all 255 is shown as a blank label on a red background.
  StartWith(LanguageRecord(""), DateRecord({1, 255, 255, 255, 255, 255, 255}));
  GetVoiceLanguage();
  EXPECT_EQ(form->LogPage()->Label58->text(), "");
  EXPECT_EQ(form->LogPage()->Label59->text(), " ");
  EXPECT_EQ(DateBackground(), QColor(0xFF, 0x00, 0x00));
}

TEST_F(VoiceFiles, UnreadableDateKeepsTextAndColour) {
  // The fields give day 30 of month 2, which QDate rejects; the label is blanked, but its colour
  // is left at the Button colour.
  StartWith(LanguageRecord("lt"), DateRecord({1, 24, 2, 30, 13, 45, 0}));
  GetVoiceLanguage();
  EXPECT_EQ(form->LogPage()->Label58->text(), "lt");
  EXPECT_EQ(form->LogPage()->Label59->text(), " ");
  EXPECT_EQ(DateBackground(), ButtonFace());
}

TEST_F(VoiceFiles, NewRequestClearsTheLastAnswer) {
  StartWith(LanguageRecord("en"), DateRecord({1, 24, 3, 15, 13, 45, 0}));
  GetVoiceLanguage();
  // The records are replaced after the first answer, so the second click has to overwrite "en" and
  // the green colour rather than keep them.
  module->SetRecord(0xA0, VoiceLanguageIndex, LanguageRecord(""));
  // This date record carries only one field after the kind bytes, and the result is still red.
  module->SetRecord(0xA0, VoiceUploadDateIndex, DateRecord({0}));
  GetVoiceLanguage();
  EXPECT_EQ(form->LogPage()->Label58->text(), "");
  EXPECT_EQ(DateBackground(), QColor(0xFF, 0x00, 0x00));
  EXPECT_EQ(form->LogPage()->Label59->text(), " ");
}

TEST_F(VoiceFiles, WithoutModuleTheLabelsAreOnlyCleared) {
  WriteSettings(ServiceMode);
  // Without a module, the label still shows its caption; Button20Click is called directly because
  // there is no link to reply.
  Start(false);
  EXPECT_EQ(form->LogPage()->Label58->text(), "Voice language");
  form->LogPage()->Button20Click();
  EXPECT_EQ(form->LogPage()->Label58->text(), "");
  EXPECT_EQ(form->LogPage()->Label59->text(), " ");
  EXPECT_EQ(DateBackground(), ButtonFace());
}

TEST_F(VoiceFiles, ShortAndForeignRecordsAreIgnored) {
  WriteSettings(ServiceMode);
  Start(false);
  form->LogPage()->Label58->setText(QStringLiteral("kept"));
  // The records are one that claims two text bytes but holds one, one with kind byte 2, and an
  // empty one; none of them may replace "kept".
  for (const tduomenys& record : {tduomenys{0, 0, 2, 'e'}, tduomenys{2, 0, 2, 'e', 'n'}, tduomenys{}})
    form->LogPage()->ApplyVoiceString(nullptr, record);
  EXPECT_EQ(form->LogPage()->Label58->text(), "kept");
}

// With RUX_PAGE_PICTURES=<folder> the Log page is saved as a picture to look at.
TEST_F(VoiceFiles, Picture) {
  const QString folder = qEnvironmentVariable("RUX_PAGE_PICTURES");
  // GTEST_SKIP ends the test here, so without the folder nothing is started or saved.
  if (folder.isEmpty()) GTEST_SKIP() << "RUX_PAGE_PICTURES not set";
  StartWith(LanguageRecord("en"), DateRecord({1, 24, 3, 15, 13, 45, 0}));
  form->LogPage()->TntCheckBox3->setChecked(true);
  form->LogPage()->TntEdit2->setText(QStringLiteral("modules"));
  for (const char* command : {"AT+CSQ", "AT+COPS?", "ATI"}) form->LogPage()->RememberDebugCommand(command);
  form->LogPage()->Edit29->setText(QStringLiteral("AT+CREG?"));
  // The Log page is made current first, because grab only draws the page that is showing.
  form->PC1->setCurrentWidget(form->LogPage());
  GetVoiceLanguage();
  Settle(300);
  EXPECT_TRUE(form->grab().save(folder + "/log-page-service.png"));
  // The combo box is filled and shown before the group is grabbed, so the second picture includes
  // it.
  form->LogPage()->TntComboBox1->addItem(QStringLiteral("37060000001"));
  form->LogPage()->TntComboBox1->show();
  EXPECT_TRUE(form->LogPage()->TntGroupBox2->grab().save(folder + "/sn-imei-group-production.png"));
}
}  // namespace
