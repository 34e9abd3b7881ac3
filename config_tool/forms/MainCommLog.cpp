// The period's communication-log lines, shown on the Log page, the facts taken from modem
// lines, and the period-log files.
#include "AppSettings.h"
#include "CommunicationLog.h"
#include "DateTimeText.h"
#include "EncryptedStrings.h"
#include "FileManager.h"
#include "Kalbos.h"
#include "LogFlags.h"
#include "LogWindowLink.h"
#include "Main.h"
#include "MessageBox.h"
#include "RUX2_SDK.h"
#include "SafeSave.h"
#include "SystemCodePage.h"
#include "asciiTOunicode.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace {
constexpr int LogSavedToPhrase = 337;
constexpr int SavedLogsNotePhrase = 365;
constexpr int NothingToSavePhrase = 374;
constexpr int NotSavedAtClosePhrase = 377;
// The tool's own record that closes the live-record log of a period: "F" and three blanks.
const std::string PeriodEndRecordText = "   ";

// What a box says where the saved logs cannot be shown: where they went, or that there
// was nothing to save and where the earlier ones are.
QString UnshownLogsText(bool NothingSaved, const QString& Shown) {
  const QString said = NothingSaved
                           ? PhraseOr(NothingToSavePhrase, QStringLiteral("Nothing to save: no new log lines. Saved logs are in:"))
                           : PhraseOr(LogSavedToPhrase, QStringLiteral("The log was saved to:"));
  return said + u'\n' + UnbrokenPath(Shown);
}
}  // namespace

void TForm1::BuildCommLogPage() {
  LogPage()->BuildCommLog();
  usartAutoSaveAt_ = UsartLogSaveLines;
  connect(TntButton4, &QPushButton::clicked, this, &TForm1::TntButton4Click);
}

void TForm1::WireCommLogEvents() {
  DeviceLink->OnUsart = [this](QObject* sender, const std::string& output, bool outGoing) {
    HandleUsart(sender, output, outGoing);
  };
}

void TForm1::HandleUsart(QObject*, const std::string& Output, bool OutGoing) {
  const std::string marked =
      MarkUsartText(CleanUsartText(Output), OutGoing, OutGoing && LogPage()->RegistersLogged() ? &LastStatus : nullptr);
  ParseModemLine(marked);
  const QDateTime now = QDateTime::currentDateTime();
  UsartLog.push_back(UsartDateTimeText(now) + " " + marked);

  // The screen shows the stamp with every character the file line may lack.
  if (!LogPage()->LogLocked() && !RestrictedMode && PC1->currentWidget() == TntTabSheet1)
    LogPage()->AppendLogText(QString(DateTimeText(now) + u' ' + FromSystemCodePage(marked))
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

  // After a failed automatic save the next try waits for as many lines again, so a
  // broken disk does not bring up a message box for every modem line.
  if (UsartLog.size() > usartAutoSaveAt_ && !savingLogs_) {
    SaveSessionLogs(false);
    if (UsartLog.empty()) {
      LogPage()->ClearLog();
      LogPage()->AppendLogText(savedLogsNote_);
    } else
      usartAutoSaveAt_ = UsartLog.size() + UsartLogSaveLines;
  }
  if (LogF && LogF->RowCount() > EventLogMaxRows) LogF->ClearLogRows();
}

void TForm1::ParseModemLine(const std::string& Line) {
  const TModemLineFacts facts = ::ParseModemLine(Line);
  if (facts.FirmwareUpdate && LogF)
    LogF->AddLogRow(QString::fromLatin1(FotaRowShort), FromSystemCodePage(Line), FotaRowColor,
                    FotaRowCategory, "");
  if (facts.OperatorReset) {
    ModuleFlags.OperatorCode.clear();
    ModuleFlags.OperatorName.clear();
    ModuleFlags.AccessTech.clear();
  }
  if (facts.OperatorCode) ModuleFlags.OperatorCode = *facts.OperatorCode;
  if (facts.OperatorName) ModuleFlags.OperatorName = *facts.OperatorName;
  if (facts.AccessTech) ModuleFlags.AccessTech = *facts.AccessTech;
  if (facts.OperatorChanged) ModuleFlags.OperatorChanged = true;
}

bool TForm1::SavePeriodLog(const QString& Path, std::vector<std::string>& Lines) {
  TSaveFailure failure;
  if (!SaveEncryptedStrings(Path, LogPassphrase(), Lines, &failure)) {
    ShowSaveFailure(failure);
    return false;
  }
  Lines.clear();
  return true;
}

// At close no later save comes: the box says that the lines it could not write are gone.
void TForm1::ShowSaveFailure(const TSaveFailure& Failure) {
  QString text = SaveFailureText(Failure);
  if (closed_)
    text += u'\n' + PhraseOr(NotSavedAtClosePhrase,
                             QStringLiteral("The program is closing: the log lines of this period are not saved."));
  ShowMessageBox(text, dlg::Kind::Error, dlg::Ok);
}

// The live-record log closed by the tool's "F" record. After a failure the list holds its
// lines as before plus the records that arrived while the error box was open, in order:
// the "F" record is taken out by its place, and the next save closes with its own.
bool TForm1::SaveCommLog(const QString& Path) {
  std::vector<std::string>& lines = LogF->CommLog();
  const size_t periodEnd = lines.size();
  LogF->AddCommLogText(PeriodEndRecordText);
  const std::string endRecord = lines[periodEnd];
  if (SavePeriodLog(Path, lines)) return true;
  std::vector<std::string>& after = LogF->CommLog();
  if (periodEnd < after.size() && after[periodEnd] == endRecord)
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(periodEnd));
  return false;
}

// Where the files of the last save went, below the modem lines of the Log page.
void TForm1::NoteSavedLogs(const QStringList& Paths) {
  QStringList shown;
  for (const QString& path : Paths) shown << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  // The screen's stamp: the file form's bytes are not Latin-1 in every language.
  savedLogsNote_ = DateTimeText(QDateTime::currentDateTime()) + u' ' +
                   PhraseOr(SavedLogsNotePhrase, QStringLiteral("Saved:")) + u' ' + shown.join(QStringLiteral(", "));
  LogPage()->AppendLogText(savedLogsNote_);
}

// A failed file keeps its list, and CommLog when it was not written yet, for the next save.
void TForm1::SaveSessionLogs(bool ShowFile) {
  if (savingLogs_) return;
  savingLogs_ = true;
  LogPeriodEnd = QDateTime::currentDateTime();
  const QString folder = PeriodLogFolder(GetDataFolder());
  const QString name = FreePeriodLogName(folder, PeriodLogName(LogPeriodStart, LogPeriodEnd));
  TSaveFailure folderFailure;
  if (!CreateFolderPath(QDir::cleanPath(folder), &folderFailure)) {
    // The period goes on: its lines, and its start, wait for the next save.
    ShowSaveFailure(folderFailure);
    savingLogs_ = false;
    return;
  }
  LogPeriodStart = LogPeriodEnd;

  QStringList written;
  QString shown = folder;
  bool saved = true;
  if (!UsartLog.empty()) {
    const QString path = folder + name + QString::fromLatin1(UsartLogSuffix);
    saved = SavePeriodLog(path, UsartLog);
    if (saved) written << (shown = path);
  }
  if (saved && LogF && !LogF->CommLog().empty()) {
    const QString path = folder + name + QString::fromLatin1(CommLogSuffix);
    saved = SaveCommLog(path);
    if (saved) written << path;
  }
  savingLogs_ = false;
  if (UsartLog.empty()) usartAutoSaveAt_ = UsartLogSaveLines;
  if (!written.isEmpty()) NoteSavedLogs(written);
  if (saved && ShowFile) ShowFileInExplorer(shown, UnshownLogsText(written.isEmpty(), shown));
}

void TForm1::ShowFileInExplorer(const QString& Path, const QString& UnshownText) {
  // The answer of a file manager may come after the window has gone.
  const auto openFolder = [form = QPointer<TForm1>(this), UnshownText](const QString& Folder) {
    if (!form || form->OpenFolder(Folder)) return;
    ShowMessageBox(UnshownText, dlg::Kind::Information, dlg::Ok);
  };
  // A folder needs no file manager: the message bus is not even asked for.
  if (QFileInfo(Path).isDir()) return openFolder(Path);
  SavedFileShower(QDBusConnection::sessionBus(), openFolder).Show(Path);
}

bool TForm1::OpenFolder(const QString& Folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(Folder)); }

void TForm1::TntButton4Click() { SaveSessionLogs(true); }
