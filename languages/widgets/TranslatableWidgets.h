#pragma once
// Qt widgets for the control kinds that the translation table names and Qt lacks:
// a radio group, an edit with its own label, a panel with a caption. Every window of
// both programs uses these, so a language reaches them the same way everywhere.
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

// The table class name a translatable object carries ("TTntLabel", "TComboBox", ...).
inline constexpr const char* kTableClassProperty = "tableClass";
// The font charset of the language applied last to the object.
inline constexpr const char* kFontCharsetProperty = "fontCharset";

// The phrase whose text a button or label of ours shows in every language: its class is
// not one the table translates by name.
inline constexpr const char* kCaptionPhraseProperty = "captionPhrase";

// Marks Object as the table's class ClassName; returns Object for chaining.
template <typename T>
T* SetTableClass(T* Object, const char* ClassName) {
  Object->setProperty(kTableClassProperty, QString::fromLatin1(ClassName));
  return Object;
}

// Object (a button or label) shows phrase N of the language applied; returns Object.
template <typename T>
T* SetCaptionPhrase(T* Object, int N) {
  Object->setProperty(kCaptionPhraseProperty, N);
  return Object;
}

// A titled group of radio buttons, one per item, of which at most one is chosen.
class RuxRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit RuxRadioGroup(QWidget* parent = nullptr);

  // Replaces the buttons; the choice is cleared and nothing is signalled.
  void setItems(const QStringList& items);
  QStringList items() const;
  int count() const;
  int itemIndex() const;  // -1 when nothing is chosen
  // Signals itemIndexChanged when the choice changes, as a user's click does.
  void setItemIndex(int index);
  void setColumns(int columns);
  int columns() const { return columns_; }
  QAbstractButton* button(int index) const;

 signals:
  void itemIndexChanged(int index);

 private:
  void arrangeButtons();
  QButtonGroup* group_;
  int columns_ = 1;
};

// A line edit with a label of its own that follows it (above it, like the original
// labelled edit). The label lives in the edit's parent.
class RuxLabeledEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit RuxLabeledEdit(QWidget* parent = nullptr);
  ~RuxLabeledEdit() override;
  QLabel* editLabel() const { return label_; }
  // A new caption resizes the label and keeps it above the edit.
  void setLabelText(const QString& text);
  void setLabelSpacing(int pixels);
  // The label shows and hides with the edit.
  void setVisible(bool visible) override;

 protected:
  bool event(QEvent* e) override;

 private:
  void placeLabel();
  QPointer<QLabel> label_;
  int spacing_ = 3;
};

// A frame that shows a caption centred in it, under its child controls.
class RuxPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)
 public:
  explicit RuxPanel(QWidget* parent = nullptr);
  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  // Raised bevel on or off.
  void setBevelRaised(bool raised);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString caption_;
};
