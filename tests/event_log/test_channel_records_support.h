#pragma once
// Drives the decoder with channel, alarm-server and remote records and shows the rows of
// the record's group as comparable texts.
#include "LogDecoder.h"
#include "test_decoder_frame_support.h"
#include "test_texts_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Normal: live with LOGFULL off; LiveFull: live with LOGFULL on; Reopened: read back from
// a saved log with LOGFULL off (full mode, but the setting itself is off).
enum class Mode { Normal, LiveFull, Reopened };

// "Short | Data | colour | category", colour as six hex digits.
inline std::string RowText(const TestLogRow& Row) {
  char tail[32];
  std::snprintf(tail, sizeof tail, " | %06X | %u", static_cast<unsigned>(Row.Color), static_cast<unsigned>(Row.Category));
  return Row.Short + " | " + Row.Data + tail;
}

inline std::string RowText(const std::string& Short, const std::string& Data, TColor Color, uint16_t Category) {
  return RowText(TestLogRow{Short, Data, Color, Category, {}});
}

// Record of Type (one or two type bytes) followed by Payload, exactly that long.
inline tduomenys ChannelRecord(uint16_t Type, const std::string& Payload = {}) {
  tduomenys record;
  if (Type > 0xFF) record.push_back(static_cast<uint8_t>(Type >> 8));
  record.push_back(static_cast<uint8_t>(Type & 0xFF));
  record.insert(record.end(), Payload.begin(), Payload.end());
  return record;
}

class ChannelRecords : public ::testing::Test {
 protected:
  // The group's rows of one record; the "DATA" row that full mode adds is checked and left out.
  std::vector<std::string> decode(const tduomenys& Record, Mode M = Mode::Normal) {
    flags.LogFull = M == Mode::LiveFull;
    const bool live = M != Mode::Reopened;
    sink.clear();
    decoder.DecodeLogRecord(Record, live, live ? "" : "01.02.2020 10:11:12");
    std::vector<std::string> rows;
    for (const RecordedRow& r : sink.rows) rows.push_back(RowText(r.row));
    if (M != Mode::Normal) {
      EXPECT_FALSE(rows.empty());
      if (rows.empty()) return rows;
      EXPECT_EQ(rows.back(), RowText("DATA", BytesToHex(Record), DataRowColor, DataRowCategory));
      rows.pop_back();
    }
    return rows;
  }

  RecordingSink sink;
  TFlags flags;
  TLogDecoder decoder{sink, PhraseStub(), flags};
};
