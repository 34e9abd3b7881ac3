#pragma once
// The hint dialog: the destination row's hint beside the source language's.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QWidget;

class TFormH : public QDialog {
  Q_OBJECT
 public:
  explicit TFormH(QWidget* Parent = nullptr);

  // Fills both panes; the source pane shows only when it has a text.
  void Prepare(const QString& DestinationName, const QString& SourceName, const QString& DestinationHint,
               const QString& SourceHint);
  QString DestinationText() const;

  QPlainTextEdit* TntMemo1;  // destination, editable
  QPlainTextEdit* TntMemo2;  // source, read only
  QLabel* TntLabel3;
  QLabel* TntLabel4;
  QWidget* TntPanel2;
  QSplitter* TntSplitter1;
  QPushButton* TntButton1;  // Save
  QPushButton* TntButton2;  // Cancel

 protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Object, QEvent* Event) override;
};
