#pragma once
// The log record decoder: one module log record (61 bytes live, any length when
// reopened from a saved log) becomes rows of the event log.
//
// Record groups plug in without touching this frame:
//  - the record-type table in LogDecoder.cpp sends each type to one group
//    (TRecordGroup); the group's entry function is declared in LogRecordGroups.h and
//    defined in the group's own file (AlarmPanelRecords.cpp, ...);
//  - the entry gets a TLogRecordContext: read bytes with Ctx.Byte() and the other
//    bounds-safe readers, add rows with Ctx.AddRow(); a read past the end drops the
//    group's rows, and the frame still adds the "DATA" row and hands the record on;
//  - a group that throws loses nothing of the frame: its rows so far stay, and the
//    "DATA" row and CommLogAdd follow.
#include "LogFlags.h"
#include "LogRecordContext.h"
#include "LogRow.h"
#include "mytypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class TRecordGroup : uint8_t { None, AlarmPanel, Channel, SmsCall, Modem };

// Type and header length h: byte 0 below $59 is the type (h = 1); otherwise
// byte 0 x 256 + byte 1 (h = 2). Complete is false when the record is shorter than h.
struct TRecordType {
  uint16_t Type = 0;
  uint8_t H = 1;
  bool Complete = false;
};

TRecordType RecordTypeOf(const tduomenys& Record);
TRecordGroup RecordGroupOf(uint16_t Type);
// nullptr for a type without a group.
TGroupDecoder FindGroupDecoder(uint16_t Type);

class TLogDecoder {
 public:
  using TGroupLookup = std::function<TGroupDecoder(uint16_t Type)>;

  // The other services are set through Services() before the first record.
  TLogDecoder(TLogRowSink& Sink, PhraseLookup GetPhraseSafe, TFlags& Flags = ModuleFlags,
              TGroupLookup Lookup = FindGroupDecoder);

  // DateText: empty for live records, the saved time stamp for reopened ones.
  void DecodeLogRecord(const tduomenys& Record, bool Live, const std::string& DateText);
  // A reopened saved log starts with fresh SMS coding of its own; live records keep theirs.
  void StartSavedLog() { savedSms_ = TSmsCodingState{}; }

  TDecoderState& State() { return state_; }
  TLogDecoderServices& Services() { return services_; }

 private:
  void runGroup(const tduomenys& record, const TRecordType& type, bool live, bool full,
                const std::string& dateText);

  TLogRowSink& sink_;
  TLogDecoderServices services_;
  TFlags& flags_;
  TGroupLookup lookup_;
  TDecoderState state_;
  TSmsCodingState savedSms_;
  std::vector<TLogRow> rows_;
};
