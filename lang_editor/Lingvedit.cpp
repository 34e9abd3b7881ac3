// Lingvedit: the editor of the translation table comps.txt.
#include "LeEditor.h"
#include "Lvredit.h"
#include "OnScreen.h"
#include "QtDialogs.h"
#include "ShippedFiles.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lingvedit");
  SetProgramTitle(QStringLiteral("Language editor"));
  QApplication::setDesktopFileName("lingvedit");
  QtDialogs dialogs;
  SetAppDialogs(&dialogs);
  WindowsStayOnScreen onScreen;
  app.installEventFilter(&onScreen);

  // An installed editor's folder is the user's own; it starts with a copy of the shipped table.
  const QString folder = LeProgramFolder();
  CopyShippedFileIfMissing(folder, QStringLiteral("comps.txt"));
  TFRForm FRForm(folder);
  FRForm.show();
  const int result = app.exec();
  SetAppDialogs(nullptr);
  return result;
}
