#pragma once
// The comps editor: a developer window that adds one phrase, or one component line of a
// form, to every language of the translation table file, then has the table reloaded
// and checks the shape of the languages.
#include "CompsEntry.h"

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A memo for one line of text: TAB is typed into it, Enter starts no new line, and
// pasted line breaks become blanks.
class TabTextMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TabTextMemo(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
};

class TCompsEditorForm : public QWidget {
  Q_OBJECT
 public:
  // Files: the table this window lists and adds to, and where it writes the result, asked
  // afresh at each use, as the table in use may change. ReloadTable: asks the main window
  // to load its table again once the file has been written.
  TCompsEditorForm(std::function<CompsEditFiles()> Files, std::function<void()> ReloadTable, QWidget* parent = nullptr);
  // A window that rewrites the table file CompsPath in place.
  TCompsEditorForm(const QString& CompsPath, std::function<void()> ReloadTable, QWidget* parent = nullptr);
  ~TCompsEditorForm() override;

  QComboBox* cbb1 = nullptr;  // sections: the form heads, then MESSAGE
  QLineEdit* edt1 = nullptr;  // name of the new component
  QComboBox* cbb2 = nullptr;  // class names of the table
  TabTextMemo* mmo1 = nullptr;   // default text
  QLabel* Label1 = nullptr;
  TabTextMemo* Memo1 = nullptr;  // Lithuanian text
  QPushButton* btn1 = nullptr;   // Add

  void FormShow();
  void LoadSections();
  void cbb1Change();
  void btn1Click();
  // Adds the entry to every language of the file; true when the file was written.
  bool AddEntry(const std::string& Section, const QString& Name, const std::string& ClassName,
                const QString& DefaultText, const QString& LtText);
  // Checks the shape of the table just written to Written and shows the result.
  void CheckComps(const QString& Written);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BuildControls();

  std::function<CompsEditFiles()> files_;
  std::function<void()> reloadTable_;
};

// The one comps editor, set while it exists.
extern TCompsEditorForm* CompsEditorForm;
// Shows the comps editor without waiting for it; nothing when there is none.
void ShowCompsEditor();
