#include "LogRowStore.h"

#include <algorithm>

namespace {
using B = TLogFilterBox;

// A category range and the box (or both boxes) that must be checked for its rows.
struct TCategoryBoxes {
  uint16_t First;
  uint16_t Last;
  TLogFilterBox Box;
  TLogFilterBox AlsoBox = TLogFilterBox::Count;  // Count: no second box
};

constexpr TCategoryBoxes CategoryBoxes[] = {
    {3, 3, B::SystemEvents},
    {4, 7, B::AlarmServer},
    {8, 11, B::Keybus},
    {12, 17, B::Sms},
    {18, 25, B::GprsChannel1},
    {26, 33, B::GprsChannel2},
    {34, 34, B::TechInfo},
    {35, 36, B::Call},
    {38, 39, B::InputOutput},
    {40, 45, B::Serial},
    {46, 48, B::RawData, B::Serial},
    {51, 51, B::GprsChannel1},
    {52, 52, B::GprsChannel2},
    {54, 54, B::RawData},
    {55, 55, B::TechInfo},
    {56, 56, B::GprsChannel1},
    {57, 57, B::GprsChannel2},
    {62, 67, B::Serial},
    {73, 76, B::RemoteServer},
    {88, 88, B::AlarmServer},
    {DataRowCategory, DataRowCategory, B::RawData},
    {0x5909, 0x5909, B::NxbusFullArs},
};

constexpr bool rangesAscendAndDoNotOverlap() {
  for (size_t i = 0; i < std::size(CategoryBoxes); ++i) {
    if (CategoryBoxes[i].First > CategoryBoxes[i].Last) return false;
    if (i > 0 && CategoryBoxes[i - 1].Last >= CategoryBoxes[i].First) return false;
  }
  return true;
}
static_assert(rangesAscendAndDoNotOverlap(), "category ranges must be sorted for the lookup");

const TCategoryBoxes* boxesOf(uint16_t Category) {
  const auto* end = std::end(CategoryBoxes);
  const auto* it = std::lower_bound(std::begin(CategoryBoxes), end, Category,
                                    [](const TCategoryBoxes& range, uint16_t c) { return range.Last < c; });
  return it != end && it->First <= Category ? it : nullptr;
}

constexpr TLogFilterBox CheckedAtStart[] = {B::SystemEvents, B::Call,         B::Sms,        B::GprsChannel1,
                                            B::GprsChannel2, B::TechInfo,     B::AlarmServer};
}  // namespace

TLogFilter::TLogFilter() {
  for (TLogFilterBox box : CheckedAtStart) SetChecked(box, true);
}

bool TLogFilter::RowVisible(uint16_t Category) const {
  const TCategoryBoxes* range = boxesOf(Category);
  if (!range) return true;
  if (!Checked(range->Box)) return false;
  return range->AlsoBox == TLogFilterBox::Count || Checked(range->AlsoBox);
}

std::optional<size_t> TLogRowStore::Append(TStoredLogRow Row) {
  const bool visible = filter_.RowVisible(Row.Category);
  rows_.push_back(std::move(Row));
  if (!visible) return std::nullopt;
  visible_.push_back(rows_.size() - 1);
  return visible_.size() - 1;
}

void TLogRowStore::Clear() {
  rows_.clear();
  visible_.clear();
}

bool TLogRowStore::RowVisible(size_t Index) const {
  return Index >= rows_.size() || filter_.RowVisible(rows_[Index].Category);
}

std::optional<size_t> TLogRowStore::VisiblePosOf(size_t Index) const {
  auto it = std::lower_bound(visible_.begin(), visible_.end(), Index);
  if (it == visible_.end() || *it != Index) return std::nullopt;
  return static_cast<size_t>(it - visible_.begin());
}

size_t TLogRowStore::FirstVisibleFrom(size_t Index) const {
  return static_cast<size_t>(std::lower_bound(visible_.begin(), visible_.end(), Index) - visible_.begin());
}

void TLogRowStore::SetFilter(const TLogFilter& Filter) {
  filter_ = Filter;
  ApplyRowFilter();
}

void TLogRowStore::ApplyRowFilter() {
  visible_.clear();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (filter_.RowVisible(rows_[i].Category)) visible_.push_back(i);
}

QString TLogRowStore::CopyText(std::vector<size_t> Rows) const {
  std::sort(Rows.begin(), Rows.end());
  Rows.erase(std::unique(Rows.begin(), Rows.end()), Rows.end());
  QString text;
  for (size_t index : Rows) {
    if (index >= rows_.size()) continue;
    const TStoredLogRow& row = rows_[index];
    QString line = row.DateText + u'\t' + row.Short + u'\t' + row.Data;
    line.remove(QChar(u'\0'));
    text += line + QStringLiteral("\r\n");
  }
  return text;
}
