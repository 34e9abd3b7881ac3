#pragma once
// Drives the decoder with alarm-panel records and compares the rows they give.
#include "LogDecoder.h"
#include "ScriptedDialogs.h"
#include "test_decoder_frame_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace alarm_test {

// Live: LOGFULL off; LiveFull: LOGFULL on; Saved: reopened from a file (always full).
enum class Mode { Live, LiveFull, Saved };

inline const char* ModeName(Mode mode) {
  return mode == Mode::Live ? "live" : mode == Mode::LiveFull ? "live LOGFULL" : "saved";
}

struct Row {
  std::string Short;
  std::string Data;
  TColor Color = 0;
  uint16_t Category = 0;
  friend bool operator==(const Row&, const Row&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{\"" << row.Short << "\", \"" << row.Data << "\", 0x" << std::hex << row.Color << ", 0x"
               << row.Category << std::dec << "}";
  }
};
using Rows = std::vector<Row>;

// A live record: 61 bytes, the given head and zeros after it.
inline tduomenys Live(std::initializer_list<uint8_t> head) {
  tduomenys record(61, 0);
  std::copy(head.begin(), head.end(), record.begin());
  return record;
}

// A live record with Bytes placed from position Pos on.
inline tduomenys LiveWith(tduomenys record, size_t pos, std::initializer_list<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<ptrdiff_t>(pos));
  return record;
}

// One NXBUS rule as the rule file gives it: pattern, ignored bits, name, group, colour.
struct NxbusRule {
  tduomenys bytes, mask;
  std::string name, group;
  TColor color;
};

// One record in one mode and the rows it must give.
struct Case {
  const char* name;
  tduomenys record;
  Mode mode;
  Rows want;
};

class AlarmRecords : public ::testing::Test {
 protected:
  AlarmRecords() {
    decoder.Services().MatchNxbusRule = [this](const tduomenys& frame, std::string& name, std::string& group,
                                               TColor& color) { return matchRule(frame, name, group, color); };
  }

  // The group's rows (the frame's "DATA" row left out).
  Rows decode(const tduomenys& record, Mode mode) {
    sink.clear();
    flags.LogFull = mode == Mode::LiveFull;
    decoder.DecodeLogRecord(record, mode != Mode::Saved, mode == Mode::Saved ? "saved" : "");
    Rows rows;
    for (const RecordedRow& recorded : sink.rows)
      if (recorded.row.Short != "DATA")
        rows.push_back({recorded.row.Short, recorded.row.Data, recorded.row.Color, recorded.row.Category});
    return rows;
  }

  void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(decode(c.record, c.mode), c.want) << c.name << ", " << ModeName(c.mode);
  }

  std::vector<NxbusRule> rules;
  ScriptedDialogs dialogs;
  RecordingSink sink{&dialogs};
  TFlags flags;
  TLogDecoder decoder{sink, [](int n) { return "P" + std::to_string(n); }, flags};

 private:
  bool matchRule(const tduomenys& frame, std::string& name, std::string& group, TColor& color) const {
    for (const NxbusRule& rule : rules) {
      if (rule.bytes.empty() || rule.bytes.size() > frame.size()) continue;
      bool agrees = true;
      for (size_t j = 0; j < rule.bytes.size() && agrees; ++j) {
        uint8_t ignored = j < rule.mask.size() ? rule.mask[j] : 0;
        agrees = (frame[j] & ~ignored) == rule.bytes[j];
      }
      if (!agrees) continue;
      name = rule.name;
      group = rule.group;
      color = rule.color;
      return true;
    }
    return false;
  }
};

}  // namespace alarm_test
