#pragma once
// The rows of the event-log window, in the order they were added, and which of them
// the filter boxes let through. Hidden rows keep their place: checking a box again
// shows them where they were.
#include "LogRow.h"

#include <QString>

#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

// One row as the table shows it; made from the store when a row is painted or copied.
struct TStoredLogRow {
  QString DateText;
  QString Short;
  QString Data;
  TColor Color = 0;
  uint16_t Category = 0;
};

enum class TLogColumn : uint8_t { DateText, Short, Data };

// A run of rows, First to Last inclusive.
struct TRowRange {
  size_t First;
  size_t Last;
};

// Texts in large blocks, each kept unit for unit as it was given: a text whose every unit
// is below 0x100 one byte a unit, any other as its UTF-16 units (a lone surrogate of a cut
// SMS included). A text is never split between blocks, so each is one contiguous piece.
// Blocks never move: appending costs the same at any size.
class TTextArena {
 public:
  struct TRef {
    uint32_t Block = 0;
    uint32_t Offset = 0;  // in bytes
    uint32_t Units = 0;   // with WideUnits set: two bytes a unit
  };
  TRef Add(QStringView Text);
  QString Text(TRef Ref) const;
  // Appends the text less its NUL characters.
  void AppendWithoutNul(TRef Ref, QString& Out) const;
  static size_t Length(TRef Ref) { return Ref.Units & ~WideUnits; }
  void Clear();  // and lets go of the blocks
  size_t HeldBytes() const;

 private:
  static constexpr uint32_t WideUnits = uint32_t{1} << 31;
  const char* Bytes(TRef Ref) const { return reinterpret_cast<const char*>(blocks_[Ref.Block].get()) + Ref.Offset; }
  TRef Reserve(size_t Bytes, size_t Alignment);

  // char16_t, so that a wide text may be read in place; a narrow one is read as bytes.
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  std::vector<uint32_t> sizes_;  // in bytes
  uint32_t used_ = 0;  // bytes of the last block
};

// The rows of the event-log window in the order they were added. A row keeps its Data
// text in the arena and refers to its date text and to its label (Short, colour and
// category together) by number: both repeat from row to row and are kept once.
class TLogRowStore {
 public:
  TLogRowStore();
  // Appends the row; its position among the visible rows, or nullopt when it is hidden.
  std::optional<size_t> Append(QStringView DateText, QStringView Short, QStringView Data, TColor Color,
                               uint16_t Category);
  // Deletes every row and lets go of the memory they held.
  void Clear();
  // Memory held for rows and their indexes, about.
  size_t HeldBytes() const;

  size_t Count() const { return rows_.size(); }
  TStoredLogRow Row(size_t Index) const;
  QString Text(size_t Index, TLogColumn Column) const;
  TColor Color(size_t Index) const { return labels_[rows_[Index].Label].Color; }
  uint16_t Category(size_t Index) const { return labels_[rows_[Index].Label].Category; }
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

  // DateText TAB Short TAB Data CR LF for each row shown at the given visible positions
  // (ranges sorted and not overlapping), in table order; NUL characters are left out.
  QString CopyText(const std::vector<TRowRange>& VisibleRanges) const;

  // Which rows stay selected when the filter changes: Selected holds visible positions
  // (sorted, not overlapping) under the old filter; the result, the positions of those
  // rows that are still visible under the new one, as runs.
  std::vector<TRowRange> SetFilterKeepingSelection(const TLogFilter& Filter, const std::vector<TRowRange>& Selected);

 private:
  struct TLabel {
    QString Short;
    TColor Color;
    uint16_t Category;
  };
  struct TRow {
    TTextArena::TRef Data;
    uint32_t Date;
    uint32_t Label;
  };
  // Rows in fixed blocks: appending never moves the rows already held.
  class TRowBlocks {
   public:
    void push_back(const TRow& Row);
    const TRow& operator[](size_t Index) const { return blocks_[Index >> Shift][Index & Mask]; }
    size_t size() const { return size_; }
    void clear();
    size_t HeldBytes() const;
    // Calls Visit(Index, Row) for every row in order, a block at a time.
    template <typename TVisit>
    void ForEach(TVisit Visit) const {
      for (size_t first = 0, block = 0; first < size_; first += Mask + 1, ++block) {
        const TRow* rows = blocks_[block].get();
        const size_t count = std::min(Mask + 1, size_ - first);
        for (size_t i = 0; i < count; ++i) Visit(first + i, rows[i]);
      }
    }

   private:
    static constexpr size_t Shift = 16;
    static constexpr size_t Mask = (size_t{1} << Shift) - 1;
    std::vector<std::unique_ptr<TRow[]>> blocks_;
    size_t size_ = 0;
  };

  uint32_t LabelOf(QStringView Short, TColor Color, uint16_t Category);
  uint32_t DateOf(QStringView DateText);
  size_t LineLength(size_t Index) const;
  void AppendLine(size_t Index, QString& Out) const;

  TTextArena texts_;
  TRowBlocks rows_;
  std::vector<TLabel> labels_;
  std::vector<uint8_t> labelVisible_;
  std::unordered_map<size_t, std::vector<uint32_t>> labelsByHash_;
  std::vector<TTextArena::TRef> dates_;
  QString lastDate_;
  uint32_t lastLabel_ = UINT32_MAX;
  std::vector<uint32_t> visible_;  // ascending store indexes
  TLogFilter filter_;
};
