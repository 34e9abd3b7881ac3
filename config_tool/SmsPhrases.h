#pragma once
// The texts the module sends by SMS: 25 phrase slots of 16 characters ($8D / $0D) and two
// additional texts of 50 characters ($90 / $10). The module keeps them in its own
// character set; these routines know the slots, their defaults and the write order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int SmsPhraseSlotCount = 25;
inline constexpr size_t SmsPhraseWidth = 16;
inline constexpr int AdditionalSmsTextCount = 2;
inline constexpr size_t AdditionalSmsTextWidth = 50;

enum class SmsSlotGroup : uint8_t {
  Phrase,          // SMS phrases
  Accessory,       // accessory messages 1-4
  GatedAccessory,  // accessory messages 5-6: only modules from kind 0 firmware 2001 keep them
};

struct SmsSlot {
  uint8_t Slot;           // the module's index; its edit is "SMSEdit" + (Slot + 1)
  uint8_t DefaultPhrase;  // phrase number of the default text
  SmsSlotGroup Group;
};

inline constexpr std::array<SmsSlot, SmsPhraseSlotCount> SmsSlots{{
    {0, 1, SmsSlotGroup::Phrase},          {1, 2, SmsSlotGroup::Phrase},
    {2, 3, SmsSlotGroup::Phrase},          {3, 4, SmsSlotGroup::Phrase},
    {4, 5, SmsSlotGroup::Phrase},          {5, 6, SmsSlotGroup::Phrase},
    {6, 7, SmsSlotGroup::Phrase},          {7, 8, SmsSlotGroup::Phrase},
    {8, 9, SmsSlotGroup::Phrase},          {9, 10, SmsSlotGroup::Phrase},
    {10, 11, SmsSlotGroup::Phrase},        {11, 12, SmsSlotGroup::Phrase},
    {12, 13, SmsSlotGroup::Phrase},        {13, 14, SmsSlotGroup::Phrase},
    {14, 15, SmsSlotGroup::Phrase},        {15, 16, SmsSlotGroup::Accessory},
    {16, 17, SmsSlotGroup::Accessory},     {17, 18, SmsSlotGroup::Accessory},
    {18, 19, SmsSlotGroup::Accessory},     {19, 44, SmsSlotGroup::GatedAccessory},
    {20, 45, SmsSlotGroup::GatedAccessory}, {21, 48, SmsSlotGroup::Phrase},
    {22, 49, SmsSlotGroup::Phrase},        {23, 50, SmsSlotGroup::Phrase},
    {24, 51, SmsSlotGroup::Phrase},
}};

constexpr bool SmsSlotsInSlotOrder() {
  for (size_t i = 0; i < SmsSlots.size(); ++i)
    if (SmsSlots[i].Slot != i) return false;
  return true;
}
static_assert(SmsSlotsInSlotOrder(), "SmsSlots is looked up by slot");

// Additional text k lives in the memo "Memo" + (k + 2).
inline constexpr std::array<uint8_t, AdditionalSmsTextCount> AdditionalSmsDefaultPhrases{20, 21};

// The firmware that first keeps the gated accessory slots: kind 0, number 2001.
inline constexpr uint8_t GatedAccessoryKind = 0;
inline constexpr int GatedAccessoryFirmware = 2001;

// The slots of one group, in slot order.
std::vector<uint8_t> SmsSlotsOf(SmsSlotGroup Group);

struct SmsWriteStep {
  enum class Kind : uint8_t { Phrase, AdditionalText } What;
  uint8_t Index;
  friend bool operator==(const SmsWriteStep&, const SmsWriteStep&) = default;
};
// The commands of the page's write, in order: phrases, additional texts, accessory
// messages (the gated two only when the module keeps them).
std::vector<SmsWriteStep> SmsWriteOrder(bool GatedAccessories);

// The first Width bytes.
std::string CutTo(const std::string& Text, size_t Width);
// What the module shows of a slot: its text ends at the first zero byte.
std::string UpToFirstZero(const std::string& Text);
// A text of the language as the module stores it in a phrase slot or an additional text.
std::string PhraseToModule(const std::string& Text, int ModuleCodePage);
std::string AdditionalTextToModule(const std::string& Text, int ModuleCodePage);
