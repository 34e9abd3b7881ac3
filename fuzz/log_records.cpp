// Input: one settings byte (bit 0: LOGFULL), then records, each as a control byte
// (bit 7: live, bit 6: a new saved log starts here), a length byte and that many bytes
// (fewer at the end of the input). Checks the frame's promises after every record.
#include "Dialogs.h"
#include "GccFalseWarnings.h"
#include "LogDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class CheckingSink : public TLogRowSink {
 public:
  void AddLogRow(const QString& Short, const QString& Data, TColor Color, uint16_t Category,
                 const std::string& DateText) override {
    lastShort = Short;
    lastData = Data;
    lastCategory = Category;
    ++rows;
  }
  void CommLogAdd(bool Live, const tduomenys& Record) override {
    ++handedOver;
    lastLive = Live;
    lastRecord = Record;
  }

  QString lastShort, lastData;
  uint16_t lastCategory = 0;
  size_t rows = 0, handedOver = 0;
  bool lastLive = false;
  tduomenys lastRecord;
};

void require(bool condition) {
  if (!condition) std::abort();
}

// Some frames match a rule, so the rule paths of the groups run too.
bool matchSomeFrames(const tduomenys& frame, std::string& name, std::string& group, TColor& color) {
  if (frame.empty() || (frame[0] & 0x03) != 0x01) return false;
  name = "rule";
  group = "group";
  color = 0x00FF00;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentDialogs dialogs;
  SetAppDialogs(&dialogs);
  if (size == 0) return 0;

  TFlags flags;
  flags.LogFull = data[0] & 1;
  CheckingSink sink;
  const auto phrase = [](int n) {
    RUX_LITERAL_BEFORE_STRING_BEGIN
    return "P" + std::to_string(n);
    RUX_LITERAL_BEFORE_STRING_END
  };
  TLogDecoder decoder(sink, phrase, flags);
  decoder.Services().MatchNxbusRule = matchSomeFrames;
  decoder.Services().AlarmServerHost = "HOST";

  size_t pos = 1;
  while (pos + 2 <= size) {
    uint8_t control = data[pos];
    size_t length = data[pos + 1];
    pos += 2;
    if (length > size - pos) length = size - pos;
    tduomenys record(data + pos, data + pos + length);
    pos += length;

    bool live = control & 0x80;
    if (control & 0x40) decoder.StartSavedLog();
    size_t rowsBefore = sink.rows, handedBefore = sink.handedOver;
    decoder.DecodeLogRecord(record, live, live ? "" : "saved");

    if (record.empty()) {
      require(sink.rows == rowsBefore && sink.handedOver == handedBefore);
      continue;
    }
    require(sink.handedOver == handedBefore + 1 && sink.lastLive == live && sink.lastRecord == record);
    if (!live || flags.LogFull)
      require(sink.lastShort == "DATA" && sink.lastCategory == DataRowCategory && sink.lastData == QString::fromLatin1(BytesToHex(record)));
  }
  return 0;
}
