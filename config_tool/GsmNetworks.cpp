/*
 * Reads the network reply records into entries and operator codes, and decodes and encodes the
 * radio technology in module control word 2. It plans which codes the write of all settings sends,
 * from the checked networks. It also holds the list model of found networks: nodes are kept in a
 * vector, changed through InsertSorted, Append and SetChecked, and each change is announced to
 * views through the model signals. Radio-button nodes are kept to at most one checked, and
 * check-box nodes are checked independently.
 */
#include "GsmNetworks.h"

#include "CommonRoutines.h"

#include <algorithm>
#include <charconv>

namespace {
constexpr uint8_t AsciiZero = '0';

// A status sent as an ASCII digit counts as its number.
uint8_t StatusValue(uint8_t Byte) { return Byte >= AsciiZero ? static_cast<uint8_t>(Byte - AsciiZero) : Byte; }

// Used for the optional trailing bytes, which a 29-byte record lacks.
uint8_t ByteOr(const tduomenys& Record, size_t Pos, uint8_t Fallback) {
  return Pos < Record.size() ? Record[Pos] : Fallback;
}

constexpr uint8_t LowSixBits = 0x3F;
}  // namespace

std::string PrintableField(const tduomenys& Record, ByteField Field) {
  if (Record.size() <= Field.Pos) return {};
  // The length is cut to what the record holds: a 25-byte record gives only 3 bytes of the Code
  // field {22, 7}.
  const size_t length = std::min(Field.Length, Record.size() - Field.Pos);
  return PrintableText(BytesToStrRange(Record, Field.Pos, length), true);
}

std::optional<NetworkEntry> ParseNetworkEntry(const tduomenys& Record) {
  using L = NetworkEntryLayout;
  if (Record.size() < L::Size) return std::nullopt;
  NetworkEntry entry;
  entry.Index = Record[L::Index];
  const uint8_t status = Record[L::Status];
  entry.HoldsNetwork = status != NoNetworkStatus && status != ErasedNetworkStatus;
  // A status of 0 or 255 marks an empty slot, which is returned with only Index set.
  if (!entry.HoldsNetwork) return entry;
  entry.Status = StatusValue(status);
  entry.Name = PrintableField(Record, L::Name);
  entry.Code = PrintableField(Record, L::Code);
  // The raw ExtraB byte is tested before masking; a record without ExtraB reads 0, so it is not
  // hidden.
  entry.Hidden = ByteOr(Record, L::ExtraB, 0) == HiddenEntryMark;
  entry.Extra[0] = ByteOr(Record, L::ExtraA, 0) & LowSixBits;
  entry.Extra[1] = ByteOr(Record, L::ExtraB, 0) & LowSixBits;
  return entry;
}

std::string SelectedNetworkCode(const tduomenys& Record) { return PrintableField(Record, SelectedNetworkLayout::Code); }

std::string PriorityNetworkCode(const tduomenys& Record) { return PrintableField(Record, NetworkPriorityLayout::Code); }

std::optional<RadioTechnology> ParseModuleCr2(const tduomenys& Record) {
  if (Record.size() < ModuleCr2Layout::Size) return std::nullopt;
  // The bytes are big-endian: 80 00 00 20 gives 0x80000020.
  uint32_t word = (uint32_t{Record[0]} << 24) | (uint32_t{Record[1]} << 16) | (uint32_t{Record[2]} << 8) | Record[3];
  // An erased word counts as 0, so the example above reads as Auto, not G4.
  if (word & ModuleCr2Layout::ErasedBit) word = 0;
  const uint32_t bits = word & ModuleCr2Layout::RadioMask;
  for (const RadioWord& r : RadioWords)
    if (r.Bits == bits) return r.Technology;
  return RadioTechnology::Auto;
}

uint32_t ModuleCr2Word(RadioTechnology Technology) {
  for (const RadioWord& r : RadioWords)
    if (r.Technology == Technology) return r.Bits;
  return 0;
}

int64_t OperatorNumber(const std::string& Code) {
  int64_t value = 0;
  const char* last = Code.data() + Code.size();
  const auto [end, error] = std::from_chars(Code.data(), last, value);
  // The whole code must parse: "24601" gives 24601, while "2460a" and "" give 0.
  return error == std::errc() && end == last ? value : 0;
}

NetworkWritePlan PlanNetworkWrite(bool HasPriorityList, bool SelectedNetworkKnown, bool AutoChosen,
                                  const std::vector<std::string>& CheckedCodes) {
  NetworkWritePlan plan;
  // A slot past the checked codes, or any slot when the choice is automatic, gets an empty code.
  auto codeAt = [&](size_t N) { return AutoChosen || N >= CheckedCodes.size() ? std::string() : CheckedCodes[N]; };
  // The priority list takes precedence; with neither command known, Kind stays None and Codes
  // stays empty. For example, two checked codes give [a, b, "", "", ""].
  if (HasPriorityList) {
    plan.Kind = NetworkWritePlan::Command::PriorityList;
    for (size_t i = 0; i < NetworkPrioritySlotCount; ++i) plan.Codes.push_back(codeAt(i));
  } else if (SelectedNetworkKnown) {
    plan.Kind = NetworkWritePlan::Command::SelectedNetwork;
    plan.Codes.push_back(codeAt(0));
  }
  return plan;
}

// ---------------------------------------------------------------------------

GsmNetworkModel::GsmNetworkModel(QObject* parent) : QAbstractListModel(parent) {}

int GsmNetworkModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent has no child rows.
  return parent.isValid() ? 0 : static_cast<int>(nodes_.size());
}

QVariant GsmNetworkModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const GsmNetworkNode& node = Node(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return TextOf ? TextOf(node) : node.Name;
    case Qt::CheckStateRole:
      return node.Checked ? Qt::Checked : Qt::Unchecked;
    case CheckTypeRole:
      return static_cast<int>(node.CheckType);
    default:
      return {};
  }
}

bool GsmNetworkModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole) return false;
  // Only Qt::Checked counts as checked; a partial state is taken as unchecked.
  const bool checked = value.toInt() == Qt::Checked;
  // A radio button is unchecked only by checking another one.
  if (!checked && Node(index.row()).CheckType == NodeCheckType::RadioButton) return false;
  SetChecked(index.row(), checked);
  return true;
}

Qt::ItemFlags GsmNetworkModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void GsmNetworkModel::Clear() {
  if (nodes_.empty()) return;
  beginResetModel();
  nodes_.clear();
  endResetModel();
}

bool GsmNetworkModel::InsertSorted(const GsmNetworkNode& NewNode) {
  // Nodes are compared by number, not by text: "0123" collides with "123", and two non-numeric
  // codes (both 0) collide. With 24601 and 24602 listed, 24605 is appended at the end, while 24601
  // returns false.
  const int64_t number = OperatorNumber(NewNode.Code);
  size_t at = nodes_.size();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const int64_t listed = OperatorNumber(nodes_[i].Code);
    if (listed == number) return false;
    if (listed > number) {
      at = i;
      break;
    }
  }
  beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
  nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at), NewNode);
  endInsertRows();
  // SetChecked is repeated for a checked node so the other radio buttons get unchecked and views
  // are told.
  if (NewNode.Checked) SetChecked(static_cast<int>(at), true);
  return true;
}

// Neither sorted nor checked for duplicates.
int GsmNetworkModel::Append(const GsmNetworkNode& NewNode) {
  const int row = rowCount();
  beginInsertRows({}, row, row);
  nodes_.push_back(NewNode);
  endInsertRows();
  if (NewNode.Checked) SetChecked(row, true);
  return row;
}

int GsmNetworkModel::FindCode(const std::string& Code) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].Code == Code) return static_cast<int>(i);
  return -1;
}

void GsmNetworkModel::SetChecked(int Row, bool Checked) {
  // Rows out of range are ignored.
  if (Row < 0 || Row >= rowCount()) return;
  GsmNetworkNode& node = nodes_[static_cast<size_t>(Row)];
  node.Checked = Checked;
  if (Checked && node.CheckType == NodeCheckType::RadioButton) {
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (static_cast<int>(i) != Row && nodes_[i].CheckType == NodeCheckType::RadioButton) nodes_[i].Checked = false;
    // Any radio-button row may have changed, so the whole range is reported.
    emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
  } else {
    emit dataChanged(index(Row), index(Row), {Qt::CheckStateRole});
  }
}

std::string GsmNetworkModel::SelectedCode(int N) const {
  // The checked list is rebuilt on each call.
  const std::vector<std::string> codes = CheckedCodes();
  return N >= 0 && static_cast<size_t>(N) < codes.size() ? codes[static_cast<size_t>(N)] : std::string();
}

std::vector<std::string> GsmNetworkModel::CheckedCodes() const {
  std::vector<std::string> codes;
  for (const GsmNetworkNode& node : nodes_)
    if (node.Checked) codes.push_back(node.Code);
  return codes;
}
