#pragma once
// The GPRS Reporting page's settings records as the module stores them: the TCP
// control word ($84/$04), the module control word ($8A/$0A), the heartbeat event word
// ($95/$15), the channel keys ($97/$17), the server addresses and the TCP server port.
// Each record is read into a plain view of the page's choices and built back from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A run of bits inside a settings word.
struct BitField {
  uint8_t Shift;
  uint8_t Width;

  constexpr uint32_t Mask() const { return ((Width >= 32 ? 0u : (1u << Width)) - 1u) << Shift; }
  constexpr uint32_t Get(uint32_t Word) const { return (Word & Mask()) >> Shift; }
  constexpr uint32_t Put(uint32_t Value) const { return (Value << Shift) & Mask(); }
};

// TCP control word; bits not named here are ignored when read and 0 when written.
namespace TcpCR {
inline constexpr BitField Channel1Protocol{0, 4};
inline constexpr BitField Channel2Protocol{4, 4};
inline constexpr BitField Channel2Use{8, 2};
inline constexpr BitField Channel2SameAccount{10, 1};
inline constexpr BitField Channel1Used{11, 1};
inline constexpr BitField Channel1ThirdUse{12, 1};
inline constexpr BitField TcpServer{13, 1};
inline constexpr BitField Channel1Transport{24, 1};
inline constexpr BitField Channel1Encryption{25, 1};
inline constexpr BitField Channel2Transport{28, 1};
inline constexpr BitField Channel2Encryption{29, 1};
}  // namespace TcpCR

// Module control word; bits 0 and 1 belong to the Additional settings page.
namespace Rux2CR {
inline constexpr BitField UsbPassword{0, 1};
inline constexpr BitField KeybusUpload{1, 1};
inline constexpr BitField HeartBeatCheck{2, 1};
inline constexpr BitField RestartPeriod{3, 3};  // hours - 1
inline constexpr BitField UseSimPin{6, 1};
inline constexpr BitField PinRejected{7, 1};    // reported by the module, written 0
inline constexpr BitField HeartBeatPeriod{8, 16};
inline constexpr BitField TcpStatistics{24, 1};
}  // namespace Rux2CR

// Heartbeat event word: the enabled flag and three hexadecimal digits.
namespace HeartBeatWord {
inline constexpr BitField Digit1{8, 4};
inline constexpr BitField Digit2{4, 4};
inline constexpr BitField Digit3{0, 4};
inline constexpr BitField Enabled{15, 1};
}  // namespace HeartBeatWord

// Reporting protocols of the channel lists: item i of a list stands for code i + 1.
// A protocol is offered when the module passes its gate (kind, firmware); gate
// firmware 0 means always.
struct GprsProtocol {
  uint8_t Code;
  std::string_view Name;
  uint8_t GateKind;
  int GateFirmware;
};
inline constexpr std::array<GprsProtocol, 4> GprsProtocols{{
    {1, "E2", 0, 0},
    {2, "CSV IP", 0, 0},
    {3, "Fibro", 0, 2020},
    {4, "SIA", 1, 1037},
}};
inline constexpr int FibroProtocolItem = 2;

// Channel 2 use, by item of its list ("Not used", "As regular", "As reserve").
inline constexpr std::array<uint8_t, 3> Channel2UseCodes{0, 1, 3};

// The TCP control word as the page shows it. Item indexes: -1 is no selection.
struct TcpControlView {
  int Channel1Use = 0;       // 0 "Not used", 1 "Used", 2 the third choice
  int Channel1Protocol = -1;
  int Channel1Transport = 0;  // 0 TCP, 1 UDP
  bool Channel1Encryption = false;
  int Channel2Use = 0;
  int Channel2Protocol = -1;
  int Channel2Transport = 0;
  bool Channel2Encryption = false;
  bool Channel2SameAccount = true;
  bool TcpServer = false;

  bool operator==(const TcpControlView&) const = default;
};

// ProtocolItems1/2: how many items the channel's protocol list holds.
TcpControlView ReadTcpControlWord(uint32_t Word, int ProtocolItems1, int ProtocolItems2);
// SecurityOptionsKnown: the module passes (0, 2020); otherwise bits 13, 25 and 29 stay 0.
uint32_t BuildTcpControlWord(const TcpControlView& View, bool SecurityOptionsKnown);
// Item index of a protocol list for code p: none for 0, the first item above the list.
int ProtocolItemOfCode(uint32_t Code, int Items);

inline constexpr int RestartHoursMin = 1;
inline constexpr int RestartHoursMax = 8;
inline constexpr int HeartBeatPeriodMin = 1;
inline constexpr int HeartBeatPeriodMax = 65000;

struct ModuleControlView {
  bool UsbPassword = false;
  bool KeybusUpload = false;
  bool HeartBeatCheck = false;
  int RestartHours = 1;
  bool UseSimPin = false;
  bool PinRejected = false;
  int HeartBeatPeriod = 0;
  bool TcpStatistics = false;

  bool operator==(const ModuleControlView&) const = default;
};

ModuleControlView ReadModuleControlWord(uint32_t Word);
uint32_t BuildModuleControlWord(const ModuleControlView& View);

inline constexpr const char* DefaultHeartBeatId = "602";

struct HeartBeatEvent {
  bool Enabled = false;
  std::string Id;  // three upper-case hexadecimal digits
};
HeartBeatEvent ReadHeartBeatWord(uint16_t Word);
// Bits 0-11 from the first three characters; a missing or non-hexadecimal one counts 0.
// The enabled flag goes into bit 15 by the command itself.
uint16_t HeartBeatIdValue(const std::string& Id);

// "address:port" of a channel; the port only when it is at most 5 digits.
struct ServerAddress {
  std::string Address;
  std::string Port;
};
inline constexpr size_t PortDigitsMax = 5;
ServerAddress SplitConnectionString(const std::string& Text);
std::string JoinConnectionString(const std::string& Address, const std::string& Port);

// Channel keys: 16 bytes on the wire, 32 upper-case hexadecimal digits on the page.
inline constexpr size_t ChannelKeyBytes = 16;
std::string KeyToHex(const std::string& Key);
// Padded with '0' digits or cut to 32, then two digits a byte; throws RuxError
// ("Ne HEX " and the pair) on a character that is no hexadecimal digit.
std::string HexKeyToBytes(const std::string& Text);

inline constexpr uint16_t TcpPortMax = 65535;
// The port as written: 0 for an empty text or no number, 65535 above it.
uint16_t TcpServerPortValue(const std::string& Text);
// After a key in the port edit: "65535" when the text is a number above it.
std::optional<std::string> ClampedPortText(const std::string& Text);

// Key filters of the page's edits: the typed character, or 0 to refuse it.
// #3 copy, #8 backspace, #22 paste.
inline constexpr std::string_view DigitKeyChars = "\x03\x08\x16" "0123456789";
inline constexpr std::string_view HexKeyChars = "\x08" "0123456789ABCDEF";
inline constexpr std::string_view AccountKeyChars = "\x08" "0123456789BCDEF";
char DigitKeyFilter(char Key);
char HexKeyFilter(char Key);  // turns the character to upper case first
char AccountKeyFilter(char Key);
