/*
 * Converts user phone rows between their two flag bytes, CR and AdditionalCR, and the page's check
 * boxes and smartphone list through the UserFlagBits table, and packs the SMS/PSTN settings into
 * one control word through the field table. Compile-time checks keep both tables in bit order,
 * with no bit listed twice and no fields overlapping.
 */
#include "UserPhones.h"

#include <algorithm>

namespace {
constexpr bool FlagBitsSorted() {
  for (size_t i = 1; i < UserFlagBits.size(); ++i) {
    const UserFlagBit& a = UserFlagBits[i - 1];
    const UserFlagBit& b = UserFlagBits[i];
    // Entries run by byte, then by strictly rising bit, so no bit of a byte appears twice.
    if (a.Byte > b.Byte || (a.Byte == b.Byte && a.Bit >= b.Bit)) return false;
  }
  return true;
}
static_assert(FlagBitsSorted());
static_assert(UserFlagBits.size() == 16, "two whole bytes");

constexpr bool FieldsSorted() {
  for (size_t i = 1; i < SmsPstnFields.size(); ++i)
    if (SmsPstnFields[i - 1].FirstBit + SmsPstnFields[i - 1].Width > SmsPstnFields[i].FirstBit) return false;
  return true;
}
static_assert(FieldsSorted(), "fields in bit order, not overlapping");

// CallOnAlarmBit and MandatoryCallBit are bits of CR and SmsBackupBit is a bit of AdditionalCR, so
// the two 4s do not clash.
constexpr uint8_t CallOnAlarmBit = 2;
constexpr uint8_t MandatoryCallBit = 4;
constexpr uint8_t SmsBackupBit = 4;

constexpr uint8_t Mask(uint8_t Bit) { return static_cast<uint8_t>(1u << Bit); }

uint32_t FieldMask(const ControlWordField& Field) { return (1u << Field.Width) - 1u; }
}  // namespace

const UserFlagBit* UserFlagBitOf(std::string_view Control) {
  // Only check-box bits (Item below 0) are found by name; smartphone entries never match.
  for (const UserFlagBit& bit : UserFlagBits)
    if (bit.Item < 0 && bit.Control == Control) return &bit;
  return nullptr;
}

bool FlagIsSet(uint8_t CR, uint8_t AdditionalCR, const UserFlagBit& Bit) {
  const uint8_t byte = Bit.Byte == UserFlagsByte::CR ? CR : AdditionalCR;
  return (byte & Mask(Bit.Bit)) != 0;
}

bool UserFlagsShown::Checked(std::string_view Control) const {
  const UserFlagBit* bit = UserFlagBitOf(Control);
  return bit && FlagIsSet(CR, AdditionalCR, *bit);
}

int UserFlagsShown::Smartphone() const {
  // iPhone is tried first, so with both bits set the list shows iPhone.
  for (int item : {SmartphoneIPhone, SmartphoneAndroid})
    for (const UserFlagBit& bit : UserFlagBits)
      if (bit.Item == item && FlagIsSet(CR, AdditionalCR, bit)) return item;
  return SmartphoneNo;
}

UserFlagsShown FlagsShown(const tUserPhone& User) {
  // An empty number shows every flag clear; with mandatory call on, call-on-alarm is hidden, e.g.
  // CR 0x14 is shown as 0x10.
  if (User.Number.empty()) return {};
  UserFlagsShown shown{User.CR, User.AdditionalCR};
  if (shown.CR & Mask(MandatoryCallBit)) shown.CR &= static_cast<uint8_t>(~Mask(CallOnAlarmBit));
  return shown;
}

UserFlags FlagsFromControls(const std::function<bool(std::string_view Control)>& Checked, int Smartphone) {
  UserFlags flags;
  for (const UserFlagBit& bit : UserFlagBits) {
    // Smartphone bits follow the chosen list item; every other bit follows the check box named by
    // its Control.
    const bool set = bit.Item < 0 ? Checked(bit.Control) : Smartphone == bit.Item;
    if (!set) continue;
    uint8_t& byte = bit.Byte == UserFlagsByte::CR ? flags.CR : flags.AdditionalCR;
    byte |= Mask(bit.Bit);
  }
  return flags;
}

std::string CutUserNumber(const std::string& Number) { return Number.substr(0, UserNumberLength); }

std::optional<int> UserWithSameNumber(const TUserPhones& Users, int Row, const std::string& Number) {
  // The numbers are compared after the cut, so a longer typed number matches a row storing its
  // first UserNumberLength characters; an empty Number matches any other empty row.
  const std::string stored = CutUserNumber(Number);
  for (int i = 0; i < UserPhoneCount; ++i)
    if (i != Row && Users[static_cast<size_t>(i)].Number == stored) return i;
  return std::nullopt;
}

bool SmsBackupWarning(bool SmsBackup, bool AnyReportOption, bool Channel1NotUsed) {
  return SmsBackup && (!AnyReportOption || Channel1NotUsed);
}

std::string SmsBackupNumbersText(const TUserPhones& Users) {
  std::string text;
  for (const tUserPhone& user : Users) {
    // Rows without a number or without the SMS backup bit are skipped; two kept rows "a" and "b"
    // give "a, b".
    if (user.Number.empty() || !(user.AdditionalCR & Mask(SmsBackupBit))) continue;
    if (!text.empty()) text += ", ";
    text += user.Number;
  }
  return text;
}

int FieldValue(uint32_t Word, const ControlWordField& Field) {
  // With FirstBit 4, Width 3 and Offset 1, word 0x50 gives (0x50 >> 4) & 7 = 5, plus 1 = 6.
  return static_cast<int>((Word >> Field.FirstBit) & FieldMask(Field)) + Field.Offset;
}

uint32_t WithField(uint32_t Word, const ControlWordField& Field, int Value) {
  // The value is clamped to the field's range before the offset comes off, and the shifted mask
  // keeps it out of the neighbouring fields; 9 with Maximum 8 and Offset 1 stores 7.
  const auto raw = static_cast<uint32_t>(std::clamp(Value, Field.Minimum, Field.Maximum) - Field.Offset);
  const uint32_t mask = FieldMask(Field) << Field.FirstBit;
  return (Word & ~mask) | ((raw << Field.FirstBit) & mask);
}

SmsPstnSettings SmsPstnFromWord(uint32_t Word) {
  return {FieldValue(Word, ShortCallDurationField), FieldValue(Word, PeriodicTestDaysField),
          FieldValue(Word, AnswerUserPhonesOnlyField) != 0, FieldValue(Word, LimitedTroubleSmsField) != 0};
}

uint32_t SmsPstnWord(const SmsPstnSettings& Settings) {
  // Starting from 0 leaves every bit outside the four fields clear.
  uint32_t word = 0;
  word = WithField(word, ShortCallDurationField, Settings.ShortCallDuration);
  word = WithField(word, PeriodicTestDaysField, Settings.PeriodicTestDays);
  word = WithField(word, AnswerUserPhonesOnlyField, Settings.AnswerUserPhonesOnly ? 1 : 0);
  word = WithField(word, LimitedTroubleSmsField, Settings.LimitedTroubleSms ? 1 : 0);
  return word;
}
