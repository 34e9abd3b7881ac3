#include "ModuleTextEdits.h"

#include "SystemCodePage.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace {
constexpr const char* ShownProperty = "moduleTextShown";
constexpr const char* BytesProperty = "moduleTextBytes";
constexpr const char* TypingLimitProperty = "designMaxLength";

// Once the text fits the typing limit again, typing keeps to it.
void KeepTypingLimit(QLineEdit* Edit) {
  Edit->setProperty(TypingLimitProperty, Edit->maxLength());
  QObject::connect(Edit, &QLineEdit::textChanged, Edit, [Edit](const QString& Text) {
    const int limit = Edit->property(TypingLimitProperty).toInt();
    if (Text.size() <= limit && Edit->maxLength() > limit) Edit->setMaxLength(limit);
  });
}
}  // namespace

void RememberModuleBytes(QObject* Control, const QString& Shown, const std::string& Bytes) {
  Control->setProperty(ShownProperty, Shown);
  Control->setProperty(BytesProperty, QByteArray::fromStdString(Bytes));
}

std::optional<std::string> UneditedModuleBytes(const QObject* Control, const QString& Current) {
  const QVariant shown = Control->property(ShownProperty);
  if (!shown.isValid() || shown.toString() != Current) return std::nullopt;
  return Control->property(BytesProperty).toByteArray().toStdString();
}

void ShowModuleBytes(QLineEdit* Edit, const std::string& Bytes) {
  if (!Edit->property(TypingLimitProperty).isValid()) KeepTypingLimit(Edit);
  const QString text = FromSystemCodePage(Bytes.substr(0, Bytes.find('\0')));
  Edit->setMaxLength(std::max<int>(Edit->property(TypingLimitProperty).toInt(), static_cast<int>(text.size())));
  Edit->setText(text);
  RememberModuleBytes(Edit, Edit->text(), Bytes);
}

std::string ModuleBytesOf(const QLineEdit* Edit) {
  return UneditedModuleBytes(Edit, Edit->text()).value_or(ToSystemCodePage(Edit->text()));
}
