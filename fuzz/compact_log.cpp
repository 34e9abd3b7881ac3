// Input: the bytes of a compact-log file. Checks that a file read whole writes back the
// same bytes, that a damaged one keeps a whole-record prefix, that every event gives one
// line, and that the input cut into block replies adds only whole events.
#include "RUXx_LogDecompressor.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool Holds) {
  if (!Holds) std::abort();
}

void ReadAsFile(const QByteArray& Input) {
  tLogDecompressor log;
  QString error;
  const bool whole = log.LoadFromBytes(Input, &error);
  Check(whole == error.isEmpty());
  Check(log.EventCount == log.Events.size());
  QByteArray written;
  Check(log.SaveToBytes(written));
  Check(whole ? written == Input : Input.startsWith(written) && written.size() < Input.size());
  log.DecodeAll();
  Check(log.Lines.size() == log.Events.size());
}

void ReadAsBlockReplies(const QByteArray& Input) {
  constexpr qsizetype ReplySize = 63;
  tLogDecompressor log;
  uint32_t lengths = 0;
  for (qsizetype pos = 0; pos < Input.size(); pos += ReplySize) {
    const QByteArray chunk = Input.mid(pos, ReplySize);
    const tduomenys packet(chunk.begin(), chunk.end());
    if (log.AddRecord(packet)) lengths += packet[2];
  }
  Check(log.TotalBytes == lengths);
  for (const tMLCEvent& event : log.Events) Check(event.Data.size() <= 59);
  log.DecodeAll();
  Check(log.Lines.size() == log.EventCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray input(reinterpret_cast<const char*>(Data), qsizetype(Size));
  ReadAsFile(input);
  ReadAsBlockReplies(input);
  return 0;
}
