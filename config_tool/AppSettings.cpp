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

QString ProgramFolder() { return ProgramFolderOfThisProgram(); }

QString SettingsIniPath() { return ProgramFolder() + QStringLiteral("/Settings.ini"); }

QString GetDataFolder() {
  QString common = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (common.isEmpty()) return {};
  return common + u'/' + QLatin1String(UserDataSubfolder);
}

QString CompsFilePath() {
  const QString name = QStringLiteral("comps.txt");
  QString common = GetDataFolder() + name;
  if (QFileInfo::exists(common)) return common;
  QString installed = LocateShippedFile(name);
  if (!installed.isEmpty()) return installed;
  QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
  if (QFileInfo::exists(beside)) return beside;
  return common;
}

QStringList CompsSearchFolders() {
  QStringList folders{GetDataFolder()};
  folders << ShippedDataFolders();
  folders << QCoreApplication::applicationDirPath() + QLatin1Char('/');
  folders.removeAll(QString());
  folders.removeDuplicates();
  return folders;
}

QString CompsFailureText(const QString& ErrorText, const QString& Path, const QStringList& Searched) {
  const QFileInfo file(Path);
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
