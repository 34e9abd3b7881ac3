#pragma once
// Qt's own message boxes in a test whose other dialogs stay scripted, what such a box
// shows, and folders whose paths a box must show whole.
#include "MessageBoxLayout.h"
#include "QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Message boxes are Qt's own while one lives; file dialogs and input boxes stay scripted.
class RealBoxes : public Dialogs {
 public:
  explicit RealBoxes(Dialogs& Scripted) : scripted_(Scripted) { SetAppDialogs(this); }
  ~RealBoxes() override { SetAppDialogs(&scripted_); }
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;

  dlg::Button message(dlg::Kind Kind, const QString& Caption, const QString& Text, unsigned Buttons,
                      const dlg::ButtonTexts& ButtonTexts = {}) override {
    return real_.message(Kind, Caption, Text, Buttons, ButtonTexts);
  }
  std::optional<QString> input(const QString& Caption, const QString& Prompt, const QString& Initial, bool Masked,
                               const dlg::ButtonTexts& ButtonTexts = {}) override {
    return scripted_.input(Caption, Prompt, Initial, Masked, ButtonTexts);
  }
  QString openFileName(const QString& Caption, const QString& Folder, const QString& Filter) override {
    return scripted_.openFileName(Caption, Folder, Filter);
  }
  QStringList openFileNames(const QString& Caption, const QString& Folder, const QString& Filter) override {
    return scripted_.openFileNames(Caption, Folder, Filter);
  }
  QString saveFileName(const QString& Caption, const QString& Folder, const QString& Filter,
                       const QString& SuggestedName) override {
    return scripted_.saveFileName(Caption, Folder, Filter, SuggestedName);
  }

 private:
  Dialogs& scripted_;
  QtDialogs real_;
};

// What the box the action brings up shows; the box is answered with OK. The action may
// pump events before its box comes: the box is waited for.
inline MessageBoxLayout BoxShownBy(const std::function<void()>& Action) {
  MessageBoxLayout laidOut;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!shown) return;
    watch.stop();
    laidOut = LayoutOf(*shown);
    shown->button(QMessageBox::Ok)->click();
  });
  watch.start(5);
  Action();
  return laidOut;
}

// Folders a box names, each under a test's own folder: one whose path there is some 115
// characters long, with blanks and hyphens in its name; one single name wider than any box.
inline const QString LongDataFolders[] = {
    QStringLiteral("users' data - RUX6 Loader and other alarm communicator tools - kept on the second disk"),
    QStringLiteral("data_folder_whose_single_name_is_wider_than_any_message_box_").repeated(3),
};

// The single name wider than any box of Folder, one of LongDataFolders; none when its
// names are of the usual kind.
inline QString NameWiderThanABox(const QString& Folder) { return Folder.contains(u' ') ? QString() : Folder; }

// A folder of saved logs inside Folder, one of LongDataFolders, made: some 115 characters
// or more, with blanks in its own names; empty when it could not be made.
inline QString MadeLongLogsFolder(const QString& Folder) {
  const QString logs = Folder + QStringLiteral("/RUX6 Loader/Logs/my-logs 2024");
  return QDir().mkpath(logs) ? logs : QString();
}
