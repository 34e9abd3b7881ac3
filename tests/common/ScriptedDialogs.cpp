/*
 * Each request is appended to shown before it is answered, then answered from the front of its own
 * queue. Message and input boxes also run whileOpen first, and all file dialogs share one queue of
 * file answers.
 */
#include "ScriptedDialogs.h"

dlg::Button ScriptedDialogs::message(dlg::Kind kind, const QString& caption, const QString& text, unsigned buttons,
                                     const dlg::ButtonTexts& buttonTexts) {
  shown.push_back({Shown::What::Message, kind, caption, text, buttons, buttonTexts, false, {}, DialogOwner::Current()});
  // whileOpen runs before an answer is taken, so it may still queue the one this box returns.
  if (whileOpen) whileOpen();
  if (!messageAnswers.empty()) {
    dlg::Button answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }
  // With no queued answer, the lowest set bit of buttons up to dlg::Ignore is returned; no such
  // bit gives dlg::Ok.
  for (unsigned bit = 1; bit <= dlg::Ignore; bit <<= 1)
    if (buttons & bit) return static_cast<dlg::Button>(bit);
  return dlg::Ok;
}

std::optional<QString> ScriptedDialogs::input(const QString& caption, const QString& prompt, const QString&,
                                              bool masked, const dlg::ButtonTexts& buttonTexts) {
  // The initial text is not recorded, and no owner is kept.
  shown.push_back({Shown::What::Input, dlg::Kind::Plain, caption, prompt, 0, buttonTexts, masked});
  if (whileOpen) whileOpen();
  if (inputAnswers.empty()) return std::nullopt;
  auto answer = inputAnswers.front();
  inputAnswers.pop_front();
  return answer;
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString&, const QString& filter) {
  shown.push_back({Shown::What::OpenFile, dlg::Kind::Plain, caption, {}, 0, {}, false, filter});
  if (fileAnswers.empty()) return {};
  QString answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

QStringList ScriptedDialogs::openFileNames(const QString& caption, const QString& folder, const QString& filter) {
  // Unlike the other file dialogs, this one records its starting folder, in text.
  shown.push_back({Shown::What::OpenFile, dlg::Kind::Plain, caption, folder, 0, {}, false, filter});
  if (fileAnswers.empty()) return {};
  QString answer = fileAnswers.front();
  fileAnswers.pop_front();
  // An empty queued answer stands for a cancelled dialog: an empty list.
  return answer.isEmpty() ? QStringList() : QStringList{answer};
}

QString ScriptedDialogs::saveFileName(const QString& caption, const QString&, const QString& filter, const QString&) {
  shown.push_back({Shown::What::SaveFile, dlg::Kind::Plain, caption, {}, 0, {}, false, filter});
  if (fileAnswers.empty()) return {};
  QString answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

QStringList ScriptedDialogs::messageTexts() const {
  QStringList texts;
  for (const auto& s : shown)
    if (s.what == Shown::What::Message) texts << s.text;
  return texts;
}
