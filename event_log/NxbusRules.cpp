/*
 * Parses the NXBUS rule file into rules and legend groups, and matches NXBUS frames against those
 * rules. ParseText splits the text at CR, LF or CRLF and passes each line to ParseLine. A "#" line
 * appends a new rule and clears the current group; a "." line goes to parseKeyLine, which writes
 * into the latest rule. A filter key makes its group current, creating the group on first use, so
 * later color and checked lines of the same rule also reach that group. MatchNxbusRule tries the
 * rules in file order, and LoadNxbusRuleFile reads a file into the rules and collects the lines
 * that failed.
 */
#include "NxbusRules.h"

#include "UnitEil.h"

#include <QFile>

#include <algorithm>
#include <string_view>

namespace {
enum class TRuleKey { Bytes, Checked, Color, Filter, Mask, ModuleMask, SInt };

struct TRuleKeyName {
  std::string_view Name;  // lower case
  TRuleKey Key;
};

// Must stay in ascending name order, because findKey searches it with lower_bound; keysAscend
// checks this when the code is compiled.
constexpr TRuleKeyName RuleKeys[] = {
    {"bytes", TRuleKey::Bytes},   {"checked", TRuleKey::Checked},       {"color", TRuleKey::Color},
    {"filter", TRuleKey::Filter}, {"mask", TRuleKey::Mask},             {"modulemask", TRuleKey::ModuleMask},
    {"sint", TRuleKey::SInt},
};

constexpr bool keysAscend() {
  for (size_t i = 1; i < std::size(RuleKeys); ++i)
    if (!(RuleKeys[i - 1].Name < RuleKeys[i].Name)) return false;
  return true;
}
static_assert(keysAscend(), "rule keys must be sorted for the lookup");

// Only A to Z are lowered before the binary search, so ".ModuleMask" finds "modulemask"; a key
// that is not listed gives nullptr.
const TRuleKeyName* findKey(const std::string& Key) {
  std::string lower = Key;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const auto* end = std::end(RuleKeys);
  const auto* it = std::lower_bound(std::begin(RuleKeys), end, std::string_view(lower),
                                    [](const TRuleKeyName& k, std::string_view name) { return k.Name < name; });
  // lower_bound returns the first name that is not smaller than the key, so the equality test is
  // needed: "col" lands on "color" but is rejected.
  return it != end && it->Name == lower ? it : nullptr;
}

// Blanks and control characters, as the platform's Trim.
bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trim(std::string_view Text) {
  size_t first = 0, last = Text.size();
  while (first < last && isTrimmed(Text[first])) ++first;
  while (last > first && isTrimmed(Text[last - 1])) --last;
  return std::string(Text.substr(first, last - first));
}

constexpr char CommentMark = '/';
constexpr char RuleMark = '#';
constexpr char KeyMark = '.';
constexpr char ValueMark = ':';
}  // namespace

bool TNxbusRules::ParseLine(const std::string& Line) {
  // Leading blanks are not trimmed, so " #x" counts as an unknown line and is accepted without
  // effect, like any other first character.
  if (Line.empty() || Line[0] == CommentMark) return true;
  if (Line[0] == RuleMark) {
    tNxbusParser rule;
    // The name is the rest of the line as it stands, with no trimming.
    rule.Name = Line.substr(1);
    rules_.push_back(std::move(rule));
    // A new rule drops the link to the previous rule's group, so its color and checked lines
    // cannot recolour or check that group.
    currentGroup_ = NoGroup;
    return true;
  }
  if (Line[0] == KeyMark) return parseKeyLine(Line);
  return true;
}

bool TNxbusRules::parseKeyLine(const std::string& Line) {
  const size_t colon = Line.find(ValueMark);
  // The key is taken untrimmed from between '.' and ':', so ".color : 0xFF" gives the key "color "
  // and the line is ignored. A line with no colon gets an empty value.
  const std::string key = colon == std::string::npos ? Line.substr(1) : Line.substr(1, colon - 1);
  const std::string value = colon == std::string::npos ? std::string() : trim(std::string_view(Line).substr(colon + 1));
  const TRuleKeyName* known = findKey(key);
  if (!known) return true;

  // A key line that comes before any rule succeeds only for "checked"; every other known key then
  // makes the line fail.
  if (rules_.empty()) return known->Key == TRuleKey::Checked;
  tNxbusParser& rule = rules_.back();
  // A RuxError thrown by a hex conversion makes the line fail. Each assignment runs only after its
  // conversion has returned, so a failed line leaves the field unchanged.
  try {
    switch (known->Key) {
      case TRuleKey::Bytes: rule.Bytes = HexToBytes(value); break;
      case TRuleKey::Mask: rule.Mask = HexToBytes(value); break;
      case TRuleKey::ModuleMask: rule.ModuleMask = HexToBytes(value); break;
      case TRuleKey::SInt: rule.SInt = HexToBytes(value); break;
      case TRuleKey::Filter:
        rule.Filter = value;
        currentGroup_ = groupNamed(value);
        break;
      case TRuleKey::Color: {
        const TColor color = static_cast<TColor>(HexToInt64(value));
        rule.Color = color;
        // A later rule with the same filter name recolours the shared group again, so the last
        // color line read wins for the legend.
        if (currentGroup_ != NoGroup) groups_[currentGroup_].Color = color;
        break;
      }
      case TRuleKey::Checked:
        // The value is never read: any "checked" line sets the current group on. With no current
        // group the line does nothing.
        if (currentGroup_ != NoGroup) groups_[currentGroup_].Checked = true;
        break;
    }
  } catch (const RuxError&) {
    return false;
  }
  return true;
}

// The search is exact and case-sensitive. A new group starts with colour 0, unchecked, at the next
// index.
size_t TNxbusRules::groupNamed(const std::string& Name) {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].Name == Name) return i;
  groups_.push_back(tNxbusFilter{Name, 0, false});
  return groups_.size() - 1;
}

std::vector<std::string> TNxbusRules::ParseText(std::string_view Text) {
  std::vector<std::string> failed;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = Text.size();
    const std::string line(Text.substr(start, end - start));
    if (!ParseLine(line)) failed.push_back(line);
    // Each of CR, LF and CRLF ends a line. "a\n\rb" gives "a", then an empty line, then "b";
    // ParseLine accepts the empty line.
    start = end;
    if (start < Text.size() && Text[start] == '\r') ++start;
    if (start < Text.size() && Text[start] == '\n') ++start;
  }
  return failed;
}

bool TNxbusRules::MatchNxbusRule(const tduomenys& Frame, std::string& Name, std::string& Group,
                                 TColor& Color) const {
  for (const tNxbusParser& rule : rules_) {
    // A rule with no bytes, or with more bytes than the frame holds, is skipped.
    if (rule.Bytes.empty() || rule.Bytes.size() > Frame.size()) continue;
    bool agrees = true;
    for (size_t j = 0; j < rule.Bytes.size() && agrees; ++j) {
      // A set Mask bit hides that frame bit, and a missing mask byte hides nothing. Example: Bytes
      // 10, Mask 0F, frame byte 1A gives 1A & F0 = 10, which agrees.
      const uint8_t ignored = j < rule.Mask.size() ? rule.Mask[j] : 0;
      agrees = static_cast<uint8_t>(Frame[j] & ~ignored) == rule.Bytes[j];
    }
    if (!agrees) continue;
    Name = rule.Name;
    Group = rule.Filter;
    Color = rule.Color;
    return true;
  }
  return false;
}

void TNxbusRules::SetGroupChecked(size_t Group, bool On) {
  if (Group < groups_.size()) groups_[Group].Checked = On;
}

QString NxbusProblemsMessage(const QStringList& Problems, const QString& NotListed) {
  QStringList listed;
  for (const QString& problem : Problems.first(std::min<qsizetype>(Problems.size(), ListedNxbusProblems)))
    listed << (problem.size() > ListedNxbusProblemChars ? problem.left(ListedNxbusProblemChars) + u'\u2026' : problem);
  // With 12 problems the message has the first 10 lines and then NotListed followed by " 2". A
  // 150-character line is cut to 100 characters plus an ellipsis.
  if (Problems.size() > ListedNxbusProblems) listed << NotListed + u' ' + QString::number(Problems.size() - ListedNxbusProblems);
  return listed.join(u'\n');
}

TNxbusLoadResult LoadNxbusRuleFile(const QString& Path, TNxbusRules& Rules) {
  TNxbusLoadResult result;
  QFile file(Path);
  // A missing file returns an empty result, so the caller cannot tell it apart from an empty file.
  if (!file.exists()) return result;
  if (!file.open(QIODevice::ReadOnly)) {
    result.FileError = file.errorString();
    return result;
  }
  const QByteArray text = file.readAll();
  // The rules are appended to those Rules already holds; nothing is cleared first.
  result.FailedLines = Rules.ParseText(std::string_view(text.constData(), static_cast<size_t>(text.size())));
  return result;
}
