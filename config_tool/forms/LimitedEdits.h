#pragma once
// Edits with a maximum length that limits typing only, as the module's text fields want:
// a longer text set by code is shown whole, and the user can shorten it but not lengthen it.
#include <QLineEdit>
#include <QPlainTextEdit>

class TLimitedEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TLimitedEdit(int MaxLength, QWidget* parent = nullptr);
  int typingLimit() const { return limit_; }

 private:
  void Enforce(const QString& Now);
  int limit_;
  QString last_;
};

class TLimitedMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TLimitedMemo(int MaxLength, QWidget* parent = nullptr);
  int typingLimit() const { return limit_; }

 private:
  void Enforce();
  int limit_;
  QString last_;
  bool enforcing_ = false;
};
