/*
 * Converts the three remote-server records between the module's byte layout and the page's values,
 * and holds the key edit's filter and the default key. Each Parse first checks that the record is
 * long enough. The settings and address parses stop at the erase bit and return Erased with
 * default values. Each Build starts from zeroed bytes, so fields it does not set go out as zero.
 */
#include "RemoteServerRecords.h"

#include "AppSettings.h"
#include "CommonRoutines.h"
#include "UnitEil.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
constexpr const char* BuiltInRemoteKey = "3A9C51E7D2B04F68A1C7E5390B2D6F84";

// Control characters the key edit lets through.
constexpr std::array<char, 3> KeyControlChars = {'\x03', '\x08', '\x16'};

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool AllDigits(const std::string& Text) {
  return std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string UpTo(const std::string& Text, char Stop) { return Text.substr(0, Text.find(Stop)); }

std::string UpperCase(std::string Text) {
  for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return Text;
}
}  // namespace

std::optional<RemoteRecord<RemoteServerSettings>> ParseRemoteServSettings(const tduomenys& R) {
  if (R.size() < RemoteSettingsSize) return std::nullopt;
  RemoteRecord<RemoteServerSettings> record;
  if (ReadByteBits(R, RemoteBits::SettingsErased)) {
    record.Erased = true;
    return record;
  }
  RemoteServerSettings& s = record.Values;
  s.Enabled = ReadByteBits(R, RemoteBits::Enabled);
  s.Persistent = ReadByteBits(R, RemoteBits::Persistent);
  s.ReportEvents = ReadByteBits(R, RemoteBits::ReportEvents);
  s.UseEncryption = ReadByteBits(R, RemoteBits::UseEncryption);
  // Little-endian: bytes 0x10 and 0x27 give 0x10 + 0x27 * 256 = 10000 minutes.
  s.PingPeriod = R[RemotePingPos] | R[RemotePingPos + 1] << 8;
  s.Account = UpTo(BytesToStrRange(R, RemoteAccountPos, RemoteAccountLength), '\0');
  return record;
}

std::optional<RemoteRecord<RemoteServerAddress>> ParseRemoteServConnString(const tduomenys& R) {
  if (R.size() < RemoteAddressSize) return std::nullopt;
  RemoteRecord<RemoteServerAddress> record;
  if (ReadByteBits(R, RemoteBits::AddressErased)) {
    record.Erased = true;
    return record;
  }
  std::string rest = PrintableText(BytesToStrRange(R, 0, RemoteAddressTextLength), true);
  SplitHead(rest, ":", record.Values.Address);
  // Port is kept only when the remaining text is at most five characters, all digits; otherwise it
  // stays empty.
  if (rest.size() <= RemotePortMaxLength && AllDigits(rest)) record.Values.Port = rest;
  return record;
}

std::optional<std::string> ParseRemoteServEncryptionKey(const tduomenys& R) {
  if (R.size() < RemoteKeySize) return std::nullopt;
  return BytesToHex(R);
}

tduomenys BuildRemoteServSettings(const RemoteServerSettings& S) {
  tduomenys R(RemoteSettingsSize, 0);
  WriteByteBits(R, RemoteBits::Enabled, S.Enabled);
  WriteByteBits(R, RemoteBits::Persistent, S.Persistent);
  WriteByteBits(R, RemoteBits::ReportEvents, S.ReportEvents);
  WriteByteBits(R, RemoteBits::UseEncryption, S.UseEncryption);
  // Only the low 16 bits of PingPeriod are written; 10000 goes out as 0x10, 0x27.
  R[RemotePingPos] = static_cast<uint8_t>(S.PingPeriod);
  R[RemotePingPos + 1] = static_cast<uint8_t>(S.PingPeriod >> 8);
  CopyBytes(R, StrToBytes(S.Account), RemoteAccountPos, 0, RemoteAccountLength);
  return R;
}

tduomenys BuildRemoteServConnString(const RemoteServerAddress& A) {
  std::string text = A.Address;
  if (!A.Port.empty()) text += ":" + A.Port;
  tduomenys R = StrToBytes(text);
  // Longer text is cut to 50 bytes and shorter text padded with zeros. The last byte is then
  // zeroed, so the text always ends in a zero byte and the byte holding AddressErased goes out
  // clear.
  R.resize(RemoteAddressSize, 0);
  R[RemoteAddressSize - 1] = 0;
  return R;
}

tduomenys BuildRemoteServEncryptionKey(const std::string& KeyText) {
  tduomenys R = HexToBytes(KeyText);
  R.resize(RemoteKeySize, 0);
  return R;
}

char RemoteKeyChar(char Typed) {
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(Typed)));
  // Upper-casing first lets a typed 'b' through as 'B', while 'g' gives 0; the three control
  // characters pass unchanged.
  if (std::find(KeyControlChars.begin(), KeyControlChars.end(), c) != KeyControlChars.end()) return c;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ? c : '\0';
}

bool IsRemoteKeyText(std::string_view Text) {
  // "ABC" fails for its odd length and 34 digits for being over 32; an empty text also fails.
  return !Text.empty() && Text.size() <= 2 * RemoteKeySize && Text.size() % 2 == 0 &&
         std::all_of(Text.begin(), Text.end(), IsHexDigit);
}

std::string RemoteServerDefaultKey() {
  const std::string key = ReadIniString("Settings", RemoteDefaultKeySetting, BuiltInRemoteKey);
  // Setting text that is no valid key falls back to the built-in one; valid text comes back
  // upper-cased, so "0a1b" gives "0A1B".
  return IsRemoteKeyText(key) ? UpperCase(key) : BuiltInRemoteKey;
}
