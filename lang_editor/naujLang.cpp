/*
 * Builds the new-language dialog and ties it to the main window. Showing it disables the main
 * window, clears the name and the charset choice and centres the dialog over the main window;
 * hiding it enables the main window again. OK passes the name and the charset index to the main
 * window's AddNewLanguage. When that refuses, the dialog shows the error text and stays open;
 * otherwise it closes and then tells the main window that the language was added.
 */
#include "naujLang.h"

#include "Dialogs.h"
#include "LeEditor.h"
#include "Lvredit.h"
#include "OnScreen.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TNLForm::TNLForm(TFRForm* MainForm) : QDialog(nullptr), MainForm(MainForm) {
  // Not a child of the main window: it stays usable while the main window is disabled.
  setObjectName("NLForm");
  setWindowTitle("New language section");
  setWindowModality(Qt::ApplicationModal);

  Edit1 = new QLineEdit;
  Edit1->setObjectName("Edit1");
  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(false);
  for (int i = 0; i < CharsetChoiceCount; ++i) ComboBox1->addItem(CharsetChoiceText(i));
  // Nothing is preselected. showEvent resets the index to -1, so an untouched combo passes -1 to
  // AddNewLanguage.
  ComboBox1->setPlaceholderText("Select CharSet");
  ComboBox1->setMinimumWidth(130);
  Button2 = new QPushButton("&OK");
  Button2->setObjectName("Button2");
  Button2->setDefault(true);
  Button1 = new QPushButton("&Cancel");
  Button1->setObjectName("Button1");
  for (QPushButton* button : {Button2, Button1}) button->setFixedSize(75, 25);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button2);
  buttons->addSpacing(21);
  buttons->addWidget(Button1);
  buttons->addStretch(1);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setVerticalSpacing(3);
  layout->addWidget(new QLabel("Language name"), 0, 0, 1, 2);
  layout->addWidget(Edit1, 1, 0, 1, 2);
  layout->addWidget(new QLabel("CharSet"), 2, 0, 1, 2);
  layout->addWidget(ComboBox1, 3, 0);
  layout->setColumnStretch(1, 1);
  layout->setRowMinimumHeight(4, 12);
  layout->addLayout(buttons, 5, 0, 1, 2);
  const QSize hint = sizeHint();
  // The size is fixed at the largest of the layout's hint and a floor of 243 by 147. The width
  // also takes what WidthShowingTitle gives for the title.
  setFixedSize(std::max({hint.width(), 243, WidthShowingTitle(windowTitle())}), std::max(hint.height(), 147));

  connect(Button1, &QPushButton::clicked, this, &TNLForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TNLForm::Button2Click);
}

void TNLForm::showEvent(QShowEvent* Event) {
  MainForm->setEnabled(false);
  Edit1->clear();
  ComboBox1->setCurrentIndex(-1);
  // Moving by the difference between the two centres puts the dialog's centre on the main window's
  // centre; KeepOnScreen adjusts the position afterwards.
  move(MainForm->geometry().center() - rect().center());
  KeepOnScreen(this);
  QDialog::showEvent(Event);
  Edit1->setFocus();
}

// This runs on every hide, whether from Cancel, from OK or from the window's own close, so each of
// them re-enables the main window.
void TNLForm::hideEvent(QHideEvent* Event) {
  QDialog::hideEvent(Event);
  MainForm->setEnabled(true);
}

void TNLForm::Button1Click() { close(); }

void TNLForm::Button2Click() {
  QString errorText;
  if (!MainForm->AddNewLanguage(Edit1->text(), ComboBox1->currentIndex(), errorText)) {
    AppDialogs().message(dlg::Kind::Error, "Error", errorText, dlg::Ok);
    Edit1->setFocus();
    return;
  }
  // close() hides the dialog, and hideEvent re-enables the main window before NewLanguageAdded
  // runs.
  close();
  MainForm->NewLanguageAdded();
}
