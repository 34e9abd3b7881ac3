// Loading the translation table after start and switching the language.
#include "AppSettings.h"
#include "ApplyLanguage.h"
#include "Kalbos.h"
#include "Main.h"
#include "MessageBox.h"
#include "RUX2_SDK.h"
#include "asciiTOunicode.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

namespace {
const QString VersionSuffix = QStringLiteral(" v.2.71");
constexpr int ModuleTextPhrase = 26;

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

void TForm1::Timer3Timer() {
  Timer3->stop();
  std::string error;
  if (!LoadLanguageFile(CompsFilePath(), error)) {
    ShowMessageBox(AnsiToWideByRow(error, CurrentCodePageRow), dlg::Kind::Error, dlg::Ok);
    return;
  }
  {
    QSignalBlocker quiet(ComboBox6);
    ComboBox6->clear();
    if (!DeviceLink || !DeviceLink->FConnected) TntLabel2->setText(PhraseText(ModuleTextPhrase));
    // Each name is shown in its own language's letters; the item keeps its bytes.
    for (const tkalba& language : Languages)
      ComboBox6->addItem(AnsiToWideByRow(language.Name, CharsetToRow(language.Charset)),
                         QByteArray::fromStdString(language.Name));
    ComboBox6->setCurrentIndex(-1);
    const std::string saved = ReadIniString("Settings", "Language", "English");
    for (int i = 0; i < ComboBox6->count(); ++i) {
      if (SameNameIgnoringCase(ComboBox6->itemData(i).toByteArray().toStdString(), saved)) {
        ComboBox6->setCurrentIndex(i);
        break;
      }
    }
  }
  ComboBox6Change(false);
}

void TForm1::ComboBox6Change(bool ByUser) {
  const std::string chosen =
      ComboBox6->currentIndex() < 0 ? std::string() : ComboBox6->currentData().toByteArray().toStdString();
  const tkalba* current = CurrentLanguageRecord();
  if (ByUser && current && current->Name == chosen) return;
  SetLanguage(chosen);
  // A failed switch keeps the caption, which already carries the version.
  if (!windowTitle().endsWith(VersionSuffix)) setWindowTitle(windowTitle() + VersionSuffix);
  WriteIniString("Settings", "Language", chosen);
  if (DeviceLink && DeviceLink->FConnected)
    TntLabel2->setText(QString::fromLatin1(DeviceLink->FProductName + " SN:" + DeviceLink->FSerialNumber));
  else
    TntLabel2->setText(PhraseText(ModuleTextPhrase));
}
