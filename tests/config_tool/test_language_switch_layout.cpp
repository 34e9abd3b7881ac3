// The layout after a language switch, the channel group sizing, the comps editor button,
// and the shipped translation table against the real main window.
#include "LanguageSwitchFixture.h"

#include "AdvStatusBar.h"
#include "ApplyLanguage.h"
#include "TranslatedLayout.h"
#include "TranslatableWidgets.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>


namespace {

TEST(TranslatedLayoutRules, FitPlaceAndChannelGroupHeight) {
  EXPECT_EQ(FittedWidth(80), 99);
  EXPECT_EQ(PlacedLeft(LayoutRule::RightOf, 10, 50), 65);
  EXPECT_EQ(PlacedLeft(LayoutRule::RightAfter, 10, 50), 60);
  EXPECT_EQ(PlacedLeft(LayoutRule::SameLeft, 10, 50), 10);
  EXPECT_EQ(ChannelGroupHeight({30, 40}), 88);
  EXPECT_EQ(ChannelGroupHeight({}), std::nullopt);
  EXPECT_EQ(FirstThreeItems({"a", "b"}), (std::array<QString, 3>{"a", "b", ""}));
  EXPECT_EQ(FirstThreeItems({"a", "b", "c", "d"}), (std::array<QString, 3>{"a", "b", "c"}));
}

using TranslatedLayout = LanguageSwitchTest;

int RightOf(const QWidget* W) { return W->x() + W->width(); }

// The Users page places its controls itself; the switch moves them beside the longer captions.
TEST_F(TranslatedLayout, ControlsBesideLongerCaptionsMoveAlong) {
  StartLoaded();
  Choose(1);
  const int captionWidth = QFontMetrics(form->font()).horizontalAdvance(form->UsersPage()->CheckBox9->text());
  EXPECT_EQ(form->UsersPage()->CheckBox9->width(),
            std::max(FittedWidth(captionWidth), form->UsersPage()->CheckBox9->sizeHint().width()));
  EXPECT_EQ(form->UsersPage()->TntLabel34->width(), form->UsersPage()->TntLabel34->sizeHint().width());
  struct Beside {
    QWidget* control;
    QWidget* reference;
  } besides[] = {
      {form->UsersPage()->SpinEdit1, form->UsersPage()->CheckBox9},
      {form->UsersPage()->Label53, form->UsersPage()->SpinEdit1},
      {form->UsersPage()->TntComboBox5, form->UsersPage()->TntLabel34},
      {form->UsersPage()->TntCheckBox19, form->UsersPage()->TntComboBox5},
      {form->UsersPage()->TntCheckBox2, form->UsersPage()->CheckBox17},
      {form->UsersPage()->TntLabel25, form->UsersPage()->TntCheckBox10},
  };
  for (const Beside& b : besides) {
    SCOPED_TRACE(b.control->objectName().toStdString());
    EXPECT_EQ(b.control->x(), RightOf(b.reference) + RightOfGap);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{form->UsersPage()->CheckBox9, form->UsersPage()->TntLabel34})
    EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();

  Choose(0);  // and back: the shorter caption pulls them in again
  EXPECT_EQ(form->UsersPage()->TntComboBox5->x(), RightOf(form->UsersPage()->TntLabel34) + RightOfGap);
  EXPECT_EQ(form->UsersPage()->SpinEdit1->x(), RightOf(form->UsersPage()->CheckBox9) + RightOfGap);
}

// Where a Qt layout holds a control, the layout places it from its new caption.
TEST_F(TranslatedLayout, ControlsInALayoutAreLeftToIt) {
  StartLoaded(true);
  form->PC1->setCurrentWidget(form->GprsPage());
  form->GprsPage()->ComboBox1->setCurrentIndex(2);  // "Fibro" shows the key panel
  form->GprsPage()->ComboBox1Change();
  form->GprsPage()->TntCheckBox12->setChecked(true);
  Choose(1);
  form->GprsPage()->layout()->activate();
  form->GprsPage()->CH1_Panel2->layout()->activate();
  EXPECT_GE(form->GprsPage()->TntCheckBox12->width(), form->GprsPage()->TntCheckBox12->sizeHint().width());
  EXPECT_GT(form->GprsPage()->TntEdit8->x(), form->GprsPage()->TntLabel21->x());  // key row: label, then edit
}

TEST_F(TranslatedLayout, ChannelGroupFitsItsVisiblePanels) {
  StartLoaded();
  auto* box = new QGroupBox(form->GprsPage());
  box->setGeometry(0, 0, 200, 50);
  int height = 30;
  for (const char* name : {"TestPanel1", "TestPanel2", "TestPanel3"}) {
    auto* panel = new QFrame(box);
    panel->setObjectName(name);
    panel->setGeometry(0, 0, 100, height);
    height += 10;
  }
  form->FitChannelGroup(box, "TestPanel");
  EXPECT_EQ(box->height(), 16 + 30 + 40 + 50 + 2);
  box->findChild<QFrame*>("TestPanel3")->hide();
  form->FitChannelGroup(box, "TestPanel");
  EXPECT_EQ(box->height(), 88);
  for (QFrame* panel : box->findChildren<QFrame*>()) panel->hide();
  form->FitChannelGroup(box, "TestPanel");
  EXPECT_EQ(box->height(), 88);
  form->FitChannelGroup(box, "");
  form->FitChannelGroup(nullptr, "TestPanel");
  EXPECT_EQ(box->height(), 88);
}

TEST_F(TranslatedLayout, CompsButtonShowsTheCompsEditor) {
  StartLoaded();
  QWidget editor;
  editor.setObjectName("CompsEditorForm");
  ASSERT_NE(form->LogPage()->Button21, nullptr);
  EXPECT_EQ(form->LogPage()->Button21->parentWidget(), form->LogPage());
  EXPECT_EQ(form->LogPage()->Button21->text(), "Comps+");
  form->LogPage()->Button21->click();
  EXPECT_TRUE(editor.isVisible());
}

// The translation table shipped with the program.
QByteArray ShippedTable() {
  QFile file(QStringLiteral(RUX_SHIPPED_COMPS));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShippedTableOnTheWindow : public LanguageSwitchTest {
 protected:
  void SetUp() override {
    LanguageSwitchTest::SetUp();
    shipped = ShippedTable();
    ASSERT_FALSE(shipped.isEmpty());
    UseTable(shipped.toStdString());
  }
  QByteArray shipped;
};

// A class of the table fits an object of the same class or of its Unicode namesake.
bool ClassFits(const QObject* Object, const std::string& TableClass) {
  const QString own = Object->property(kTableClassProperty).toString().toLower();
  const QString named = QString::fromStdString(TableClass).toLower();
  return own == named || own == "ttnt" + named.mid(1);
}

TEST_F(ShippedTableOnTheWindow, EveryComponentOfTheMainWindowsFormsExists) {
  StartLoaded();
  ASSERT_GE(Languages.size(), 3u);
  for (const tkalba& language : Languages) {
    for (const tforma& record : language.Forms) {
      QWidget* window = record.Name == "Form1" ? static_cast<QWidget*>(form.get())
                        : record.Name == "Form5" ? static_cast<QWidget*>(busy.get())
                                                 : nullptr;
      if (!window) continue;
      const FormNameIndex names(window);
      for (const tkomponentas& component : record.Components) {
        SCOPED_TRACE(record.Name + "." + component.Name);
        const QObject* object = names.find(component.Name);
        ASSERT_NE(object, nullptr) << "no translatable object of that name";
        EXPECT_TRUE(ClassFits(object, component.ClassName)) << object->property(kTableClassProperty).toString().toStdString();
      }
    }
  }
}

bool IsCaptioned(const QWidget* W) {
  const auto* label = qobject_cast<const QLabel*>(W);
  if (label) return !label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull();
  return qobject_cast<const QAbstractButton*>(W) != nullptr;
}

bool IsControl(const QWidget* W) {
  return IsCaptioned(W) || qobject_cast<const QLineEdit*>(W) || qobject_cast<const QComboBox*>(W) ||
         qobject_cast<const QAbstractSpinBox*>(W) || qobject_cast<const QGroupBox*>(W);
}

// What is cut off or overlaps on the page now shown.
QStringList LayoutFaults(QWidget* Page) {
  QStringList faults;
  QList<QWidget*> controls;
  for (QWidget* w : Page->findChildren<QWidget*>())
    if (w->isVisibleTo(Page) && IsControl(w)) controls << w;
  for (QWidget* w : controls) {
    const auto* label = qobject_cast<const QLabel*>(w);
    const QString name = !w->objectName().isEmpty() ? w->objectName() : label ? '"' + label->text() + '"' : w->metaObject()->className();
    if (IsCaptioned(w) && w->width() < w->sizeHint().width())
      faults << QString("%1 cut: %2 < %3").arg(name).arg(w->width()).arg(w->sizeHint().width());
    // A control wholly outside is hidden on purpose (a collapsed group); one partly
    // outside is cut.
    const QRect room = w->parentWidget()->rect();
    if (room.intersects(w->geometry()) && !room.contains(w->geometry()))
      faults << QString("%1 partly outside its parent").arg(name);
    for (QWidget* other : controls)
      if (other != w && other->parentWidget() == w->parentWidget() && w < other &&
          w->geometry().intersects(other->geometry()))
        faults << QString("%1 overlaps %2").arg(name, other->objectName());
  }
  return faults;
}

// Texts of ours on controls of classes the table does not name come from its phrases.
TEST_F(ShippedTableOnTheWindow, UntranslatedClassesShowPhrasesInEveryLanguage) {
  StartLoaded();
  struct {
    const char16_t *number, *phone, *monitoring;
  } expected[] = {
      {u"No", u"Phone Number", u"Monitoring"},
      {u"Nr.", u"Telefono numeris", u"Steb\u0117jimas"},
      {u"\u2116", u"\u041D\u043E\u043C\u0435\u0440 \u0442\u0435\u043B\u0435\u0444\u043E\u043D\u0430",
       u"\u041C\u043E\u043D\u0438\u0442\u043E\u0440"},
  };
  ASSERT_GE(static_cast<size_t>(form->ComboBox6->count()), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    Choose(static_cast<int>(i));
    EXPECT_EQ(form->AdditionalPage()->VST5->headerItem()->text(0), QString::fromUtf16(expected[i].number));
    EXPECT_EQ(form->AdditionalPage()->VST5->headerItem()->text(1), QString::fromUtf16(expected[i].phone));
    EXPECT_EQ(form->AdvStatusBar1->PanelText(1), QString::fromUtf16(expected[i].monitoring));
    // Each panel as wide as its text and controls need in this language, once laid out.
    Settle(30);
    EXPECT_EQ(LayoutFaults(form->AdvStatusBar1).join("; ").toStdString(), "");
  }

  // A message of ours: the Logs folder cannot be made where a file of that name stands.
  const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/RUX6 Loader";
  QFile blocker(data + "/Logs");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  form->UsartLog.push_back("line");
  dialogs.shown.clear();
  form->TntButton4Click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The folder in the user's language, then the platform's reason on a line of its own.
  const QString folderLine = QString::fromUtf16(u"\u041D\u0435 \u0443\u0434\u0430\u043B\u043E\u0441\u044C "
                                                u"\u0441\u043E\u0437\u0434\u0430\u0442\u044C \u043F\u0430\u043F\u043A\u0443 ") +
                             UnbrokenPath(data + "/Logs") + u'\n';
  EXPECT_TRUE(dialogs.shown[0].text.startsWith(folderLine)) << dialogs.shown[0].text.toStdString();
  EXPECT_GT(dialogs.shown[0].text.size(), folderLine.size());
  EXPECT_EQ(form->UsartLog.size(), 1u) << "the lines wait for the next save";
}

// The voice labels show their caption in each language until the module has answered,
// and keep the answers across a language switch.
TEST_F(ShippedTableOnTheWindow, VoiceLabelsKeepTheModulesAnswersAcrossASwitch) {
  WriteSettings("Code=48061\n");
  StartLoaded(true);
  Choose(2);
  EXPECT_EQ(form->LogPage()->Label58->text(),
            QString::fromUtf16(u"\u042F\u0437\u044B\u043A \u0433\u043E\u043B\u043E\u0441\u043E\u0432\u044B\u0445 "
                               u"\u0444\u0430\u0439\u043B\u043E\u0432"));
  module->SetRecord(0xA0, 0, {0, 0, 2, 'l', 't'});
  module->SetRecord(0xA0, 1, {1, 0, 1, 24, 3, 15, 13, 45, 0});
  form->LogPage()->Button20->click();
  ASSERT_TRUE(WaitUntil(
      [this] { return form->LogPage()->Label58->text() == "lt" && form->LogPage()->Label59->text().size() > 1; }));
  const QString date = form->LogPage()->Label59->text();
  Choose(1);
  EXPECT_EQ(form->LogPage()->Label58->text(), "lt");
  EXPECT_EQ(form->LogPage()->Label59->text(), date);
}

// Every page in every language of the shipped table, attached to a module. With
// RUX_SCREENSHOT_DIR set, each page is saved there as <language>-<page>.png.
TEST_F(ShippedTableOnTheWindow, NothingIsCutOffOrOverlapsInAnyLanguage) {
  WriteSettings("Code=48061\n");  // service mode: the Log page is there too
  StartLoaded(true);
  // Show what a page may hide: the remote server's rows, push notifications, both keys.
  form->RemotePage()->TntCheckBox65->setChecked(true);
  form->UsersPage()->TntComboBox5->setCurrentIndex(2);
  form->UsersPage()->TntComboBox5Change();
  for (QComboBox* protocol : {form->GprsPage()->ComboBox1, form->GprsPage()->ComboBox3}) protocol->setCurrentIndex(2);
  form->GprsPage()->ComboBox1Change();
  form->GprsPage()->ComboBox3Change();
  form->GprsPage()->TntCheckBox12->setChecked(true);
  form->GprsPage()->TntCheckBox13->setChecked(true);
  auto* scroll = qobject_cast<QScrollArea*>(form->centralWidget());
  ASSERT_NE(scroll, nullptr);
  const QString shots = qEnvironmentVariable("RUX_SCREENSHOT_DIR");
  if (!shots.isEmpty()) QDir().mkpath(shots);
  for (int language = 0; language < form->ComboBox6->count(); ++language) {
    Choose(language);
    const std::string languageName = Languages[static_cast<size_t>(language)].Name;
    for (int page = 0; page < form->PC1->count(); ++page) {
      if (!form->PC1->isTabVisible(page)) continue;
      form->PC1->setCurrentIndex(page);
      Settle(30);
      const QImage picture = form->grab().toImage();
      if (!shots.isEmpty())
        picture.save(QDir(shots).filePath(QString("%1-%2.png").arg(language).arg(page)));
      SCOPED_TRACE(languageName + " page " + std::to_string(page));
      EXPECT_EQ(LayoutFaults(form->PC1->widget(page)).join("; ").toStdString(), "");
      EXPECT_EQ(LayoutFaults(form->centralWidget()->findChild<QFrame*>("Panel2")).join("; ").toStdString(), "");
      EXPECT_EQ(LayoutFaults(form->AdvStatusBar1).join("; ").toStdString(), "");
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the page is wider than the window";
      EXPECT_FALSE(form->PC1->tabBar()->findChild<QToolButton*>()->isVisible()) << "the tabs do not fit";
    }
  }
}

// A widget lies wholly inside the part of the scroll area shown, so no scrolling reaches it.
bool InView(const QScrollArea& Scroll, const QWidget& Widget) {
  const QRect shown = Scroll.viewport()->rect();
  return shown.contains(QRect(Widget.mapTo(Scroll.viewport(), QPoint(0, 0)), Widget.size()));
}

// On a laptop screen of 1366 x 768 (with or without a panel taking 40 pixels), the main
// window, framed by a window manager, needs no scrolling in any language of the shipped
// table, whether a locked module's notice stands above the pages or not: the notice, the
// pages, the bottom buttons, the language list and the status bar are all in view. The
// window may take the screen's area less its frame: openbox's, and a taller title bar.
TEST_F(ShippedTableOnTheWindow, EverythingFitsALaptopScreenWithOrWithoutTheLockedNotice) {
  struct Case {
    const char* ini;
    bool locked;  // the password prompt is cancelled: the notice is shown
  } cases[] = {{"Code=48061\n", true}, {"", true}, {"Code=48061\n", false}};
  struct Frame {
    const char* name;
    QMargins margins;
  } frames[] = {{"openbox", {1, 20, 1, 5}}, {"a tall title bar", {4, 38, 4, 4}}};
  for (const Case& c : cases) {
    for (int screenHeight : {768, 728}) {
      for (const Frame& frame : frames) {
        SCOPED_TRACE(std::string(c.ini) + (c.locked ? "locked" : "read") + " on 1366x" + std::to_string(screenHeight) +
                     " framed by " + frame.name);
        WriteSettings(c.ini);
        dialogs.inputAnswers = {std::nullopt};
        const QRect clientArea = QRect(0, 0, 1366, screenHeight).marginsRemoved(frame.margins);
        Start(true, DefaultSimulatedProduct, [&c](SimulatedModule& m) { if (c.locked) m.Lock("1234"); },
              screenHeight, clientArea);
        ASSERT_TRUE(WaitUntil([&] {
          return !form->Timer3->isActive() && (c.locked ? form->LockedNotice->isVisible() : ReadDone());
        }, 10000));
        auto* scroll = qobject_cast<QScrollArea*>(form->centralWidget());
        ASSERT_NE(scroll, nullptr);
        for (int language = 0; language < form->ComboBox6->count(); ++language) {
          Choose(language);
          Settle(30);
          SCOPED_TRACE(Languages[static_cast<size_t>(language)].Name);
          EXPECT_LE(form->height() + frame.margins.top() + frame.margins.bottom(), screenHeight);
          EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
          EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
          const QWidget* bottom = form->centralWidget()->findChild<QFrame*>("Panel2");
          for (const QWidget* w : {bottom, static_cast<const QWidget*>(form->ComboBox6),
                                   static_cast<const QWidget*>(form->Label52), static_cast<const QWidget*>(form->btn1)})
            EXPECT_TRUE(w->isVisible() && InView(*scroll, *w)) << w->objectName().toStdString();
          if (!form->PC1->isHidden()) {
            EXPECT_TRUE(InView(*scroll, *form->PC1));
          }
          EXPECT_EQ(form->LockedNotice->isVisible(), c.locked);
          if (c.locked) {
            EXPECT_TRUE(InView(*scroll, *form->LockedNotice));
            // Its whole text: every line it wraps into.
            EXPECT_GE(form->LockedNotice->height(), form->LockedNotice->heightForWidth(form->LockedNotice->width()));
          }
          EXPECT_TRUE(QRect(QPoint(0, 0), form->size()).contains(form->AdvStatusBar1->geometry()));
          EXPECT_EQ(LayoutFaults(form->AdvStatusBar1).join("; ").toStdString(), "");
        }
        busy.reset();
        form.reset();
      }
    }
  }
}

}  // namespace
