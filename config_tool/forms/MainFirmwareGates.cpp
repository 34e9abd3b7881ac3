// Adapting the settings pages to the attached module: what it lacks is disabled or
// hidden and marked, so that the page handlers leave it so while it stays attached.
#include "FirmwareGates.h"
#include "GprsPageWidgets.h"
#include "Main.h"
#include "RUX2_SDK.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QWidget>

namespace {
constexpr int ThirdChoiceIndex = 2;

QString Latin(std::string_view Text) { return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())); }

// Lists set from code run no change handler. A refilled list has no selection until the
// module's settings give one, and removing the selected third choice selects nothing else.
void SetThirdChoice(QComboBox* List, bool Offered, const std::array<QString, 3>& Items) {
  const QSignalBlocker quiet(List);
  if (!Offered) {
    if (List->count() <= ThirdChoiceIndex) return;
    const bool wasSelected = List->currentIndex() == ThirdChoiceIndex;
    List->removeItem(ThirdChoiceIndex);
    if (wasSelected) List->setCurrentIndex(-1);
    return;
  }
  List->clear();
  for (const QString& item : Items) List->addItem(item);
  List->setCurrentIndex(-1);
}

void ApplyGatedState(QWidget* Control, const GatedControlState& State, const std::array<QString, 3>& ChannelUse) {
  if (State.Visible) Control->setVisible(*State.Visible);
  if (State.Enabled) Control->setEnabled(*State.Enabled);
  if (State.WindowColour) PaintControl(Control, *State.WindowColour ? ControlColour::Window : ControlColour::Menu);
  if (State.Mark) Control->setProperty(kTagProperty, *State.Mark);
  if (State.ThirdChoice)
    if (auto* list = qobject_cast<QComboBox*>(Control)) SetThirdChoice(list, *State.ThirdChoice, ChannelUse);
}
}  // namespace

void TForm1::ApplyFirmwareFeatures(int32_t Firmware, uint8_t ModuleKind) {
  std::optional<ModuleVersion> module;
  if (DeviceLink && DeviceLink->FConnected) module = ModuleVersion{ModuleKind, Firmware, DeviceLink->FFirmwareSuffix};
  GprsPage()->FillProtocolLists();
  for (const GatedControl& row : FirmwareGateRows)
    if (auto* control = findChild<QWidget*>(Latin(row.Control)))
      ApplyGatedState(control, StateOf(row.Action, GatePasses(row.Gate, module)), ChannelUseItems);
}
