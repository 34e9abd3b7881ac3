// Lingvedit: the editor of the translation table comps.txt.
#include "LeEditor.h"
#include "Lvredit.h"
#include "OnScreen.h"
#include "QtDialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lingvedit");
  QApplication::setApplicationDisplayName("Language editor");
  QtDialogs dialogs;
  SetAppDialogs(&dialogs);
  WindowsStayOnScreen onScreen;
  app.installEventFilter(&onScreen);

  TFRForm FRForm(LeProgramFolder());
  FRForm.show();
  const int result = app.exec();
  SetAppDialogs(nullptr);
  return result;
}
