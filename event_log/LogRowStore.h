#pragma once
// The rows of the event-log window, in the order they were added, and which of them
// the filter boxes let through. Hidden rows keep their place: checking a box again
// shows them where they were.
#include "LogRow.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The filter boxes of the event-log window.
enum class TLogFilterBox : uint8_t {
  SystemEvents,  // TntCheckBox2
  Call,          // TntCheckBox9
  Sms,           // TntCheckBox1
  GprsChannel1,  // TntCheckBox3
  GprsChannel2,  // TntCheckBox4
  TechInfo,      // TntCheckBox8
  AlarmServer,   // TntCheckBox5
  NxbusFullArs,  // TntCheckBox15
  RawData,       // TntCheckBox12
  InputOutput,   // TntCheckBox10
  Keybus,        // TntCheckBox6
  Serial,        // TntCheckBox11
  RemoteServer,  // TntCheckBox13
  Count
};
constexpr size_t LogFilterBoxCount = static_cast<size_t>(TLogFilterBox::Count);

class TLogFilter {
 public:
  // The states the boxes have when the window opens.
  TLogFilter();
  bool Checked(TLogFilterBox Box) const { return checked_[static_cast<size_t>(Box)]; }
  void SetChecked(TLogFilterBox Box, bool On) { checked_[static_cast<size_t>(Box)] = On; }
  // Whether rows of Category pass; a category without a box always passes.
  bool RowVisible(uint16_t Category) const;

 private:
  std::array<bool, LogFilterBoxCount> checked_{};
};

// Texts are already widened for the table.
struct TStoredLogRow {
  QString DateText;
  QString Short;
  QString Data;
  TColor Color = 0;
  uint16_t Category = 0;
};

class TLogRowStore {
 public:
  // Appends the row; its position among the visible rows, or nullopt when it is hidden.
  std::optional<size_t> Append(TStoredLogRow Row);
  void Clear();

  size_t Count() const { return rows_.size(); }
  const TStoredLogRow& Row(size_t Index) const { return rows_[Index]; }
  // A row that does not exist counts as visible.
  bool RowVisible(size_t Index) const;

  size_t VisibleCount() const { return visible_.size(); }
  size_t RowOfVisible(size_t VisiblePos) const { return visible_[VisiblePos]; }
  std::optional<size_t> VisiblePosOf(size_t Index) const;
  // Position of the first visible row at or after store index Index; VisibleCount()
  // when there is none.
  size_t FirstVisibleFrom(size_t Index) const;

  const TLogFilter& Filter() const { return filter_; }
  // Takes the new box states and re-evaluates every row.
  void SetFilter(const TLogFilter& Filter);
  void ApplyRowFilter();

  // DateText TAB Short TAB Data CR LF for each of Rows (store indexes) in table order,
  // whatever the order given; NUL characters are left out.
  QString CopyText(std::vector<size_t> Rows) const;

 private:
  std::vector<TStoredLogRow> rows_;
  std::vector<size_t> visible_;  // ascending
  TLogFilter filter_;
};
