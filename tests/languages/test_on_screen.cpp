// Windows open wholly on their screen; message and input boxes open on their window with
// their whole title.
#include "MessageBoxLayout.h"
#include "OnScreen.h"
#include "QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBoundaryFinder>
#include <QTreeView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(OnScreen, EveryShownWindowIsMovedAndShrunkOntoItsScreen) {
  WindowsStayOnScreen filter;
  qApp->installEventFilter(&filter);
  const QRect area = ScreenArea();
  struct Case {
    const char* name;
    QPoint place;
    QSize size;
  } cases[] = {
      {"left of the screen", {-80, 40}, {300, 200}},
      {"past the bottom right", {area.right() - 50, area.bottom() - 20}, {300, 200}},
      {"larger than the screen", {100, 100}, {area.width() + 400, area.height() + 300}},
      {"a garbage place", {32767, -32767}, {120, 90}},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.move(c.place);
    window.resize(c.size);
    window.show();
    EXPECT_TRUE(area.contains(QRect(window.pos(), window.size()))) << c.name;
  }
  // A window that fits keeps its place.
  QWidget fits;
  fits.move(area.topLeft() + QPoint(20, 30));
  fits.resize(200, 100);
  fits.show();
  EXPECT_EQ(fits.pos(), area.topLeft() + QPoint(20, 30));
  EXPECT_EQ(fits.size(), QSize(200, 100));
  // A window nobody placed opens in the middle of the screen, not where a window manager
  // would put it.
  QWidget unplaced;
  unplaced.resize(200, 100);
  unplaced.show();
  EXPECT_LE((QRect(unplaced.pos(), unplaced.size()).center() - area.center()).manhattanLength(), 2);
  qApp->removeEventFilter(&filter);
}

TEST(OnScreen, AGivenAreaHoldsTheWindow) {
  QWidget window;
  window.move(900, 700);
  window.resize(500, 400);
  KeepOnScreen(&window, QRect(0, 0, 1366, 728));
  EXPECT_EQ(QRect(window.pos(), window.size()), QRect(866, 328, 500, 400));
}

// Runs Inspect on the modal dialog as soon as it is up; Inspect closes it.
void WhenModalShows(std::function<void(QWidget*)> Inspect) {
  QTimer::singleShot(0, qApp, [Inspect] { Inspect(QApplication::activeModalWidget()); });
}

TEST(OnScreen, MessageAndInputBoxesOpenCentredOnTheirWindowWithTheirWholeTitle) {
  QWidget window;
  window.move(ScreenArea().topLeft() + QPoint(60, 40));
  window.resize(600, 420);
  window.show();
  const QString caption = QStringLiteral("A caption far longer than the text of the box");
  QtDialogs dialogs;

  QRect box;
  WhenModalShows([&](QWidget* shown) {
    ASSERT_NE(shown, nullptr);
    box = shown->frameGeometry();
    static_cast<QMessageBox*>(shown)->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(dialogs.message(dlg::Kind::Information, caption, QStringLiteral("OK?"), dlg::Ok), dlg::Ok);
  EXPECT_LE((box.center() - window.frameGeometry().center()).manhattanLength(), 4) << box.x() << "," << box.y();
  EXPECT_GE(box.width(), WidthShowingTitle(caption));

  QRect input;
  WhenModalShows([&](QWidget* shown) {
    ASSERT_NE(shown, nullptr);
    input = shown->frameGeometry();
    static_cast<QInputDialog*>(shown)->reject();
  });
  EXPECT_EQ(dialogs.input(caption, QStringLiteral("Name"), QString(), false), std::nullopt);
  EXPECT_GE(input.width(), WidthShowingTitle(caption));
  EXPECT_LE((input.center() - window.frameGeometry().center()).manhattanLength(), 4);
}

// Where a line may break inside a path as a box shows it: right after each separator,
// nowhere inside a folder or file name ("RUX6 Loader", blanks, hyphens, digits, dots).
TEST(OnScreen, APathInABoxMayBreakOnlyAfterItsSeparators) {
  const QString paths[] = {
      QStringLiteral("/home/some-one/.local/share/RUX6 Loader/Logs"),
      QStringLiteral("/home/x/RUX6 Loader/Logs/2026_12_14 9_15 - 2026_12_14 17_48 (2)_comm.rxl"),
      QStringLiteral("/data/RUX6 Loader/"),
  };
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const QString shown = UnbrokenPath(path);
    EXPECT_EQ(WithPlainPaths(shown), QDir::toNativeSeparators(path));
    QList<qsizetype> breaks, afterSeparators;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < shown.size(); at = finder.toNextBoundary())
      breaks << WithPlainPaths(shown.left(at)).size();
    for (qsizetype at = 1; at < path.size(); ++at)
      if (path[at - 1] == QDir::separator()) afterSeparators << at;
    EXPECT_EQ(breaks, afterSeparators);
    // A folder's path begins the path of every file in it, as a box shows them too.
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    EXPECT_TRUE(shown.startsWith(UnbrokenPath(folder)));
  }
}

// Messages that show a path in the middle of a sentence, as the period logs' boxes do.
QString CloseTimeText(const QString& Path) {
  return "Could not write the file " + UnbrokenPath(Path) +
         "\nNo space left on device\nThe program is closing: the log lines of this period are not saved.";
}

QString SavedToText(const QString& Path) { return "The log was saved to:\n" + UnbrokenPath(Path); }

// A box shows a path whole however long it is: on one line where the box can grow to
// show it so, else wrapped after a separator where the line is full, never inside a name,
// and never past the box's edge. A single name wider than the box is, as a last resort,
// broken where the line is full.
TEST(OnScreen, MessageBoxesShowALongPathWholeWrappingAfterItsSeparators) {
  const QString longHome = QStringLiteral(
      "/home/a user-name with blanks and hyphens/RUX6 Loader - alarm communicator tools/"
      "kept on the second disk of this PC");
  const QString longName = QStringLiteral("folder_name_without_any_place_to_break_").repeated(5);
  const QString logFile = "/.local/share/RUX6 Loader/Logs/2026_12_14 9_15 - 2026_12_14 17_48 (2)_comm.rxl";
  struct Case {
    const char* name;
    QString path;
    QString (*text)(const QString&);
    bool oneLine;
    QString brokenName;  // the one name a line may break in
  } cases[] = {
      {"close time, a short path", "/home/someone/.local/share/RUX6 Loader/Logs/2026_12_14 9_15.rxl", CloseTimeText,
       true, {}},
      {"close time, a long home folder", longHome + logFile, CloseTimeText, false, {}},
      {"saved to, a long home folder", longHome + logFile, SavedToText, false, {}},
      {"close time, a name wider than the box", "/home/" + longName + logFile, CloseTimeText, false, longName},
      {"saved to, a name wider than the box", "/home/" + longName + logFile, SavedToText, false, longName},
  };
  ASSERT_GE(longHome.size(), 115);
  QtDialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxLayout laidOut;
    WhenModalShows([&](QWidget* shown) {
      ASSERT_NE(shown, nullptr);
      laidOut = LayoutOf(*static_cast<QMessageBox*>(shown));
      static_cast<QMessageBox*>(shown)->button(QMessageBox::Ok)->click();
    });
    dialogs.message(dlg::Kind::Error, QStringLiteral("Error"), c.text(c.path), dlg::Ok);
    EXPECT_EQ(laidOut.plainText, WithPlainPaths(c.text(c.path)));
    ExpectPathShownWhole(laidOut, c.path, c.brokenName);
    EXPECT_EQ(WrapsIn(laidOut, QDir::toNativeSeparators(c.path)).isEmpty(), c.oneLine);
  }
}

// What a person copies of a box's text (its label's selection, Ctrl+C) holds the path itself,
// to paste where a path is asked for; what another program copies meanwhile is left alone.
TEST(OnScreen, CopyingABoxsTextGivesThePathItself) {
  const QString path = QStringLiteral("/home/some-one/.local/share/RUX6 Loader/Logs/2026_12_14 9_15 - 17_48.rxl");
  const QString othersText = QStringLiteral("another program's text\u2060\u200B\u00A0");
  QClipboard* clipboard = QGuiApplication::clipboard();
  QString copied, leftAlone;
  QtDialogs dialogs;
  WhenModalShows([&](QWidget* shown) {
    ASSERT_NE(shown, nullptr);
    auto* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    clipboard->setText(othersText);
    leftAlone = clipboard->text();
    label->setSelection(0, static_cast<int>(label->text().size()));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(label, &copy);
    copied = clipboard->text();
    static_cast<QMessageBox*>(shown)->button(QMessageBox::Ok)->click();
  });
  dialogs.message(dlg::Kind::Error, QStringLiteral("Error"), CloseTimeText(path), dlg::Ok);
  EXPECT_EQ(leftAlone, othersText);
  EXPECT_EQ(copied, "Could not write the file " + QDir::toNativeSeparators(path) + "\nNo space left on device\n" +
                        "The program is closing: the log lines of this period are not saved.");
}

// The narrowest a column of the dialog's view shows of its texts, less what they need:
// negative when some text of that column is cut.
int SpareWidthOfColumn(QTreeView* View, int Column) {
  QHeaderView* header = View->header();
  const int shown = header->sectionSize(Column);
  int spare = shown;
  const QModelIndex root = View->rootIndex();
  for (int row = 0; row < View->model()->rowCount(root); ++row) {
    const QString text = View->model()->index(row, Column, root).data().toString();
    spare = std::min(spare, shown - View->fontMetrics().horizontalAdvance(text));
  }
  return spare;
}

// Period logs of one day differ only late in their names: the file dialogs show each whole,
// and their sizes and dates too, also with a desktop font large enough for Qt's default
// columns to cut them.
TEST(OnScreen, FileDialogsShowLongFileNamesWhole) {
  QTemporaryDir folder;
  const QStringList names = {"2026_12_14 9_15 - 2026_12_14 17_40_comm.rxl",
                             "2026_12_14 9_15 - 2026_12_14 17_48 (2)_comm.rxl"};
  for (const QString& name : names) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(390000));  // "381 KiB"
  }
  const QFont desktopFont = QApplication::font();
  QFont large = desktopFont;
  large.setPointSize(20);
  QApplication::setFont(large);
  QtDialogs dialogs;
  const QString filter = QStringLiteral("Live-record logs (*_comm.rxl)");
  struct Case {
    const char* name;
    std::function<bool()> run;  // true when the dialog gave nothing, as it was cancelled
    QString fileNameShown;
  } cases[] = {
      {"open several", [&] { return dialogs.openFileNames("Open", folder.path(), filter).isEmpty(); }, ""},
      {"open one", [&] { return dialogs.openFileName("Open", folder.path(), filter).isEmpty(); }, ""},
      {"save with a suggested name",
       [&] { return dialogs.saveFileName("Save", folder.path(), filter, "new_comm.rxl").isEmpty(); }, "new_comm.rxl"},
  };
  for (const Case& c : cases) {
    int nameColumn = 0, needed = 0, dialogWidth = 0;
    std::vector<int> spare;
    QString fileNameShown;
    WhenModalShows([&](QWidget* shown) {
      ASSERT_NE(shown, nullptr);
      auto* view = shown->findChild<QTreeView*>("treeView");
      ASSERT_NE(view, nullptr);
      for (const QString& name : names) needed = std::max(needed, view->fontMetrics().horizontalAdvance(name));
      QElapsedTimer clock;
      clock.start();
      auto allShown = [&] {
        if (view->columnWidth(0) < needed || view->model()->rowCount(view->rootIndex()) < names.size()) return false;
        for (int column = 1; column < view->header()->count(); ++column)
          if (SpareWidthOfColumn(view, column) < 0) return false;
        return true;
      };
      while (!allShown() && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      nameColumn = view->columnWidth(0);
      dialogWidth = shown->width();
      for (int column = 1; column < view->header()->count(); ++column)
        if (!view->header()->isSectionHidden(column)) spare.push_back(SpareWidthOfColumn(view, column));
      if (auto* edit = shown->findChild<QLineEdit*>("fileNameEdit")) fileNameShown = edit->text();
      static_cast<QDialog*>(shown)->reject();
    });
    EXPECT_TRUE(c.run()) << c.name;
    EXPECT_GE(nameColumn, needed) << c.name;
    EXPECT_GE(dialogWidth, nameColumn) << c.name;
    EXPECT_EQ(spare.size(), 3u) << c.name;  // size, type, date
    for (const int s : spare) EXPECT_GE(s, 0) << c.name;
    EXPECT_EQ(fileNameShown, c.fileNameShown) << c.name;
  }
  QApplication::setFont(desktopFont);
}

// A user types keys into a widget, as the keyboard would.
void Type(QWidget* Widget, const QString& Text) {
  for (const QChar c : Text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(Widget, &press);
  }
}

// An open pop-up, such as the completer's list, takes the key first.
void PressEnter(QWidget* Widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QWidget* popup = QApplication::activePopupWidget();
  QCoreApplication::sendEvent(popup ? popup : Widget, &press);
}

bool WaitFor(const std::function<bool()>& Done) {
  QElapsedTimer clock;
  clock.start();
  while (!Done() && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return Done();
}

// A folder the dialog has read already, here by completing the path typed, is shown again
// without being read: its names, sizes and dates are shown whole all the same, and the
// dialog that grows for them stays on its screen.
TEST(OnScreen, FileDialogsFitAFolderReachedByTypingItsPath) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkdir("empty"));
  ASSERT_TRUE(QDir(root.path()).mkdir("logs"));
  const QString logs = root.filePath("logs");
  const QStringList names = {"2026_12_14 9_15 - 2026_12_14 17_40_comm.rxl", "2026_12_14 9_15 - 2026_12_14 17_48.rxl"};
  for (const QString& name : names) {
    QFile file(logs + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(56623104));  // "54.0 MiB", sparse
  }
  // Qt's file dialog opens with the columns it was closed with last; this one opens with Qt's.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  const QFont desktopFont = QApplication::font();
  QFont large = desktopFont;
  large.setPointSize(20);
  QApplication::setFont(large);
  QtDialogs dialogs;
  bool readBefore = false, shownWhole = false;
  QRect placed;
  WhenModalShows([&](QWidget* shown) {
    ASSERT_NE(shown, nullptr);
    auto* view = shown->findChild<QTreeView*>("treeView");
    auto* model = shown->findChild<QFileSystemModel*>();
    auto* edit = shown->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(view && model && edit);
    QApplication::setActiveWindow(shown);
    edit->setFocus();
    bool logsRead = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, shown,
                     [&](const QString& Folder) { logsRead = logsRead || Folder == logs; });
    Type(edit, logs + '/');
    readBefore = WaitFor([&] { return logsRead && model->rowCount(model->index(logs)) == names.size(); });
    PressEnter(edit);
    // Shown at once, not only when some later change of the folder comes.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    shownWhole = view->rootIndex() == model->index(logs) && view->model()->rowCount(view->rootIndex()) == names.size();
    for (int column = 0; column < view->header()->count(); ++column)
      if (!view->header()->isSectionHidden(column) && SpareWidthOfColumn(view, column) < 0) shownWhole = false;
    placed = QRect(shown->pos(), shown->size());
    static_cast<QDialog*>(shown)->reject();
  });
  EXPECT_TRUE(dialogs.openFileNames("Open", root.filePath("empty"), QString()).isEmpty());
  QApplication::setFont(desktopFont);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  EXPECT_TRUE(readBefore);
  EXPECT_TRUE(shownWhole);
  EXPECT_TRUE(ScreenArea().contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                             << placed.height();
}

// The widths a file dialog is closed with come back with the next one (Qt keeps them), fitted
// to another folder: a very long name there would push the sizes and dates of this folder
// out of view.
TEST(OnScreen, FileDialogsFitTheFolderShownNotTheLastDialogs) {
  QTemporaryDir root, settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  ASSERT_TRUE(QDir(root.path()).mkdir("long"));
  ASSERT_TRUE(QDir(root.path()).mkdir("logs"));
  QFile longName(root.filePath("long/") + QString("period log 2026_12_14 9_15 - 2026_12_14 17_40 ").repeated(4) + ".rxl");
  ASSERT_TRUE(longName.open(QIODevice::WriteOnly));
  QFile log(root.filePath("logs/2026_12_14 9_15 - 2026_12_14 17_40.rxl"));
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  ASSERT_TRUE(log.resize(56623104));
  QtDialogs dialogs;
  const auto inView = [](QWidget* shown) {
    auto* view = shown->findChild<QTreeView*>("treeView");
    int needed = 0;
    for (int column = 0; column < view->header()->count(); ++column)
      if (!view->header()->isSectionHidden(column)) needed += view->header()->sectionSize(column);
    return view->model()->rowCount(view->rootIndex()) == 1 && needed <= view->viewport()->width();
  };
  bool longShown = false, logsInView = false;
  WhenModalShows([&](QWidget* shown) {
    ASSERT_NE(shown, nullptr);
    WaitFor([&] { return shown->findChild<QTreeView*>("treeView")->header()->sectionSize(0) > shown->width(); });
    longShown = true;
    static_cast<QDialog*>(shown)->reject();
  });
  dialogs.openFileNames("Open", root.filePath("long"), QString());
  WhenModalShows([&](QWidget* shown) {
    ASSERT_NE(shown, nullptr);
    logsInView = WaitFor([&] { return inView(shown); });
    static_cast<QDialog*>(shown)->reject();
  });
  dialogs.openFileNames("Open", root.filePath("logs"), QString());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  EXPECT_TRUE(longShown);
  EXPECT_TRUE(logsInView);
}

}  // namespace
