/*
 * Reads and writes the SN/IMEI list, a text file of tab-separated name, serial number and IMEI
 * lines, where a line starting with '/' is no record. AddToSnImeiFile reads the whole file, splits
 * it into lines and appends a record when the serial is new and the IMEI valid. Only then does it
 * rewrite the file atomically with CR LF breaks. Production numbers live under the keys
 * PhoneNumber1 upward, read through a caller's function.
 */
#include "ServiceTools.h"

#include "SafeSave.h"
#include "UnitEil.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
constexpr char Tab = '\t';
constexpr std::string_view ProductionNumberKeyStem = "PhoneNumber";

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool ReadTextFile(const QString& Path, std::string& Text, QString& Reason) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) {
    Reason = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  // The device error is checked after readAll so that a partly read file is not taken for the
  // whole.
  if (file.error() != QFileDevice::NoError) {
    Reason = file.errorString();
    return false;
  }
  Text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool SaveLines(const QString& Path, const std::vector<std::string>& Lines, TSaveFailure* Failure) {
  return SaveBytesAtomically(Path, QByteArray::fromStdString(JoinTextLines(Lines)), Failure);
}
}  // namespace

std::vector<std::string> SplitTextLines(std::string_view Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Text.size()) {
    const size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(Text.substr(start));
      break;
    }
    lines.emplace_back(Text.substr(start, end - start));
    // Breaks are handled as in IniFile but not remembered; JoinTextLines puts CR LF after each
    // line, so a round trip turns every break into CR LF.
    start = end + (Text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) text += line + "\r\n";
  return text;
}

bool IsSnImeiRecordLine(std::string_view Line) { return !Line.empty() && Line.front() != '/'; }

tIMEIFile ParseSnImeiLine(std::string Line) {
  const std::string tab(1, Tab);
  tIMEIFile module;
  SplitHead(Line, tab, module.Name);
  SplitHead(Line, tab, module.SerialNumber);
  SplitHead(Line, tab, module.Imei);
  return module;
}

tIMEIFiles ParseSnImeiList(const std::vector<std::string>& Lines) {
  tIMEIFiles modules;
  for (const std::string& line : Lines)
    if (IsSnImeiRecordLine(line)) modules.push_back(ParseSnImeiLine(line));
  return modules;
}

bool ImeiIsValid(std::string_view Imei) { return !Imei.empty() && Imei.find('\0') == std::string_view::npos; }

std::string SnImeiField(std::string_view Text) {
  std::string field(Text);
  // Bytes below a space, tab and line breaks among them, become spaces, so a value can never split
  // a field or a line.
  std::replace_if(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }, ' ');
  return field;
}

std::string SnImeiRecordLine(const tIMEIFile& Module) {
  return SnImeiField(Module.Name) + Tab + SnImeiField(Module.SerialNumber) + Tab + SnImeiField(Module.Imei) + Tab;
}

SnImeiOutcome AddSnImeiRecord(std::vector<std::string>& Lines, const tIMEIFile& Module) {
  const std::string serial = SnImeiField(Module.SerialNumber);
  const tIMEIFiles listed = ParseSnImeiList(Lines);
  // Serials are compared after the same cleaning as written ones. This check precedes the IMEI
  // test, so a listed module gives AlreadyListed even with an empty IMEI.
  if (std::any_of(listed.begin(), listed.end(), [&](const tIMEIFile& m) { return m.SerialNumber == serial; }))
    return SnImeiOutcome::AlreadyListed;
  if (!ImeiIsValid(Module.Imei)) return SnImeiOutcome::NotAdded;
  Lines.push_back(SnImeiRecordLine(Module));
  return SnImeiOutcome::Added;
}

bool EnsureSnImeiFile(const QString& Path, TSaveFailure* Failure) {
  if (QFileInfo::exists(Path)) return true;
  return SaveLines(Path, {std::string(SnImeiHeader)}, Failure);
}

SnImeiFileResult AddToSnImeiFile(const QString& Path, const tIMEIFile& Module) {
  using Status = SnImeiFileResult::Status;
  SnImeiFileResult result;
  std::string text;
  if (!ReadTextFile(Path, text, result.ReadReason)) {
    result.What = Status::ReadFailed;
    return result;
  }
  // A file holding a zero byte is left untouched and reported Malformed.
  if (text.find('\0') != std::string::npos) {
    result.What = Status::Malformed;
    return result;
  }
  std::vector<std::string> lines = SplitTextLines(text);
  result.Outcome = AddSnImeiRecord(lines, Module);
  // Only an added record rewrites the file; AlreadyListed and NotAdded end as Saved without
  // writing.
  if (result.Outcome == SnImeiOutcome::Added && !SaveLines(Path, lines, &result.SaveFailure)) {
    result.What = Status::WriteFailed;
    return result;
  }
  result.What = Status::Saved;
  return result;
}

std::string ProductionNumberKey(int N) { return std::string(ProductionNumberKeyStem) + std::to_string(N); }

bool IsProductionNumber(std::string_view Text) { return Text.size() == ProductionNumberLength; }

std::vector<std::string> ReadProductionNumbers(const std::function<std::string(const std::string& Key)>& Read) {
  std::vector<std::string> numbers;
  for (int n = 1; n <= ProductionNumberCount; ++n) {
    std::string number = Read(ProductionNumberKey(n));
    // Values of the wrong length are skipped, so the list may be shorter than
    // ProductionNumberCount and its positions need not match key numbers.
    if (IsProductionNumber(number)) numbers.push_back(std::move(number));
  }
  return numbers;
}

std::vector<std::pair<std::string, std::string>> ProductionNumbersToWrite(const std::vector<std::string>& Items) {
  std::vector<std::pair<std::string, std::string>> writes;
  const size_t count = std::min(Items.size(), static_cast<size_t>(ProductionNumberCount));
  for (size_t i = 0; i < count; ++i)
    if (IsProductionNumber(Items[i])) writes.emplace_back(ProductionNumberKey(static_cast<int>(i) + 1), Items[i]);
  return writes;
}

std::string TrimModemText(std::string_view Text) {
  const auto first = std::find_if_not(Text.begin(), Text.end(), IsBlankOrControl);
  const auto last = std::find_if_not(Text.rbegin(), Text.rend(), IsBlankOrControl).base();
  // Bytes up to a space are trimmed at both ends, while bytes from 0x80 stay because the test is
  // unsigned. "\r\nOK\r\n" gives "OK", and an all-blank text gives an empty string.
  return first < last ? std::string(first, last) : std::string();
}
