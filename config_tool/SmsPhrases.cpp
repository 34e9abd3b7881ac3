/*
 * Lists the module's SMS text slots by group and builds the page's write sequence from the slot
 * table; the cut helpers trim a text after its conversion to the module's character set, so the
 * widths count module bytes.
 */
#include "SmsPhrases.h"

#include "ModuleCharset.h"

std::vector<uint8_t> SmsSlotsOf(SmsSlotGroup Group) {
  std::vector<uint8_t> slots;
  for (const SmsSlot& s : SmsSlots)
    if (s.Group == Group) slots.push_back(s.Slot);
  return slots;
}

// Without the gated slots the order has 25 steps: 19 phrase slots (0-14, then 21-24), the two
// additional texts, then accessory slots 15-18; with them, slots 19 and 20 follow for 27 steps.
std::vector<SmsWriteStep> SmsWriteOrder(bool GatedAccessories) {
  std::vector<SmsWriteStep> steps;
  auto addSlots = [&](SmsSlotGroup Group) {
    for (uint8_t slot : SmsSlotsOf(Group)) steps.push_back({SmsWriteStep::Kind::Phrase, slot});
  };
  addSlots(SmsSlotGroup::Phrase);
  for (uint8_t k = 0; k < AdditionalSmsTextCount; ++k) steps.push_back({SmsWriteStep::Kind::AdditionalText, k});
  addSlots(SmsSlotGroup::Accessory);
  if (GatedAccessories) addSlots(SmsSlotGroup::GatedAccessory);
  return steps;
}

std::string CutTo(const std::string& Text, size_t Width) { return Text.substr(0, Width); }

std::string UpToFirstZero(const std::string& Text) { return Text.substr(0, Text.find('\0')); }

std::string PhraseToModule(const std::string& Text, int ModuleCodePage) {
  return CutTo(TextToModule(Text, ModuleCodePage), SmsPhraseWidth);
}

std::string AdditionalTextToModule(const std::string& Text, int ModuleCodePage) {
  return CutTo(TextToModule(Text, ModuleCodePage), AdditionalSmsTextWidth);
}
