#pragma once
// The data files shipped with the programs (comps.txt) and where an installed copy is found.
#include <QString>

// The shipped file Name: "RUX6 Loader/<Name>" under the per-user or an installed data folder
// (XDG_DATA_HOME, XDG_DATA_DIRS), else in the data folder of the prefix the program was
// installed under (<prefix>/bin/../share), so an install to any prefix finds its own files.
// Empty when there is none.
QString LocateShippedFile(const QString& Name);

// When Folder holds no file Name, copies the shipped one there, so a program whose folder is
// not its own (an installed program) starts with a table it can edit. True when Folder holds
// the file afterwards; otherwise ErrorText (when given) says why.
bool CopyShippedFileIfMissing(const QString& Folder, const QString& Name, QString* ErrorText = nullptr);
