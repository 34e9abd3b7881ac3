#pragma once
// The editor's main window: source language on the left, destination language on the right,
// each a virtual tree of one row per text; the two trees move, select and filter in pairs.
#include "LeEditor.h"

#include <QMainWindow>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class TFormH;
class TLanguageTreeModel;
class TLanguageView;
class TNLForm;

class TFRForm : public QMainWindow {
  Q_OBJECT
 public:
  // Reads LEMarks.txt and comps.txt from ProgramFolder and fills the window.
  explicit TFRForm(const QString& ProgramFolder, QWidget* Parent = nullptr);
  ~TFRForm() override;

  TEditorState State;

  QWidget* Panel2;
  QComboBox* ComboBox1;  // source language
  QLineEdit* TntEdit2;   // filter of the source tree
  TLanguageView* VST2;
  QSplitter* Splitter1;
  QWidget* Panel1;
  QComboBox* ComboBox3;  // destination language
  QPushButton* Button1;  // New..
  QCheckBox* CheckBox2;  // mark filter
  QCheckBox* chk1;       // untranslated filter
  QPushButton* btn1;     // &Save
  QLabel* lbl1;
  QLineEdit* TntEdit1;  // filter of the destination tree
  TLanguageView* VST1;
  QGroupBox* RadioGroup3;  // file mode, hidden
  TLanguageTreeModel* SourceModel;
  TLanguageTreeModel* DestModel;
  std::unique_ptr<TNLForm> NLForm;
  std::unique_ptr<TFormH> FormH;

  // Saves comps.txt; false (with the reason shown) when it could not be written.
  bool btn1Click();
  void Button1Click();
  void ComboBox1Change();
  void ComboBox3Change();
  void RefillLanguageCombos();
  void EditHint(int Kind, int FormIndex, int EntryIndex);
  // The new-language dialog's OK: appends the language or says why not.
  bool AddNewLanguage(const QString& Name, int CharsetIndex, QString& ErrorText);
  void NewLanguageAdded();

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  void BuildWindow();
  QWidget* BuildSourcePanel();
  QWidget* BuildDestinationPanel();
  void ConnectTrees();
  void FormCreate(const QString& ProgramFolder);
  void ShowLoadFailure(const QString& ErrorText, const QString& Folder);
  bool SaveTable();
  void VisibilityChanged();
  void TextsChanged();
  void SyncEditHeights(const QString& EditedText);
  void RestoreEditHeights();
  void CopyRow(TLanguageView* View, int Language);
  void HintForSelectedRow();
  void VST1Clicked(const QModelIndex& Index);
  QString LanguageName(int L) const;

  int EditedPosition = -1;
  bool SyncingSelection = false;
};
