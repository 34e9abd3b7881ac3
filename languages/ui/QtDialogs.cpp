#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
struct ButtonRole {
  dlg::Button button;
  QMessageBox::StandardButton standard;
};
constexpr ButtonRole kButtons[] = {
    {dlg::Ok, QMessageBox::Ok},       {dlg::Cancel, QMessageBox::Cancel}, {dlg::Yes, QMessageBox::Yes},
    {dlg::No, QMessageBox::No},       {dlg::Abort, QMessageBox::Abort},   {dlg::Retry, QMessageBox::Retry},
    {dlg::Ignore, QMessageBox::Ignore},
};

QMessageBox::Icon iconOf(dlg::Kind kind) {
  switch (kind) {
    case dlg::Kind::Warning: return QMessageBox::Warning;
    case dlg::Kind::Error: return QMessageBox::Critical;
    case dlg::Kind::Information: return QMessageBox::Information;
    case dlg::Kind::Confirmation: return QMessageBox::Question;
    case dlg::Kind::Plain: break;
  }
  return QMessageBox::NoIcon;
}

QWidget* dialogParent() { return QApplication::activeWindow(); }
}  // namespace

dlg::Button QtDialogs::message(dlg::Kind kind, const QString& caption, const QString& text, unsigned buttons,
                               const dlg::ButtonTexts& buttonTexts) {
  QMessageBox box(iconOf(kind), caption, text, QMessageBox::NoButton, dialogParent());
  if (buttons == 0) buttons = dlg::Ok;
  for (const auto& entry : kButtons) {
    if (!(buttons & entry.button)) continue;
    QAbstractButton* button = box.addButton(entry.standard);
    if (buttonTexts.contains(entry.button)) button->setText(buttonTexts.value(entry.button));
  }
  int result = box.exec();
  for (const auto& entry : kButtons)
    if (result == entry.standard) return entry.button;
  return (buttons & dlg::Cancel) ? dlg::Cancel : static_cast<dlg::Button>(buttons & -buttons);
}

std::optional<QString> QtDialogs::input(const QString& caption, const QString& prompt, const QString& initial,
                                        bool masked) {
  bool ok = false;
  QString text = QInputDialog::getText(dialogParent(), caption, prompt,
                                       masked ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

QString QtDialogs::openFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(dialogParent(), caption, folder, filter);
}

QString QtDialogs::saveFileName(const QString& caption, const QString& folder, const QString& filter,
                                const QString& suggestedName) {
  QString start = suggestedName.isEmpty() ? folder : folder + "/" + suggestedName;
  return QFileDialog::getSaveFileName(dialogParent(), caption, start, filter);
}
