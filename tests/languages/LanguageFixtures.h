#pragma once
// Small translation tables written as bytes, and a loader for them.
#include "Kalbos.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>
#include <string>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Writes Bytes to a file of the given name in its own folder and loads it.
struct LoadedTable {
  explicit LoadedTable(const std::string& bytes, const QString& fileName = "comps.txt") {
    path = dir.filePath(fileName);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    f.close();
    ok = LoadLanguageFile(path, error);
  }
  QTemporaryDir dir;
  QString path;
  bool ok = false;
  std::string error;
};

// Each test starts from an empty table and no current language.
inline void ResetLanguages() {
  Languages.clear();
  CurrentLanguage = 0;
  CurrentCodePageRow = 0;
}
