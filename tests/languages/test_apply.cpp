/*
 * Tests that a loaded translation table reaches live Qt objects: captions, hints, list items,
 * window titles and a font charset property, each chosen by a class row that names an object and
 * its table class. FixtureForm builds one object per table class, named and tagged through
 * SetTableClass, so rows can find them by object name. A test loads a table through LoadedTable,
 * builds or registers its forms, calls SetLanguage and then reads the objects back. Loading and
 * SetLanguage work on the global Languages, CurrentLanguage and CurrentCodePageRow, so the
 * ApplyLanguage fixture clears them before and after every test.
 */
#include "ApplyLanguage.h"
#include "LanguageFixtures.h"
#include "TranslatableWidgets.h"
#include "asciiTOunicode.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates a W under parent, gives it the object name that table rows look up, and tags it with the
// table class; the result of SetTableClass is returned as the W* the fixture stores.
template <typename W>
W* make(QWidget* parent, const char* name, const char* tableClass) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return SetTableClass(w, tableClass);
}

// One control for each class row of the table, as a window would build it.
struct FixtureForm {
  // The form is owned by the unique_ptr, and every object below is its child or grandchild, so
  // destroying the fixture frees them all; "design" is the text tests expect to survive wherever
  // no row applies.
  explicit FixtureForm(const char* formName = "Form1") : form(new QWidget) {
    form->setObjectName(formName);
    form->setWindowTitle("design");
    form->resize(520, 420);
    toolButton = make<QToolButton>(form.get(), "ToolButton1", "TToolButton");
    tabs = new QTabWidget(form.get());
    // Tab pages start without a parent; addTab below reparents them into the tab widget, which
    // keeps them owned by the form.
    tntTabSheet = make<QWidget>(nullptr, "TntTabSheet1", "TTntTabSheet");
    tabSheet = make<QWidget>(nullptr, "TabSheet1", "TTabSheet");
    tabs->addTab(tntTabSheet, "design");
    tabs->addTab(tabSheet, "design");
    speedButton = make<QToolButton>(form.get(), "SpeedButton1", "TSpeedButton");
    panel = make<RuxPanel>(form.get(), "Panel1", "TPanel");
    groupBox = make<QGroupBox>(form.get(), "GroupBox1", "TGroupBox");
    tntGroupBox = make<QGroupBox>(form.get(), "TntGroupBox1", "TTntGroupBox");
    label = make<QLabel>(form.get(), "Label1", "TLabel");
    tntLabel = make<QLabel>(form.get(), "TntLabel1", "TTntLabel");
    checkBox = make<QCheckBox>(form.get(), "CheckBox1", "TCheckBox");
    tntCheckBox = make<QCheckBox>(form.get(), "TntCheckBox1", "TTntCheckBox");
    button = make<QPushButton>(form.get(), "Button1", "TButton");
    tntButton = make<QPushButton>(form.get(), "TntButton1", "TTntButton");
    radioButton = make<QRadioButton>(form.get(), "RadioButton1", "TRadioButton");
    tntRadioButton = make<QRadioButton>(form.get(), "TntRadioButton1", "TTntRadioButton");
    led = make<RuxPanel>(form.get(), "VrLed1", "TVrLed");  // any widget with a caption property
    labeledEdit = make<RuxLabeledEdit>(form.get(), "LabeledEdit1", "TLabeledEdit");
    // The menu item is an action rather than a widget, but it still gets a name and table class so
    // rows and the name index can reach it.
    menuItem = new QAction(form.get());
    menuItem->setObjectName("MenuItem1");
    SetTableClass(menuItem, "TMenuItem");
    comboBox = make<QComboBox>(form.get(), "ComboBox1", "TComboBox");
    tntComboBox = make<QComboBox>(form.get(), "TntComboBox1", "TTntComboBox");
    radioGroup = make<RuxRadioGroup>(form.get(), "RadioGroup1", "TRadioGroup");
    tntRadioGroup = make<RuxRadioGroup>(form.get(), "TntRadioGroup1", "TTntRadioGroup");
    // A title set here lets the class-row test show that a TTntRadioGroup row leaves the title as
    // it was.
    tntRadioGroup->setTitle("design");
    // Geometry only matters for the picture grabbed at the end of the class-row test; no assertion
    // depends on it.
    layOut();
    // Counters record index-change signals so tests can prove that rebuilding items emits none.
    QObject::connect(comboBox, &QComboBox::currentIndexChanged, [this] { ++comboSignals; });
    QObject::connect(tntComboBox, &QComboBox::currentIndexChanged, [this] { ++comboSignals; });
    QObject::connect(radioGroup, &RuxRadioGroup::itemIndexChanged, [this] { ++radioSignals; });
  }

  void layOut() {
    tabs->setGeometry(10, 10, 240, 60);
    toolButton->setGeometry(260, 10, 110, 24);
    speedButton->setGeometry(380, 10, 110, 24);
    panel->setGeometry(260, 40, 230, 30);
    groupBox->setGeometry(10, 80, 240, 40);
    tntGroupBox->setGeometry(260, 80, 230, 40);
    label->setGeometry(10, 130, 240, 20);
    tntLabel->setGeometry(260, 130, 230, 20);
    checkBox->setGeometry(10, 155, 240, 20);
    tntCheckBox->setGeometry(260, 155, 230, 20);
    button->setGeometry(10, 180, 240, 26);
    tntButton->setGeometry(260, 180, 230, 26);
    radioButton->setGeometry(10, 210, 240, 20);
    tntRadioButton->setGeometry(260, 210, 230, 20);
    led->setGeometry(10, 235, 240, 24);
    labeledEdit->setGeometry(260, 255, 230, 22);
    comboBox->setGeometry(10, 285, 240, 24);
    tntComboBox->setGeometry(260, 285, 230, 24);
    radioGroup->setGeometry(10, 315, 240, 95);
    tntRadioGroup->setGeometry(260, 315, 230, 95);
  }

  // Both helpers look the page up by its index in the tab widget; a page not in the tabs gives
  // index -1, and Qt then returns an empty string.
  QString tabText(QWidget* page) const { return tabs->tabText(tabs->indexOf(page)); }
  QString tabHint(QWidget* page) const { return tabs->tabToolTip(tabs->indexOf(page)); }
  // Collects item texts in order, so empty items are kept and show up in comparisons.
  static QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  }

  // Only the form is owned here; every other pointer is a non-owning handle that is valid while
  // the form lives.
  std::unique_ptr<QWidget> form;
  QTabWidget* tabs;
  QToolButton *toolButton, *speedButton;
  QWidget *tntTabSheet, *tabSheet;
  RuxPanel *panel, *led;
  QGroupBox *groupBox, *tntGroupBox;
  QLabel *label, *tntLabel;
  QCheckBox *checkBox, *tntCheckBox;
  QPushButton *button, *tntButton;
  QRadioButton *radioButton, *tntRadioButton;
  RuxLabeledEdit* labeledEdit;
  QAction* menuItem;
  QComboBox *comboBox, *tntComboBox;
  RuxRadioGroup *radioGroup, *tntRadioGroup;
  // Tests reset these to zero after their own setup so only signals from SetLanguage are counted.
  int comboSignals = 0;
  int radioSignals = 0;
};

// Resetting on both sides keeps one test's loaded languages and current selection from leaking
// into the next.
class ApplyLanguage : public ::testing::Test {
 protected:
  void SetUp() override { ResetLanguages(); }
  void TearDown() override { ResetLanguages(); }
};

// The same form in three languages of different charsets; the bytes of each are in
// its own code page.
const std::string kThreeLanguages =
    "@FileVersion\t2.00\r\n"
    "%English\t0\t0\r\n"
    "=Form1\tRUX6 Loader\r\n"
    "&Label1\tTLabel\tLanguage:\tChoose the language\r\n"
    "&TntButton1\tTTntButton\tSave\t\r\n"
    "&TntTabSheet1\tTTntTabSheet\tUsers\tPhone numbers\r\n"
    "&TntComboBox1\tTTntComboBox\tNot used\tGPRS\tSMS\r\n"
    "&RadioGroup1\tTRadioGroup\tMode\tAuto\tManual\r\n"
    "$Reading RUX settings\r\n"
    "%Lietuvi\xF8\t186\t2\r\n"
    "=Form1\tRUX6 \xE1kroviklis\r\n"
    "&Label1\tTLabel\tKalba:\tPasirinkite kalb\xE0\r\n"
    "&TntButton1\tTTntButton\t\xC1ra\xF0yti\t\r\n"
    "&TntTabSheet1\tTTntTabSheet\tVartotojai\tTelefono numeriai\r\n"
    "&TntComboBox1\tTTntComboBox\tNenaudojamas\tGPRS\tSMS\r\n"
    "&RadioGroup1\tTRadioGroup\tRe\xFEimas\tAutomatinis\tRankinis\r\n"
    "$Skaitomi RUX nustatymai\r\n"
    "%\xD0\xF3\xF1\xF1\xEA\xE8\xE9\t204\t1\r\n"
    "=Form1\t\xC7\xE0\xE3\xF0\xF3\xE7\xF7\xE8\xEA RUX6\r\n"
    "&Label1\tTLabel\t\xDF\xE7\xFB\xEA:\t\xC2\xFB\xE1\xE5\xF0\xE8\xF2\xE5 \xFF\xE7\xFB\xEA\r\n"
    "&TntButton1\tTTntButton\t\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC\t\r\n"
    "&TntTabSheet1\tTTntTabSheet\t\xCF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xF2\xE5\xEB\xE8\t\xD2\xE5\xEB\xE5\xF4\xEE\xED\xFB\r\n"
    "&TntComboBox1\tTTntComboBox\t\xCD\xE5\xF2\tGPRS\tSMS\r\n"
    "&RadioGroup1\tTRadioGroup\t\xD0\xE5\xE6\xE8\xEC\t\xC0\xE2\xF2\xEE\t\xC2\xF0\xF3\xF7\xED\xF3\xFE\r\n"
    "$\xD7\xF2\xE5\xED\xE8\xE5 \xED\xE0\xF1\xF2\xF0\xEE\xE5\xEA RUX\r\n";

// Each language's bytes are in its own code page, so passing shows that captions, hints, items and
// phrases are decoded with the charset of the language being set.
TEST_F(ApplyLanguage, ThreeLanguagesOfDifferentCharsetsReachTheForm) {
  LoadedTable t(kThreeLanguages);
  ASSERT_TRUE(t.ok) << t.error;
  ASSERT_EQ(Languages.size(), 3u);
  FixtureForm f;
  struct Expected {
    std::string name;
    int charset, row;
    const char16_t *caption, *label, *labelHint, *button, *tab, *tabHint, *firstItem, *group, *secondChoice,
        *phrase;
  } languages[] = {
      {"English", 0, 1, u"RUX6 Loader", u"Language:", u"Choose the language", u"Save", u"Users", u"Phone numbers",
       u"Not used", u"Mode", u"Manual", u"Reading RUX settings"},
      {"Lietuvi\xF8", 186, 0, u"RUX6 \u012Fkroviklis", u"Kalba:", u"Pasirinkite kalb\u0105", u"\u012Era\u0161yti",
       u"Vartotojai", u"Telefono numeriai", u"Nenaudojamas", u"Re\u017Eimas", u"Rankinis",
       u"Skaitomi RUX nustatymai"},
      {"\xD0\xF3\xF1\xF1\xEA\xE8\xE9", 204, 2, u"\u0417\u0430\u0433\u0440\u0443\u0437\u0447\u0438\u043A RUX6",
       u"\u042F\u0437\u044B\u043A:", u"\u0412\u044B\u0431\u0435\u0440\u0438\u0442\u0435 \u044F\u0437\u044B\u043A",
       u"\u0421\u043E\u0445\u0440\u0430\u043D\u0438\u0442\u044C",
       u"\u041F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442\u0435\u043B\u0438",
       u"\u0422\u0435\u043B\u0435\u0444\u043E\u043D\u044B", u"\u041D\u0435\u0442", u"\u0420\u0435\u0436\u0438\u043C",
       u"\u0412\u0440\u0443\u0447\u043D\u0443\u044E",
       u"\u0427\u0442\u0435\u043D\u0438\u0435 \u043D\u0430\u0441\u0442\u0440\u043E\u0435\u043A RUX"},
  };
  // All three languages are applied in turn to the same form, so each SetLanguage must overwrite
  // every value the previous one left.
  for (const auto& e : languages) {
    SCOPED_TRACE(e.charset);
    ASSERT_TRUE(SetLanguage(e.name));
    EXPECT_EQ(CurrentCodePageRow, e.row);
    EXPECT_EQ(f.form->windowTitle(), QString::fromUtf16(e.caption));
    EXPECT_EQ(f.form->property(kFontCharsetProperty).toInt(), e.charset);
    EXPECT_EQ(f.label->text(), QString::fromUtf16(e.label));
    EXPECT_EQ(f.label->toolTip(), QString::fromUtf16(e.labelHint));
    EXPECT_EQ(f.label->property(kFontCharsetProperty).toInt(), e.charset);
    EXPECT_EQ(f.tntButton->text(), QString::fromUtf16(e.button));
    // The button row's hint field is empty, so the tooltip stays empty in every language.
    EXPECT_TRUE(f.tntButton->toolTip().isEmpty());
    EXPECT_EQ(f.tabText(f.tntTabSheet), QString::fromUtf16(e.tab));
    EXPECT_EQ(f.tabHint(f.tntTabSheet), QString::fromUtf16(e.tabHint));
    EXPECT_EQ(f.tntComboBox->itemText(0), QString::fromUtf16(e.firstItem));
    // A combo row uses every field after the class as an item: "Not used", "GPRS" and "SMS" give
    // three items.
    EXPECT_EQ(f.tntComboBox->count(), 3);
    EXPECT_EQ(f.radioGroup->title(), QString::fromUtf16(e.group));
    // A radio group row takes its first field as the title and the rest as choices; index 1 is the
    // second choice, "Manual" in English.
    EXPECT_EQ(f.radioGroup->items().value(1), QString::fromUtf16(e.secondChoice));
    // Phrase 1 is the first "$" line of the language; ToWide turns its bytes into text.
    EXPECT_EQ(ToWide(GetPhrase(1)), QString::fromUtf16(e.phrase));
  }
}

// Buttons and labels of classes the table does not name show a phrase instead, on
// top-level windows and registered forms alike.
TEST_F(ApplyLanguage, ButtonsAndLabelsOfOursShowTheirPhrase) {
  // Objects tagged with SetCaptionPhrase take phrase 1 as their text, whatever their class and
  // whether or not a row names them.
  LoadedTable t(kThreeLanguages);
  ASSERT_TRUE(t.ok) << t.error;
  QWidget window;
  auto* flat = SetCaptionPhrase(new QToolButton(&window), 1);
  auto* label = SetCaptionPhrase(new QLabel("design", &window), 1);
  // An untagged label is the control case: its text must stay "design" in every language.
  auto* plain = new QLabel("design", &window);
  QWidget host;
  auto* embedded = new QWidget(&host);
  // The embedded widget is not top level, so registering it is what lets SetLanguage reach the
  // button inside it.
  RegisterForm(embedded);
  auto* inner = SetCaptionPhrase(new QPushButton("design", embedded), 1);
  const char16_t* phrases[] = {u"Reading RUX settings", u"Skaitomi RUX nustatymai",
                               u"\u0427\u0442\u0435\u043D\u0438\u0435 \u043D\u0430\u0441\u0442\u0440\u043E\u0435\u043A RUX"};
  // Languages are visited in table order, matching the order of the expected phrases.
  for (size_t i = 0; i < Languages.size(); ++i) {
    ASSERT_TRUE(SetLanguage(Languages[i].Name));
    for (const QString& shown : {flat->text(), label->text(), inner->text()}) EXPECT_EQ(shown, QString::fromUtf16(phrases[i]));
    EXPECT_EQ(plain->text(), "design");
  }
}

// The class fields are written in mixed case, and the table has LF line ends and no version line,
// so loading must accept both.
TEST_F(ApplyLanguage, EveryClassRowReachesItsWidget) {
  LoadedTable t(
      "%English\t0\t0\n=Form1\tMain\n"
      "&ToolButton1\tTToolButton\tTool\tTool hint\n"
      "&TntTabSheet1\tttntTABSHEET\tUnicode page\tUnicode page hint\n"
      "&SpeedButton1\tTSpeedButton\tSpeed\tSpeed hint\n"
      "&Panel1\tTPanel\tPanel\tPanel hint\n"
      "&GroupBox1\tTGroupBox\tGroup\tGroup hint\n"
      "&TntGroupBox1\tTTNTGroupBox\tUnicode group\tUnicode group hint\n"
      "&Label1\tTLabel\tLabel\tLabel hint\n"
      "&TntLabel1\tTTntLabel\tUnicode label\tUnicode label hint\n"
      "&CheckBox1\tTCheckBox\tCheck\tCheck hint\n"
      "&TntCheckBox1\tTtntcheckbox\tUnicode check\tUnicode check hint\n"
      "&Button1\tTButton\tButton\tButton hint\n"
      "&TntButton1\tTTntButton\tUnicode button\tUnicode button hint\n"
      "&RadioButton1\tTRadioButton\tRadio\tRadio hint\n"
      "&TntRadioButton1\tTTntRadioButton\tUnicode radio\tUnicode radio hint\n"
      "&VrLed1\tTVrLed\tLed\tLed hint\n"
      "&LabeledEdit1\tTLabeledEdit\tEdit label\tEdit label hint\n"
      "&TabSheet1\tTTabSheet\tPage\tPage hint\n"
      "&MenuItem1\tTMenuItem\tMenu\tMenu hint\n"
      "&ComboBox1\tTComboBox\tOne\tTwo\n"
      "&TntComboBox1\tTTntComboBox\tA\t\tB\t\n"
      "&RadioGroup1\tTRadioGroup\tChoose\tX\tY\t\n"
      "&TntRadioGroup1\tTTntRadioGroup\tNever\tZ\n");
  ASSERT_TRUE(t.ok) << t.error;
  FixtureForm f;
  // An old item and selection are set first to show that applying the row replaces the choices,
  // clears the selection and signals nothing.
  f.radioGroup->setItems({"old"});
  f.radioGroup->setItemIndex(0);
  f.radioSignals = 0;
  ASSERT_TRUE(SetLanguage("English"));

  struct Caption {
    const char* expected;
    QString shown, hint;
  } captions[] = {
      {"Tool", f.toolButton->text(), f.toolButton->toolTip()},
      {"Unicode page", f.tabText(f.tntTabSheet), f.tabHint(f.tntTabSheet)},
      {"Speed", f.speedButton->text(), f.speedButton->toolTip()},
      {"Panel", f.panel->caption(), f.panel->toolTip()},
      {"Group", f.groupBox->title(), f.groupBox->toolTip()},
      {"Unicode group", f.tntGroupBox->title(), f.tntGroupBox->toolTip()},
      {"Label", f.label->text(), f.label->toolTip()},
      {"Unicode label", f.tntLabel->text(), f.tntLabel->toolTip()},
      {"Check", f.checkBox->text(), f.checkBox->toolTip()},
      {"Unicode check", f.tntCheckBox->text(), f.tntCheckBox->toolTip()},
      {"Button", f.button->text(), f.button->toolTip()},
      {"Unicode button", f.tntButton->text(), f.tntButton->toolTip()},
      {"Radio", f.radioButton->text(), f.radioButton->toolTip()},
      {"Unicode radio", f.tntRadioButton->text(), f.tntRadioButton->toolTip()},
      {"Led", f.led->caption(), f.led->toolTip()},
      {"Edit label", f.labeledEdit->editLabel()->text(), f.labeledEdit->toolTip()},
      {"Page", f.tabText(f.tabSheet), f.tabHint(f.tabSheet)},
      {"Menu", f.menuItem->text(), f.menuItem->statusTip()},
  };
  for (const auto& c : captions) {
    EXPECT_EQ(c.shown, c.expected);
    EXPECT_EQ(c.hint, QString(c.expected) + " hint");
  }
  EXPECT_EQ(f.form->windowTitle(), "Main");
  EXPECT_EQ(FixtureForm::items(f.comboBox), QStringList({"One", "Two"}));
  // "A\t\tB\t" keeps the empty middle field as an item but drops the empty field after the last
  // tab.
  EXPECT_EQ(FixtureForm::items(f.tntComboBox), QStringList({"A", "", "B"}));  // a trailing TAB adds no item
  EXPECT_EQ(f.radioGroup->title(), "Choose");
  EXPECT_EQ(f.radioGroup->items(), QStringList({"X", "Y"}));
  EXPECT_EQ(f.radioGroup->itemIndex(), -1);  // the choice is not restored
  EXPECT_EQ(f.radioSignals, 0);
  EXPECT_EQ(f.tntRadioGroup->title(), "design");  // this class name sets nothing
  // The TTntRadioGroup row adds no choices either; the group keeps the zero items it was built
  // with.
  EXPECT_EQ(f.tntRadioGroup->count(), 0);

  // The font charset goes with the standard rows, not with tool buttons or menu items.
  EXPECT_TRUE(f.label->property(kFontCharsetProperty).isValid());
  // The edit label inside the labeled edit carries the charset, not only the outer widget.
  EXPECT_TRUE(f.labeledEdit->editLabel()->property(kFontCharsetProperty).isValid());
  EXPECT_TRUE(f.radioGroup->property(kFontCharsetProperty).isValid());
  EXPECT_FALSE(f.toolButton->property(kFontCharsetProperty).isValid());
  EXPECT_FALSE(f.menuItem->property(kFontCharsetProperty).isValid());

  // The form is shown and saved as a picture in the temp folder for inspection; nothing is
  // asserted on the image.
  f.form->show();
  f.form->grab().save(QDir::temp().filePath("rux_languages_fixture.png"));
}

// Rows that name no object, or that pair an object with a class it does not match, must leave that
// object untouched; the form line "FORM1" still reaches Form1.
TEST_F(ApplyLanguage, ClassMismatchesAndMissingComponentsChangeNothing) {
  LoadedTable t(
      "%English\t0\t0\n=FORM1\tMain\n"
      "&Nothing1\tTLabel\tNowhere\t\n"
      "&CheckBox1\tTLabel\tWrong class\tx\n"
      "&TntButton1\tttntbutton\tLower case\tx\n"
      "&ComboBox1\tTTntComboBox\tWrong\tcombo\n"
      "&TntLabel1\tTLabel\tPlain row on a Unicode label\thint\n"
      "&label1\tTLabel\tAny case\t\n"
      "&Button1\tTCustomButton\tUnknown class\tx\n");
  ASSERT_TRUE(t.ok) << t.error;
  FixtureForm f;
  // "design" values set before applying let each check below tell an untouched object from one
  // that was set.
  f.checkBox->setText("design");
  f.tntButton->setText("design");
  f.comboBox->addItems({"design"});
  f.button->setText("design");
  f.label->setToolTip("design");
  ASSERT_TRUE(SetLanguage("English"));
  EXPECT_EQ(f.checkBox->text(), "design");
  EXPECT_EQ(f.tntButton->text(), "design");
  EXPECT_EQ(FixtureForm::items(f.comboBox), QStringList({"design"}));
  EXPECT_EQ(f.button->text(), "design");
  // The plain TLabel row applies to the TTntLabel object, and "&label1" reaches Label1 despite the
  // lower-case name.
  EXPECT_EQ(f.tntLabel->text(), "Plain row on a Unicode label");
  EXPECT_EQ(f.label->text(), "Any case");
  EXPECT_TRUE(f.label->toolTip().isEmpty());  // an empty hint shows none
  EXPECT_EQ(f.form->windowTitle(), "Main");
}

// Each case fills the combo, selects an index, then applies a row with new items: the old index is
// kept if still in range (2 of three items), falls to 0 when past the end (1 with one item), and
// stays or becomes -1 when nothing is selected or no items remain.
TEST_F(ApplyLanguage, ComboRebuildKeepsAValidIndexAndSignalsNothing) {
  struct Case {
    const char* name;
    QStringList before;
    int selected;
    std::string items;
    int expected;
  } cases[] = {
      {"index survives", {"a", "b", "c"}, 2, "x\ty\tz", 2},
      {"index beyond the new list", {"a", "b"}, 1, "only", 0},
      {"nothing selected stays so", {}, -1, "x\ty", -1},
      {"empty list", {"a"}, 0, "", -1},
  };
  for (const auto& c : cases) {
    // Clears the table loaded by the previous pass so "English" names only this pass's language.
    ResetLanguages();
    // An empty item string gives a row with no fields after the class, so the combo is left with
    // no items.
    LoadedTable t("%English\t0\t0\n=Form1\t\n&ComboBox1\tTComboBox\t" + c.items + "\n");
    ASSERT_TRUE(t.ok) << t.error;
    FixtureForm f;
    f.comboBox->addItems(c.before);
    f.comboBox->setCurrentIndex(c.selected);
    f.comboSignals = 0;
    ASSERT_TRUE(SetLanguage("English"));
    EXPECT_EQ(f.comboBox->currentIndex(), c.expected) << c.name;
    EXPECT_EQ(f.comboSignals, 0) << c.name;
    // Signals must be unblocked again after the rebuild, or later user changes would go unheard.
    EXPECT_FALSE(f.comboBox->signalsBlocked()) << c.name;
  }
}

// Language names are matched exactly, and with a repeated name the earlier language is the one
// chosen.
TEST_F(ApplyLanguage, UnknownNameChangesNothingAndTheFirstOfEqualNamesWins) {
  LoadedTable t(
      "%English\t0\t0\n=Form1\tFirst\n&Label1\tTLabel\tFirst\t\n"
      "%Russian\t204\t1\n=Form1\tRussian\n"
      "%English\t186\t2\n=Form1\tSecond\n");
  ASSERT_TRUE(t.ok) << t.error;
  FixtureForm f;
  ASSERT_TRUE(SetLanguage("Russian"));
  // A failed SetLanguage returns false and keeps the current language, its code page row and the
  // titles already applied.
  EXPECT_FALSE(SetLanguage("english"));
  EXPECT_FALSE(SetLanguage(""));
  EXPECT_EQ(CurrentLanguage, 1);
  // Russian is the second language (index 1), and its code page row is 2.
  EXPECT_EQ(CurrentCodePageRow, 2);
  EXPECT_EQ(f.form->windowTitle(), "Russian");
  // "English" appears twice; choosing it selects index 0 and the title "First", not the later
  // "Second".
  ASSERT_TRUE(SetLanguage("English"));
  EXPECT_EQ(CurrentLanguage, 0);
  EXPECT_EQ(f.form->windowTitle(), "First");
}

// FindForm matches names in any case and finds top-level widgets directly, but a nested widget
// only after RegisterForm.
TEST_F(ApplyLanguage, FormsAreFoundRegisteredOrTopLevel) {
  LoadedTable t("%English\t0\t0\n=LogF\tEvent log\n=Form5\tBusy\n=Form9\tNobody\n");
  ASSERT_TRUE(t.ok) << t.error;
  QWidget host;
  auto* embedded = new QWidget(&host);  // not top level: found only once registered
  embedded->setObjectName("LogF");
  QWidget busy;
  // The lower-case object name shows the form line "=Form5" reaching it regardless of case.
  busy.setObjectName("form5");
  EXPECT_EQ(FindForm("LogF"), nullptr);
  RegisterForm(embedded);
  EXPECT_EQ(FindForm("logf"), embedded);
  EXPECT_EQ(FindForm("FORM5"), &busy);
  ASSERT_TRUE(SetLanguage("English"));
  EXPECT_EQ(embedded->windowTitle(), "Event log");
  EXPECT_EQ(busy.windowTitle(), "Busy");
  // Deleting the registered widget removes it from the lookup, so FindForm gives null rather than
  // a dangling pointer.
  delete embedded;  // a destroyed form is forgotten
  EXPECT_EQ(FindForm("LogF"), nullptr);
}

// The index holds only objects tagged with a table class, looks names up in any case, keeps the
// first of equal names and includes actions as well as widgets.
TEST_F(ApplyLanguage, TheNameIndexHoldsOnlyTranslatableObjects) {
  FixtureForm f;
  auto* plain = new QLabel(f.form.get());
  plain->setObjectName("Plain1");
  auto* twin = make<QLabel>(f.form.get(), "LABEL1", "TLabel");
  const FormNameIndex index(f.form.get());
  EXPECT_EQ(index.find(std::string("plain1")), nullptr);
  EXPECT_EQ(index.find(std::string("label1")), f.label);  // the first of equal names
  // The QString overload must give the same answer: the earlier Label1, not its later twin.
  EXPECT_NE(index.find(QString("label1")), twin);
  EXPECT_EQ(index.find(std::string("menuitem1")), f.menuItem);
}

}  // namespace
