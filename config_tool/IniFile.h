#pragma once
// Settings.ini: one small ini file that the tool reads and writes a key at a time.
// Every access opens the file afresh, so nothing is cached between accesses; sections
// and keys match whatever their letter case; lines the tool does not know are kept.
#include "SafeSave.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class IniFile {
 public:
  // Reads the file now; a missing or unreadable file reads as empty. Lines end at CR LF,
  // LF or a lone CR.
  explicit IniFile(QString Path);

  std::optional<std::string> Value(const std::string& Section, const std::string& Key) const;
  std::string ReadString(const std::string& Section, const std::string& Key, const std::string& Default) const;
  // Decimal, or hexadecimal written "$1F" / "0x1F"; anything else reads as Default.
  long long ReadInteger(const std::string& Section, const std::string& Key, long long Default) const;
  // Integers stored as Booleans: 0 is off, any other integer on.
  bool ReadBool(const std::string& Section, const std::string& Key, bool Default) const;

  // Changes the copy in memory; Save writes it.
  void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);
  // Whether a WriteString gave a key a value it did not hold.
  bool Changed() const { return changed_; }
  // Replaces the file atomically (the folder is created when missing), each line ended as
  // the file's first line was (LF for a new file); on failure the old file stays whole,
  // ErrorText says which file and why, Reason the platform's reason alone.
  bool Save(TSaveFailure* Failure = nullptr) const;

  const QString& Path() const { return path_; }

 private:
  struct Found {
    size_t sectionLine = npos;  // line of "[Section]"
    size_t keyLine = npos;      // line of "Key=..." inside it
    size_t lastContentLine = npos;  // last non-blank line of the section
  };
  static constexpr size_t npos = static_cast<size_t>(-1);

  Found Find(const std::string& Section, const std::string& Key) const;

  QString path_;
  std::vector<std::string> lines_;
  std::string lineEnd_ = "\n";
  bool changed_ = false;
};

// Parses an ini integer as the platform's lenient conversion does; nullopt for non-numbers.
std::optional<long long> ParseIniInteger(const std::string& Text);
