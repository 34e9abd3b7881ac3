#pragma once
// The data files shipped with the programs (comps.txt) and where an installed copy is found.
#include <QString>
#include <QStringList>

// The per-user data folder's name ("RUX6 Loader/" under XDG_DATA_HOME): the user's own
// table and Logs/. No install writes there, whatever its prefix: an install puts the
// shipped files in a folder of another name (ShippedDataSubfolder).
inline constexpr const char* UserDataSubfolder = "RUX6 Loader/";
// Where an install puts the shipped files, under <prefix>/share.
inline constexpr const char* ShippedDataSubfolder = "rux6-loader/";

// The file Name the programs take: the user's own copy in the per-user data folder, else
// the shipped one, found under an installed data folder (XDG_DATA_HOME, XDG_DATA_DIRS) or
// in the data folder of the prefix the program was installed under (<prefix>/bin/../share),
// so an install to any prefix finds its own files. Empty when there is none.
QString LocateShippedFile(const QString& Name);
// The folders where the shipped files are looked for, in that order.
QStringList ShippedDataFolders();

// When Folder holds no file Name, copies the shipped one there, so a program whose folder is
// not its own (an installed program) starts with a table it can edit. True when Folder holds
// the file afterwards; otherwise ErrorText (when given) says why, in English for a
// developer's log (no window shows it).
bool CopyShippedFileIfMissing(const QString& Folder, const QString& Name, QString* ErrorText = nullptr);

// Whether the program in BinFolder runs installed: the data folder of its own prefix
// (<prefix>/share/rux6-loader/) holds the shipped comps.txt, as `cmake --install` under any
// prefix and the package leave it. A build run in place has none.
bool RunsInstalled(const QString& BinFolder);

// The program folder (Settings.ini, the program's own lists, its editable comps.txt): Home
// when not empty; else the program's own folder when it runs in place and may be written;
// else ConfigFolder, created. An installed program never keeps files beside itself, not even
// when it may write there (run as root): they would outlive its removal.
QString ChooseProgramFolder(const QString& Home, const QString& BinFolder, const QString& ConfigFolder);

// ChooseProgramFolder for this program: $RUX6_HOME, its own folder, its per-user
// configuration folder.
QString ProgramFolderOfThisProgram();
