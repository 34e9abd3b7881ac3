/*
 * Tests the SMS phrase slot table and the Messages page on a simulated module. The table maps each
 * of slots 0–24 to a default phrase number and a group, and gives the order a write must follow.
 * The page tests read the module, then check that edits and memos show slot texts, that stored
 * texts go out cut to 16 or 50 bytes in the module's character set, that default buttons change
 * only the page and its store, and how a language switch redraws the edits.
 */
#include "MessagesGsmFixture.h"

#include "ModuleCharset.h"
#include "SmsPhrases.h"
#include "TranslatableWidgets.h"
#include "asciiTOunicode.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// ---------------------------------------------------------------------------
// Slots, defaults and write order.

TEST(SmsPhraseSlots, DefaultPhrasesAndGroups) {
  // Each case gives a slot index, the phrase number it expects by default and the group it
  // expects.
  struct Case {
    uint8_t slot, phrase;
    SmsSlotGroup group;
  } cases[] = {
      {0, 1, SmsSlotGroup::Phrase},           {14, 15, SmsSlotGroup::Phrase},
      {15, 16, SmsSlotGroup::Accessory},      {18, 19, SmsSlotGroup::Accessory},
      {19, 44, SmsSlotGroup::GatedAccessory}, {20, 45, SmsSlotGroup::GatedAccessory},
      {21, 48, SmsSlotGroup::Phrase},         {24, 51, SmsSlotGroup::Phrase},
  };
  // The cases test the edges of each group: slots 0–14 and 21–24 are Phrase, 15–18 Accessory,
  // 19–20 GatedAccessory. Phrase numbers jump from 19 to 44 at slot 19 and from 45 to 48 at slot
  // 21.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.slot));
    EXPECT_EQ(SmsSlots[c.slot].DefaultPhrase, c.phrase);
    EXPECT_EQ(SmsSlots[c.slot].Group, c.group);
  }
  // 19 is the 15 slots 0–14 plus the 4 slots 21–24.
  EXPECT_EQ(SmsSlotsOf(SmsSlotGroup::Phrase).size(), 19u);
  EXPECT_EQ(AdditionalSmsDefaultPhrases[0], 20);
  EXPECT_EQ(AdditionalSmsDefaultPhrases[1], 21);
}

// Builds the order a write must follow: phrases 0–14, then 21–24, then both additional texts, then
// accessories 15–18, plus 19 and 20 when gated. That gives 25 steps, or 27 when gated.
std::vector<SmsWriteStep> ExpectedOrder(bool gated) {
  using K = SmsWriteStep::Kind;
  std::vector<SmsWriteStep> order;
  for (uint8_t i = 0; i <= 14; ++i) order.push_back({K::Phrase, i});
  for (uint8_t i = 21; i <= 24; ++i) order.push_back({K::Phrase, i});
  order.push_back({K::AdditionalText, 0});
  order.push_back({K::AdditionalText, 1});
  for (uint8_t i = 15; i <= (gated ? 20 : 18); ++i) order.push_back({K::Phrase, i});
  return order;
}

TEST(SmsPhraseSlots, WriteOrderPutsAccessoriesLast) {
  for (bool gated : {false, true}) {
    SCOPED_TRACE(gated);
    EXPECT_EQ(SmsWriteOrder(gated), ExpectedOrder(gated));
  }
}

// Phrases are cut to 16 bytes and additional texts to 50, after conversion to the module's set. An
// empty phrase stays empty.
TEST(SmsPhraseSlots, TextsToTheModuleAreConvertedThenCut) {
  EXPECT_EQ(PhraseToModule(LongDefaultPhrase, 0), LongDefaultPhrase.substr(0, 16));
  EXPECT_EQ(AdditionalTextToModule(std::string(60, 'x'), 0), std::string(50, 'x'));
  EXPECT_EQ(PhraseToModule("\xC4iti", 3), "\x8Citi");  // Finnish: Ä is the module's $8C
  EXPECT_EQ(PhraseToModule("", 3), "");
}

// ---------------------------------------------------------------------------
// The page on the simulated module.

using MessagesPage = MessagesGsmTest;

constexpr const char* OldModule = "RUX2 v.2000";  // keeps no accessory messages 5 and 6
constexpr const char* NewModule = "RUX2 v.2001";

// A phrase record is its index byte and then the text, space-padded to 17 bytes (1+16). An
// additional text record is 1+50 = 51 bytes. Slot 2 holds the raw module byte 0x8C so later tests
// can see it converted.
void SeedTexts(SimulatedModule& m) {
  auto phrase = [](uint8_t idx, const std::string& text) {
    tduomenys record{idx};
    record.insert(record.end(), text.begin(), text.end());
    record.resize(17, ' ');
    return record;
  };
  m.SetRecord(0x8D, 20, phrase(20, "Slot twenty"));
  m.SetRecord(0x8D, 21, phrase(21, "Slot twenty-one"));
  m.SetRecord(0x8D, 2, phrase(2, "Module \x8C"));
  tduomenys additional{1};
  for (char c : std::string("Second additional text")) additional.push_back(static_cast<uint8_t>(c));
  additional.resize(51, ' ');
  m.SetRecord(0x90, 1, additional);
}

TEST_F(MessagesPage, ReadAllFillsEditsAndMemosBySlot) {
  StartRead(OldModule, SeedTexts);
  EXPECT_EQ(form->MessagesPage()->SMSEdit(22)->text(), "Slot twenty-one");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(21)->text(), "Slot twenty");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text(), "Phrase 0");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(25)->text(), "Phrase 24");
  EXPECT_EQ(form->MessagesPage()->Memo2->toPlainText(), "Additional text 0");
  EXPECT_EQ(form->MessagesPage()->Memo3->toPlainText(), "Second additional text");
  EXPECT_EQ(form->MessagesPage()->SmsPhrases[21], "Slot twenty-one");
  EXPECT_EQ(form->MessagesPage()->SmsPhrases[2], "Module \x8C");
  EXPECT_EQ(form->MessagesPage()->SMSEdits[0]->objectName(), "SMSEdit1");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(0), nullptr);
  EXPECT_EQ(form->MessagesPage()->SMSEdit(26), nullptr);
  EXPECT_FALSE(form->MessagesPage()->TntGroupBox7->isVisibleTo(form.get()));
}

// Slots run 0–24 and additional texts 0–1, so indexes 25, 255, 2 and -1 must leave both stores
// unchanged. A 70-character additional text is stored cut to 50.
TEST_F(MessagesPage, RepliesOutsideTheSlotsAreIgnored) {
  StartRead(OldModule);
  const auto phrases = form->MessagesPage()->SmsPhrases;
  const auto additional = form->MessagesPage()->AdditionalSmsTexts;
  form->MessagesPage()->HandleSMSPhrase(nullptr, 25, "no slot");
  form->MessagesPage()->HandleSMSPhrase(nullptr, 255, "no slot");
  form->MessagesPage()->HandleAdditionalSMSText(nullptr, 2, "no memo");
  form->MessagesPage()->HandleAdditionalSMSText(nullptr, -1, "no memo");
  EXPECT_EQ(form->MessagesPage()->SmsPhrases, phrases);
  EXPECT_EQ(form->MessagesPage()->AdditionalSmsTexts, additional);
  form->MessagesPage()->HandleAdditionalSMSText(nullptr, 0, std::string(70, 'a'));
  EXPECT_EQ(form->MessagesPage()->AdditionalSmsTexts[0], std::string(50, 'a'));
}

// Phrase commands (0x0D) and additional text commands (0x10) are gathered in the order sent. The
// old module gets 23 phrase commands (19 + 4 accessories) and the new one 25. The test expects
// 0x41 as the last command.
TEST_F(MessagesPage, WriteSendsSlotsInOrderAndAccessoriesByFirmware) {
  struct Case {
    const char* product;
    bool gated;
  } cases[] = {{OldModule, false}, {NewModule, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    StartRead(c.product);
    module->ClearOutputs();
    form->MessagesPage()->WriteSmsPhrases();
    std::vector<SmsWriteStep> sent;
    for (const auto& [code, idx] : module->Commands()) {
      if (code == 0x0D) sent.push_back({SmsWriteStep::Kind::Phrase, idx});
      if (code == 0x10) sent.push_back({SmsWriteStep::Kind::AdditionalText, idx});
    }
    EXPECT_EQ(sent, ExpectedOrder(c.gated));
    EXPECT_EQ(Sent(0x0D).size(), c.gated ? 25u : 23u);
    ASSERT_FALSE(CommandCodes().empty());
    EXPECT_EQ(CommandCodes().back(), 0x41);
    // Both are released so the next case builds its form and busy state from scratch.
    busy.reset();
    form.reset();
  }
}

// Under Suomi the edit's Ä is stored and written as 0x8C, padded with spaces to 16 bytes from byte
// 1 of the record. A 60-character memo is stored and written as 50.
TEST_F(MessagesPage, WriteStoresWhatTheEditsShowInTheModuleCharacterSet) {
  StartRead(OldModule, SeedTexts);
  ASSERT_TRUE(SelectLanguage(1));  // Suomi
  form->MessagesPage()->SMSEdit(1)->setText(QStringLiteral("Äiti"));
  form->MessagesPage()->Memo2->setPlainText(QString(60, QLatin1Char('m')));
  module->ClearOutputs();
  form->MessagesPage()->WriteSmsPhrases();
  EXPECT_EQ(form->MessagesPage()->SmsPhrases[0], "\x8Citi");
  EXPECT_EQ(ReportText(module->Record(0x8D, 0), 1, 16), "\x8Citi            ");
  EXPECT_EQ(ReportText(module->Record(0x90, 0), 1, 50), std::string(50, 'm'));
  EXPECT_EQ(form->MessagesPage()->AdditionalSmsTexts[0], std::string(50, 'm'));
}

// The default button fills the page from the translation table and sends nothing. The store keeps
// only the first 16 bytes, and a later write sends that cut text. On the old module, edits 20 and
// 21 (slots 19 and 20) keep their texts as read.
TEST_F(MessagesPage, DefaultTextsFillThePageAndItsStoreButNotTheModule) {
  StartRead(OldModule, SeedTexts);
  module->ClearOutputs();
  form->MessagesPage()->TntButton15->click();
  EXPECT_TRUE(module->Outputs().empty());
  // Shown whole, kept cut to the slot.
  EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text(), QString::fromStdString(LongDefaultPhrase));
  EXPECT_EQ(form->MessagesPage()->SmsPhrases[0], LongDefaultPhrase.substr(0, 16));
  EXPECT_EQ(form->MessagesPage()->SMSEdit(22)->text(), "Default 48");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(16)->text(), "Default 16");
  EXPECT_EQ(form->MessagesPage()->Memo2->toPlainText(), "Default 20");
  EXPECT_EQ(form->MessagesPage()->Memo3->toPlainText(), "Default 21");
  EXPECT_EQ(form->MessagesPage()->AdditionalSmsTexts[1], "Default 21");
  // This module keeps no accessory messages 5 and 6.
  EXPECT_EQ(form->MessagesPage()->SMSEdit(20)->text(), "Phrase 19");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(21)->text(), "Slot twenty");

  form->MessagesPage()->WriteSmsPhrases();
  EXPECT_EQ(ReportText(module->Record(0x8D, 0), 1, 16), LongDefaultPhrase.substr(0, 16));
}

// On a module with gated accessory slots, this button puts defaults 44 and 45 into edits 20 and 21
// (slots 19 and 20).
TEST_F(MessagesPage, AccessoryDefaultsReachSlotsNineteenAndTwentyOnNewModules) {
  StartRead(NewModule);
  form->MessagesPage()->TntButton8Click();
  EXPECT_EQ(form->MessagesPage()->SMSEdit(20)->text(), "Default 44");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(21)->text(), "Default 45");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text(), "Phrase 0");  // phrases are another button's
}

// After the language switch, edits are redrawn from stored bytes: 0x8C shows as Ä under Suomi
// while the store keeps 0x8C. Edit 4's typed text was never stored, so the stored "Phrase 3"
// returns. Edit 16 keeps its default because the button also updated the store.
TEST_F(MessagesPage, LanguageSwitchReconvertsStoredTextsOnly) {
  StartRead(OldModule, SeedTexts);
  EXPECT_EQ(form->MessagesPage()->SMSEdit(3)->text(), AnsiToWideByRow("Module \x8C", CurrentCodePageRow));
  form->MessagesPage()->SMSEdit(4)->setText(QStringLiteral("typed, not written"));
  form->MessagesPage()->TntButton8Click();  // accessory defaults update the stored slots too

  ASSERT_TRUE(SelectLanguage(1));
  form->MessagesPage()->RefreshSmsPhraseEdits();
  EXPECT_EQ(form->MessagesPage()->SMSEdit(3)->text(), QStringLiteral("Module \u00C4"));
  EXPECT_EQ(form->MessagesPage()->SmsPhrases[2], "Module \x8C");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(4)->text(), "Phrase 3");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(16)->text(), "Default 16");
  EXPECT_EQ(form->MessagesPage()->SMSEdit(3)->property(kFontCharsetProperty).toInt(), 0);
}

// Typing stops at 16 characters, but code may set a longer text. LongDefaultPhrase is 30
// characters: typing at its end adds nothing, Backspace leaves 29, and typing "ab" then keeps it
// at 29.
TEST_F(MessagesPage, TypingStopsAtTheSlotWidthButCodeMayShowMore) {
  StartRead(OldModule);
  QLineEdit* edit = form->MessagesPage()->SMSEdit(5);
  edit->clear();
  QTest::keyClicks(edit, "twenty characters!!!");
  EXPECT_EQ(edit->text(), "twenty character");

  form->MessagesPage()->TntButton6Click();
  QLineEdit* first = form->MessagesPage()->SMSEdit(1);
  first->setFocus();
  first->end(false);
  QTest::keyClicks(first, "more");
  EXPECT_EQ(first->text(), QString::fromStdString(LongDefaultPhrase));
  QTest::keyClick(first, Qt::Key_Backspace);
  EXPECT_EQ(first->text().size(), 29);
  QTest::keyClicks(first, "ab");
  EXPECT_EQ(first->text().size(), 29);
}

// With no translation table, the default button leaves both the store and the edits as read.
TEST_F(MessagesPage, WithoutATranslationTableDefaultsChangeNothing) {
  StartRead(OldModule);
  Languages.clear();
  const auto phrases = form->MessagesPage()->SmsPhrases;
  form->MessagesPage()->TntButton15Click();
  EXPECT_EQ(form->MessagesPage()->SmsPhrases, phrases);
  EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text(), "Phrase 0");
}

}  // namespace
