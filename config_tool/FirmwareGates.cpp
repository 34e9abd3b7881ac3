/*
 * Decides whether an attached module passes a firmware gate, and turns a row's action plus that
 * outcome into the control properties to set, leaving unset the ones the action does not touch.
 */
#include "FirmwareGates.h"

#include "CommonRoutines.h"

bool GatePasses(const FirmwareGate& Gate, const std::optional<ModuleVersion>& Module) {
  if (!Module) return true;
  // A greater module kind passes whatever its firmware: gate {1, 1037} passes any kind-2 module.
  if (Gate.Kind < Module->Kind) return true;
  return Gate.Kind == Module->Kind &&
         VersionAtLeast(Module->Firmware, Module->Letter, Gate.Firmware, std::string(Gate.Letter));
}

GatedControlState StateOf(GateAction Action, bool Passes) {
  // Mark is 1 only when the gate fails.
  const int mark = Passes ? 0 : 1;
  switch (Action) {
    case GateAction::ShowWhenFails:
      return {.Visible = !Passes};
    case GateAction::MarkOnly:
      return {.Enabled = true, .Mark = mark};
    case GateAction::Show:
      return {.Visible = Passes};
    case GateAction::EnableAndMark:
      return {.Enabled = Passes, .Mark = mark};
    case GateAction::EnablePaintAndMark:
      return {.Enabled = Passes, .WindowColour = Passes, .Mark = mark};
    case GateAction::ShowAndMark:
      return {.Visible = Passes, .Mark = mark};
    case GateAction::ThirdChoice:
      return {.ThirdChoice = Passes};
  }
  // Reached only for a value outside the enum; every field stays empty, so the control is left
  // alone.
  return {};
}
