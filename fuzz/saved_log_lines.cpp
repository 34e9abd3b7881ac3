// Input: the deciphered text of a saved "_comm" file. Every line is parsed; a line that
// parses must write back and parse to the same record; then the whole file goes through
// the decoder as a reopened log does.
#include "Dialogs.h"
#include "GccFalseWarnings.h"
#include "LogDecoder.h"
#include "SavedLogLines.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
class CountingSink : public TLogRowSink {
 public:
  void AddLogRow(const QString&, const QString&, TColor, uint16_t, const std::string& DateText) override {
    ++rows;
    lastDateText = DateText;
  }
  void CommLogAdd(bool Live, const tduomenys&) override { recorded += Live; }
  size_t rows = 0, recorded = 0;
  std::string lastDateText;
};

void require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> splitLines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
      continue;
    }
    lines.back() += static_cast<char>(data[i]);
  }
  return lines;
}
// The line's last TAB-separated field, without the CR a line may end with.
std::string_view RecordField(std::string_view Line) {
  if (Line.ends_with('\r')) Line.remove_suffix(1);
  const size_t tab = Line.rfind('\t');
  return tab == std::string_view::npos ? Line : Line.substr(tab + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentDialogs dialogs;
  SetAppDialogs(&dialogs);
  const std::vector<std::string> lines = splitLines(data, size);

  size_t good = 0;
  for (const std::string& line : lines) {
    TSavedLogLine parsed;
    std::string error;
    if (!ParseSavedLogLine(line, parsed, error)) {
      require(!error.empty() || RecordField(line).size() < 2);  // empty: no whole byte
      continue;
    }
    ++good;
    require(!parsed.Record.empty());
    require(parsed.DateText.find('\t') == std::string::npos);
    TSavedLogLine again;
    require(ParseSavedLogLine(CommLogLine(parsed.DateText, parsed.Record), again, error));
    require(again.DateText == parsed.DateText && again.Record == parsed.Record);
  }

  TFlags flags;
  CountingSink sink;
  const auto phrase = [](int n) {
    RUX_LITERAL_BEFORE_STRING_BEGIN
    return "P" + std::to_string(n);
    RUX_LITERAL_BEFORE_STRING_END
  };
  TLogDecoder decoder(sink, phrase, flags);
  decoder.StartSavedLog();
  const TSavedLogReport report = DecodeSavedLog(lines, [&](const TSavedLogLine& line) {
    decoder.DecodeLogRecord(line.Record, false, line.DateText);
    require(sink.lastDateText == line.DateText);
  });
  require(report.Decoded == good);
  require(sink.rows >= report.Decoded);  // every reopened record has at least its "DATA" row
  require(sink.recorded == 0);
  return 0;
}
