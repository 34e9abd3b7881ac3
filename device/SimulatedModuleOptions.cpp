// The simulated module's behaviour from the environment, for trying the program
// without a module at the timing of a real one.
#include "SimulatedModule.h"

#include "RUX2_SDK.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

namespace {

constexpr int MaxDelayMs = 60000;
constexpr int MaxReplyCount = 1000000;
constexpr size_t PasswordWidth = 16;
constexpr int MaxLiveRecordsPerSecond = 1000;
constexpr size_t MaxSerialLength = 126;  // a USB string descriptor's room

// Parses the whole of Text or nothing: std::from_chars must stop at its end, so "12x" stops before
// the x and gives nullopt, and so do "+5", a leading space and a value too large for long; "-5"
// parses as -5.
std::optional<long> NumberIn(const std::string& Text, int Base) {
  long value = 0;
  const char* end = Text.data() + Text.size();
  const auto [stop, error] = std::from_chars(Text.data(), end, value, Base);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Low and High both fit in int, so the cast cannot lose anything once the range check has passed.
std::optional<int> NumberInRange(const std::string& Text, long Low, long High) {
  const std::optional<long> value = NumberIn(Text, 10);
  if (!value || *value < Low || *value > High) return std::nullopt;
  return static_cast<int>(*value);
}

// Takes the digits as hex, with or without a 0x or 0X prefix: "0x5255" becomes "5255" and then
// 0x5255, which is kept only if it appears in RuxProductIds.
std::optional<uint16_t> RuxProductId(std::string Text) {
  if (Text.rfind("0x", 0) == 0 || Text.rfind("0X", 0) == 0) Text.erase(0, 2);
  const std::optional<long> value = NumberIn(Text, 16);
  if (!value) return std::nullopt;
  const auto known = std::find(std::begin(RuxProductIds), std::end(RuxProductIds), *value);
  return known != std::end(RuxProductIds) ? std::optional<uint16_t>(*known) : std::nullopt;
}

// Accepts only the exact strings "1" and "0"; "true", "yes" or " 1" are rejected.
std::optional<bool> Switch(const std::string& Text) {
  if (Text == "1") return true;
  if (Text == "0") return false;
  return std::nullopt;
}

// Checks the length in bytes, not characters, so a multibyte UTF-8 password reaches the limit
// sooner.
std::optional<std::string> Password(const std::string& Text) {
  return Text.size() <= PasswordWidth ? std::optional<std::string>(Text) : std::nullopt;
}

// One variable: its name, what it accepts, and where its value goes.
struct Setting {
  const char* Name;
  const char* Accepts;
  bool (*Apply)(const std::string& Value, SimModuleOptions& Options);
};

// Writes Into only when Value holds something, so a rejected value leaves the default in place;
// the result tells the caller whether the text was accepted.
template <typename T>
bool Store(const std::optional<T>& Value, T& Into) {
  if (Value) Into = *Value;
  return Value.has_value();
}

// Entries are read in this order, which is also the order in which problems are reported. Accepts
// is only used in the problem text, so it must be kept in line with what Apply checks.
constexpr Setting Settings[] = {
    {"RUX6_SIM_PRODUCT_ID", "5255 or 5234",
     [](const std::string& v, SimModuleOptions& o) { return Store(RuxProductId(v), o.ProductId); }},
    {"RUX6_SIM_REPLY_DELAY_MS", "0 to 60000",
     [](const std::string& v, SimModuleOptions& o) { return Store(NumberInRange(v, 0, MaxDelayMs), o.ReplyDelayMs); }},
    {"RUX6_SIM_STATUS_DELAY_MS", "0 to 60000",
     [](const std::string& v, SimModuleOptions& o) { return Store(NumberInRange(v, 0, MaxDelayMs), o.StatusDelayMs); }},
    {"RUX6_SIM_SILENT", "0 or 1",
     [](const std::string& v, SimModuleOptions& o) { return Store(Switch(v), o.SilentOnAttach); }},
    {"RUX6_SIM_PASSWORD", "at most 16 characters",
     [](const std::string& v, SimModuleOptions& o) {
       const std::optional<std::string> password = Password(v);
       if (password) o.Password = password;
       return password.has_value();
     }},
    {"RUX6_SIM_READ_ERROR_AFTER", "1 to 1000000 replies",
     [](const std::string& v, SimModuleOptions& o) {
       // The lower bound is 1 because 0 already means never and is the default, so an explicit "0"
       // is reported as a problem rather than taken.
       return Store(NumberInRange(v, 1, MaxReplyCount), o.ReadErrorAfterReplies);
     }},
    {"RUX6_SIM_UNPLUG_AFTER", "1 to 1000000 replies",
     [](const std::string& v, SimModuleOptions& o) {
       return Store(NumberInRange(v, 1, MaxReplyCount), o.UnplugAfterReplies);
     }},
    {"RUX6_SIM_REPLUG_AFTER_WRITES", "1 to 1000000 write commands",
     [](const std::string& v, SimModuleOptions& o) {
       return Store(NumberInRange(v, 1, MaxReplyCount), o.ReplugAfterWrites);
     }},
    {"RUX6_SIM_REPLUG_DELAY_MS", "0 to 60000",
     [](const std::string& v, SimModuleOptions& o) { return Store(NumberInRange(v, 0, MaxDelayMs), o.ReplugDelayMs); }},
    {"RUX6_SIM_REPLUG_SERIAL", "a serial number of at most 126 characters",
     [](const std::string& v, SimModuleOptions& o) {
       const bool fits = v.size() <= MaxSerialLength;
       if (fits) o.ReplugSerial = v;
       return fits;
     }},
    {"RUX6_SIM_READ_ERROR_AFTER_WRITES", "1 to 1000000 write commands",
     [](const std::string& v, SimModuleOptions& o) {
       return Store(NumberInRange(v, 1, MaxReplyCount), o.ReadErrorAfterWrites);
     }},
    {"RUX6_SIM_LIVE_RECORDS_PER_S", "0 to 1000 records a second",
     [](const std::string& v, SimModuleOptions& o) {
       return Store(NumberInRange(v, 0, MaxLiveRecordsPerSecond), o.LiveRecordsPerSecond);
     }},
};

}  // namespace

SimModuleOptions SimOptionsFromEnvironment(const std::string& Product,
                                           const std::function<std::string(const char*)>& Env,
                                           std::vector<std::string>* Problems) {
  SimModuleOptions options;
  // Product comes from the caller, not the environment; Serial and every setting left unset keep
  // their defaults.
  options.Product = Product;
  for (const Setting& setting : Settings) {
    const std::string value = Env(setting.Name);
    // An empty value counts as unset and is skipped without a report, so no variable can set an
    // empty password or an empty replug serial.
    if (value.empty() || setting.Apply(value, options)) continue;
    if (Problems)
      Problems->push_back(std::string(setting.Name) + "=" + value + " ignored: it takes " + setting.Accepts);
  }
  return options;
}
