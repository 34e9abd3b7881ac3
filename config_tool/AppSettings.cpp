/*
 * Locates the tool's settings and translation table, and reads and writes Settings.ini. Each ini
 * accessor opens the file afresh through IniFile, so no state is kept between calls.
 * CompsTableFolders orders the user's own data folder, the shipped folders and the program's own
 * folder. TableToRead takes the first of these that holds comps.txt, and TableToEdit sends an edit
 * of a shipped table to the user's folder. A failed write comes back as an IniWriteFailure, which
 * IniWriteFailureText turns into a message.
 */
#include "AppSettings.h"

#include "Dialogs.h"
#include "IniFile.h"
#include "SafeSave.h"
#include "ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>

QString ProgramFolder() { return ProgramFolderOfThisProgram(); }

QString SettingsIniPath() { return ProgramFolder() + QStringLiteral("/Settings.ini"); }

QString GetDataFolder() {
  QString common = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (common.isEmpty()) return {};
  return common + u'/' + QLatin1String(UserDataSubfolder);
}

namespace {
const QString CompsTableName = QStringLiteral("comps.txt");
}

CompsTableFolders CompsTableFolders::OfThisProgram() {
  return {GetDataFolder(), ShippedDataFolders(), QCoreApplication::applicationDirPath() + QLatin1Char('/')};
}

// Empty entries, such as an unknown per-user folder, are dropped. Duplicates are removed keeping
// their first place, so a folder listed twice is searched once, at its earlier position.
QStringList CompsTableFolders::Searched() const {
  QStringList folders{UsersOwn};
  folders << Shipped << Beside;
  folders.removeAll(QString());
  folders.removeDuplicates();
  return folders;
}

QString CompsTableFolders::TableToRead() const {
  for (const QString& folder : Searched())
    if (QFileInfo(folder + CompsTableName).isFile()) return folder + CompsTableName;
  // This path is returned even though no such file exists, so the failure message names the user's
  // own table.
  return UsersOwn + CompsTableName;
}

QString CompsTableFolders::TableToEdit() const {
  const QString table = TableToRead();
  // Compares full paths, so a table found in any shipped folder counts as shipped.
  const bool shipped = std::any_of(Shipped.begin(), Shipped.end(),
                                   [&table](const QString& folder) { return table == folder + CompsTableName; });
  if (!shipped) return table;
  // When no per-user folder is known the result is empty, so a shipped table is never returned for
  // writing.
  return UsersOwn.isEmpty() ? QString() : UsersOwn + CompsTableName;
}

QString CompsFilePath() { return CompsTableFolders::OfThisProgram().TableToRead(); }

QString CompsFailureText(const QString& ErrorText, const QString& Path, const QStringList& Searched) {
  const QFileInfo file(Path);
  // When the file exists, only its folder is named. Otherwise every searched folder is listed, one
  // per line.
  if (file.exists()) return ErrorText + QStringLiteral("\nFolder: ") + UnbrokenPath(file.absolutePath());
  QStringList shown;
  for (const QString& folder : Searched) shown << UnbrokenPath(folder);
  return ErrorText + QStringLiteral("\nSearched in:\n") + shown.join(u'\n');
}

bool ReadIniBool(const std::string& Section, const std::string& Key, bool Default) {
  return IniFile(SettingsIniPath()).ReadBool(Section, Key, Default);
}

std::string ReadIniString(const std::string& Section, const std::string& Key, const std::string& Default) {
  return IniFile(SettingsIniPath()).ReadString(Section, Key, Default);
}

bool WriteIniStrings(const std::string& Section, const IniValues& Values, IniWriteFailure* Failure) {
  IniFile ini(SettingsIniPath());
  for (const auto& [key, value] : Values) ini.WriteString(Section, key, value);
  // When every value already matched, nothing is saved, and the call succeeds without touching the
  // disk.
  if (!ini.Changed()) return true;
  TSaveFailure failure;
  if (ini.Save(&failure)) return true;
  if (Failure)
    *Failure = {ini.Path(), failure.Reason};
  else
    qWarning().noquote() << SaveFailureLogText(failure);
  return false;
}

bool WriteIniString(const std::string& Section, const std::string& Key, const std::string& Value,
                    IniWriteFailure* Failure) {
  return WriteIniStrings(Section, {{Key, Value}}, Failure);
}

QString IniWriteFailureText(const QString& Notice, const IniWriteFailure& Failure) {
  return Notice + u'\n' + UnbrokenPath(QFileInfo(Failure.Path).absoluteFilePath()) + u'\n' + Failure.Reason;
}

std::string LogPassphrase() {
  static constexpr const char* DefaultLogPassphrase = "TQW5Miren";
  std::string passphrase = ReadIniString("Settings", "LogPassphrase", "");
  return passphrase.empty() ? DefaultLogPassphrase : passphrase;
}
