#pragma once
// NXBUS rules of nxbusparser.txt: byte patterns with masks that name and colour frames
// of NXBUS log records, and the groups they belong to (the legend of the event-log
// window).
//
// File lines: empty or "/..." ignored; "#<name>" starts a rule; ".<key>:<value>" sets a
// field of the latest rule (key in any letter case, value trimmed): bytes, mask,
// modulemask, sint (hex), filter (group name), color (hex 0x00BBGGRR), checked.
#include "LogRow.h"
#include "mytypes.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

struct tNxbusParser {
  std::string Name;
  tduomenys Bytes;  // no bytes: never matches
  tduomenys Mask;   // bits of the frame byte that are ignored
  TColor Color = 0;
  std::string Filter;  // group name
  tduomenys ModuleMask;
  tduomenys SInt;
};

// A group's row in the legend is its index.
struct tNxbusFilter {
  std::string Name;
  TColor Color = 0;
  bool Checked = false;
};

inline constexpr const char* NxbusRuleFileName = "nxbusparser.txt";
inline constexpr const char* NxbusRuleErrorPrefix = "Klaida atidarinejant faila nxbusparser.txt : ";

class TNxbusRules {
 public:
  // Handles one line (without its line end); false when the line failed. A failing
  // line changes nothing.
  bool ParseLine(const std::string& Line);
  // Every line of Text in order; returns the lines that failed, as read.
  std::vector<std::string> ParseText(std::string_view Text);

  // The first rule, in file order, whose pattern agrees with the start of Frame. The
  // results are written only on a match.
  bool MatchNxbusRule(const tduomenys& Frame, std::string& Name, std::string& Group, TColor& Color) const;

  const std::vector<tNxbusParser>& Rules() const { return rules_; }
  const std::vector<tNxbusFilter>& Groups() const { return groups_; }
  void SetGroupChecked(size_t Group, bool On);

 private:
  bool parseKeyLine(const std::string& Line);
  size_t groupNamed(const std::string& Name);

  std::vector<tNxbusParser> rules_;
  std::vector<tNxbusFilter> groups_;
  static constexpr size_t NoGroup = static_cast<size_t>(-1);
  size_t currentGroup_ = NoGroup;  // set by the latest rule's filter line
};

struct TNxbusLoadResult {
  std::vector<std::string> FailedLines;  // as read
  QString FileError;                     // set when the file exists but cannot be read
};

// Reads the rule file into Rules; a missing file gives no rules and no failures.
TNxbusLoadResult LoadNxbusRuleFile(const QString& Path, TNxbusRules& Rules);

// The one message about the file's problems, one a line, that fits a small screen: the
// first ListedNxbusProblems of them, each cut to ListedNxbusProblemChars characters, then
// NotListed and the count of the rest.
inline constexpr int ListedNxbusProblems = 10;
inline constexpr int ListedNxbusProblemChars = 100;
QString NxbusProblemsMessage(const QStringList& Problems, const QString& NotListed);
