#pragma once
// Translation tables for the editor's tests, built in code.
#include "LeEditor.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

// Joins lines with CR LF after each.
QByteArray CrLfLines(const std::vector<std::string>& Lines);
// Unicode text as the single-byte text of a code-page row.
std::string Bytes(const char* Utf8, int Row);

// Three languages in canonical order: English (charset 0), Lithuanian (186), Russian (204);
// two forms and 112 phrases each. Some texts of the last two are translated, the rest equal English.
std::vector<std::string> ThreeLanguageLines(const std::string& Version = "2.00");
QByteArray ThreeLanguageTable(const std::string& Version = "2.00");

// A program folder holding the given comps.txt (and LEMarks.txt when not empty).
struct ProgramFolderFixture {
  QTemporaryDir Dir;
  explicit ProgramFolderFixture(const QByteArray& Comps, const QByteArray& Marks = {});
  QString Folder() const { return Dir.path(); }
  QString CompsPath() const;
  QByteArray CompsBytes() const;
};

void WriteFileBytes(const QString& Path, const QByteArray& Bytes);
QByteArray ReadFileBytes(const QString& Path);

// A loaded editor state over the given lines.
TEditorState LoadedState(const std::vector<std::string>& Lines);
int FindRow(const TEditorState& State, const tnodeinfo& Node);
