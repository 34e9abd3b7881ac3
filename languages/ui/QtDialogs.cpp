#include "QtDialogs.h"

#include "OnScreen.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {
struct ButtonRole {
  dlg::Button button;
  QMessageBox::StandardButton standard;
};
constexpr ButtonRole kButtons[] = {
    {dlg::Ok, QMessageBox::Ok},       {dlg::Cancel, QMessageBox::Cancel}, {dlg::Yes, QMessageBox::Yes},
    {dlg::No, QMessageBox::No},       {dlg::Abort, QMessageBox::Abort},   {dlg::Retry, QMessageBox::Retry},
    {dlg::Ignore, QMessageBox::Ignore},
};

QMessageBox::Icon iconOf(dlg::Kind kind) {
  switch (kind) {
    case dlg::Kind::Warning: return QMessageBox::Warning;
    case dlg::Kind::Error: return QMessageBox::Critical;
    case dlg::Kind::Information: return QMessageBox::Information;
    case dlg::Kind::Confirmation: return QMessageBox::Question;
    case dlg::Kind::Plain: break;
  }
  return QMessageBox::NoIcon;
}

// The window a dialog is raised for, so that it opens centred on it: an open modal box,
// the window that owns it (DialogOwner), the active one, or
// else the visible main window of the program (nothing may be active while the program
// starts or lies behind another program).
QWidget* dialogParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (auto* owner = qobject_cast<QWidget*>(DialogOwner::Current()); owner && owner->isVisible()) return owner->window();
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowType() == Qt::Window && !window->parentWidget()) return window;
  return nullptr;
}

// A message or input box that opens in the middle of its window: placed once it has taken
// its final size, as it shows.
template <typename Box>
class CentredOnWindow : public Box {
 public:
  using Box::Box;

 protected:
  // What the box changes once it has laid itself out, before it is placed.
  virtual void FitContents() {}

  void showEvent(QShowEvent* Event) override {
    Box::showEvent(Event);
    FitContents();
    CentreOnWindow(this, this->parentWidget());
  }
};

// The marks of UnbrokenPath: where a path's line may break (after a separator), and where
// it may not.
constexpr QChar ZeroWidthSpace(0x200B), WordJoiner(0x2060);

QLabel* TextLabelOf(const QMessageBox& Box) { return Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

// How wide a piece of a line is, without the blanks and line end a line does not show.
qreal ShownWidth(QStringView Piece, const QFontMetricsF& Metrics) {
  while (!Piece.isEmpty() && (Piece.back() == u' ' || Piece.back() == u'\n')) Piece.chop(1);
  return Metrics.horizontalAdvance(Piece.toString());
}

// Stretch, which no line may break, broken where a line Room wide is full.
QString BrokenWhereFull(const QString& Stretch, const QFontMetricsF& Metrics, qreal Room) {
  QString broken;
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, Stretch);
  qsizetype lineStart = 0, fitting = 0;
  for (qsizetype at = characters.toNextBoundary(); at != -1; at = characters.toNextBoundary()) {
    if (fitting > lineStart && ShownWidth(QStringView(Stretch).sliced(lineStart, at - lineStart), Metrics) > Room) {
      broken += Stretch.mid(lineStart, fitting - lineStart) + ZeroWidthSpace;
      lineStart = fitting;
    }
    fitting = at;
  }
  return broken + Stretch.mid(lineStart);
}

// Text with every stretch between two places a line may break that is wider than Room
// broken where the line is full.
QString BrokenToFit(const QString& Text, const QFontMetricsF& Metrics, qreal Room) {
  QString fitted;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, Text);
  for (qsizetype from = 0, to = breaks.toNextBoundary(); to != -1; from = to, to = breaks.toNextBoundary()) {
    const QString stretch = Text.mid(from, to - from);
    fitted += ShownWidth(stretch, Metrics) > Room ? BrokenWhereFull(stretch, Metrics, Room) : stretch;
  }
  return fitted;
}

// The label shows every line whole: none is wider than the label.
bool ShowsEveryLineWhole(const QLabel& Label) {
  return !Label.wordWrap() || Label.minimumSizeHint().width() <= Label.width();
}

// Text with each path on one line: no break after its separators.
QString WithPathsOnOneLine(QString Text) { return Text.replace(ZeroWidthSpace, WordJoiner); }

// Qt's message box grows no wider than a limit of its own, and cuts a line it cannot wrap
// at its edge, unseen. A path stays on one line where the box can grow to show it so;
// else the box keeps that width and the path wraps after its separators; a file or folder
// name wider than the box is, as a last resort, broken where the line is full.
void ShowPathsWhole(QMessageBox& Box, const QString& Text) {
  QLabel* label = TextLabelOf(Box);
  if (!label || ShowsEveryLineWhole(*label)) return;
  label->setMinimumWidth(label->width());
  Box.setText(Text);
  if (ShowsEveryLineWhole(*label)) return;
  // A pixel to spare for the rounding of the label's own layout.
  Box.setText(BrokenToFit(Text, QFontMetricsF(label->font()), label->contentsRect().width() - 1));
}

// The box's label copies its selection (Ctrl+C, its menu, the X11 selection) with the
// invisible marks that keep a path's names whole; pasted, such a path names no file. What
// the label copies while the box is open is put back without them.
void CopyPlainPaths(QMessageBox& Box) {
  QLabel* label = TextLabelOf(Box);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!label || !clipboard) return;
  const auto asCopied = [](const QString& Text) {
    return WithPlainPaths(Text).replace(QChar::ParagraphSeparator, u'\n');
  };
  QObject::connect(clipboard, &QClipboard::changed, &Box, [=](QClipboard::Mode Mode) {
    const QString copied = clipboard->text(Mode);
    const QString plain = asCopied(copied);
    if (plain != copied && label->hasSelectedText() && plain == asCopied(label->selectedText()))
      clipboard->setText(plain, Mode);
  });
}

// A message box that shows the whole of its text and copies paths as paths.
class WholeTextMessageBox : public CentredOnWindow<QMessageBox> {
 public:
  WholeTextMessageBox(QMessageBox::Icon Icon, const QString& Caption, const QString& Text, QWidget* Parent)
      : CentredOnWindow(Icon, Caption, WithPathsOnOneLine(Text), QMessageBox::NoButton, Parent), text_(Text) {
    CopyPlainPaths(*this);
  }

 protected:
  void FitContents() override { ShowPathsWhole(*this, text_); }

 private:
  QString text_;
};

// Message and input boxes size themselves to their contents; a short text would cut the
// title. A spacer as wide as the title keeps a message box wide enough.
void ShowWholeTitle(QMessageBox& Box) {
  auto* grid = qobject_cast<QGridLayout*>(Box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(WidthShowingTitle(Box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// An input box lays itself out only when shown; its prompt is there before.
void ShowWholeTitle(QInputDialog& Dialog) {
  if (auto* prompt = Dialog.findChild<QLabel*>()) prompt->setMinimumWidth(WidthShowingTitle(Dialog.windowTitle()));
}
// Qt's own file dialog gives its columns fixed widths and cuts longer texts in the middle:
// period logs of one day ("<start> - <end>.rxl") read alike, and sizes and dates lose
// their figures ("381...KiB"). Every column takes the width of its longest text, or of its
// title, and the dialog grows until the view shows them all, as far as its screen allows,
// frame included. Not the widths Qt opens with: those are the ones the last file dialog was
// closed with, fitted to another folder. A native dialog has no such view and is left as it is.
int ContentWidth(const QTreeView& View, int Column) {
  int width = View.header()->sectionSizeHint(Column);
  const QModelIndex root = View.rootIndex();
  for (int row = 0; row < View.model()->rowCount(root); ++row)
    width = std::max(width, View.sizeHintForIndex(View.model()->index(row, Column, root)).width());
  return width;
}

void FitColumns(QFileDialog& Dialog, QTreeView& View) {
  // The last column, too, keeps the width of its texts rather than what is left of the view.
  QHeaderView* header = View.header();
  header->setStretchLastSection(false);
  int needed = 0;
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    const int width = ContentWidth(View, column);
    View.setColumnWidth(column, width);
    needed += width;
  }
  const int wider = needed - View.viewport()->width();
  if (wider <= 0) return;
  const QScreen* screen = Dialog.screen();
  const int most = screen ? screen->availableGeometry().width() : Dialog.width() + wider;
  Dialog.resize(std::min(Dialog.width() + wider, most), Dialog.height());
  // A shown dialog that grew is moved, or shrunk, until its frame is on the screen; one not
  // shown yet is placed as it shows.
  if (Dialog.isVisible()) KeepOnScreen(&Dialog);
}

// The columns are fitted whenever the folder shown changes or its contents do: a folder is
// read once, so one reached again, or by typing its path after the completer read it, is
// shown without being read. The many changes of one reading give one fit.
void FitColumnsToContents(QFileDialog& Dialog) {
  auto* view = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = Dialog.findChild<QFileSystemModel*>();
  if (!view || !model) return;
  auto* pending = new QTimer(&Dialog);
  pending->setSingleShot(true);
  pending->setInterval(0);
  QObject::connect(pending, &QTimer::timeout, &Dialog, [&Dialog, view] { FitColumns(Dialog, *view); });
  const auto fitSoon = [pending] { pending->start(); };
  const auto fitWhenShown = [view, fitSoon](const QModelIndex& Parent) {
    if (Parent == view->rootIndex()) fitSoon();
  };
  QObject::connect(model, &QFileSystemModel::rootPathChanged, pending, fitSoon);
  QObject::connect(model, &QFileSystemModel::directoryLoaded, pending, fitSoon);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, fitWhenShown);
  QObject::connect(model, &QAbstractItemModel::dataChanged, pending,
                   [fitWhenShown](const QModelIndex& TopLeft) { fitWhenShown(TopLeft.parent()); });
  QObject::connect(model, &QAbstractItemModel::layoutChanged, pending, fitSoon);
}

// Qt's file dialog gives its list of file types the width the dialog has to spare, and a
// long type name is cut ("Live-record logs" in Russian is four words). The list takes
// the width of its longest entry, and the dialog grows with it, as far as its screen
// allows, frame included.
void ShowWholeFileTypes(QFileDialog& Dialog) {
  auto* types = Dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (!types) return;
  const int least = types->minimumSizeHint().width();
  const int others = Dialog.minimumSizeHint().width() - least;
  types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const QMargins frame = FrameMarginsOf(&Dialog);
  const int most = AvailableAreaOf(&Dialog).width() - frame.left() - frame.right() - others;
  types->setMinimumWidth(std::max(least, std::min(types->sizeHint().width(), most)));
}

// A file dialog that shows its names whole; the files chosen, none when cancelled. Start is
// a folder, or a file in the folder to select.
QStringList RunFileDialog(const QString& Caption, const QString& Start, const QString& Filter,
                          QFileDialog::AcceptMode Accept, QFileDialog::FileMode Mode) {
  CentredOnWindow<QFileDialog> dialog(dialogParent(), Caption, Start, Filter);
  dialog.setAcceptMode(Accept);
  dialog.setFileMode(Mode);
  dialog.setViewMode(QFileDialog::Detail);
  ShowWholeFileTypes(dialog);
  FitColumnsToContents(dialog);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}
}  // namespace

dlg::Button QtDialogs::message(dlg::Kind kind, const QString& caption, const QString& text, unsigned buttons,
                               const dlg::ButtonTexts& buttonTexts) {
  WholeTextMessageBox box(iconOf(kind), caption, text, dialogParent());
  if (buttons == 0) buttons = dlg::Ok;
  for (const auto& entry : kButtons) {
    if (!(buttons & entry.button)) continue;
    QAbstractButton* button = box.addButton(entry.standard);
    if (buttonTexts.contains(entry.button)) button->setText(buttonTexts.value(entry.button));
  }
  ShowWholeTitle(box);
  int result = box.exec();
  for (const auto& entry : kButtons)
    if (result == entry.standard) return entry.button;
  return (buttons & dlg::Cancel) ? dlg::Cancel : static_cast<dlg::Button>(buttons & -buttons);
}

std::optional<QString> QtDialogs::input(const QString& caption, const QString& prompt, const QString& initial,
                                        bool masked, const dlg::ButtonTexts& buttonTexts) {
  CentredOnWindow<QInputDialog> dialog(dialogParent());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  if (buttonTexts.contains(dlg::Ok)) dialog.setOkButtonText(buttonTexts.value(dlg::Ok));
  if (buttonTexts.contains(dlg::Cancel)) dialog.setCancelButtonText(buttonTexts.value(dlg::Cancel));
  dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setTextValue(initial);
  ShowWholeTitle(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

QString QtDialogs::openFileName(const QString& caption, const QString& folder, const QString& filter) {
  return RunFileDialog(caption, folder, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile).value(0);
}

QStringList QtDialogs::openFileNames(const QString& caption, const QString& folder, const QString& filter) {
  return RunFileDialog(caption, folder, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

QString QtDialogs::saveFileName(const QString& caption, const QString& folder, const QString& filter,
                                const QString& suggestedName) {
  QString start = suggestedName.isEmpty() ? folder : folder + "/" + suggestedName;
  return RunFileDialog(caption, start, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile).value(0);
}
