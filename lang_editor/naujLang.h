#pragma once
// The new-language dialog: a name and a charset; the main window stays disabled while it shows.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TFRForm;

class TNLForm : public QDialog {
  Q_OBJECT
 public:
  explicit TNLForm(TFRForm* MainForm);

  QLineEdit* Edit1;
  QComboBox* ComboBox1;
  QPushButton* Button2;  // &OK
  QPushButton* Button1;  // &Cancel

  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  TFRForm* MainForm;
};
