/*
 * Builds and runs the main window. The source tree sits on the left and the destination tree on
 * the right of a splitter, and both are views over the one TEditorState. The constructor builds
 * the widgets, connects the trees, loads the marks and comps.txt, and only then creates the
 * new-language and hint dialogs. Filter edits and check boxes change the visible rows and reset
 * both models, while language and text changes only repaint them. Saving and closing first store
 * any text in an open editor, and while a destination cell is edited both twin rows follow the
 * taller text.
 */
#include "Lvredit.h"

#include "Clipboard.h"
#include "Dialogs.h"
#include "HForm.h"
#include "LeTreeModel.h"
#include "LeTreeView.h"
#include "asciiTOunicode.h"
#include "naujLang.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// Both panels get headers of this height and filter strips of the same kind, so the two trees
// start at the same height and twin rows sit side by side.
constexpr int HeaderHeight = 76;
constexpr int LanguageListWidth = 145;
constexpr int SourcePanelWidth = 409;
// Must equal TLanguageTreeModel::ColText.
constexpr int TextColumn = 2;

const QString kCloseQuestion = "Language file has been changed. Do you wish to save changes?";
const QString kCommitFailed = "Error occured while saving a phrase. Please restart the program.";

QString ColourSheet(const char* Selector, const QColor& Colour) {
  // With the Qt name "#ffff00" and "QLabel", the result is "QLabel { background-color: #ffff00;
  // padding: 1px 4px; }".
  return QString("%1 { background-color: %2; padding: 1px 4px; }").arg(Selector, Colour.name());
}

QLabel* PlainLabel(const QString& Text) {
  auto* label = new QLabel(Text);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QComboBox* LanguageList(const QString& Name) {
  auto* list = new QComboBox;
  list->setObjectName(Name);
  list->setEditable(false);
  list->setFixedWidth(LanguageListWidth);
  return list;
}

// The strip of 20 px above a tree: "Filter:" and its edit.
QWidget* FilterStrip(QLineEdit*& Edit, const QString& Name) {
  auto* strip = new QWidget;
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(4, 2, 0, 2);
  layout->setSpacing(4);
  Edit = new QLineEdit;
  Edit->setObjectName(Name);
  Edit->setClearButtonEnabled(true);
  layout->addWidget(new QLabel("Filter:"));
  layout->addWidget(Edit, 1);
  return strip;
}

QWidget* FixedHeader(QLayout* Layout) {
  auto* header = new QWidget;
  header->setFixedHeight(HeaderHeight);
  header->setLayout(Layout);
  return header;
}

int TextHeight(const QFontMetrics& Metrics, int Width, const QString& Text) {
  // An empty text is measured as "X", so an empty row still gets one line's height. The 1<<20
  // bound keeps wrapped text from being clipped before it is measured.
  const QString measured = Text.isEmpty() ? QStringLiteral("X") : Text;
  return Metrics.boundingRect(QRect(0, 0, std::max(Width, 1), 1 << 20), Qt::TextWordWrap, measured).height();
}
}  // namespace

TFRForm::TFRForm(const QString& ProgramFolder, QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("FRForm");
  setWindowTitle("Language editor v1.41");
  resize(879, 521);
  setMinimumSize(879, 400);
  // Widgets must exist before ConnectTrees wires them and before FormCreate fills them.
  BuildWindow();
  ConnectTrees();
  FormCreate(ProgramFolder);
  NLForm = std::make_unique<TNLForm>(this);
  FormH = std::make_unique<TFormH>(this);
}

TFRForm::~TFRForm() = default;

void TFRForm::BuildWindow() {
  // Both models read the same State, so an edit stored through the destination model is what the
  // source side sees too.
  SourceModel = new TLanguageTreeModel(State, TLanguageTreeModel::Side::Source, this);
  DestModel = new TLanguageTreeModel(State, TLanguageTreeModel::Side::Destination, this);

  Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(5);
  Splitter1->setOpaqueResize(true);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(BuildSourcePanel());
  Splitter1->addWidget(BuildDestinationPanel());
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  // The destination panel gets what remains of the window after the source panel and the 5 px
  // handle.
  Splitter1->setSizes({SourcePanelWidth, width() - SourcePanelWidth - 5});
  setCentralWidget(Splitter1);

  // The file mode lives here: loading sets it, saving and painting read it.
  RadioGroup3 = new QGroupBox("Comps for", this);
  RadioGroup3->setObjectName("RadioGroup3");
  auto* modes = new QHBoxLayout(RadioGroup3);
  modes->addWidget(new QRadioButton("RUX2"));
  modes->addWidget(new QRadioButton("RUX3"));
  RadioGroup3->hide();

  statusBar()->setSizeGripEnabled(true);
}

QWidget* TFRForm::BuildSourcePanel() {
  Panel2 = new QWidget;
  Panel2->setObjectName("Panel2");
  ComboBox1 = LanguageList("ComboBox1");
  auto* header = new QGridLayout;
  header->setContentsMargins(8, 6, 8, 4);
  header->setVerticalSpacing(2);
  header->addWidget(PlainLabel("Source language"), 0, 0);
  header->addWidget(ComboBox1, 1, 0);
  header->setRowStretch(2, 1);
  header->setColumnStretch(1, 1);

  VST2 = new TLanguageView;
  VST2->setObjectName("VST2");
  VST2->setModel(SourceModel);

  auto* layout = new QVBoxLayout(Panel2);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FixedHeader(header));
  layout->addWidget(FilterStrip(TntEdit2, "TntEdit2"));
  layout->addWidget(VST2, 1);
  Panel2->setMinimumWidth(200);
  return Panel2;
}

QWidget* TFRForm::BuildDestinationPanel() {
  Panel1 = new QWidget;
  Panel1->setObjectName("Panel1");
  ComboBox3 = LanguageList("ComboBox3");
  Button1 = new QPushButton("New..");
  Button1->setObjectName("Button1");
  Button1->setFixedHeight(20);
  Button1->setToolTip("Add a language");
  CheckBox2 = new QCheckBox;
  CheckBox2->setObjectName("CheckBox2");
  // Tag holds the index of the mark that ApplyMarkFilter filters by.
  CheckBox2->setProperty("Tag", 0);
  CheckBox2->setStyleSheet(ColourSheet("QCheckBox", MarkedRowColour()));
  // The check box stays hidden unless FormCreate finds marks.
  CheckBox2->hide();
  chk1 = new QCheckBox("Only show untranslated (same as English phrase)");
  chk1->setObjectName("chk1");
  chk1->setStyleSheet(ColourSheet("QCheckBox", UntranslatedRowColour()));
  btn1 = new QPushButton("&Save");
  btn1->setObjectName("btn1");
  QFont bold = btn1->font();
  bold.setBold(true);
  btn1->setFont(bold);
  btn1->setFixedWidth(81);
  lbl1 = new QLabel("Edited and not saved phrases");
  lbl1->setObjectName("lbl1");
  lbl1->setStyleSheet(ColourSheet("QLabel", EditedRowColour()));

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(4);
  titleRow->addWidget(PlainLabel("Destination language"));
  titleRow->addStretch(1);
  titleRow->addWidget(Button1);

  auto* header = new QGridLayout;
  header->setContentsMargins(8, 6, 8, 4);
  header->setHorizontalSpacing(10);
  header->setVerticalSpacing(2);
  header->addLayout(titleRow, 0, 0);
  header->addWidget(ComboBox3, 1, 0);
  header->addWidget(btn1, 2, 0, Qt::AlignLeft);
  header->addWidget(CheckBox2, 0, 1, Qt::AlignLeft);
  header->addWidget(chk1, 1, 1, Qt::AlignLeft);
  header->addWidget(lbl1, 2, 1, Qt::AlignLeft);
  header->setColumnStretch(2, 1);

  VST1 = new TLanguageView;
  VST1->setObjectName("VST1");
  VST1->setModel(DestModel);
  QPalette white = VST1->palette();
  white.setColor(QPalette::Base, Qt::white);
  VST1->setPalette(white);
  VST1->setMinimumHeight(200);

  auto* layout = new QVBoxLayout(Panel1);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FixedHeader(header));
  layout->addWidget(FilterStrip(TntEdit1, "TntEdit1"));
  layout->addWidget(VST1, 1);

  connect(Button1, &QPushButton::clicked, this, &TFRForm::Button1Click);
  connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
  // activated fires only on a user's choice, so setCurrentIndex in RefillLanguageCombos and
  // FormCreate does not call these handlers.
  connect(ComboBox1, &QComboBox::activated, this, &TFRForm::ComboBox1Change);
  connect(ComboBox3, &QComboBox::activated, this, &TFRForm::ComboBox3Change);
  return Panel1;
}

void TFRForm::ConnectTrees() {
  // Scrolling one tree moves the other to the same offset.
  connect(VST1->verticalScrollBar(), &QScrollBar::valueChanged, VST2->verticalScrollBar(), &QScrollBar::setValue);
  connect(VST2->verticalScrollBar(), &QScrollBar::valueChanged, VST1->verticalScrollBar(), &QScrollBar::setValue);

  // Focusing a row selects its twin.
  auto follow = [this](TLanguageView* from, TLanguageView* to) {
    connect(from->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, to](const QModelIndex& current) {
              // The flag stops the twin's own currentRowChanged from echoing the selection back.
              if (SyncingSelection || !current.isValid()) return;
              SyncingSelection = true;
              to->SelectPosition(current.row());
              SyncingSelection = false;
            });
  };
  follow(VST1, VST2);
  follow(VST2, VST1);

  connect(VST1, &TLanguageView::clicked, this, &TFRForm::VST1Clicked);
  connect(VST1, &TLanguageView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.column() == TextColumn) VST1->EditSelected();
  });
  // Each tree copies its row in its own language.
  connect(VST1, &TLanguageView::CopyRequested, this, [this] { CopyRow(VST1, State.DestLanguage); });
  connect(VST2, &TLanguageView::CopyRequested, this, [this] { CopyRow(VST2, State.SourceLanguage); });
  connect(VST1, &TLanguageView::HintRequested, this, &TFRForm::HintForSelectedRow);

  connect(VST1, &TLanguageView::EditStarted, this, [this](int position) {
    EditedPosition = position;
    // The rows are sized to the text the editor opens with, before any typing.
    SyncEditHeights(DestModel->index(position, TextColumn).data(Qt::EditRole).toString());
  });
  connect(VST1, &TLanguageView::EditEnded, this, &TFRForm::RestoreEditHeights);
  // TLanguageView's constructor installed a TTextCellDelegate on this column.
  auto* delegate = static_cast<TTextCellDelegate*>(VST1->itemDelegateForColumn(TextColumn));
  connect(delegate, &TTextCellDelegate::EditorTextChanged, this, &TFRForm::SyncEditHeights);

  connect(DestModel, &TLanguageTreeModel::CommitFailed, this,
          [] { AppDialogs().message(dlg::Kind::Error, "Error", kCommitFailed, dlg::Ok); });
  // The source model gets no signal when a destination edit is stored, so its viewport is
  // repainted directly.
  connect(DestModel, &TLanguageTreeModel::dataChanged, VST2->viewport(), qOverload<>(&QWidget::update));

  connect(TntEdit1, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Each filter edit filters both trees by the texts of its own tree's language.
    FilterTreePair(State, State.DestLanguage, text);
    VisibilityChanged();
  });
  connect(TntEdit2, &QLineEdit::textChanged, this, [this](const QString& text) {
    FilterTreePair(State, State.SourceLanguage, text);
    VisibilityChanged();
  });
  connect(chk1, &QCheckBox::clicked, this, [this] {
    ApplyUntranslatedFilter(State, chk1->isChecked());
    VisibilityChanged();
  });
  connect(CheckBox2, &QCheckBox::clicked, this, [this] {
    ApplyMarkFilter(State, CheckBox2->property("Tag").toInt(), CheckBox2->isChecked());
    VisibilityChanged();
  });
}

void TFRForm::FormCreate(const QString& ProgramFolder) {
  State.Marks = LoadMarksFile(ProgramFolder);
  if (!State.Marks.empty()) {
    CheckBox2->setProperty("Tag", 0);
    // The first mark's caption is converted with charset 0's code-page row.
    CheckBox2->setText(AnsiToWideByRow(State.Marks[0].Caption, CharsetToRow(0)));
    CheckBox2->show();
  }
  DestModel->SetMarksShown(!State.Marks.empty());

  const QString compsPath = QDir(ProgramFolder).filePath("comps.txt");
  QString errorText;
  // On failure the rest of the setup is skipped, and ShowLoadFailure keeps the partly read table
  // from being saved.
  if (!OpenEditorTable(State, compsPath, errorText)) return ShowLoadFailure(errorText, ProgramFolder);

  const auto modes = RadioGroup3->findChildren<QRadioButton*>();
  // Checks the radio button that matches the mode read from the file.
  modes.at(State.Table.FileMode == TCompsMode::RUX3 ? 1 : 0)->setChecked(true);
  // RefillLanguageCombos restores the old indices, which do not exist yet on first load, so the
  // state's languages are set next.
  RefillLanguageCombos();
  ComboBox1->setCurrentIndex(State.SourceLanguage);
  ComboBox3->setCurrentIndex(State.DestLanguage);
  VST1->FitNumberColumn(State.RowCount() - 1);
  VST2->FitNumberColumn(State.RowCount() - 1);
  const bool hasLanguage = !State.Table.Languages.empty();
  Button1->setEnabled(hasLanguage);
  btn1->setEnabled(hasLanguage);
  statusBar()->showMessage(hasLanguage ? QDir::toNativeSeparators(compsPath)
                                       : QDir::toNativeSeparators(compsPath) + " holds no language");
  // Applies the untranslated filter for the chosen destination and resets both trees.
  ComboBox3Change();
}

void TFRForm::ShowLoadFailure(const QString& ErrorText, const QString& Folder) {
  // A partly read table must never be written over comps.txt.
  btn1->setEnabled(false);
  Button1->setEnabled(false);
  statusBar()->showMessage(ErrorText);
  // The trees show whatever State holds after the failed load.
  VisibilityChanged();
  const QString folder = UnbrokenPath(QDir(Folder).absolutePath());
  AppDialogs().message(dlg::Kind::Error, "Error", ErrorText + "\nFolder: " + folder, dlg::Ok);
}

QString TFRForm::LanguageName(int L) const {
  // An index out of range gives an empty name; otherwise the name is converted with that
  // language's own code-page row.
  if (L < 0 || static_cast<size_t>(L) >= State.Table.Languages.size()) return {};
  const tkalba& language = State.Table.Languages[static_cast<size_t>(L)];
  return AnsiToWideByRow(language.Name, language.CodePageRow);
}

void TFRForm::RefillLanguageCombos() {
  // clear resets the current index, so both indices are taken first. A source at index 2 is still
  // index 2 after a language is appended at the end.
  const int source = ComboBox1->currentIndex();
  const int destination = ComboBox3->currentIndex();
  ComboBox1->clear();
  ComboBox3->clear();
  for (int L = 0; L < static_cast<int>(State.Table.Languages.size()); ++L) {
    ComboBox1->addItem(LanguageName(L));
    ComboBox3->addItem(LanguageName(L));
  }
  ComboBox1->setCurrentIndex(source);
  ComboBox3->setCurrentIndex(destination);
}

void TFRForm::ComboBox1Change() {
  State.SourceLanguage = ComboBox1->currentIndex();
  // Changing the source only changes the texts shown, so a repaint is enough.
  TextsChanged();
}

void TFRForm::ComboBox3Change() {
  State.DestLanguage = ComboBox3->currentIndex();
  // The untranslated filter depends on the destination language, so it is applied again.
  ApplyUntranslatedFilter(State, chk1->isChecked());
  VisibilityChanged();
}

void TFRForm::VisibilityChanged() {
  SourceModel->ResetRows();
  DestModel->ResetRows();
}

void TFRForm::TextsChanged() {
  SourceModel->RefreshAll();
  DestModel->RefreshAll();
}

bool TFRForm::SaveTable() {
  // Not loaded, after a failed load for example, means nothing is written.
  if (!State.Loaded) return false;
  QString errorText;
  if (!SaveCompsFile(State.Table, State.Table.Prognust.CompsPath, errorText)) {
    AppDialogs().message(dlg::Kind::Error, "Error", errorText, dlg::Ok);
    return false;
  }
  return true;
}

bool TFRForm::btn1Click() {
  // Alt+S leaves the focus in an open editor: its text belongs to what is saved.
  VST1->CommitOpenEditor();
  if (!SaveTable()) return false;
  // Edited rows lose their colour only after a save that succeeded.
  State.EditedRows.clear();
  TextsChanged();
  return true;
}

void TFRForm::closeEvent(QCloseEvent* Event) {
  // A language being added must not be lost with the window.
  if (NLForm->isVisible()) return Event->ignore();
  // A text still in the open editor counts as a change to ask about.
  VST1->CommitOpenEditor();
  // Modified is checked only after the open editor's text has been stored.
  if (!State.Modified()) return Event->accept();
  switch (AppDialogs().message(dlg::Kind::Confirmation, "Confirm", kCloseQuestion, dlg::Yes | dlg::No | dlg::Cancel)) {
    case dlg::Yes:
      // A save that failed keeps the window, and the edits, open.
      if (SaveTable()) return Event->accept();
      return Event->ignore();
    case dlg::No: return Event->accept();
    default: return Event->ignore();
  }
}

void TFRForm::Button1Click() {
  // The dialog is offered only when a table loaded with at least one language.
  if (State.Loaded && !State.Table.Languages.empty()) NLForm->show();
}

bool TFRForm::AddNewLanguage(const QString& Name, int CharsetIndex, QString& ErrorText) {
  // The typed name is converted into the new language's own code page before it is stored. The
  // source language's index is passed to AddLanguage.
  const std::string name = WideToAnsiByRow(Name, CharsetToRow(CharsetFromIndex(CharsetIndex)));
  if (!AddLanguage(State.Table, name, 0, CharsetIndex, State.SourceLanguage, ErrorText)) return false;
  State.Table.Prognust.Modified = true;
  return true;
}

void TFRForm::NewLanguageAdded() {
  RefillLanguageCombos();
  // The new language is the last one, and it becomes the destination.
  ComboBox3->setCurrentIndex(ComboBox3->count() - 1);
  ComboBox3Change();
}

void TFRForm::EditHint(int Kind, int FormIndex, int EntryIndex) {
  if (Kind != nkPhrase && Kind != nkComponent) return;
  const auto destination = NodeHint(State.Table, Kind, FormIndex, EntryIndex, State.DestLanguage);
  // Without a destination entry there is nothing to edit. A missing source hint is shown as empty.
  if (!destination) return;
  const auto source = NodeHint(State.Table, Kind, FormIndex, EntryIndex, State.SourceLanguage);
  const int destRow = State.Table.Languages[static_cast<size_t>(State.DestLanguage)].CodePageRow;
  const int sourceRow = State.Table.Languages[static_cast<size_t>(State.SourceLanguage)].CodePageRow;
  FormH->Prepare(LanguageName(State.DestLanguage), LanguageName(State.SourceLanguage),
                 AnsiToWideByRow(*destination, destRow), source ? AnsiToWideByRow(*source, sourceRow) : QString());
  if (FormH->exec() != QDialog::Accepted) return;
  // Trees are repainted only when CommitHint reports the hint as stored.
  if (CommitHint(State, Kind, FormIndex, EntryIndex, FormH->DestinationText()) == TCommitResult::Stored)
    TextsChanged();
}

void TFRForm::HintForSelectedRow() {
  const tnodeinfo* node = DestModel->NodeAt(VST1->SelectedPosition());
  // Only rows whose node has HasHint open the hint dialog.
  if (node && node->HasHint) EditHint(node->Kind, node->FormIndex, node->EntryIndex);
}

void TFRForm::VST1Clicked(const QModelIndex& Index) {
  // A single click on the hint column opens the hint, and a single click on the text column starts
  // editing.
  if (Index.column() == TLanguageTreeModel::ColStep) return HintForSelectedRow();
  if (Index.column() == TextColumn) VST1->EditSelected();
}

void TFRForm::CopyRow(TLanguageView* View, int Language) {
  const auto* model = static_cast<TLanguageTreeModel*>(View->model());
  const int rowNumber = model->RowNumberAt(View->SelectedPosition());
  // The Unicode text shown in that language is copied, not the stored bytes.
  if (rowNumber >= 0) SetClipboardText(RowCellText(State, rowNumber, Language));
}

void TFRForm::SyncEditHeights(const QString& EditedText) {
  if (EditedPosition < 0 || !VST1->IsEditing()) return;
  // The 2 px taken off matches the editor's document margin of 1 px on each side.
  const int width = VST1->columnWidth(TextColumn) - 2;
  const int destination = EditedRowHeight(TextHeight(VST1->fontMetrics(), width, EditedText));
  const int rowNumber = DestModel->RowNumberAt(EditedPosition);
  const int sourceWidth = VST2->columnWidth(TextColumn) - 2;
  const QString sourceText = RowCellText(State, rowNumber, State.SourceLanguage);
  const int source = EditedRowHeight(TextHeight(VST2->fontMetrics(), sourceWidth, sourceText));
  // Both twin rows take whichever of the two EditedRowHeight results is larger, so they stay
  // aligned while scrolling is linked.
  const int height = std::max(destination, source);
  VST1->SetRowHeightKeepingEditor(EditedPosition, height);
  VST2->SetRowHeightKeepingEditor(EditedPosition, height);
}

void TFRForm::RestoreEditHeights() {
  if (EditedPosition < 0) return;
  // A filter can shrink the visible rows during an edit, so the position is checked before the
  // heights go back to 36 px.
  if (EditedPosition < DestModel->rowCount()) {
    VST1->setRowHeight(EditedPosition, TLanguageView::DefaultRowHeight);
    VST2->setRowHeight(EditedPosition, TLanguageView::DefaultRowHeight);
  }
  EditedPosition = -1;
}
