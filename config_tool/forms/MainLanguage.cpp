// Loading the translation table after start, switching the language, and laying out
// again the controls whose neighbours' captions changed length.
#include "AppSettings.h"
#include "ApplyLanguage.h"
#include "Kalbos.h"
#include "Main.h"
#include "MessageBox.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"
#include "TranslatedLayout.h"
#include "AdvStatusBar.h"
#include "asciiTOunicode.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {
const QString VersionSuffix = QStringLiteral(" v.2.71");
constexpr int ThirdChannelUseItem = 2;
constexpr int ThirdChannelUseFirmware = 2040;
const QString ThirdChannelUseDesignText = QStringLiteral("Used, PSTN backup");

// Texts of ours on controls of classes the table does not translate by name.
constexpr int ControlUserNumberPhrase = 303;
constexpr int ControlUserPhonePhrase = 304;
constexpr int MonitoringPanelPhrase = 305;
constexpr int MissingTableAdvicePhrase = 344;
constexpr int TableWithoutLanguagePhrase = 352;

void ShowPhraseIfAny(int N, const std::function<void(const QString&)>& Show) {
  if (const QString text = PhraseText(N); !text.isEmpty()) Show(text);
}

void ShowOwnTexts(TForm1& F) {
  ShowPhraseIfAny(ControlUserNumberPhrase,
                  [&F](const QString& t) { F.AdditionalPage()->ShowControlUserColumnTitle(0, t); });
  ShowPhraseIfAny(ControlUserPhonePhrase,
                  [&F](const QString& t) { F.AdditionalPage()->ShowControlUserColumnTitle(1, t); });
  ShowPhraseIfAny(MonitoringPanelPhrase, [&F](const QString& t) { F.AdvStatusBar1->SetPanelText(1, t); });
}

// Names are compared in the letters of the language they belong to.
bool SameLanguageName(const std::string& Name, const std::string& Wanted, int Row) {
  return AnsiToWideByRow(Name, Row).compare(AnsiToWideByRow(Wanted, Row), Qt::CaseInsensitive) == 0;
}

// A layout places the widgets it holds; moving them by hand would only be undone.
bool LayoutHolds(const QLayout* Layout, const QWidget* Widget) {
  for (int i = 0; i < Layout->count(); ++i) {
    QLayoutItem* item = Layout->itemAt(i);
    if (item->widget() == Widget) return true;
    if (item->layout() && LayoutHolds(item->layout(), Widget)) return true;
  }
  return false;
}

bool PlacedByLayout(const QWidget* Widget) {
  const QWidget* parent = Widget->parentWidget();
  return parent && parent->layout() && LayoutHolds(parent->layout(), Widget);
}

QString CaptionOf(const QWidget* Control) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(Control)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(Control)) return label->text();
  return {};
}

// A label sizes itself to its caption, as the window's labels always did.
void AutoSizeLabel(QWidget* Control) {
  auto* label = qobject_cast<QLabel*>(Control);
  if (label && !label->wordWrap() && !PlacedByLayout(label)) label->resize(label->sizeHint().width(), label->height());
}

// A caption on a page that places its controls itself, not through a layout.
bool IsFixedCaption(const QWidget* Control) {
  if (!Control->property(kTableClassProperty).isValid() || PlacedByLayout(Control)) return false;
  const auto* label = qobject_cast<const QLabel*>(Control);
  return qobject_cast<const QAbstractButton*>(Control) || (label && !label->wordWrap());
}

bool SameRow(const QWidget* A, const QWidget* B) {
  return A->y() < B->y() + B->height() && B->y() < A->y() + A->height();
}

QList<QWidget*> PlacedChildren(const QWidget* Parent) {
  QList<QWidget*> children;
  for (QObject* object : Parent->children())
    if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow() && !PlacedByLayout(child))
      children << child;
  return children;
}

// A caption that needs more room takes it and pushes along what stands right of it in its row.
void WidenAndPushAlong(QWidget* Caption) {
  const int more = Caption->sizeHint().width() - Caption->width();
  if (more <= 0) return;
  const int oldRight = Caption->x() + Caption->width();
  Caption->resize(Caption->width() + more, Caption->height());
  for (QWidget* sibling : PlacedChildren(Caption->parentWidget()))
    if (sibling != Caption && sibling->x() >= oldRight && SameRow(Caption, sibling))
      sibling->move(sibling->x() + more, sibling->y());
}

// A box that a layout places but whose children stand where its page put them widens to
// hold them, with its left margin on the right as well.
void WidenToHoldChildren(QWidget* Box) {
  if (Box->layout() || !PlacedByLayout(Box)) return;
  const QList<QWidget*> children = PlacedChildren(Box);
  if (children.isEmpty()) return;
  int left = Box->width();
  int right = 0;
  for (const QWidget* child : children) {
    left = std::min(left, child->x());
    right = std::max(right, child->x() + child->width());
  }
  const int needed = right + std::max(left, 0);
  if (needed <= Box->width()) return;
  if (Box->minimumWidth() == Box->maximumWidth())
    Box->setFixedWidth(needed);
  else
    Box->setMinimumWidth(needed);
}
}  // namespace

void TForm1::Timer3Timer() {
  Timer3->stop();
  std::string error;
  const QString compsPath = compsFolders_.TableToRead();
  if (!LoadLanguageFile(compsPath, error)) {
    QString text = CompsFailureText(AnsiToWideByRow(error, CurrentCodePageRow), compsPath, compsFolders_.Searched());
    // Where no folder holds a table, say what brings one back.
    if (!QFileInfo::exists(compsPath))
      text += u'\n' + PhraseOr(MissingTableAdvicePhrase,
                               QStringLiteral("Reinstall the program, or put comps.txt into one of these folders."));
    ShowMessageBox(text, dlg::Kind::Error, dlg::Ok);
    return;
  }
  {
    QSignalBlocker quiet(ComboBox6);
    ComboBox6->clear();
    if (!DeviceLink || !DeviceLink->FConnected) TntLabel2->setText(NoModuleText());
    // Each name is shown in its own language's letters; the item keeps its bytes.
    for (const tkalba& language : Languages)
      ComboBox6->addItem(AnsiToWideByRow(language.Name, CharsetToRow(language.Charset)),
                         QByteArray::fromStdString(language.Name));
    ComboBox6->setCurrentIndex(-1);
    const std::string saved = ReadIniString("Settings", "Language", "English");
    for (size_t i = 0; i < Languages.size(); ++i) {
      if (SameLanguageName(Languages[i].Name, saved, CharsetToRow(Languages[i].Charset))) {
        ComboBox6->setCurrentIndex(static_cast<int>(i));
        break;
      }
    }
  }
  ComboBox6Change(false);
  if (Languages.empty()) ShowTableWithoutLanguage(compsPath);
}

CompsEditFiles TForm1::CompsEditorFiles() const { return {compsFolders_.TableToRead(), compsFolders_.TableToEdit()}; }

// A table that loads but holds no language leaves every text as the windows were built.
void TForm1::ShowTableWithoutLanguage(const QString& CompsPath) {
  const QString notice = PhraseOr(TableWithoutLanguagePhrase, QStringLiteral("The translation table holds no language:"));
  ShowMessageBox(notice + u'\n' + UnbrokenPath(QFileInfo(CompsPath).absoluteFilePath()), dlg::Kind::Warning,
                 dlg::Ok);
}

void TForm1::ComboBox6Change(bool ByUser) {
  // After a failed load the list still holds its earlier items, which may carry no bytes.
  std::string chosen;
  if (ComboBox6->currentIndex() >= 0) {
    const QVariant bytes = ComboBox6->currentData();
    chosen = bytes.isValid() ? bytes.toByteArray().toStdString() : WideToAnsiByRow(ComboBox6->currentText(), CurrentCodePageRow);
  }
  const tkalba* current = CurrentLanguageRecord();
  if (ByUser && current && current->Name == chosen) return;
  LogPage()->KeepVoiceAnswers([&] { SetLanguage(chosen); });
  ShowOwnTexts(*this);
  // A failed switch keeps the caption, which already carries the version.
  if (!windowTitle().endsWith(VersionSuffix)) setWindowTitle(windowTitle() + VersionSuffix);
  // Loading the table writes back the choice it found, which a failed write keeps; a saved
  // name the table lacks is written over with none, and a failure of that is said, once, as
  // is every choice of the user's that cannot be kept. A table without languages offers
  // nothing to choose, so loading it keeps the saved choice for a table that has it.
  IniWriteFailure failure;
  const bool choiceToWrite = ByUser || !Languages.empty();
  const bool failureToSay = ByUser || (chosen.empty() && !unknownLanguageFailureSaid_);
  if (choiceToWrite && !WriteIniString("Settings", "Language", chosen, failureToSay ? &failure : nullptr) &&
      failureToSay) {
    unknownLanguageFailureSaid_ = unknownLanguageFailureSaid_ || !ByUser;
    ShowSettingsNotSaved(failure);
  }
  const bool connected = DeviceLink && DeviceLink->FConnected;
  if (connected) {
    TntLabel2->setText(QString::fromLatin1(DeviceLink->FProductName + " SN:" + DeviceLink->FSerialNumber));
  } else if (const QString noModule = NoModuleText(); !noModule.isEmpty()) {
    TntLabel2->setText(noModule);
  }
  if (pagesHeldBack_) ShowLockedNotice(true);
  // The texts read from the module are shown again in the new language's letters. Those
  // read before the start-up language was applied, or before a switch during a read, too.
  if (ByUser && connected && !DeviceLink->FReadingAll)
    MessagesPage()->RefreshSmsPhraseEdits();
  else if (!ByUser || connected)
    MessagesPage()->RefreshUneditedSmsPhraseEdits();
  LogPage()->ShowDebugCommands();
  RememberChannelUseItems();
  LayoutTranslatedControls();
}

void TForm1::RememberChannelUseItems() {
  ChannelUseItems = FirstThreeItems(GprsPage()->ChannelUseTexts());
  const bool thirdChoiceKnown = !DeviceLink || DeviceLink->FirmwareAtLeast(0, ThirdChannelUseFirmware, "");
  if (!thirdChoiceKnown) GprsPage()->DropChannelUseItem(ThirdChannelUseItem);
}

void TForm1::FitCaptionedControl(QWidget* Control) {
  if (PlacedByLayout(Control)) return;
  const int caption = QFontMetrics(font()).horizontalAdvance(CaptionOf(Control));
  // Never narrower than the control's own style needs, or the caption is cut.
  Control->resize(std::max(FittedWidth(caption), Control->sizeHint().width()), Control->height());
}

void TForm1::ApplyLayoutStep(const LayoutStep& Step) {
  auto* control = findChild<QWidget*>(QString::fromLatin1(Step.Control));
  if (!control) return;
  if (Step.Rule == LayoutRule::Fit) {
    FitCaptionedControl(control);
    return;
  }
  auto* reference = findChild<QWidget*>(QString::fromLatin1(Step.Reference));
  if (!reference || PlacedByLayout(control)) return;
  AutoSizeLabel(reference);
  control->move(PlacedLeft(Step.Rule, reference->x(), reference->width()), control->y());
  AutoSizeLabel(control);
}

void TForm1::LayoutTranslatedControls() {
  for (RuxLabeledEdit* edit : PC1->findChildren<RuxLabeledEdit*>()) edit->editLabel()->adjustSize();
  // Left to right, so a row pushed along makes room for the next caption in it.
  QList<QWidget*> captions;
  for (QWidget* control : PC1->findChildren<QWidget*>())
    if (IsFixedCaption(control)) captions << control;
  std::stable_sort(captions.begin(), captions.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
  QSet<QWidget*> parents;
  for (QWidget* caption : captions) {
    WidenAndPushAlong(caption);
    parents.insert(caption->parentWidget());
  }
  for (QWidget* parent : parents) WidenToHoldChildren(parent);
  for (const LayoutStep& step : TranslatedLayoutSteps) ApplyLayoutStep(step);
}

void TForm1::FitChannelGroup(QWidget* Box, const QString& Prefix) {
  if (!Box || Prefix.isEmpty()) return;
  std::vector<int> visibleHeights;
  for (int i = 1;; ++i) {
    const auto* panel = findChild<QWidget*>(Prefix + QString::number(i));
    if (!panel) break;
    if (!panel->isHidden()) visibleHeights.push_back(panel->height());
  }
  if (PlacedByLayout(Box)) {
    Box->updateGeometry();
    return;
  }
  if (const std::optional<int> height = ChannelGroupHeight(visibleHeights)) Box->resize(Box->width(), *height);
}

void TForm1::BuildLanguageControls() {
  // Until a table is applied the firmware gates offer the window's own texts.
  ChannelUseItems = FirstThreeItems(GprsPage()->ChannelUseTexts());
  if (ChannelUseItems[ThirdChannelUseItem].isEmpty()) ChannelUseItems[ThirdChannelUseItem] = ThirdChannelUseDesignText;

  LogPage()->BuildCompsButton();
  connect(LogPage()->Button21, &QPushButton::clicked, this, &TForm1::Button21Click);
}

void TForm1::Button21Click() {
  if (QWidget* editor = FindForm("CompsEditorForm")) {
    editor->show();
    editor->raise();
    editor->activateWindow();
  }
}
