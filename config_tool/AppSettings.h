#pragma once
// Where the tool keeps its files, and the Settings.ini accessors every window uses.
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

// The folder of Settings.ini and the tool's own lists: $RUX6_HOME when set; else the
// program's folder when it runs in place (not installed) and is writable; else the per-user
// configuration folder (ProgramFolderOfThisProgram).
QString ProgramFolder();
QString SettingsIniPath();

// The per-user data folder followed by "RUX6 Loader/" (the user's own comps.txt, Logs/);
// not created here. Empty when the platform knows no such folder.
QString GetDataFolder();

// Where RUX6Loader looks for its translation table, first to last, and which file its comps
// editor changes, so that the entry it adds is in the table the window loads again.
struct CompsTableFolders {
  QString UsersOwn;     // the per-user data folder: a table of the user's own
  QStringList Shipped;  // an install's data folders: the shipped table, never written
  QString Beside;       // the program file's folder: the build's copy, for a program run in place

  // This program's folders: GetDataFolder, ShippedDataFolders, its own folder.
  static CompsTableFolders OfThisProgram();
  // The folders that may hold the table, in the order they are searched.
  QStringList Searched() const;
  // The first comps.txt of Searched; when there is none, the user's own (for the message).
  QString TableToRead() const;
  // The file the comps editor writes: the table read, unless that is a shipped one, which
  // becomes the start of the user's own table (read first from then on). Empty when that
  // is needed and the platform knows no per-user data folder.
  QString TableToEdit() const;
};

// The table this program reads (CompsTableFolders::OfThisProgram().TableToRead()).
QString CompsFilePath();
// A failed load's ErrorText followed by where the table was looked for: the folder of the
// file that was read, or every folder searched when none holds one.
QString CompsFailureText(const QString& ErrorText, const QString& Path, const QStringList& Searched);

// Each call opens Settings.ini afresh, section and key in any letter case.
bool ReadIniBool(const std::string& Section, const std::string& Key, bool Default);
std::string ReadIniString(const std::string& Section, const std::string& Key, const std::string& Default);
// Why Settings.ini could not be written: the file and the platform's reason.
struct IniWriteFailure {
  QString Path;
  QString Reason;
};
using IniValues = std::vector<std::pair<std::string, std::string>>;
// Writes the keys of Section in one replacement of the file, so they are kept all or none.
// False when the file could not be written: the old file is then left whole and Failure
// says why (without Failure the reason goes to the warning log). Values the file holds
// already are not written again, so a full disk loses nothing that was not there.
bool WriteIniStrings(const std::string& Section, const IniValues& Values, IniWriteFailure* Failure = nullptr);
bool WriteIniString(const std::string& Section, const std::string& Key, const std::string& Value,
                    IniWriteFailure* Failure = nullptr);
// The message of a failed write: Notice (the user's words for it), then the file and the
// reason, each on a line of its own.
QString IniWriteFailureText(const QString& Notice, const IniWriteFailure& Failure);

// The passphrase of the period-log files: [Settings] LogPassphrase, the built-in value
// when the key is missing or empty. A secret: never log or show it.
std::string LogPassphrase();
