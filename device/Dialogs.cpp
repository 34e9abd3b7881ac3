#include "Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextBoundaryFinder>

#include <stdexcept>

namespace {
Dialogs* g_dialogs = nullptr;
QString g_programTitle;

QPointer<QObject>& CurrentOwner() {
  static QPointer<QObject> owner;
  return owner;
}
}  // namespace

// Blanks become no-break spaces and every other place the line could break gets a word
// joiner: both show as the path itself.
QString UnbrokenPath(const QString& Path) {
  constexpr QChar NoBreakSpace(0x00A0), WordJoiner(0x2060);
  QString path = QDir::toNativeSeparators(Path);
  path.replace(u' ', NoBreakSpace);
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, path);
  QList<qsizetype> joints;
  for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < path.size(); at = breaks.toNextBoundary()) joints << at;
  for (auto at = joints.crbegin(); at != joints.crend(); ++at) path.insert(*at, WordJoiner);
  return path;
}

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
