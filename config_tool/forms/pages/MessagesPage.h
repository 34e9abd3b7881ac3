#pragma once
// The Messages page: the SMS phrase slots and the two additional SMS texts, kept as the
// module stores them (its character set); the edits show them converted.
#include "SmsPhrases.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class PageHost;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TRUX2;

class TMessagesPage : public QWidget {
  Q_OBJECT

 public:
  TMessagesPage(PageHost& Host, QWidget* Parent);

  void Build();
  // The link's replies that fill this page.
  void ConnectLink(TRUX2& Link);

  std::array<std::string, 25> SmsPhrases;
  std::array<std::string, 2> AdditionalSmsTexts;
  QGroupBox* GroupBox22 = nullptr;  // "RUX SMS Phrases"
  std::array<QLineEdit*, 25> SMSEdits{};  // SMSEdit1 ... SMSEdit25
  QGroupBox* TntGroupBox7 = nullptr;  // never shown
  QPlainTextEdit* Memo2 = nullptr;
  QPlainTextEdit* Memo3 = nullptr;
  QPushButton* TntButton15 = nullptr;  // default texts
  QPushButton* TntButton6 = nullptr;   // never shown: default SMS phrases
  QPushButton* TntButton12 = nullptr;  // never shown: default additional texts
  QPushButton* TntButton8 = nullptr;   // never shown: default accessory messages
  QPushButton* TntButton10 = nullptr;  // never shown: Save; the window connects it
  // "SMSEdit" + Number (1-25) and "Memo" + Number (2-3); nullptr for other numbers.
  QLineEdit* SMSEdit(int Number) const;
  QPlainTextEdit* Memo(int Number) const;
  void HandleSMSPhrase(QObject* Sender, uint8_t Idx, const std::string& Text);
  void HandleAdditionalSMSText(QObject* Sender, int32_t Idx, const std::string& Text);
  // Shows the stored texts again through the current language; for the language switch.
  void RefreshSmsPhraseEdits();
  // The same for the texts the user has not changed; typed texts stay as they are.
  void RefreshUneditedSmsPhraseEdits();
  // The letters of the texts the user changed that the language in force cannot send,
  // each once; empty when every text can go out as it reads. Typing refuses such letters,
  // but a text typed under another language keeps them.
  QString LettersOutsideLanguage() const;
  // The page's step of the write of all settings: $0D and $10 commands, then $41.
  void WriteSmsPhrases();
  // "Set default": the default phrases, additional texts and accessory messages.
  void ResetToDefaults();
  void TntButton6Click();
  void TntButton12Click();
  void TntButton8Click();
  void TntButton15Click();

 private:
  void ShowSmsPhrase(int Slot);
  void ShowAdditionalSmsText(int Index);
  void SetDefaultSmsPhrases(SmsSlotGroup Group);

  PageHost& host_;
};
