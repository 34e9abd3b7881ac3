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

constexpr QChar NoBreakSpace(0x00A0), WordJoiner(0x2060), ZeroWidthSpace(0x200B);

// The places where a line of Text may break.
QList<qsizetype> LineBreaksIn(const QString& Text) {
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, Text);
  QList<qsizetype> places;
  for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < Text.size(); at = breaks.toNextBoundary()) places << at;
  return places;
}
}  // namespace

// Blanks become no-break spaces, every other place a line could break inside a name gets a
// word joiner, and a zero-width space after each separator is where the path may wrap.
QString UnbrokenPath(const QString& Path) {
  QString path = QDir::toNativeSeparators(Path);
  path.replace(u' ', NoBreakSpace);
  const QList<qsizetype> breaks = LineBreaksIn(path);
  QString shown;
  for (qsizetype at = 0; at < path.size(); ++at) {
    shown += path[at];
    if (path[at] == QDir::separator())
      shown += ZeroWidthSpace;
    else if (breaks.contains(at + 1))
      shown += WordJoiner;
  }
  return shown;
}

QString WithPlainPaths(const QString& Text) {
  QString plain = Text;
  plain.remove(WordJoiner).remove(ZeroWidthSpace);
  return plain.replace(NoBreakSpace, u' ');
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
