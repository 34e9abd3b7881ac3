#include "QtTranslation.h"

#include "asciiTOunicode.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace {
// Names compare without letter case and accents, so a name written without the language's
// accented letters ("Lietuviu") still finds it.
QString Folded(const QString& Name) {
  QString folded;
  for (const QChar c : Name.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) folded += c;
  return folded.toCaseFolded().trimmed();
}

bool Names(QLocale::Language Language, const QString& FoldedName) {
  if (Folded(QLocale::languageToString(Language)) == FoldedName) return true;
  const QLocale locale(Language);
  return locale.language() == Language && Folded(locale.nativeLanguageName()) == FoldedName;
}

// The catalogues to try, in order: the Qt base module's, then the single file older
// translations of Qt come as.
constexpr const char* CatalogueNames[] = {"qtbase", "qt"};

// Qt's translation with two amendments. The standard buttons' texts, which Qt once kept
// under QDialogButtonBox, are taken from there where a translation still has them only so.
// Its layout direction is left out: the forms keep the left-to-right layout they are drawn
// in whatever the language.
class QtOwnTranslator : public QTranslator {
 public:
  QString translate(const char* Context, const char* Source, const char* Disambiguation, int N) const override {
    if (qstrcmp(Source, "QT_LAYOUT_DIRECTION") == 0) return {};
    QString text = QTranslator::translate(Context, Source, Disambiguation, N);
    if (text.isEmpty() && qstrcmp(Context, "QPlatformTheme") == 0)
      text = QTranslator::translate("QDialogButtonBox", Source, Disambiguation, N);
    return text;
  }
};

// Owned by the application, so it goes with it.
QPointer<QTranslator>& InstalledTranslator() {
  static QPointer<QTranslator> translator;
  return translator;
}

std::unique_ptr<QtOwnTranslator> LoadTranslation(QLocale::Language Language, const QString& Folder) {
  if (Language == QLocale::AnyLanguage) return nullptr;
  auto translator = std::make_unique<QtOwnTranslator>();
  for (const char* catalogue : CatalogueNames)
    if (translator->load(QLocale(Language), QString::fromLatin1(catalogue), QStringLiteral("_"), Folder))
      return translator;
  return nullptr;
}
}  // namespace

QLocale::Language QtLanguageOf(const tkalba& Language) {
  const QString name = Folded(AnsiToWideByRow(Language.Name, CharsetToRow(Language.Charset)));
  if (name.isEmpty()) return QLocale::AnyLanguage;
  for (int code = QLocale::C + 1; code <= QLocale::LastLanguage; ++code)
    if (Names(static_cast<QLocale::Language>(code), name)) return static_cast<QLocale::Language>(code);
  return QLocale::AnyLanguage;
}

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool UseQtTranslationFor(const tkalba* Language, const QString& Folder) {
  // A translator leaves the application's list as it is deleted.
  delete InstalledTranslator().data();
  std::unique_ptr<QtOwnTranslator> translator = Language ? LoadTranslation(QtLanguageOf(*Language), Folder) : nullptr;
  if (!translator || !QCoreApplication::installTranslator(translator.get())) return false;
  translator->setParent(QCoreApplication::instance());
  InstalledTranslator() = translator.release();
  return true;
}
