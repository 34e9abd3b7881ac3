#include "Dialogs.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {
Dialogs* g_dialogs = nullptr;
QString g_programTitle;

QPointer<QObject>& CurrentOwner() {
  static QPointer<QObject> owner;
  return owner;
}
}  // namespace

Dialogs& AppDialogs() {
  if (!g_dialogs) throw std::logic_error("no dialogs installed");
  return *g_dialogs;
}

void SetAppDialogs(Dialogs* dialogs) { g_dialogs = dialogs; }

void SetProgramTitle(const QString& Title) { g_programTitle = Title; }

QString ProgramTitle() { return g_programTitle.isEmpty() ? QCoreApplication::applicationName() : g_programTitle; }

DialogOwner::DialogOwner(QObject* Window) : previous_(CurrentOwner()) { CurrentOwner() = Window; }
DialogOwner::~DialogOwner() { CurrentOwner() = previous_; }
QObject* DialogOwner::Current() { return CurrentOwner().data(); }
