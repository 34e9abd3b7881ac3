/*
 * Converts the GPRS page's settings records between the module's stored form and the page's views.
 * Read functions pull each BitField out of a word into a view, and Build functions pack the view
 * back, so a read followed by a build gives the same named bits. The file also converts channel
 * keys between bytes and hexadecimal text, splits and joins "address:port" strings, and clamps the
 * port text. It also supplies the key filters that decide which typed characters the page's edits
 * take.
 */
#include "GprsSettings.h"

#include "UnitEil.h"

#include <algorithm>

namespace {
constexpr bool ProtocolsInCodeOrder() {
  for (size_t i = 0; i < GprsProtocols.size(); ++i)
    if (GprsProtocols[i].Code != i + 1) return false;
  return true;
}
// ProtocolItemOfCode and ProtocolCodeOfItem rely on this, turning items into codes and back by
// adding or subtracting 1.
static_assert(ProtocolsInCodeOrder(), "item i of a protocol list stands for code i + 1");

constexpr char HexDigits[] = "0123456789ABCDEF";

// Codes 0 and 1 map straight to items 0 and 1; 2 and 3 both map to item 2, which is written back
// as 3.
int Channel2UseItem(uint32_t Code) { return Code >= 2 ? 2 : static_cast<int>(Code); }

uint32_t Channel2UseCode(int Item) {
  // An item of -1 (no selection) or past the list writes code 0.
  return Item >= 0 && Item < static_cast<int>(Channel2UseCodes.size()) ? Channel2UseCodes[Item] : 0;
}

// Item -1 gives code 0; item 1 gives code 2 ("CSV IP").
uint32_t ProtocolCodeOfItem(int Item) { return Item >= 0 ? static_cast<uint32_t>(Item + 1) : 0; }

// A missing character, or a RuxError thrown by HexToInt, counts as digit 0.
int HexDigitOr0(const std::string& Text, size_t Pos) {
  if (Pos >= Text.size()) return 0;
  try {
    return HexToInt(Text.substr(Pos, 1));
  } catch (const RuxError&) {
    return 0;
  }
}

bool AllDigits(const std::string& Text) {
  return std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only; saturates far above any port.
std::optional<uint64_t> DecimalNumber(const std::string& Text) {
  // An empty text or any non-digit gives nullopt, so "" and "12a" are both no number.
  if (Text.empty() || !AllDigits(Text)) return std::nullopt;
  uint64_t value = 0;
  // The 1 << 30 cap keeps value * 10 from overflowing; "99999999999" stops at 1073741824, still
  // above TcpPortMax, so callers still clamp it.
  for (char c : Text) value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), 1u << 30);
  return value;
}

char Accept(std::string_view Allowed, char Key) {
  // 0 is the refusal value, so it is never passed through as a character.
  return Key != 0 && Allowed.find(Key) != std::string_view::npos ? Key : 0;
}
}  // namespace

int ProtocolItemOfCode(uint32_t Code, int Items) {
  if (Code == 0) return -1;
  // A code above the list's item count falls back to item 0: code 4 with 3 items gives item 0,
  // while code 3 gives item 2.
  return static_cast<int>(Code) <= Items ? static_cast<int>(Code) - 1 : 0;
}

TcpControlView ReadTcpControlWord(uint32_t Word, int ProtocolItems1, int ProtocolItems2) {
  TcpControlView v;
  v.Channel2SameAccount = TcpCR::Channel2SameAccount.Get(Word) != 0;
  if (TcpCR::Channel1Used.Get(Word)) v.Channel1Use = 1;
  // The third-use bit wins over the used bit, so bit 12 alone still reads as choice 2.
  if (TcpCR::Channel1ThirdUse.Get(Word)) v.Channel1Use = 2;
  v.Channel1Protocol = ProtocolItemOfCode(TcpCR::Channel1Protocol.Get(Word), ProtocolItems1);
  v.Channel1Transport = static_cast<int>(TcpCR::Channel1Transport.Get(Word));
  v.Channel1Encryption = TcpCR::Channel1Encryption.Get(Word) != 0;
  v.Channel2Use = Channel2UseItem(TcpCR::Channel2Use.Get(Word));
  v.Channel2Protocol = ProtocolItemOfCode(TcpCR::Channel2Protocol.Get(Word), ProtocolItems2);
  v.Channel2Transport = static_cast<int>(TcpCR::Channel2Transport.Get(Word));
  v.Channel2Encryption = TcpCR::Channel2Encryption.Get(Word) != 0;
  v.TcpServer = TcpCR::TcpServer.Get(Word) != 0;
  return v;
}

uint32_t BuildTcpControlWord(const TcpControlView& View, bool SecurityOptionsKnown) {
  uint32_t w = TcpCR::Channel1Protocol.Put(ProtocolCodeOfItem(View.Channel1Protocol)) |
               TcpCR::Channel2Protocol.Put(ProtocolCodeOfItem(View.Channel2Protocol)) |
               TcpCR::Channel2Use.Put(Channel2UseCode(View.Channel2Use)) |
               TcpCR::Channel2SameAccount.Put(View.Channel2SameAccount) |
               TcpCR::Channel1Used.Put(View.Channel1Use > 0) | TcpCR::Channel1ThirdUse.Put(View.Channel1Use == 2) |
               TcpCR::Channel1Transport.Put(static_cast<uint32_t>(View.Channel1Transport == 1)) |
               TcpCR::Channel2Transport.Put(static_cast<uint32_t>(View.Channel2Transport == 1));
  // Without the security options, bits 13, 25 and 29 stay 0, so they read back as false.
  if (SecurityOptionsKnown)
    w |= TcpCR::TcpServer.Put(View.TcpServer) | TcpCR::Channel1Encryption.Put(View.Channel1Encryption) |
         TcpCR::Channel2Encryption.Put(View.Channel2Encryption);
  return w;
}

ModuleControlView ReadModuleControlWord(uint32_t Word) {
  ModuleControlView v;
  v.UsbPassword = Rux2CR::UsbPassword.Get(Word) != 0;
  v.KeybusUpload = Rux2CR::KeybusUpload.Get(Word) != 0;
  v.HeartBeatCheck = Rux2CR::HeartBeatCheck.Get(Word) != 0;
  // The 3-bit field stores hours minus 1, so 0-7 reads as 1-8 hours.
  v.RestartHours = static_cast<int>(Rux2CR::RestartPeriod.Get(Word)) + 1;
  v.UseSimPin = Rux2CR::UseSimPin.Get(Word) != 0;
  v.PinRejected = Rux2CR::PinRejected.Get(Word) != 0;
  v.HeartBeatPeriod = static_cast<int>(Rux2CR::HeartBeatPeriod.Get(Word));
  v.TcpStatistics = Rux2CR::TcpStatistics.Get(Word) != 0;
  return v;
}

uint32_t BuildModuleControlWord(const ModuleControlView& View) {
  // PinRejected is not put, so it is written 0; Put masks each value to its field width.
  return Rux2CR::UsbPassword.Put(View.UsbPassword) | Rux2CR::KeybusUpload.Put(View.KeybusUpload) |
         Rux2CR::HeartBeatCheck.Put(View.HeartBeatCheck) |
         Rux2CR::RestartPeriod.Put(static_cast<uint32_t>(View.RestartHours - 1)) |
         Rux2CR::UseSimPin.Put(View.UseSimPin) |
         Rux2CR::HeartBeatPeriod.Put(static_cast<uint32_t>(View.HeartBeatPeriod)) |
         Rux2CR::TcpStatistics.Put(View.TcpStatistics);
}

HeartBeatEvent ReadHeartBeatWord(uint16_t Word) {
  HeartBeatEvent e;
  e.Enabled = HeartBeatWord::Enabled.Get(Word) != 0;
  // Digit1 sits in bits 8-11, so it comes first: word 0x8602 reads as Enabled with Id "602".
  for (const BitField& digit : {HeartBeatWord::Digit1, HeartBeatWord::Digit2, HeartBeatWord::Digit3})
    e.Id += HexDigits[digit.Get(Word)];
  return e;
}

uint16_t HeartBeatIdValue(const std::string& Id) {
  // Only the first three characters count: "60" gives 0x600, and "6G2" gives 0x602.
  return static_cast<uint16_t>(HeartBeatWord::Digit1.Put(static_cast<uint32_t>(HexDigitOr0(Id, 0))) |
                               HeartBeatWord::Digit2.Put(static_cast<uint32_t>(HexDigitOr0(Id, 1))) |
                               HeartBeatWord::Digit3.Put(static_cast<uint32_t>(HexDigitOr0(Id, 2))));
}

ServerAddress SplitConnectionString(const std::string& Text) {
  std::string rest = Text;
  ServerAddress a;
  SplitHead(rest, ":", a.Address);
  // The port is kept only when the rest is at most 5 digits; "host:123456" keeps no port. An empty
  // rest passes AllDigits and gives an empty port.
  if (rest.size() <= PortDigitsMax && AllDigits(rest)) a.Port = rest;
  return a;
}

std::string JoinConnectionString(const std::string& Address, const std::string& Port) {
  // An empty port adds no colon.
  return Port.empty() ? Address : Address + ":" + Port;
}

std::string KeyToHex(const std::string& Key) {
  std::string hex;
  for (size_t i = 0; i < ChannelKeyBytes; ++i) {
    // A short key is padded with zero bytes and a long one is cut, so the text is always 32
    // digits.
    const auto byte = i < Key.size() ? static_cast<uint8_t>(Key[i]) : uint8_t{0};
    hex += HexDigits[byte >> 4];
    hex += HexDigits[byte & 0x0F];
  }
  return hex;
}

std::string HexKeyToBytes(const std::string& Text) {
  std::string digits = Text.substr(0, 2 * ChannelKeyBytes);
  // "AB" becomes "AB" followed by 30 '0' digits, which gives byte 0xAB and 15 zero bytes.
  digits.resize(2 * ChannelKeyBytes, '0');
  std::string bytes;
  for (size_t i = 0; i < ChannelKeyBytes; ++i) bytes += static_cast<char>(HexToInt(digits.substr(2 * i, 2)));
  return bytes;
}

uint16_t TcpServerPortValue(const std::string& Text) {
  const std::optional<uint64_t> value = DecimalNumber(Text);
  // "70000" gives 65535; an empty text or "12a" gives 0.
  return value ? static_cast<uint16_t>(std::min<uint64_t>(*value, TcpPortMax)) : 0;
}

std::optional<std::string> ClampedPortText(const std::string& Text) {
  const std::optional<uint64_t> value = DecimalNumber(Text);
  // Nullopt means the text may stay as it is; only "65536" and above is replaced with "65535".
  if (!value || *value <= TcpPortMax) return std::nullopt;
  return std::to_string(TcpPortMax);
}

// Beside digits, this accepts the copy, backspace and paste control characters.
char DigitKeyFilter(char Key) { return Accept(DigitKeyChars, Key); }

char HexKeyFilter(char Key) {
  // Lower-case letters become upper case, so 'a' is accepted as 'A'.
  const char upper = (Key >= 'a' && Key <= 'z') ? static_cast<char>(Key - 'a' + 'A') : Key;
  return Accept(HexKeyChars, upper);
}

// Unlike HexKeyFilter, this does not change case, and 'A' is not in its allowed set, so both 'A'
// and 'a' are refused.
char AccountKeyFilter(char Key) { return Accept(AccountKeyChars, Key); }
