#pragma once
// A sink that records every row and live-record hand-over of the decoder.
#include "LogRow.h"
#include "ScriptedDialogs.h"

#include <string>
#include <vector>

// A row as the tests compare it: texts narrowed to Latin-1 ('?' for the rest, which a
// test reads from the Unicode texts).
struct TestLogRow {
  std::string Short;
  std::string Data;
  TColor Color = 0;
  uint16_t Category = 0;
  QString WideData{};
};

inline TestLogRow NarrowRow(const QString& Short, const QString& Data, TColor Color, uint16_t Category) {
  return {Short.toLatin1().toStdString(), Data.toLatin1().toStdString(), Color, Category, Data};
}

struct RecordedRow {
  TestLogRow row;
  std::string dateText;
  size_t dialogsBefore = 0;  // message boxes shown before the row reached the sink
};

struct CommLogEntry {
  bool live;
  tduomenys record;
};

class RecordingSink : public TLogRowSink {
 public:
  explicit RecordingSink(const ScriptedDialogs* dialogs = nullptr) : dialogs_(dialogs) {}

  void AddLogRow(const QString& Short, const QString& Data, TColor Color, uint16_t Category,
                 const std::string& DateText) override {
    rows.push_back({NarrowRow(Short, Data, Color, Category), DateText, dialogs_ ? dialogs_->shown.size() : 0});
  }
  void CommLogAdd(bool Live, const tduomenys& Record) override { commLog.push_back({Live, Record}); }

  void clear() {
    rows.clear();
    commLog.clear();
  }

  std::vector<RecordedRow> rows;
  std::vector<CommLogEntry> commLog;

 private:
  const ScriptedDialogs* dialogs_;
};
