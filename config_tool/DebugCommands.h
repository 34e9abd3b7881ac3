#pragma once
// The debug command box's history: the last 30 commands sent, most recent first, kept
// in DebugSmsCommands.txt in the program folder, one line per row.
#include "SafeSave.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

inline constexpr size_t DebugCommandRows = 30;
inline constexpr const char* DebugCommandFileName = "DebugSmsCommands.txt";

class TDebugCommandHistory {
 public:
  using Rows = std::array<std::string, DebugCommandRows>;

  const Rows& Commands() const { return rows_; }
  const std::string& Row(size_t Index) const { return rows_.at(Index); }

  // Puts Command into row 0; an earlier row with the same text, or else the last row,
  // gives up its place. An empty command changes nothing (false).
  bool Remember(const std::string& Command);
  // The first 30 lines go into rows 0 to 29; rows without a line keep their text.
  void Load(const std::vector<std::string>& Lines);
  // Always 30 lines, row 0 first, empty rows as empty lines; a line break inside a
  // command becomes a blank so each row stays one line.
  std::string FileText() const;

 private:
  Rows rows_;
};

// A missing file leaves History as it is and is no error; Reason is the platform's.
bool LoadDebugCommandFile(const QString& Path, TDebugCommandHistory& History, QString* Reason);
// Replaces the file whole; on failure the old file stays.
bool SaveDebugCommandFile(const QString& Path, const TDebugCommandHistory& History, TSaveFailure* Failure);
