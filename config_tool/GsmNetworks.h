#pragma once
// GSM network choice: the records of the network replies, the list of networks the
// module found (a model for the GSM Networks page), and the values written back.
#include "mytypes.h"

#include <QAbstractListModel>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ByteField {
  size_t Pos;
  size_t Length;
};

// $46, one entry of the module's network list.
struct NetworkEntryLayout {
  static constexpr size_t Index = 0;  // 0-7
  static constexpr size_t Status = 1;
  static constexpr ByteField Name{2, 20};
  static constexpr ByteField Code{22, 7};
  static constexpr size_t Size = 29;
  // Two bytes some modules add after the code; only read when the record has them.
  static constexpr size_t ExtraA = 29;
  static constexpr size_t ExtraB = 30;
};
static_assert(NetworkEntryLayout::Code.Pos + NetworkEntryLayout::Code.Length == NetworkEntryLayout::Size);

// $A1: the one selected network; $A3: a priority slot (index first, then the code).
struct SelectedNetworkLayout {
  static constexpr ByteField Code{0, 7};
};
struct NetworkPriorityLayout {
  static constexpr size_t Slot = 0;  // 0-4
  static constexpr ByteField Code{1, 7};
};
inline constexpr int NetworkEntryCount = 8;
inline constexpr int NetworkPrioritySlotCount = 5;

// $A8 / $28: module control word 2, big-endian; bits 4-5 choose the radio technology.
struct ModuleCr2Layout {
  static constexpr size_t Size = 4;
  static constexpr uint32_t ErasedBit = 0x80000000u;
  static constexpr uint32_t RadioMask = 0x30;
};
enum class RadioTechnology : uint8_t { Auto, G2, G4 };
struct RadioWord {
  RadioTechnology Technology;
  uint32_t Bits;
};
inline constexpr RadioWord RadioWords[] = {
    {RadioTechnology::Auto, 0x00},
    {RadioTechnology::G2, 0x10},
    {RadioTechnology::G4, 0x20},
};

// Status values of an entry that holds no network.
inline constexpr uint8_t NoNetworkStatus = 0;
inline constexpr uint8_t ErasedNetworkStatus = 255;
// A listed network of this status is shown with phrase 54 after its name.
inline constexpr uint8_t MarkedNetworkStatus = 2;
// An entry whose byte ExtraB is this character is not listed.
inline constexpr uint8_t HiddenEntryMark = '9';

struct NetworkEntry {
  uint8_t Index = 0;
  bool HoldsNetwork = false;  // false: the slot is empty, nothing to list
  bool Hidden = false;        // carries HiddenEntryMark
  uint8_t Status = 0;         // ASCII digits already taken as numbers
  std::string Name;           // printable bytes, single-byte text of the module
  std::string Code;           // numeric operator code, 5 to 7 digits
  uint8_t Extra[2] = {0, 0};
};

// Printable bytes of a field, unprintable ones dropped; a record cut short gives the
// bytes it carries.
std::string PrintableField(const tduomenys& Record, ByteField Field);
// Nullopt for a record shorter than NetworkEntryLayout::Size.
std::optional<NetworkEntry> ParseNetworkEntry(const tduomenys& Record);
std::string SelectedNetworkCode(const tduomenys& Record);
std::string PriorityNetworkCode(const tduomenys& Record);
// Nullopt for a record shorter than 4 bytes.
std::optional<RadioTechnology> ParseModuleCr2(const tduomenys& Record);
uint32_t ModuleCr2Word(RadioTechnology Technology);
// The number of an operator code; a code that is no number counts 0.
int64_t OperatorNumber(const std::string& Code);

// What the write of all settings sends for the network choice.
struct NetworkWritePlan {
  enum class Command : uint8_t { None, SelectedNetwork, PriorityList } Kind = Command::None;
  std::vector<std::string> Codes;  // one for $21, five for $23
};
// CheckedCodes: the codes of the checked networks, in list order.
NetworkWritePlan PlanNetworkWrite(bool HasPriorityList, bool SelectedNetworkKnown, bool AutoChosen,
                                  const std::vector<std::string>& CheckedCodes);

enum class NodeCheckType : uint8_t { RadioButton, CheckBox };

struct GsmNetworkNode {
  uint8_t Status = 0;
  QString Name;
  std::string Code;
  uint8_t Extra[2] = {0, 0};
  NodeCheckType CheckType = NodeCheckType::RadioButton;
  bool Checked = false;
};

// The list of networks. Checking a radio-button node unchecks the other radio-button
// nodes; check-box nodes are checked on their own.
class GsmNetworkModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // The size of a node's data in the list the page was first drawn with.
  static constexpr int NodeDataSize = 16;
  static constexpr int CheckTypeRole = Qt::UserRole + 1;

  explicit GsmNetworkModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The shown text of a node; the node's name when unset.
  std::function<QString(const GsmNetworkNode&)> TextOf;

  const GsmNetworkNode& Node(int Row) const { return nodes_[static_cast<size_t>(Row)]; }
  void Clear();
  // Inserted before the first node whose code is a greater number; false, with nothing
  // added, when a node with the same number is listed.
  bool InsertSorted(const GsmNetworkNode& Node);
  int Append(const GsmNetworkNode& Node);
  // The row whose code equals Code exactly, or -1.
  int FindCode(const std::string& Code) const;
  void SetChecked(int Row, bool Checked);
  // Code of the N-th checked node (from 0), in list order; empty when fewer are checked.
  std::string SelectedCode(int N) const;
  std::vector<std::string> CheckedCodes() const;

 private:
  std::vector<GsmNetworkNode> nodes_;
};
