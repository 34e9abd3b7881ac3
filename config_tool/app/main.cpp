// RUX6Loader: the installer's configuration and service tool for RUX modules.
#include "AppSettings.h"
#include "CompsEditorForm.h"
#include "Kalbos.h"
#include "LogForm.h"
#include "Main.h"
#include "MessageBox.h"
#include "OnScreen.h"
#include "QtDialogs.h"
#include "RUX2_SDK.h"
#include "RUXx_LogDecompressorForm.h"
#include "SingleInstance.h"
#include "Unit5.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
int EnvMs(const char* Name, int Default) {
  int value = qEnvironmentVariableIntValue(Name);
  return value > 0 ? value : Default;
}

// With RUX6_SCREENSHOT=<file.png> the program saves a picture of its main window once a
// module has been attached and read and its status has had RUX6_SCREENSHOT_SETTLE ms to
// show (or after RUX6_SCREENSHOT_TIMEOUT ms in any case), then ends. RUX6_SCREENSHOT_PAGE
// picks the page shown. The window's caption is reported with the file's name: it carries
// the version only once the texts were read.
void ScheduleScreenshot(TForm1& Window, const QString& Path) {
  auto* poll = new QTimer(&Window);
  auto total = std::make_shared<QElapsedTimer>();
  auto sinceRead = std::make_shared<QElapsedTimer>();
  total->start();
  const int settle = EnvMs("RUX6_SCREENSHOT_SETTLE", 1500);
  const int limit = EnvMs("RUX6_SCREENSHOT_TIMEOUT", 20000);
  const QByteArray page = qgetenv("RUX6_SCREENSHOT_PAGE");
  QObject::connect(poll, &QTimer::timeout, &Window, [&Window, Path, poll, total, sinceRead, settle, limit, page] {
    bool attachedAndRead = Window.DeviceLink && Window.DeviceLink->FConnected && !Window.DeviceLink->FReadingAll &&
                           !Window.Timer4->isActive() && Window.isEnabled();
    if (attachedAndRead && !sinceRead->isValid()) sinceRead->start();
    bool settled = sinceRead->isValid() && sinceRead->elapsed() >= settle;
    if (!settled && total->elapsed() < limit) return;
    poll->stop();
    if (!page.isEmpty()) Window.PC1->setCurrentIndex(page.toInt());
    // A page shown just now is laid out by posted events: let them run before the picture.
    QCoreApplication::processEvents();
    bool saved = Window.grab().save(Path);
    std::fprintf(stderr, "%s %s of \"%s\"\n", saved ? "Saved" : "Could not save",
                 qPrintable(QDir::toNativeSeparators(QFileInfo(Path).absoluteFilePath())),
                 qPrintable(Window.windowTitle()));
    QApplication::exit(saved ? 0 : 1);
  });
  poll->start(100);
}

// The language the running copy shows, for a copy that ends before it has a window: the
// translation table and the language saved in Settings.ini. Nothing is shown or written.
void SelectSavedLanguageQuietly() {
  std::string error;
  if (!LoadLanguageFile(CompsFilePath(), error)) return;
  const std::string saved = ReadIniString("Settings", "Language", "English");
  for (size_t i = 0; i < Languages.size(); ++i) {
    // Names are compared in the letters of the language they belong to.
    const int row = CharsetToRow(Languages[i].Charset);
    if (AnsiToWideByRow(Languages[i].Name, row).compare(AnsiToWideByRow(saved, row), Qt::CaseInsensitive) == 0) {
      SelectLanguage(static_cast<int>(i));
      return;
    }
  }
}

constexpr int HandedOverPhrase = 341;
constexpr int RunningCopySilentPhrase = 342;
constexpr int NoPictureBesideRunningCopyPhrase = 343;

void SayOnConsole(const QString& Text) { std::fprintf(stderr, "%s\n", qPrintable(Text)); }

// A second copy of the same program file ends at once, saying so. It brings the running copy
// to the front; in screenshot mode it leaves it alone and fails, as it has no picture to give.
int HandOverToRunningCopy(SingleInstance& Instance, bool Screenshot) {
  SelectSavedLanguageQuietly();
  if (Screenshot) {
    SayOnConsole(PhraseOr(NoPictureBesideRunningCopyPhrase,
                          QStringLiteral("No picture was taken: RUX6 Loader is already running from this "
                                         "program file. Close it and try again.")));
    return 1;
  }
  if (!Instance.ActivateRunning()) {
    SayOnConsole(
        PhraseOr(RunningCopySilentPhrase, QStringLiteral("RUX6 Loader is already running, but it did not answer.")));
    return 1;
  }
  SayOnConsole(PhraseOr(HandedOverPhrase,
                        QStringLiteral("RUX6 Loader is already running: the running copy was brought to the front.")));
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("RUX6 Loader"));
  SetProgramTitle(QStringLiteral("RUX6 Loader"));
  QApplication::setDesktopFileName(QStringLiteral("rux6-loader"));

  const QString screenshot = qEnvironmentVariable("RUX6_SCREENSHOT");
  SingleInstance instance(SingleInstance::KeyOfProgram());
  if (!instance.IsPrimary()) return HandOverToRunningCopy(instance, !screenshot.isEmpty());

  QtDialogs dialogs;
  SetAppDialogs(&dialogs);
  WindowsStayOnScreen onScreen;
  app.installEventFilter(&onScreen);

  // Closing the main window ends the program, whatever other window is up.
  QApplication::setQuitOnLastWindowClosed(false);
  TForm1 form1;
  TForm5 form5(&form1);
  // The event-log window and the main window hold each other; the main window outlives it.
  TLogFOptions logOptions;
  logOptions.Host = &form1;
  TLogF logF(&form1, logOptions);
  form1.SetLogWindow(&logF);
  TLDForm ldForm(form1.DeviceLink);
  form1.SetCompactLogWindow(&ldForm);
  // The comps editor adds to the table the main window loads, which then loads it again.
  TCompsEditorForm compsEditorForm([&form1] { return form1.CompsEditorFiles(); }, [&form1] { form1.Timer3->start(); });
  QObject::connect(&form1, &TForm1::Closed, &app, &QApplication::quit);
  QObject::connect(&instance, &SingleInstance::Activated, &form1, [&form1] { RaiseWindow(&form1); });

  if (!screenshot.isEmpty()) ScheduleScreenshot(form1, screenshot);

  form1.show();
  int result = app.exec();
  SetAppDialogs(nullptr);
  return result;
}
