// The Messages page: the SMS phrase slots and the additional SMS texts. The module keeps
// them in its own character set; the edits show them in the current language.
#include "MessagesPage.h"

#include "Kalbos.h"
#include "LimitedEdits.h"
#include "MainPageControls.h"
#include "MemoText.h"
#include "MessageBox.h"
#include "ModuleCharset.h"
#include "ModuleTextEdits.h"
#include "PageHost.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"
#include "asciiTOunicode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Milliseconds waited after each phrase or text write, and once more after the closing
// SetMonitoring call in WriteSmsPhrases.
constexpr int CommandPauseMs = 5;
constexpr int PhraseRows = 9;  // slots run down the columns
// Ceiling division, so a partly filled last column still gets a place; with 25 slots, (25 + 8) / 9
// = 3 column pairs.
constexpr int PhraseColumns = (SmsPhraseSlotCount + PhraseRows - 1) / PhraseRows;
constexpr int PhraseEditWidth = 150;

using page_controls::Named;

// The button still gets its name, class tag and click connection, so code can trigger it even
// though the page never shows it.
QPushButton* HiddenButton(QWidget* Parent, const char* Name, const char* Caption) {
  auto* button = Named(new QPushButton(QString::fromLatin1(Caption), Parent), QString::fromLatin1(Name), "TTntButton");
  button->hide();
  return button;
}

// A single-byte edit ends at a zero byte: the text is shown up to it, as the module reads it.
QString FromModule(const std::string& ModuleText) {
  // The text is decoded with the module's code page and then widened through the current row, both
  // read at call time, so the same stored bytes read differently after a language switch.
  return AnsiToWideByRow(TextFromModule(UpToFirstZero(ModuleText), CurrentModuleCodePage()), CurrentCodePageRow);
}

// Narrows typed text through the current row; WriteSmsPhrases then hands it to PhraseToModule or
// AdditionalTextToModule for the module's code page.
std::string TypedText(const QString& Text) { return WideToAnsiByRow(Text, CurrentCodePageRow); }

// Every show path stamps the widget with the charset in force before it sets the text.
void ShowInLanguage(QWidget* Widget) { Widget->setProperty(kFontCharsetProperty, CurrentCharset()); }
}  // namespace

// The page has no children until Build runs; SMSEdit, Memo and every show or write path depend on
// Build having been called first.
TMessagesPage::TMessagesPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet5"));
  SetTableClass(this, "TTntTabSheet");
}

// Number is 1-based: 1 gives SMSEdits[0] and 25 gives SMSEdits[24]; 0 or 26 gives nullptr.
QLineEdit* TMessagesPage::SMSEdit(int Number) const {
  return Number >= 1 && Number <= SmsPhraseSlotCount ? SMSEdits[static_cast<size_t>(Number - 1)] : nullptr;
}

// Memo numbers 2 and 3 stand for AdditionalSmsTexts[0] and [1], which is why callers pass Index +
// 2.
QPlainTextEdit* TMessagesPage::Memo(int Number) const {
  if (Number == 2) return Memo2;
  if (Number == 3) return Memo3;
  return nullptr;
}

void TMessagesPage::Build() {
  auto* page = new QVBoxLayout(this);
  GroupBox22 = Named(new QGroupBox(QStringLiteral("RUX SMS Phrases"), this), QStringLiteral("GroupBox22"),
                     "TGroupBox");
  auto* grid = new QGridLayout(GroupBox22);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  for (const SmsSlot& s : SmsSlots) {
    const int number = s.Slot + 1;
    auto* edit = Named(new TLimitedEdit(static_cast<int>(SmsPhraseWidth), GroupBox22),
                       QStringLiteral("SMSEdit%1").arg(number), "TEdit");
    edit->setFixedWidth(PhraseEditWidth);
    // The lambda reads CurrentCodePageRow at each check, so a language switch changes what the
    // edit refuses without rebuilding it.
    RefuseCharactersOutsideRow(edit, [] { return CurrentCodePageRow; });
    auto* label = new QLabel(QStringLiteral("%1.").arg(number), GroupBox22);
    label->setObjectName(QStringLiteral("SMSLabel%1").arg(number));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(edit);
    // Slots run down the columns: slot 10 lands at row 10 % 9 = 1 and column 2 * (10 / 9) = 2,
    // with its label in column 2 and SMSEdit11 in column 3.
    const int row = s.Slot % PhraseRows;
    const int column = 2 * (s.Slot / PhraseRows);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    SMSEdits[s.Slot] = edit;
  }
  // The column after the last label/edit pair takes all spare width; with 3 pairs that is column
  // 6, and the edits stay packed to the left.
  grid->setColumnStretch(2 * PhraseColumns, 1);

  TntGroupBox7 = Named(new QGroupBox(this), QStringLiteral("TntGroupBox7"), "TTntGroupBox");
  auto* memos = new QVBoxLayout(TntGroupBox7);
  Memo2 = Named(new TLimitedMemo(static_cast<int>(AdditionalSmsTextWidth), TntGroupBox7), QStringLiteral("Memo2"), "TMemo");
  Memo3 = Named(new TLimitedMemo(static_cast<int>(AdditionalSmsTextWidth), TntGroupBox7), QStringLiteral("Memo3"), "TMemo");
  memos->addWidget(Memo2);
  memos->addWidget(Memo3);
  // The memos stay hidden, yet they are still filled from the module and written back by
  // WriteSmsPhrases.
  TntGroupBox7->hide();

  auto* buttons = new QHBoxLayout;
  TntButton15 = Named(new QPushButton(QStringLiteral("Default texts"), this), QStringLiteral("TntButton15"),
                      "TTntButton");
  TntButton6 = HiddenButton(this, "TntButton6", "Default SMS phrases");
  TntButton12 = HiddenButton(this, "TntButton12", "Default additional SMS texts");
  TntButton8 = HiddenButton(this, "TntButton8", "Default accessory messages");
  // No click handler is connected to TntButton10 here.
  TntButton10 = HiddenButton(this, "TntButton10", "Save");
  buttons->addWidget(TntButton15);
  buttons->addStretch(1);

  page->addWidget(GroupBox22);
  page->addLayout(buttons);
  page->addStretch(1);

  connect(TntButton15, &QPushButton::clicked, this, &TMessagesPage::TntButton15Click);
  connect(TntButton6, &QPushButton::clicked, this, &TMessagesPage::TntButton6Click);
  connect(TntButton12, &QPushButton::clicked, this, &TMessagesPage::TntButton12Click);
  connect(TntButton8, &QPushButton::clicked, this, &TMessagesPage::TntButton8Click);
}

void TMessagesPage::ConnectLink(TRUX2& Link) {
  Link.OnSMSPhrase = [this](QObject* sender, uint8_t idx, const std::string& text) {
    HandleSMSPhrase(sender, idx, text);
  };
  Link.OnAdditionalSMSText = [this](QObject* sender, int32_t idx, const std::string& text) {
    HandleAdditionalSMSText(sender, idx, text);
  };
}

// Slot must be 0 to SmsPhraseSlotCount - 1, and Build must have run, because the edit is
// dereferenced without a check.
void TMessagesPage::ShowSmsPhrase(int Slot) {
  QLineEdit* edit = SMSEdit(Slot + 1);
  ShowInLanguage(edit);
  edit->setText(FromModule(SmsPhrases[static_cast<size_t>(Slot)]));
  // The stored text and its bytes are remembered as a pair. When UneditedModuleBytes later yields
  // bytes for the edit, WriteSmsPhrases sends them as they are instead of encoding the text again.
  RememberModuleBytes(edit, edit->text(), SmsPhrases[static_cast<size_t>(Slot)]);
}

void TMessagesPage::ShowAdditionalSmsText(int Index) {
  QPlainTextEdit* memo = Memo(Index + 2);
  ShowInLanguage(memo);
  memo->setPlainText(FromModule(AdditionalSmsTexts[static_cast<size_t>(Index)]));
  RememberModuleBytes(memo, MemoText(memo), AdditionalSmsTexts[static_cast<size_t>(Index)]);
}

void TMessagesPage::HandleSMSPhrase(QObject*, uint8_t Idx, const std::string& Text) {
  // Idx is unsigned, so only the upper bound needs a check; a reply for a slot past the end is
  // dropped.
  if (Idx >= SmsPhraseSlotCount) return;
  // The reply is cut to SmsPhraseWidth before it is stored, so the array never holds more than the
  // edit allows.
  SmsPhrases[Idx] = CutTo(Text, SmsPhraseWidth);
  ShowSmsPhrase(Idx);
}

void TMessagesPage::HandleAdditionalSMSText(QObject*, int32_t Idx, const std::string& Text) {
  // Idx is signed here, so both bounds are checked.
  if (Idx < 0 || Idx >= AdditionalSmsTextCount) return;
  AdditionalSmsTexts[static_cast<size_t>(Idx)] = CutTo(Text, AdditionalSmsTextWidth);
  ShowAdditionalSmsText(Idx);
}

void TMessagesPage::RefreshSmsPhraseEdits() {
  for (int slot = 0; slot < SmsPhraseSlotCount; ++slot) ShowSmsPhrase(slot);
  for (int k = 0; k < AdditionalSmsTextCount; ++k) ShowAdditionalSmsText(k);
}

// Edits for which UneditedModuleBytes yields nothing keep what the user typed.
void TMessagesPage::RefreshUneditedSmsPhraseEdits() {
  for (int slot = 0; slot < SmsPhraseSlotCount; ++slot) {
    const QLineEdit* edit = SMSEdit(slot + 1);
    if (UneditedModuleBytes(edit, edit->text())) ShowSmsPhrase(slot);
  }
  for (int k = 0; k < AdditionalSmsTextCount; ++k) {
    const QPlainTextEdit* memo = Memo(k + 2);
    if (UneditedModuleBytes(memo, MemoText(memo))) ShowAdditionalSmsText(k);
  }
}

QString TMessagesPage::LettersOutsideLanguage() const {
  QString typed;
  for (int slot = 0; slot < SmsPhraseSlotCount; ++slot) {
    const QLineEdit* edit = SMSEdit(slot + 1);
    // Unedited texts are sent from their remembered module bytes, so only typed texts are checked
    // against the row.
    if (!UneditedModuleBytes(edit, edit->text())) typed += edit->text();
  }
  for (int k = 0; k < AdditionalSmsTextCount; ++k) {
    const QPlainTextEdit* memo = Memo(k + 2);
    if (!UneditedModuleBytes(memo, MemoText(memo))) typed += MemoText(memo);
  }
  return CharactersOutsideRow(typed, CurrentCodePageRow);
}

void TMessagesPage::WriteSmsPhrases() {
  // With no link the gated steps are kept; otherwise they depend on the firmware check.
  const bool gated = !host_.Link() || host_.Link()->FirmwareAtLeast(GatedAccessoryKind, GatedAccessoryFirmware, "");
  const int codePage = CurrentModuleCodePage();
  for (const SmsWriteStep& step : SmsWriteOrder(gated)) {
    // The link is checked again before every step; if it is gone, the remaining writes and the
    // monitoring switch are skipped.
    if (!host_.Link()) return;
    if (step.What == SmsWriteStep::Kind::Phrase) {
      std::string& text = SmsPhrases[step.Index];
      const QString shown = SMSEdit(step.Index + 1)->text();
      // Remembered bytes win when UneditedModuleBytes yields them; otherwise the typed text is
      // encoded. Either way the result is stored back, so SmsPhrases matches what was sent.
      text = UneditedModuleBytes(SMSEdit(step.Index + 1), shown).value_or(PhraseToModule(TypedText(shown), codePage));
      host_.Link()->WriteSMSPhrase(step.Index, text);
    } else {
      std::string& text = AdditionalSmsTexts[step.Index];
      const QString shown = MemoText(Memo(step.Index + 2));
      text = UneditedModuleBytes(Memo(step.Index + 2), shown).value_or(AdditionalTextToModule(TypedText(shown), codePage));
      host_.Link()->WriteAdditionalSMSText(step.Index, text);
    }
    Pause(CommandPauseMs);
  }
  if (!host_.Link()) return;
  // Monitoring is switched on only after every phrase and text has been written.
  host_.Link()->SetMonitoring(true);
  Pause(CommandPauseMs);
}

// Without a translation table there are no default texts: the page keeps what it shows.
void TMessagesPage::SetDefaultSmsPhrases(SmsSlotGroup Group) {
  if (!CurrentLanguageRecord()) return;
  for (uint8_t slot : SmsSlotsOf(Group)) {
    // The default phrase is single-byte text in the current row: it is widened for display and
    // separately encoded for the module.
    const std::string phrase = GetPhraseSafe(SmsSlots[slot].DefaultPhrase);
    QLineEdit* edit = SMSEdit(slot + 1);
    ShowInLanguage(edit);
    edit->setText(AnsiToWideByRow(phrase, CurrentCodePageRow));
    SmsPhrases[slot] = PhraseToModule(phrase, CurrentModuleCodePage());
    // Remembering the pair makes a default count like text read from the module, so a later
    // language switch shows it again.
    RememberModuleBytes(edit, edit->text(), SmsPhrases[slot]);
  }
}

void TMessagesPage::TntButton6Click() { SetDefaultSmsPhrases(SmsSlotGroup::Phrase); }

void TMessagesPage::TntButton12Click() {
  if (!CurrentLanguageRecord()) return;
  for (int k = 0; k < AdditionalSmsTextCount; ++k) {
    const std::string phrase = GetPhraseSafe(AdditionalSmsDefaultPhrases[static_cast<size_t>(k)]);
    QPlainTextEdit* memo = Memo(k + 2);
    ShowInLanguage(memo);
    memo->setPlainText(AnsiToWideByRow(phrase, CurrentCodePageRow));
    AdditionalSmsTexts[static_cast<size_t>(k)] = AdditionalTextToModule(phrase, CurrentModuleCodePage());
    RememberModuleBytes(memo, MemoText(memo), AdditionalSmsTexts[static_cast<size_t>(k)]);
  }
}

void TMessagesPage::TntButton8Click() {
  SetDefaultSmsPhrases(SmsSlotGroup::Accessory);
  // Accessory defaults are always set; the gated accessory slots get theirs only with no link or
  // with firmware that passes the check.
  if (!host_.Link() || host_.Link()->FirmwareAtLeast(GatedAccessoryKind, GatedAccessoryFirmware, ""))
    SetDefaultSmsPhrases(SmsSlotGroup::GatedAccessory);
}

// The same three steps as TntButton15Click, in the same order.
void TMessagesPage::ResetToDefaults() {
  TntButton6Click();
  TntButton12Click();
  TntButton8Click();
}

void TMessagesPage::TntButton15Click() {
  TntButton6Click();
  TntButton12Click();
  TntButton8Click();
}
