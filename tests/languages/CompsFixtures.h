#pragma once
#include "FileSizeLimit.h"
// Translation table files for the comps editor's tests, and a way to make a write fail.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>


#include <initializer_list>
#include <string>

// The lines joined, each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// English and Lithuanian, each with Form1 (two components), LogF (none) and three phrases.
inline std::string TwoLanguageTable() {
  return Lines({"@FileVersion\t2.00",
                "%English\t0\t0",
                "=Form1\tRUX6 Loader",
                "&Label1\tTLabel\tPort\t",
                "&ComboBox1\tTComboBox\tA\tB",
                "=LogF\tLog",
                "$One",
                "$Two",
                "$Three",
                "%Lithuanian\t186\t1",
                "=Form1\tRUX6 Loader",
                "&Label1\tTLabel\tPortas\t",
                "&ComboBox1\tTComboBox\tA\tB",
                "=LogF\tZurnalas",
                "$Vienas",
                "$Du",
                "$Trys"});
}

inline void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// A folder holding comps.txt.
struct CompsFolder {
  explicit CompsFolder(const std::string& bytes) { WriteBytes(Path(), bytes); }
  QString Path() const { return QDir(dir.path()).filePath("comps.txt"); }
  std::string Bytes() const { return ReadBytes(Path()); }
  QTemporaryDir dir;
};

