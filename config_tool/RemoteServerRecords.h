#pragma once
// The three remote-server records: settings ($A5 / $25), address ($A6 / $26) and key
// ($A7 / $27). The settings and address records may come erased; the key never does.
#include "AlarmServerSettings.h"
#include "mytypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t RemoteSettingsSize = 32;
inline constexpr size_t RemoteAddressSize = 50;
inline constexpr size_t RemoteKeySize = 16;

namespace RemoteBits {
inline constexpr ByteBits Enabled{0, 0, 1};
inline constexpr ByteBits Persistent{0, 1, 1};
inline constexpr ByteBits ReportEvents{0, 2, 1};
inline constexpr ByteBits UseEncryption{0, 3, 1};
inline constexpr ByteBits SettingsErased{31, 7, 1};
inline constexpr ByteBits AddressErased{49, 7, 1};
}  // namespace RemoteBits

inline constexpr size_t RemotePingPos = 8;  // two bytes, little-endian
inline constexpr size_t RemoteAccountPos = 10;
inline constexpr size_t RemoteAccountLength = 6;
inline constexpr size_t RemoteAddressTextLength = 49;
inline constexpr size_t RemotePortMaxLength = 5;
inline constexpr int RemotePingMin = 1;
inline constexpr int RemotePingMax = 30240;

struct RemoteServerSettings {
  bool Enabled = false;
  bool Persistent = false;
  bool ReportEvents = true;
  bool UseEncryption = false;
  int PingPeriod = 10;         // minutes
  std::string Account = "0";   // line prefix account, single-byte
  bool operator==(const RemoteServerSettings&) const = default;
};

// What an erased settings record shows (the key aside).
inline constexpr int RemoteDefaultPingPeriod = 10;

struct RemoteServerAddress {
  std::string Address;  // single-byte
  std::string Port;     // digits only, or empty
  bool operator==(const RemoteServerAddress&) const = default;
};

// A record read from the module: nothing when it is too short, Erased when it says so.
template <typename T>
struct RemoteRecord {
  bool Erased = false;
  T Values{};
};

std::optional<RemoteRecord<RemoteServerSettings>> ParseRemoteServSettings(const tduomenys& Record);
std::optional<RemoteRecord<RemoteServerAddress>> ParseRemoteServConnString(const tduomenys& Record);
// 32 upper-case hexadecimal digits for a whole key record; nothing for a short one.
std::optional<std::string> ParseRemoteServEncryptionKey(const tduomenys& Record);

// Records to write, every byte the page does not show zero.
tduomenys BuildRemoteServSettings(const RemoteServerSettings& Settings);
tduomenys BuildRemoteServConnString(const RemoteServerAddress& Address);
// One byte for each pair of digits, an odd last digit left out, then 16 bytes long.
// Throws RuxError "Ne HEX <pair>" for a pair that is no hexadecimal number.
tduomenys BuildRemoteServEncryptionKey(const std::string& KeyText);

// The key filter: the typed character in upper case when it may go into a key,
// else 0. Copy (#3), backspace (#8) and paste (#22) pass.
char RemoteKeyChar(char Typed);
// Up to 32 hexadecimal digits in pairs.
bool IsRemoteKeyText(std::string_view Text);

// The key an erased settings record shows: Settings.ini [Settings] RemoteServerDefaultKey,
// or the built-in key when the setting is missing or no key text.
inline constexpr const char* RemoteDefaultKeySetting = "RemoteServerDefaultKey";
std::string RemoteServerDefaultKey();
