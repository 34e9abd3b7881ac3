/*
 * Keeps the fixed 30-row debug command history and moves it to and from its text file. Remember
 * reorders the rows in place, and Load fills rows from the file's lines. FileText produces the
 * text that SaveDebugCommandFile writes in one atomic replacement.
 */
#include "DebugCommands.h"

#include "SafeSave.h"
#include "ServiceTools.h"

#include <QFile>

#include <algorithm>

bool TDebugCommandHistory::Remember(const std::string& Command) {
  if (Command.empty()) return false;
  auto freed = std::find(rows_.begin(), rows_.end(), Command);
  // A command not yet held takes the last row's place, so the oldest entry falls off.
  if (freed == rows_.end()) freed = rows_.end() - 1;
  // Shifts rows 0 to freed-1 down by one, overwriting the freed row. For example, repeating row 4
  // moves rows 0-3 to 1-4, and then row 0 receives the command.
  std::move_backward(rows_.begin(), freed, freed + 1);
  rows_.front() = Command;
  return true;
}

void TDebugCommandHistory::Load(const std::vector<std::string>& Lines) {
  const size_t count = std::min(Lines.size(), rows_.size());
  // Surplus lines beyond the 30 rows are ignored.
  std::copy_n(Lines.begin(), count, rows_.begin());
}

std::string TDebugCommandHistory::FileText() const {
  std::vector<std::string> lines(rows_.begin(), rows_.end());
  for (std::string& line : lines) std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return JoinTextLines(lines);
}

bool LoadDebugCommandFile(const QString& Path, TDebugCommandHistory& History, QString* Reason) {
  QFile file(Path);
  if (!file.exists()) return true;
  if (!file.open(QIODevice::ReadOnly)) {
    if (Reason) *Reason = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  History.Load(SplitTextLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
  return true;
}

bool SaveDebugCommandFile(const QString& Path, const TDebugCommandHistory& History, TSaveFailure* Failure) {
  return SaveBytesAtomically(Path, QByteArray::fromStdString(History.FileText()), Failure);
}
