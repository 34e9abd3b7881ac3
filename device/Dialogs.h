#pragma once
// Message boxes, input boxes and file dialogs of both programs go through this
// interface, so tests can script the answers. The Qt implementation lives in the
// languages widgets library (QtDialogs); tests install ScriptedDialogs.
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace dlg {
enum Button : unsigned { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64 };
enum class Kind { Information, Warning, Error, Confirmation, Plain };
// Captions for the buttons (translated texts); a button without one keeps the platform's.
using ButtonTexts = QMap<Button, QString>;
}  // namespace dlg

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a message with the buttons of the mask; returns the button pressed
  // (Cancel, or the only button, when the box is closed).
  virtual dlg::Button message(dlg::Kind kind, const QString& caption, const QString& text, unsigned buttons,
                              const dlg::ButtonTexts& buttonTexts = {}) = 0;
  // Asks for one line of text; nullopt when cancelled. Masked input shows no characters.
  // buttonTexts may caption Ok and Cancel.
  virtual std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                                       bool masked, const dlg::ButtonTexts& buttonTexts = {}) = 0;
  // Empty when cancelled.
  virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
  // Several existing files; empty when cancelled.
  virtual QStringList openFileNames(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                               const QString& suggestedName) = 0;
};

// Answers every message with OK and cancels every other dialog: for runs without a person,
// such as fuzzing and benchmarks.
class SilentDialogs : public Dialogs {
 public:
  dlg::Button message(dlg::Kind, const QString&, const QString&, unsigned, const dlg::ButtonTexts&) override {
    return dlg::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool, const dlg::ButtonTexts&) override {
    return {};
  }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QStringList openFileNames(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

// A file or folder name as a box shows it: native separators, and a line that breaks only
// after a separator, never inside a folder or file name. A box wraps its text at blanks,
// after slashes and after hyphens; a name torn there ("RUX6" at the end of one line,
// "Loader" on the next) reads as two, and a path that cannot wrap at all runs past the
// box's edge. Blanks are no-break spaces, and word joiners and zero-width spaces mark the
// places: all invisible.
QString UnbrokenPath(const QString& Path);
// Text with every path in it as the path itself, as a copy of a box's text must hold it.
QString WithPlainPaths(const QString& Text);

// The program's dialogs; a program or test installs its own before any window asks.
Dialogs& AppDialogs();
void SetAppDialogs(Dialogs* dialogs);

// The program's title, the caption of its plain message boxes ("RUX6 Loader", "Language
// editor"); the application's name until one is set. It is not Qt's application display
// name: the platform would add that to every window title, which names the program already.
void SetProgramTitle(const QString& Title);
QString ProgramTitle();

// While one lives, the dialogs opened belong to Window (shown over it) rather than to
// whichever window happens to be active: a window's own messages stay over it.
class DialogOwner {
 public:
  explicit DialogOwner(QObject* Window);
  ~DialogOwner();
  DialogOwner(const DialogOwner&) = delete;
  DialogOwner& operator=(const DialogOwner&) = delete;
  // The window of the innermost living scope, or null.
  static QObject* Current();

 private:
  QPointer<QObject> previous_;
};
