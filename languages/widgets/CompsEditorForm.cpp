/*
 * A window that adds one entry to the comps table file. Each non-spontaneous show reloads the
 * section and class lists from the file that files_ names for reading. Choosing in either list
 * shows or hides the name and class fields and fills the name from the class. Add hands the
 * choices and both memo texts to ::AddEntry, reports the outcome, calls the reload callback and
 * validates the written file afresh. The global CompsEditorForm points at the last form built
 * until that form is destroyed, and ShowCompsEditor brings it up.
 */
#include "CompsEditorForm.h"

#include "CompsCheck.h"
#include "CompsEntry.h"
#include "Dialogs.h"
#include "Kalbos.h"
#include "MemoText.h"
#include "MessageBox.h"
#include "TranslatableWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

TCompsEditorForm* CompsEditorForm = nullptr;

namespace {
constexpr int BalticCharset = 186;

QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// Returns the item's stored bytes, not its shown text, and an empty string when nothing is
// selected.
std::string SelectedBytes(const QComboBox* box) {
  return box->currentIndex() < 0 ? std::string() : box->currentData().toByteArray().toStdString();
}

// Each item shows its bytes through the current language's row and keeps them as data.
void FillList(QComboBox* box, const std::vector<std::string>& items) {
  for (const std::string& item : items) box->addItem(ToWide(item), Bytes(item));
}

void Show(dlg::Kind kind, const QString& text) {
  AppDialogs().message(kind, ProgramTitle(), text, dlg::Ok);
}

// Report lines end in CR LF in the table's manner; a message box wants LF.
QString ShownText(const std::string& text) { return ToWide(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
}  // namespace

// Tab inserts a tab instead of moving focus; tab stops are six space widths apart.
TabTextMemo::TabTextMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(false);
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 6);
}

// Return and Enter are ignored, so they pass to the parent widget and the keyboard never breaks
// the line; pasted text is flattened likewise.
void TabTextMemo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TabTextMemo::insertFromMimeData(const QMimeData* source) {
  QString text = source->text();
  // CR LF becomes one space before lone CR and LF are replaced, so a, CR LF, b gives "a b" with a
  // single space.
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  insertPlainText(text);
}

TCompsEditorForm::TCompsEditorForm(std::function<CompsEditFiles()> Files, std::function<void()> ReloadTable,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), files_(std::move(Files)), reloadTable_(std::move(ReloadTable)) {
  setObjectName(QStringLiteral("CompsEditorForm"));
  setWindowTitle(QStringLiteral("CompsEditorForm"));
  BuildControls();
  CompsEditorForm = this;
}

TCompsEditorForm::TCompsEditorForm(const QString& CompsPath, std::function<void()> ReloadTable, QWidget* parent)
    : TCompsEditorForm([CompsPath] { return CompsEditFiles{CompsPath, CompsPath}; }, std::move(ReloadTable), parent) {}

TCompsEditorForm::~TCompsEditorForm() {
  if (CompsEditorForm == this) CompsEditorForm = nullptr;
}

void TCompsEditorForm::BuildControls() {
  cbb1 = new QComboBox(this);
  cbb1->setObjectName(QStringLiteral("cbb1"));
  edt1 = new QLineEdit(QStringLiteral("Name"), this);
  edt1->setObjectName(QStringLiteral("edt1"));
  cbb2 = new QComboBox(this);
  cbb2->setObjectName(QStringLiteral("cbb2"));
  mmo1 = new TabTextMemo(this);
  mmo1->setObjectName(QStringLiteral("mmo1"));
  // Label1 and btn1 alone are tagged with a table class, so only they take translated texts.
  Label1 = SetTableClass(new QLabel(QStringLiteral("LT"), this), "TLabel");
  Label1->setObjectName(QStringLiteral("Label1"));
  Memo1 = new TabTextMemo(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setProperty(kFontCharsetProperty, BalticCharset);
  btn1 = SetTableClass(new QPushButton(QStringLiteral("Add"), this), "TButton");
  btn1->setObjectName(QStringLiteral("btn1"));

  // The name and class hide for MESSAGE; the others keep their places.
  for (QWidget* w : {static_cast<QWidget*>(edt1), static_cast<QWidget*>(cbb2)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  cbb1->setMinimumContentsLength(12);
  cbb2->setMinimumContentsLength(14);
  // Three lines plus 12 pixels: a line spacing of 16 gives 60.
  const int memoHeight = fontMetrics().lineSpacing() * 3 + 12;
  mmo1->setFixedHeight(memoHeight);
  Memo1->setFixedHeight(memoHeight);

  auto* grid = new QGridLayout(this);
  grid->addWidget(cbb1, 0, 0, 1, 2);
  grid->addWidget(edt1, 0, 2);
  grid->addWidget(cbb2, 0, 3);
  grid->addWidget(mmo1, 1, 0, 1, 4);
  grid->addWidget(Label1, 2, 0, 1, 4);
  grid->addWidget(Memo1, 3, 0, 1, 4);
  grid->addWidget(btn1, 4, 3, Qt::AlignRight);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(3, 1);
  resize(520, sizeHint().height());

  // activated fires on the user's choice only, not on setCurrentIndex, so LoadSections calls
  // cbb1Change itself.
  connect(cbb1, &QComboBox::activated, this, &TCompsEditorForm::cbb1Change);
  connect(cbb2, &QComboBox::activated, this, &TCompsEditorForm::cbb1Change);
  connect(btn1, &QPushButton::clicked, this, &TCompsEditorForm::btn1Click);
}

void TCompsEditorForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A spontaneous show, from the window system such as a restore after minimising, does not
  // reload.
  if (!e->spontaneous()) FormShow();
}

void TCompsEditorForm::FormShow() { LoadSections(); }

void TCompsEditorForm::LoadSections() {
  cbb1->clear();
  cbb2->clear();
  QFile file(files_().ReadFrom);
  // The lists are cleared first, so a file that cannot be opened or read leaves both empty.
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return;
  const CompsSections sections =
      ReadCompsSections(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  FillList(cbb1, sections.Sections);
  FillList(cbb2, sections.ClassNames);
  cbb1->setCurrentIndex(0);
  // An empty class list gets no selection, which makes cbb1Change leave the name field as it is.
  cbb2->setCurrentIndex(cbb2->count() > 0 ? 0 : -1);
  cbb1Change();
}

void TCompsEditorForm::cbb1Change() {
  // The name and class are hidden when the section is MESSAGE; the name is then set from the class
  // less one leading T, so "TButton" gives "Button", overwriting what was typed.
  const bool component = SelectedBytes(cbb1) != MESSAGE;
  edt1->setVisible(component);
  cbb2->setVisible(component);
  std::string className = SelectedBytes(cbb2);
  if (className.empty()) return;
  if (className.front() == 'T') className.erase(0, 1);
  edt1->setText(ToWide(className));
}

void TCompsEditorForm::btn1Click() {
  AddEntry(SelectedBytes(cbb1), edt1->text(), SelectedBytes(cbb2), MemoText(mmo1), MemoText(Memo1));
}

bool TCompsEditorForm::AddEntry(const std::string& Section, const QString& Name, const std::string& ClassName,
                                const QString& DefaultText, const QString& LtText) {
  // The paths are asked for once, so the file validated afterwards is the one just written.
  const CompsEditFiles files = files_();
  const AddEntryResult result = ::AddEntry(files, {Section, Name, ClassName, DefaultText, LtText});
  // NoFile fails silently; Refused shows its message as a warning; Failed shows its message, or
  // the text for its save failure when the message is empty.
  switch (result.Status) {
    case AddEntryStatus::NoFile:
      return false;
    case AddEntryStatus::Refused:
      Show(dlg::Kind::Warning, result.Message);
      return false;
    case AddEntryStatus::Failed:
      Show(dlg::Kind::Error, result.Message.isEmpty() ? SaveFailureText(result.SaveFailure) : result.Message);
      return false;
    case AddEntryStatus::Written:
      break;
  }
  if (Section == MESSAGE) Show(dlg::Kind::Information, QStringLiteral("PhraseIndex: %1").arg(result.PhraseIndex));
  if (reloadTable_) reloadTable_();
  CheckComps(files.WriteTo);
  return true;
}

void TCompsEditorForm::CheckComps(const QString& Written) {
  // The written file is read into a separate table; a read error is shown and stops the check, and
  // an empty report means the file passed.
  TKalbos written;
  std::string error;
  if (!ReadLanguageTable(Written, written, error)) {
    Show(dlg::Kind::Error, ShownText(error));
    return;
  }
  const std::string report = ValidateLanguages(written);
  if (report.empty())
    Show(dlg::Kind::Information, QStringLiteral("comps.txt OK"));
  else
    Show(dlg::Kind::Warning, ShownText(report));
}

void ShowCompsEditor() {
  if (!CompsEditorForm) return;
  CompsEditorForm->show();
  CompsEditorForm->raise();
  CompsEditorForm->activateWindow();
}
