#pragma once
// Dialogs whose answers a test queues in advance; every request is recorded.
#include "Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    enum class What { Message, Input, OpenFile, SaveFile } what;
    dlg::Kind kind = dlg::Kind::Plain;
    QString caption;
    QString text;  // message text, input prompt or a file dialog's starting folder
    unsigned buttons = 0;
    dlg::ButtonTexts buttonTexts;
    bool masked = false;
    QString filter{};  // of a file dialog
    QObject* owner = nullptr;  // DialogOwner::Current() when it was shown
  };

  ScriptedDialogs() { SetAppDialogs(this); }
  ~ScriptedDialogs() override { SetAppDialogs(nullptr); }

  // Answers are taken in order; with none queued a message answers with its first
  // button, an input is cancelled and a file dialog is cancelled.
  std::deque<dlg::Button> messageAnswers;
  std::deque<std::optional<QString>> inputAnswers;
  std::deque<QString> fileAnswers;
  std::vector<Shown> shown;
  // Runs while a message or input box is "open", as a person takes time to answer; a
  // real box runs the event loop meanwhile.
  std::function<void()> whileOpen;

  dlg::Button message(dlg::Kind kind, const QString& caption, const QString& text, unsigned buttons,
                      const dlg::ButtonTexts& buttonTexts = {}) override;
  std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial, bool masked,
                               const dlg::ButtonTexts& buttonTexts = {}) override;
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
  // Takes one answer from fileAnswers: that one file.
  QStringList openFileNames(const QString& caption, const QString& folder, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                       const QString& suggestedName) override;

  // Texts of the messages shown so far, in order.
  QStringList messageTexts() const;
};
