#pragma once
// Which options of the main window an attached module has, by its kind, firmware
// number and firmware letter: one row per control, applied each time a module attaches.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Passes when the module's kind equals Kind and its firmware is Firmware or later
// (with Letter, when there is one, deciding between equal numbers), or when the
// module's kind is greater than Kind.
struct FirmwareGate {
  uint8_t Kind;
  int32_t Firmware;
  std::string_view Letter;
};

struct ModuleVersion {
  uint8_t Kind = 0;
  int32_t Firmware = 0;
  std::string Letter;
};

// With no module attached every gate passes.
bool GatePasses(const FirmwareGate& Gate, const std::optional<ModuleVersion>& Module);

enum class GateAction : uint8_t {
  ShowWhenFails,       // a notice: visible exactly when the gate fails
  MarkOnly,            // enabled either way; marked when the gate fails
  Show,                // visible exactly when the gate passes; no mark
  EnableAndMark,       // enabled when it passes, else disabled and marked
  EnablePaintAndMark,  // as EnableAndMark, painted in the window or the menu colour
  ShowAndMark,         // a panel: shown when it passes, else hidden and marked
  ThirdChoice,         // a list: its three choices when it passes, else no third one
};

struct GatedControl {
  FirmwareGate Gate;
  std::string_view Control;  // objectName
  GateAction Action;
};

inline constexpr FirmwareGate OldFirmwareNoticeGate{0, 2000, ""};
inline constexpr FirmwareGate LimitedTroubleSmsGate{0, 1135, ""};
inline constexpr FirmwareGate ControlViaGprsGate{1, 1037, ""};
inline constexpr FirmwareGate ExtendedOptionsGate{0, 2001, ""};
inline constexpr FirmwareGate ThirdChannelUseGate{0, 2040, ""};
inline constexpr FirmwareGate RadioTechnologyGate{2, 141, "c"};

// In the order the gates are tested. The protocol lists of the two channels are
// refilled apart from these rows, each protocol under its own gate.
inline constexpr auto FirmwareGateRows = std::to_array<GatedControl>({
    {OldFirmwareNoticeGate, "TntLabel8", GateAction::ShowWhenFails},
    {LimitedTroubleSmsGate, "TntCheckBox2", GateAction::MarkOnly},
    {ControlViaGprsGate, "TntGroupBox20", GateAction::Show},
    {ExtendedOptionsGate, "TntCheckBox4", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntCheckBox5", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntCheckBox6", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntCheckBox7", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntPanel2", GateAction::ShowAndMark},
    {ExtendedOptionsGate, "TntCheckBox8", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntEdit3", GateAction::EnablePaintAndMark},
    {ExtendedOptionsGate, "SMSEdit20", GateAction::EnablePaintAndMark},
    {ExtendedOptionsGate, "SMSEdit21", GateAction::EnablePaintAndMark},
    {ExtendedOptionsGate, "TntCheckBox9", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntCheckBox10", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntCheckBox11", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "CH1_Panel3", GateAction::ShowAndMark},
    {ExtendedOptionsGate, "TntComboBox2", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntComboBox3", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntCheckBox14", GateAction::EnableAndMark},
    {ExtendedOptionsGate, "TntEdit10", GateAction::EnableAndMark},
    {ThirdChannelUseGate, "ComboBox4", GateAction::ThirdChoice},
    {RadioTechnologyGate, "TntGroupBox23", GateAction::Show},
});

// A control gets one row: two would undo each other.
constexpr bool EachControlOnce() {
  for (size_t i = 0; i < FirmwareGateRows.size(); ++i)
    for (size_t j = i + 1; j < FirmwareGateRows.size(); ++j)
      if (FirmwareGateRows[i].Control == FirmwareGateRows[j].Control) return false;
  return true;
}
static_assert(EachControlOnce());

// What one row does to its control; an empty field leaves that property alone, so a row
// names only the fields it sets.
struct GatedControlState {
  std::optional<bool> Visible{};
  std::optional<bool> Enabled{};
  std::optional<bool> WindowColour{};  // true: window colour, false: menu colour
  std::optional<int> Mark{};           // the "Tag": 1 while the module lacks the option
  std::optional<bool> ThirdChoice{};   // true: all three choices, false: the third removed
};

GatedControlState StateOf(GateAction Action, bool Passes);
