#pragma once
// Small text routines shared by every window and both programs.
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

// The general exception of the shared routines; its message is shown as it stands.
class RuxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's decimal conversion error.
class EConvertError : public RuxError {
 public:
  using RuxError::RuxError;
};

QString RemoveNulChars(const QString& Text);
int32_t StrToIntOrZero(const std::string& Text);  // throws EConvertError on a non-number
int32_t HexToInt(const std::string& Text);        // throws RuxError "Ne HEX <text>"
int64_t HexToInt64(const std::string& Text);
// Cuts the text before the first Sep off S into Head, removing one character at the cut;
// without Sep, Head takes all of S and S becomes empty.
void SplitHead(std::string& S, const std::string& Sep, std::string& Head);
