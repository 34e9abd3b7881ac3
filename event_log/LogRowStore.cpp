/*
 * Holds the event-log rows compactly and keeps the ascending list of visible store indexes in step
 * with the filter boxes. Append stores the label through LabelOf and the date through DateOf, puts
 * Data in the arena, and adds the row's index to visible_ when its label's cached visibility
 * allows. SetFilter recomputes one visibility flag per label, then rebuilds visible_ from the row
 * blocks. Copying and selection work on visible positions, which index visible_. Clear lets go of
 * every block and index.
 */
#include "LogRowStore.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
using B = TLogFilterBox;

// A category range and the box (or both boxes) that must be checked for its rows.
struct TCategoryBoxes {
  uint16_t First;
  uint16_t Last;
  TLogFilterBox Box;
  TLogFilterBox AlsoBox = TLogFilterBox::Count;  // Count: no second box
};

// Sorted by First so that boxesOf can search it by halves; a category in no range has no box.
// Categories 46 to 48 need both RawData and Serial checked.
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
// Checked when compiling: a range added out of order fails the build instead of making lookups
// miss it.
static_assert(rangesAscendAndDoNotOverlap(), "category ranges must be sorted for the lookup");

const TCategoryBoxes* boxesOf(uint16_t Category) {
  const auto* end = std::end(CategoryBoxes);
  // Finds the first range whose Last is at or above Category. Category 37 lands on {38, 39}, whose
  // First is above 37, so it gets nullptr.
  const auto* it = std::lower_bound(std::begin(CategoryBoxes), end, Category,
                                    [](const TCategoryBoxes& range, uint16_t c) { return range.Last < c; });
  return it != end && it->First <= Category ? it : nullptr;
}

// The other boxes start unchecked, because checked_ starts all false.
constexpr TLogFilterBox CheckedAtStart[] = {B::SystemEvents, B::Call,         B::Sms,        B::GprsChannel1,
                                            B::GprsChannel2, B::TechInfo,     B::AlarmServer};
}  // namespace

TLogFilter::TLogFilter() {
  for (TLogFilterBox box : CheckedAtStart) SetChecked(box, true);
}

bool TLogFilter::RowVisible(uint16_t Category) const {
  const TCategoryBoxes* range = boxesOf(Category);
  // Categories outside every range, such as 0 or 37, pass whatever the boxes say.
  if (!range) return true;
  if (!Checked(range->Box)) return false;
  // AlsoBox left as Count means the one box decides; otherwise both boxes must be checked.
  return range->AlsoBox == TLogFilterBox::Count || Checked(range->AlsoBox);
}

namespace {
// Empties a container and gives back its memory (assigning {} keeps the capacity).
template <typename T>
void Release(T& Container) {
  T().swap(Container);
}

constexpr size_t TextBlockBytes = size_t{1} << 20;

// Latin-1 bytes, except NUL, as UTF-16 units.
void AppendLatin1WithoutNul(const char* Text, size_t Length, QString& Out) {
  std::string_view rest(Text, Length);
  // Each NUL ends a piece: "ab\0c" appends "ab" here, and "c" is appended after the loop.
  for (size_t nul; (nul = rest.find('\0')) != std::string_view::npos; rest.remove_prefix(nul + 1))
    Out.append(QLatin1StringView(rest.data(), static_cast<qsizetype>(nul)));
  Out.append(QLatin1StringView(rest.data(), static_cast<qsizetype>(rest.size())));
}

void AppendWithoutNul(QStringView Text, QString& Out) {
  for (qsizetype nul; (nul = Text.indexOf(QChar(u'\0'))) >= 0; Text = Text.sliced(nul + 1)) Out.append(Text.first(nul));
  Out.append(Text);
}
}  // namespace

// Bytes of room at the end of the last block, or in a new one; their place.
TTextArena::TRef TTextArena::Reserve(size_t Bytes, size_t Alignment) {
  // Rounds used_ up to Alignment, so 5 bytes used with alignment 2 becomes 6 and a wide text
  // starts on a char16_t boundary.
  used_ = static_cast<uint32_t>((used_ + Alignment - 1) / Alignment * Alignment);
  if (blocks_.empty() || used_ + Bytes > sizes_.back()) {
    // A new block is at least TextBlockBytes and larger for a bigger text, so a text never
    // straddles blocks; what is left in the old block stays unused.
    const size_t size = std::max(TextBlockBytes, Bytes);
    // Half the byte count, rounded up, in char16_t units covers an odd size.
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>((size + 1) / 2));
    sizes_.push_back(static_cast<uint32_t>(size));
    used_ = 0;
  }
  // Units stays 0 here; Add fills it in once it knows the form.
  const TRef ref{static_cast<uint32_t>(blocks_.size() - 1), used_, 0};
  used_ += static_cast<uint32_t>(Bytes);
  return ref;
}

TTextArena::TRef TTextArena::Add(QStringView Text) {
  const auto units = static_cast<size_t>(Text.size());
  // A text whose units are all below 0x100 is stored one byte a unit, half the size. The WideUnits
  // bit tells Text and AppendWithoutNul which form to read.
  const bool narrow = QtPrivate::isLatin1(Text);
  TRef ref = narrow ? Reserve(units, 1) : Reserve(units * sizeof(char16_t), alignof(char16_t));
  char* out = const_cast<char*>(Bytes(ref));
  if (narrow) {
    for (size_t i = 0; i < units; ++i) out[i] = static_cast<char>(Text.utf16()[i]);
    ref.Units = static_cast<uint32_t>(units);
  } else {
    std::memcpy(out, Text.utf16(), units * sizeof(char16_t));
    ref.Units = static_cast<uint32_t>(units) | WideUnits;
  }
  return ref;
}

QString TTextArena::Text(TRef Ref) const {
  const auto length = static_cast<qsizetype>(Length(Ref));
  if (Ref.Units & WideUnits) return QString(reinterpret_cast<const QChar*>(Bytes(Ref)), length);
  return QString::fromLatin1(Bytes(Ref), length);
}

void TTextArena::AppendWithoutNul(TRef Ref, QString& Out) const {
  const size_t length = Length(Ref);
  if (Ref.Units & WideUnits)
    ::AppendWithoutNul(QStringView(reinterpret_cast<const char16_t*>(Bytes(Ref)), static_cast<qsizetype>(length)), Out);
  else
    AppendLatin1WithoutNul(Bytes(Ref), length, Out);
}

void TTextArena::Clear() {
  Release(blocks_);
  Release(sizes_);
  used_ = 0;
}

size_t TTextArena::HeldBytes() const {
  // Counts each block at its full size, used or not.
  size_t bytes = blocks_.capacity() * sizeof(blocks_[0]) + sizes_.capacity() * sizeof(sizes_[0]);
  for (const uint32_t size : sizes_) bytes += size;
  return bytes;
}

void TLogRowStore::TRowBlocks::push_back(const TRow& Row) {
  // A block of 65536 rows is made only when size_ reaches a block boundary with no block there
  // yet. After clear, blocks_ is empty, so the first push makes one.
  if ((size_ & Mask) == 0 && (size_ >> Shift) == blocks_.size())
    blocks_.push_back(std::make_unique_for_overwrite<TRow[]>(Mask + 1));
  // Index 70000 lands in block 1, slot 4464.
  blocks_[size_ >> Shift][size_ & Mask] = Row;
  ++size_;
}

void TLogRowStore::TRowBlocks::clear() {
  Release(blocks_);
  size_ = 0;
}

size_t TLogRowStore::TRowBlocks::HeldBytes() const {
  // Every block is counted full, since each is made at Mask + 1 rows.
  return blocks_.capacity() * sizeof(blocks_[0]) + blocks_.size() * (Mask + 1) * sizeof(TRow);
}

TLogRowStore::TLogRowStore() = default;

uint32_t TLogRowStore::LabelOf(QStringView Short, TColor Color, uint16_t Category) {
  auto same = [&](uint32_t id) {
    const TLabel& label = labels_[id];
    return label.Color == Color && label.Category == Category && QStringView(label.Short) == Short;
  };
  // Rows in a row usually share a label, so the last one is tried before hashing. UINT32_MAX after
  // Clear fails the bound check.
  if (lastLabel_ < labels_.size() && same(lastLabel_)) return lastLabel_;
  // Colour and category are mixed into Short's hash. Different labels with equal hashes share one
  // id list, and same tells them apart.
  const size_t hash = qHash(Short, 0) ^ (size_t{Color} << 16) ^ Category;
  std::vector<uint32_t>& ids = labelsByHash_[hash];
  for (uint32_t id : ids)
    if (same(id)) return lastLabel_ = id;
  const auto id = static_cast<uint32_t>(labels_.size());
  labels_.push_back(TLabel{Short.toString(), Color, Category});
  // The new label's visibility is worked out once, under the current filter; rows look it up by
  // id.
  labelVisible_.push_back(filter_.RowVisible(Category));
  ids.push_back(id);
  return lastLabel_ = id;
}

uint32_t TLogRowStore::DateOf(QStringView DateText) {
  // Only a date that differs from the previous row's adds an entry, so rows with one stamp share
  // it. A date that returns after another is stored again.
  if (dates_.empty() || QStringView(lastDate_) != DateText) {
    dates_.push_back(texts_.Add(DateText));
    lastDate_ = DateText.toString();
  }
  return static_cast<uint32_t>(dates_.size() - 1);
}

std::optional<size_t> TLogRowStore::Append(QStringView DateText, QStringView Short, QStringView Data, TColor Color,
                                           uint16_t Category) {
  const uint32_t label = LabelOf(Short, Color, Category);
  rows_.push_back(TRow{texts_.Add(Data), DateOf(DateText), label});
  // A hidden row is still stored, so checking its box later brings it back in its place.
  if (!labelVisible_[label]) return std::nullopt;
  // Store indexes only grow, so visible_ stays ascending for the searches by halves.
  visible_.push_back(static_cast<uint32_t>(rows_.size() - 1));
  return visible_.size() - 1;
}

// Every index goes with its rows, memory included: a million stamped rows leave nothing held.
void TLogRowStore::Clear() {
  rows_.clear();
  texts_.Clear();
  Release(dates_);
  lastDate_ = QString();
  Release(labels_);
  Release(labelVisible_);
  Release(labelsByHash_);
  lastLabel_ = UINT32_MAX;
  Release(visible_);
}

size_t TLogRowStore::HeldBytes() const {
  size_t bytes = texts_.HeldBytes() + rows_.HeldBytes() + dates_.capacity() * sizeof(dates_[0]) +
                 labels_.capacity() * sizeof(TLabel) + labelVisible_.capacity() + visible_.capacity() * sizeof(uint32_t) +
                 static_cast<size_t>(lastDate_.capacity()) * sizeof(QChar);
  // An estimate of the hash table: a pointer a bucket, plus each entry's key, vector and ids.
  bytes += labelsByHash_.bucket_count() * sizeof(void*);
  for (const auto& [hash, ids] : labelsByHash_) bytes += sizeof(hash) + sizeof(ids) + ids.capacity() * sizeof(uint32_t);
  return bytes;
}

TStoredLogRow TLogRowStore::Row(size_t Index) const {
  const TRow& row = rows_[Index];
  const TLabel& label = labels_[row.Label];
  return {texts_.Text(dates_[row.Date]), label.Short, texts_.Text(row.Data), label.Color, label.Category};
}

QString TLogRowStore::Text(size_t Index, TLogColumn Column) const {
  const TRow& row = rows_[Index];
  switch (Column) {
    case TLogColumn::DateText: return texts_.Text(dates_[row.Date]);
    case TLogColumn::Short: return labels_[row.Label].Short;
    case TLogColumn::Data: return texts_.Text(row.Data);
  }
  return {};
}

bool TLogRowStore::RowVisible(size_t Index) const {
  return Index >= rows_.size() || labelVisible_[rows_[Index].Label];
}

std::optional<size_t> TLogRowStore::VisiblePosOf(size_t Index) const {
  // A hidden row has no entry, so the search lands on a larger index or the end and gives nullopt.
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
  // Visibility is kept per label, so a filter change makes one check per label, not per row.
  for (size_t id = 0; id < labels_.size(); ++id) labelVisible_[id] = filter_.RowVisible(labels_[id].Category);
  const uint8_t* labelVisible = labelVisible_.data();
  size_t shown = 0;
  // The first pass counts the shown rows so that visible_ is sized exactly. Clearing and shrinking
  // first lets the old buffer go, then the second pass fills it.
  rows_.ForEach([&](size_t, const TRow& row) { shown += labelVisible[row.Label]; });
  visible_.clear();
  visible_.shrink_to_fit();
  visible_.resize(shown);
  uint32_t* next = visible_.data();
  rows_.ForEach([&](size_t i, const TRow& row) {
    if (labelVisible[row.Label]) *next++ = static_cast<uint32_t>(i);
  });
}

std::vector<TRowRange> TLogRowStore::SetFilterKeepingSelection(const TLogFilter& Filter,
                                                               const std::vector<TRowRange>& Selected) {
  if (Selected.empty()) {
    SetFilter(Filter);
    return {};
  }
  // The old list maps old positions to store indexes; SetFilter builds a new visible_.
  const std::vector<uint32_t> before = std::move(visible_);
  SetFilter(Filter);
  // Both lists ascend by store index: one walk over them together finds each row's old
  // position, and the selected runs are met in the same order.
  std::vector<TRowRange> runs;
  auto range = Selected.begin();
  size_t old = 0;
  // Old visible [2, 5, 9], Selected {1, 2} (rows 5 and 9), new visible [5, 7, 9]. Row 5 was at 1,
  // so 0 is kept; row 7 was hidden; row 9 was at 2, so 2 is kept. The runs are {0, 0} and {2, 2}.
  for (size_t pos = 0; pos < visible_.size(); ++pos) {
    const uint32_t row = visible_[pos];
    while (old < before.size() && before[old] < row) ++old;
    // No old row lies at or after this one, so no later row was shown before.
    if (old == before.size()) break;
    if (before[old] != row) continue;
    while (range != Selected.end() && range->Last < old) ++range;
    // Past the last selected run nothing more can be kept.
    if (range == Selected.end()) break;
    if (range->First > old) continue;
    if (!runs.empty() && runs.back().Last + 1 == pos)
      runs.back().Last = pos;
    else
      runs.push_back({pos, pos});
  }
  return runs;
}

size_t TLogRowStore::LineLength(size_t Index) const {
  const TRow& row = rows_[Index];
  return TTextArena::Length(dates_[row.Date]) + static_cast<size_t>(labels_[row.Label].Short.size()) +
         TTextArena::Length(row.Data) + 4;
}

void TLogRowStore::AppendLine(size_t Index, QString& Out) const {
  const TRow& row = rows_[Index];
  texts_.AppendWithoutNul(dates_[row.Date], Out);
  Out += u'\t';
  AppendWithoutNul(labels_[row.Label].Short, Out);
  Out += u'\t';
  texts_.AppendWithoutNul(row.Data, Out);
  Out += QLatin1StringView("\r\n");
}

QString TLogRowStore::CopyText(const std::vector<TRowRange>& VisibleRanges) const {
  auto forEachRow = [&](auto Visit) {
    for (const TRowRange& range : VisibleRanges)
      for (size_t pos = range.First; pos <= range.Last && pos < visible_.size(); ++pos) Visit(visible_[pos]);
  };
  size_t length = 0;
  // The first pass sums the line lengths so that the text is reserved once; the second appends the
  // lines.
  forEachRow([&](size_t row) { length += LineLength(row); });
  QString text;
  text.reserve(static_cast<qsizetype>(length));
  forEachRow([&](size_t row) { AppendLine(row, text); });
  return text;
}
