/*
 * Puts a language's texts on live Qt objects. SetLanguage selects the language, finds each form
 * the table names, indexes that form's tagged children by lower-cased objectName and hands each
 * component record to ApplyComponentText. That function picks a setter from the class name written
 * in the table. It applies the setter only when the object's own table-class tag is that class, or
 * a Unicode class whose plain parent it is. Objects that carry a caption phrase number are then
 * given that phrase.
 */
#include "ApplyLanguage.h"

#include "Kalbos.h"
#include "QtTranslation.h"
#include "TranslatableWidgets.h"
#include "UnitEil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <string_view>

namespace {
// Held through QPointer, so a destroyed form reads as null instead of dangling; RegisterForm
// prunes the nulls and every reader skips them.
QList<QPointer<QWidget>>& registeredForms() {
  static QList<QPointer<QWidget>> forms;
  return forms;
}

// Latin-1 then lower case, the same form as the keys the index builds from objectNames, so a table
// name "BTN1" finds an object named "btn1".
QString nameKey(const std::string& name) { return QString::fromLatin1(name).toLower(); }

// A Unicode control of the table is of its plain namesake's class too.
struct ClassParent {
  std::string_view className;
  std::string_view parent;
};
// Sorted by className, which the binary search in parentClassOf needs; the compile-time check
// below rejects an unsorted or duplicated entry.
constexpr std::array<ClassParent, 10> kClassParents = {{
    {"ttntbutton", "tbutton"},
    {"ttntcheckbox", "tcheckbox"},
    {"ttntgroupbox", "tgroupbox"},
    {"ttntlabel", "tlabel"},
    {"ttntmenuitem", "tmenuitem"},
    {"ttntpanel", "tpanel"},
    {"ttntradiobutton", "tradiobutton"},
    {"ttntspeedbutton", "tspeedbutton"},
    {"ttnttabsheet", "ttabsheet"},
    {"ttnttoolbutton", "ttoolbutton"},
}};
constexpr bool classParentsSorted() {
  for (size_t i = 1; i < kClassParents.size(); ++i)
    if (!(kClassParents[i - 1].className < kClassParents[i].className)) return false;
  return true;
}
static_assert(classParentsSorted());

// Takes an already lower-cased name: "ttntlabel" gives "tlabel", while a plain name such as
// "tlabel", absent from the table, gives an empty view.
std::string_view parentClassOf(std::string_view lowerName) {
  auto it = std::lower_bound(kClassParents.begin(), kClassParents.end(), lowerName,
                             [](const ClassParent& p, std::string_view n) { return p.className < n; });
  return (it != kClassParents.end() && it->className == lowerName) ? it->parent : std::string_view();
}

// The tag is lower-cased and matches either directly or through its plain parent. A tag
// "TTntLabel" checked against "tlabel" becomes "ttntlabel", whose parent "tlabel" matches. An
// untagged object never matches.
bool isOfTableClass(const QObject* object, std::string_view lowerClass) {
  const std::string own = object->property(kTableClassProperty).toString().toLower().toStdString();
  return !own.empty() && (own == lowerClass || parentClassOf(own) == lowerClass);
}

// The page of a tab widget, or nullptr.
QTabWidget* tabWidgetOf(const QObject* object) {
  // A tab page's parent is the tab widget's internal page stack, so the tab widget is two parents
  // up; indexOf confirms the object really is one of its pages.
  auto* page = qobject_cast<const QWidget*>(object);
  QWidget* stack = page ? page->parentWidget() : nullptr;
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  return (tabs && tabs->indexOf(const_cast<QWidget*>(page)) >= 0) ? tabs : nullptr;
}

// Tab pages are tested before buttons, labels and group boxes because a page's caption is its
// tab's text; an object that fits no branch and has no "caption" property is left unchanged.
void setCaption(QObject* object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(text);
  } else if (QTabWidget* tabs = tabWidgetOf(object)) {
    tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(object)), text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(object)) {
    box->setTitle(text);
  } else if (object->metaObject()->indexOfProperty("caption") >= 0) {
    object->setProperty("caption", text);
  }
}

// An empty hint shows none.
void setHint(QObject* object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setStatusTip(text);
  } else if (QTabWidget* tabs = tabWidgetOf(object)) {
    tabs->setTabToolTip(tabs->indexOf(static_cast<QWidget*>(object)), text);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setToolTip(text);
  }
}

void setFontCharset(QObject* object, int charset) { object->setProperty(kFontCharsetProperty, charset); }

// Fields are split off by SplitHead until text is empty, so an empty text gives an empty list.
QStringList tabFields(std::string text) {
  QStringList fields;
  std::string field;
  while (!text.empty()) {
    SplitHead(text, "\t", field);
    fields << ToWide(field);
  }
  return fields;
}

// Rebuilt without a change signal; a remembered index that still exists is kept.
void rebuildComboItems(QComboBox* box, const std::string& text) {
  const QSignalBlocker blocker(box);
  const int remembered = box->currentIndex();
  box->clear();
  box->addItems(tabFields(text));
  // A remembered index survives only while it is below the new count: remembered 3 with two new
  // items gives 0. A box that was empty remembers -1 and ends with no selection.
  box->setCurrentIndex(box->count() >= remembered + 1 ? remembered : 0);
}

// Refers to the caller's strings rather than holding its own, so a Record is valid only for the
// apply call it is built for.
struct Record {
  const std::string& text;
  const std::string& extra;
  int charset;
};

void applyStandard(QObject* object, const Record& r) {
  setCaption(object, ToWide(r.text));
  setHint(object, ToWide(r.extra));
  setFontCharset(object, r.charset);
}

void applyToolButton(QObject* object, const Record& r) {
  setCaption(object, ToWide(r.text));
  setHint(object, ToWide(r.extra));
}

// Text goes to the edit's label, Extra to the tooltip of the whole control, and the charset only
// to the label; anything but a RuxLabeledEdit is left alone.
void applyLabeledEdit(QObject* object, const Record& r) {
  auto* edit = qobject_cast<RuxLabeledEdit*>(object);
  if (!edit) return;
  edit->setLabelText(ToWide(r.text));
  edit->setToolTip(ToWide(r.extra));
  setFontCharset(edit->editLabel(), r.charset);
}

void applyMenuItem(QObject* object, const Record& r) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(ToWide(r.text));
    action->setStatusTip(ToWide(r.extra));
  }
}

void applyComboBox(QObject* object, const Record& r) {
  if (auto* box = qobject_cast<QComboBox*>(object)) rebuildComboItems(box, r.text);
}

void applyRadioGroup(QObject* object, const Record& r) {
  auto* group = qobject_cast<RuxRadioGroup*>(object);
  if (!group) return;
  setFontCharset(group, r.charset);
  group->setTitle(ToWide(r.text));
  group->setItems(tabFields(r.extra));
}

enum class Compare { Exactly, LowerCase };
using Apply = void (*)(QObject*, const Record&);
struct ClassRow {
  std::string_view className;  // as compared: exact spelling, or lower case
  // Exactly matches only the spelling written in the table; LowerCase matches any letter case, and
  // its className must itself be lower case to ever match.
  Compare compare;
  Apply apply;
};
// Tried in this order; a class name matches at most one row. Every conversion goes
// through the current language's code-page row, so the plain and the Unicode classes
// differ only in what they set.
constexpr std::array<ClassRow, 21> kClassRows = {{
    {"TToolButton", Compare::Exactly, applyToolButton},
    {"ttnttabsheet", Compare::LowerCase, applyStandard},
    {"TSpeedButton", Compare::Exactly, applyStandard},
    {"TPanel", Compare::Exactly, applyStandard},
    {"TGroupBox", Compare::Exactly, applyStandard},
    {"ttntgroupbox", Compare::LowerCase, applyStandard},
    {"TLabel", Compare::Exactly, applyStandard},
    {"TTntLabel", Compare::Exactly, applyStandard},
    {"TCheckBox", Compare::Exactly, applyStandard},
    {"ttntcheckbox", Compare::LowerCase, applyStandard},
    {"TButton", Compare::Exactly, applyStandard},
    {"TTntButton", Compare::Exactly, applyStandard},
    {"TRadioButton", Compare::Exactly, applyStandard},
    {"TTntRadioButton", Compare::Exactly, applyStandard},
    {"TVrLed", Compare::Exactly, applyStandard},
    {"TLabeledEdit", Compare::Exactly, applyLabeledEdit},
    {"TTabSheet", Compare::Exactly, applyStandard},
    {"TMenuItem", Compare::Exactly, applyMenuItem},
    {"TComboBox", Compare::Exactly, applyComboBox},
    {"ttntcombobox", Compare::LowerCase, applyComboBox},
    {"TRadioGroup", Compare::Exactly, applyRadioGroup},
}};

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The first row in table order wins: "TTNTGROUPBOX" lowers to match the "ttntgroupbox" row, while
// "tlabel" matches no row because "TLabel" compares exactly.
const ClassRow* rowFor(const std::string& className) {
  const std::string lower = lowerAscii(className);
  for (const ClassRow& row : kClassRows)
    if (row.compare == Compare::Exactly ? className == row.className : lower == row.className) return &row;
  return nullptr;
}

// The name index is built once per form; a component whose name finds no object is skipped.
void applyForm(QWidget* form, const tforma& record, int languageIndex, int charset) {
  form->setWindowTitle(ToWide(record.Caption));
  setFontCharset(form, charset);
  const FormNameIndex names(form);
  for (const tkomponentas& component : record.Components)
    if (QObject* object = names.find(component.Name))
      ApplyComponentText(languageIndex, object, component.ClassName, component.Text, component.Extra);
}
}  // namespace

void RegisterForm(QWidget* Form) {
  auto& forms = registeredForms();
  forms.removeAll(nullptr);
  if (Form && !forms.contains(Form)) forms.append(Form);
}

QWidget* FindForm(const std::string& Name) {
  const QString name = QString::fromLatin1(Name);
  auto matches = [&](const QWidget* w) { return w && w->objectName().compare(name, Qt::CaseInsensitive) == 0; };
  for (const QPointer<QWidget>& form : registeredForms())
    if (matches(form)) return form;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (matches(widget)) return widget;
  return nullptr;
}

FormNameIndex::FormNameIndex(const QObject* Form) {
  for (QObject* child : Form->findChildren<QObject*>()) {
    // Only objects with a table-class tag and a non-empty objectName are indexed; the first one
    // met in findChildren order keeps a shared key.
    if (!child->property(kTableClassProperty).isValid() || child->objectName().isEmpty()) continue;
    const QString key = child->objectName().toLower();
    if (!byName_.contains(key)) byName_.insert(key, child);
  }
}

QObject* FormNameIndex::find(const std::string& Name) const { return byName_.value(nameKey(Name)); }

QObject* FormNameIndex::find(const QString& Name) const { return byName_.value(Name.toLower()); }

namespace {
// Only buttons and labels take the phrase; a phrase whose text is empty leaves the current text.
void applyCaptionPhrases(QWidget* Window) {
  for (QObject* object : Window->findChildren<QObject*>()) {
    const QVariant phrase = object->property(kCaptionPhraseProperty);
    if (!phrase.isValid()) continue;
    const std::string text = GetPhrase(phrase.toInt());
    if (text.empty()) continue;
    const QString shown = ToWide(text);
    if (auto* button = qobject_cast<QAbstractButton*>(object)) button->setText(shown);
    if (auto* label = qobject_cast<QLabel*>(object)) label->setText(shown);
  }
}
}  // namespace

bool SetLanguage(const std::string& Name) {
  const int index = FindLanguage(Name);
  if (!SelectLanguage(index)) return false;
  const tkalba& language = Languages[static_cast<size_t>(index)];
  UseQtTranslationFor(&language);
  for (const tforma& record : language.Forms)
    if (QWidget* form = FindForm(record.Name)) applyForm(form, record, index, language.Charset);
  for (const QPointer<QWidget>& form : registeredForms())
    if (form) applyCaptionPhrases(form);
  // Registered forms that are also top-level windows were done by the loop above and are skipped
  // here.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (!registeredForms().contains(window)) applyCaptionPhrases(window);
  return true;
}

void ApplyComponentText(int LanguageIndex, QObject* Component, const std::string& ClassName,
                        const std::string& Text, const std::string& Extra) {
  if (!Component || LanguageIndex < 0 || static_cast<size_t>(LanguageIndex) >= Languages.size()) return;
  const ClassRow* row = rowFor(ClassName);
  // The row's name is lowered for the tag comparison, so an Exactly row still matches a tag of any
  // letter case. When no row fits, or the tag is of another class, nothing changes.
  if (!row || !isOfTableClass(Component, lowerAscii(std::string(row->className)))) return;
  row->apply(Component, Record{Text, Extra, Languages[static_cast<size_t>(LanguageIndex)].Charset});
}
