#pragma once
// The module's five user phones and the SMS/PSTN control word: the flag bits and the
// controls of the Users page that show them, and how records and the word are built
// from what the page shows.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// One user of the module, as the main window keeps it.
struct tUserPhone {
  std::string Number;  // without the leading "+"; empty: no user
  uint8_t CR = 0;
  uint8_t AdditionalCR = 0;
  bool operator==(const tUserPhone&) const = default;
};

inline constexpr int UserPhoneCount = 5;
inline constexpr size_t UserNumberLength = 15;
using TUserPhones = std::array<tUserPhone, UserPhoneCount>;

enum class UserFlagsByte : uint8_t { CR, AdditionalCR };

// One bit of a user's flag bytes and the control that shows it. The smartphone choice
// is two bits shown by one list: its item Item stands for the bit.
struct UserFlagBit {
  UserFlagsByte Byte;
  uint8_t Bit;
  std::string_view Control;
  std::string_view Caption;
  int Item = -1;  // item of the smartphone list; -1: a check box
};

inline constexpr std::string_view SmartphoneList = "TntComboBox5";
inline constexpr int SmartphoneNo = 0;
inline constexpr int SmartphoneAndroid = 1;
inline constexpr int SmartphoneIPhone = 2;

// Sorted by byte, then bit.
inline constexpr std::array<UserFlagBit, 16> UserFlagBits{{
    {UserFlagsByte::CR, 0, "CheckBox5", "Arming SMS"},
    {UserFlagsByte::CR, 1, "CheckBox6", "Disarming SMS"},
    {UserFlagsByte::CR, 2, "CheckBox7", "Call on Alarm"},
    {UserFlagsByte::CR, 3, SmartphoneList, "Android", SmartphoneAndroid},
    {UserFlagsByte::CR, 4, "CheckBox15", "MandatoryCall"},
    {UserFlagsByte::CR, 5, "CheckBox9", "Periodic test"},
    {UserFlagsByte::CR, 6, "CheckBox16", "Alarm SMS"},
    {UserFlagsByte::CR, 7, "CheckBox17", "Trouble SMS"},
    {UserFlagsByte::AdditionalCR, 0, "TntCheckBox4", "Bypass raports"},
    {UserFlagsByte::AdditionalCR, 1, "TntCheckBox5", "PGM State raports"},
    {UserFlagsByte::AdditionalCR, 2, "TntCheckBox6", "Forward unknown SMS"},
    {UserFlagsByte::AdditionalCR, 3, "TntCheckBox7", "Change arm state on short call"},
    {UserFlagsByte::AdditionalCR, 4, "TntCheckBox10", "SMS Backup"},
    {UserFlagsByte::AdditionalCR, 5, "TntCheckBox11", "Prohibit control of RUX2"},
    {UserFlagsByte::AdditionalCR, 6, SmartphoneList, "iPhone", SmartphoneIPhone},
    {UserFlagsByte::AdditionalCR, 7, "TntCheckBox19", "Push notifications"},
}};

// The bit a check box shows; nullptr for a name that shows none.
const UserFlagBit* UserFlagBitOf(std::string_view Control);
bool FlagIsSet(uint8_t CR, uint8_t AdditionalCR, const UserFlagBit& Bit);

// The check boxes of the first flag byte in the order a record is shown: "MandatoryCall"
// before "Call on Alarm", so what shows does not depend on the record shown before.
inline constexpr std::array<std::string_view, 7> CRBoxesShowOrder{
    "CheckBox5", "CheckBox6", "CheckBox15", "CheckBox7", "CheckBox9", "CheckBox16", "CheckBox17"};
// The additional check boxes set before "SMS Backup" is.
inline constexpr std::array<std::string_view, 4> AdditionalBoxesBeforeSmsBackup{
    "TntCheckBox4", "TntCheckBox5", "TntCheckBox6", "TntCheckBox7"};

// The flags a record shows: none for a user without a number; "Call on Alarm" gives way
// to "MandatoryCall".
struct UserFlagsShown {
  uint8_t CR = 0;
  uint8_t AdditionalCR = 0;
  bool Checked(std::string_view Control) const;
  int Smartphone() const;  // "iPhone" wins over "Android"
};
UserFlagsShown FlagsShown(const tUserPhone& User);

// The flag bytes from the page: Checked tells whether a check box is ticked (hidden
// ones count), Smartphone is the item of the smartphone list.
struct UserFlags {
  uint8_t CR = 0;
  uint8_t AdditionalCR = 0;
};
UserFlags FlagsFromControls(const std::function<bool(std::string_view Control)>& Checked, int Smartphone);

// The first UserNumberLength characters.
std::string CutUserNumber(const std::string& Number);
// The first other user (index) whose number equals Number as it would be stored.
std::optional<int> UserWithSameNumber(const TUserPhones& Users, int Row, const std::string& Number);

// Report options of which an SMS backup number needs at least one.
inline constexpr std::array<std::string_view, 6> SmsBackupReportOptions{
    "CheckBox16", "CheckBox17", "CheckBox7", "CheckBox5", "TntCheckBox4", "TntCheckBox5"};
// The "!" beside "SMS Backup": the backup number would back up nothing.
bool SmsBackupWarning(bool SmsBackup, bool AnyReportOption, bool Channel1NotUsed);
// The numbers of the SMS backup users, in user order, joined by ", ".
std::string SmsBackupNumbersText(const TUserPhones& Users);

// A field of the SMS/PSTN control word and the control that shows it.
struct ControlWordField {
  std::string_view Control;
  uint8_t FirstBit;
  uint8_t Width;
  int Offset;  // shown value = field + Offset
  int Minimum, Maximum;
};
inline constexpr ControlWordField ShortCallDurationField{"SpinEdit2", 16, 3, 1, 1, 8};
inline constexpr ControlWordField PeriodicTestDaysField{"SpinEdit1", 19, 2, 1, 1, 4};
inline constexpr ControlWordField AnswerUserPhonesOnlyField{"CheckBox10", 30, 1, 0, 0, 1};
inline constexpr ControlWordField LimitedTroubleSmsField{"TntCheckBox2", 31, 1, 0, 0, 1};
// In bit order. Bits not listed are ignored when read and 0 when written.
inline constexpr std::array<ControlWordField, 4> SmsPstnFields{
    ShortCallDurationField, PeriodicTestDaysField, AnswerUserPhonesOnlyField, LimitedTroubleSmsField};
int FieldValue(uint32_t Word, const ControlWordField& Field);
// Word with Field set to Value (clamped to the field's range).
uint32_t WithField(uint32_t Word, const ControlWordField& Field, int Value);

struct SmsPstnSettings {
  int ShortCallDuration = 1;
  int PeriodicTestDays = 1;
  bool AnswerUserPhonesOnly = false;
  bool LimitedTroubleSms = false;
  bool operator==(const SmsPstnSettings&) const = default;
};
SmsPstnSettings SmsPstnFromWord(uint32_t Word);
uint32_t SmsPstnWord(const SmsPstnSettings& Settings);
