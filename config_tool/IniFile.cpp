/*
 * Keeps an ini file as its list of text lines, read once by the constructor, so comments, blank
 * lines and unknown entries survive a write. Find scans the lines for a section and a key inside
 * it; Value and the Read methods go through it, and ReadBool goes through ReadInteger. WriteString
 * edits the lines in memory and sets changed_. It replaces a key's line, inserts after the
 * section's last non-blank line, or appends a new section. Save joins the lines with the file's
 * first line break and replaces the file in one step.
 */
#include "IniFile.h"

#include "GccFalseWarnings.h"
#include "SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {
std::string Trimmed(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// Compares bytes case-blind; the size test comes first so std::equal never reads past the end of
// b.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "[Name]" gives Name; other lines nullopt.
std::optional<std::string> SectionName(const std::string& line) {
  // Text after the first ']' is ignored, so "[ Main ] ; note" gives "Main". "[]" gives an empty
  // name and "[Main" gives nullopt.
  std::string t = Trimmed(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  size_t close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Trimmed(t.substr(1, close - 1));
}

bool IsComment(const std::string& t) { return !t.empty() && (t.front() == ';' || t.front() == '#'); }

// "Key=Value" gives Key (trimmed); other lines nullopt.
std::optional<std::string> KeyOf(const std::string& line) {
  std::string t = Trimmed(line);
  if (t.empty() || IsComment(t)) return std::nullopt;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return Trimmed(t.substr(0, eq));
}

// Only called on lines KeyOf accepted, so an '=' is there. One matching pair of quotes is
// stripped: "'a b'" gives a b, while "\"a b'" stays as it is.
std::string ValueOf(const std::string& line) {
  std::string v = Trimmed(line.substr(line.find('=') + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

// A value or name must not break the line structure of the file.
std::string OneLine(std::string s) {
  std::replace_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return s;
}
}  // namespace

// The sign and the hex prefix are taken off by hand because from_chars accepts neither "0x" nor
// '+'. For "-$1F", negative is set, "1F" parses in base 16 to 31, and the result is -31. "12abc"
// stops short of the end and "0x" alone leaves no digits; both give nullopt.
std::optional<long long> ParseIniInteger(const std::string& Text) {
  std::string t = Trimmed(Text);
  bool negative = false;
  size_t pos = 0;
  if (pos < t.size() && (t[pos] == '-' || t[pos] == '+')) negative = t[pos++] == '-';
  int base = 10;
  if (t.compare(pos, 1, "$") == 0) {
    base = 16;
    pos += 1;
  } else if (t.compare(pos, 2, "0x") == 0 || t.compare(pos, 2, "0X") == 0) {
    base = 16;
    pos += 2;
  }
  if (pos >= t.size()) return std::nullopt;
  long long value = 0;
  const char* first = t.data() + pos;
  const char* last = t.data() + t.size();
  auto [end, error] = std::from_chars(first, last, value, base);
  if (error != std::errc() || end != last) return std::nullopt;
  return negative ? -value : value;
}

IniFile::IniFile(QString Path) : path_(std::move(Path)) {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  // Lines end at CR LF, LF or a lone CR, whichever the editor of the file wrote.
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines_.emplace_back(text.substr(start));
      break;
    }
    // In "x\r\ny" the break at 1 is CR LF, so lineEnd_ becomes "\r\n", "x" is kept and the scan
    // resumes at "y".
    const size_t breakLength = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    // Only the first break is remembered; a file without any keeps "\n". A final break adds no
    // empty line, since Save writes a break after every line.
    if (lines_.empty()) lineEnd_ = std::string(text.substr(end, breakLength));
    lines_.emplace_back(text.substr(start, end - start));
    start = end + breakLength;
  }
}

IniFile::Found IniFile::Find(const std::string& Section, const std::string& Key) const {
  Found found;
  bool inside = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (auto name = SectionName(lines_[i])) {
      // Any later section header ends the search, so keys in a repeated section of the same name
      // further down are never seen.
      if (inside) break;  // the first section of that name is the one used
      inside = SameName(*name, Section);
      if (inside) found.sectionLine = found.lastContentLine = i;
      continue;
    }
    if (!inside) continue;
    // Comment lines count as content and blank lines do not, so an insert lands before the blank
    // lines that separate sections.
    if (!Trimmed(lines_[i]).empty()) found.lastContentLine = i;
    if (found.keyLine == npos) {
      auto key = KeyOf(lines_[i]);
      if (key && SameName(*key, Key)) found.keyLine = i;
    }
  }
  return found;
}

std::optional<std::string> IniFile::Value(const std::string& Section, const std::string& Key) const {
  Found found = Find(Section, Key);
  if (found.keyLine == npos) return std::nullopt;
  return ValueOf(lines_[found.keyLine]);
}

std::string IniFile::ReadString(const std::string& Section, const std::string& Key, const std::string& Default) const {
  return Value(Section, Key).value_or(Default);
}

long long IniFile::ReadInteger(const std::string& Section, const std::string& Key, long long Default) const {
  auto text = Value(Section, Key);
  if (!text) return Default;
  return ParseIniInteger(*text).value_or(Default);
}

bool IniFile::ReadBool(const std::string& Section, const std::string& Key, bool Default) const {
  return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& Section, const std::string& Key, const std::string& Value) {
  // An unchanged value leaves the lines and changed_ alone, so Changed stays false.
  if (this->Value(Section, Key) == OneLine(Value)) return;
  changed_ = true;
  std::string line = OneLine(Key) + "=" + OneLine(Value);
  Found found = Find(Section, Key);
  if (found.keyLine != npos) {
    // The key spelling already in the file is kept, but spaces around '=' and quotes of the old
    // value are dropped.
    std::string existingKey = *KeyOf(lines_[found.keyLine]);
    lines_[found.keyLine] = existingKey + "=" + OneLine(Value);
    return;
  }
  if (found.sectionLine != npos) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found.lastContentLine + 1), line);
    return;
  }
  while (!lines_.empty() && Trimmed(lines_.back()).empty()) lines_.pop_back();
  if (!lines_.empty()) lines_.emplace_back();
  RUX_LITERAL_BEFORE_STRING_BEGIN
  lines_.push_back("[" + OneLine(Section) + "]");
  RUX_LITERAL_BEFORE_STRING_END
  lines_.push_back(line);
}

bool IniFile::Save(TSaveFailure* Failure) const {
  // Every line, the last included, gets lineEnd_, so a file lacking a final break gains one.
  if (!CreateFolderPath(QFileInfo(path_).absolutePath(), Failure)) return false;
  QByteArray bytes;
  for (const std::string& line : lines_) {
    bytes.append(line.data(), static_cast<qsizetype>(line.size()));
    bytes.append(lineEnd_.data(), static_cast<qsizetype>(lineEnd_.size()));
  }
  return SaveBytesAtomically(path_, bytes, Failure);
}
