/*
 * Remembers, on each control that shows text read from the module, both the shown text and the raw
 * bytes, as dynamic properties. While the text is unchanged, ModuleBytesOf returns those bytes;
 * otherwise it encodes the text in the system code page. ShowModuleBytes widens an edit's length
 * limit to fit a long module text, and a textChanged hook restores the design limit once the text
 * fits again. A validator refuses typing that the edit's code-page row cannot encode, and a tip
 * names the refused letters when the edit rejects input.
 */
#include "ModuleTextEdits.h"

#include "MessageBox.h"
#include "SystemCodePage.h"
#include "asciiTOunicode.h"

#include <QByteArray>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {
constexpr int RefusedCharactersPhrase = 363;
constexpr const char* ShownProperty = "moduleTextShown";
constexpr const char* BytesProperty = "moduleTextBytes";
constexpr const char* TypingLimitProperty = "designMaxLength";

// Once the text fits the typing limit again, typing keeps to it.
void KeepTypingLimit(QLineEdit* Edit) {
  // The design limit is recorded only once, since ShowModuleBytes calls this only while the
  // property is unset. For example, with a limit of 16 a 20-character module text raises the limit
  // to 20. Deleting down to 16 characters brings the limit back to 16 for good.
  Edit->setProperty(TypingLimitProperty, Edit->maxLength());
  QObject::connect(Edit, &QLineEdit::textChanged, Edit, [Edit](const QString& Text) {
    const int limit = Edit->property(TypingLimitProperty).toInt();
    if (Text.size() <= limit && Edit->maxLength() > limit) Edit->setMaxLength(limit);
  });
}

// Refuses a text that holds characters the row cannot encode, and keeps them for the tip.
class CodePageValidator : public QValidator {
 public:
  CodePageValidator(QObject* Parent, std::function<int()> Row) : QValidator(Parent), row_(std::move(Row)) {}

  // Each check recomputes the refused characters. Any one of them makes the whole input Invalid,
  // and Acceptable clears the list. refused_ is mutable because validate is const.
  State validate(QString& Input, int&) const override {
    refused_ = CharactersOutsideRow(Input, row_());
    return refused_.isEmpty() ? Acceptable : Invalid;
  }

  // What the latest refusal was about, once; empty when it was not about characters.
  QString TakeRefused() { return std::exchange(refused_, QString()); }

 private:
  std::function<int()> row_;
  mutable QString refused_;
};

// The tip appears at the edit's lower-left corner, in screen coordinates.
void ShowRefusedTip(QLineEdit* Edit, const QString& Refused) {
  QToolTip::showText(Edit->mapToGlobal(QPoint(0, Edit->height())), RefusedLettersText(Refused), Edit);
}
}  // namespace

QString RefusedLettersText(const QString& Refused) {
  return PhraseOr(RefusedCharactersPhrase, QStringLiteral("These letters cannot be sent to the module:")) + u' ' +
         Refused;
}

// The validator is parented to the edit and lives as long as it. TakeRefused empties the list, so
// an input rejected for its length shows no tip and an old refusal is not shown twice.
void RefuseCharactersOutsideRow(QLineEdit* Edit, std::function<int()> Row) {
  auto* validator = new CodePageValidator(Edit, std::move(Row));
  Edit->setValidator(validator);
  // The edit also rejects input beyond its maximum length; that needs no word.
  QObject::connect(Edit, &QLineEdit::inputRejected, Edit, [Edit, validator] {
    if (const QString refused = validator->TakeRefused(); !refused.isEmpty()) ShowRefusedTip(Edit, refused);
  });
}

void RefuseCharactersOutsideSystemCodePage(std::initializer_list<QLineEdit*> Edits) {
  for (QLineEdit* edit : Edits) RefuseCharactersOutsideRow(edit, SystemCodePageRow);
}

void RememberModuleBytes(QObject* Control, const QString& Shown, const std::string& Bytes) {
  Control->setProperty(ShownProperty, Shown);
  Control->setProperty(BytesProperty, QByteArray::fromStdString(Bytes));
}

// A control that was never given bytes has no shown text, and any difference from Current gives
// nothing.
std::optional<std::string> UneditedModuleBytes(const QObject* Control, const QString& Current) {
  const QVariant shown = Control->property(ShownProperty);
  if (!shown.isValid() || shown.toString() != Current) return std::nullopt;
  return Control->property(BytesProperty).toByteArray().toStdString();
}

void ShowModuleBytes(QLineEdit* Edit, const std::string& Bytes) {
  if (!Edit->property(TypingLimitProperty).isValid()) KeepTypingLimit(Edit);
  // find gives npos when there is no zero byte, and the whole string is then shown. For "ABC\0\0"
  // the edit shows "ABC" while all five bytes are remembered, so an unedited Save writes the zeros
  // back too.
  const QString text = FromSystemCodePage(Bytes.substr(0, Bytes.find('\0')));
  Edit->setMaxLength(std::max<int>(Edit->property(TypingLimitProperty).toInt(), static_cast<int>(text.size())));
  Edit->setText(text);
  // The text the edit actually holds is remembered, because ModuleBytesOf later compares against
  // Edit->text().
  RememberModuleBytes(Edit, Edit->text(), Bytes);
}

std::string ModuleBytesOf(const QLineEdit* Edit) {
  return UneditedModuleBytes(Edit, Edit->text()).value_or(ToSystemCodePage(Edit->text()));
}
