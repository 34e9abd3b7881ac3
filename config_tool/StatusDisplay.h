#pragma once
// What one status report of the module shows: which LED each bit drives, the signal
// level and icon, the counters; and the operator text and warning blink of the main
// window. The window builds its status groups from these tables.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TStatusReport {
  uint8_t MC55iFlags = 0;
  uint8_t MC55iCR = 0;
  uint8_t MC55iSR = 0;
  uint16_t TCPSR = 0;
  uint8_t OutBufMessCount = 0;
  uint8_t SentCounter = 0;
};

// The last report's registers, for the communication log's prefix.
struct TLastStatus {
  uint16_t TCPSR = 0;
  uint8_t MC55iCR = 0;
  uint8_t MC55iSR = 0;
  uint8_t MC55iFlags = 0;
};

struct LedBit {
  std::string_view Led;
  int Bit;
  std::string_view Caption;
};

struct ControlRow {
  int Bit;
  std::string_view Caption;
  std::string_view RequestLed;  // MC55iCR
  std::string_view ProcessLed;  // MC55iSR
};

// Group "TCP Engine", word TCPSR.
inline constexpr std::array<LedBit, 4> TcpEngineLeds{{
    {"VrUserLed24", 0, "Connecting"},
    {"VrUserLed25", 1, "Connected"},
    {"VrUserLed26", 9, "Sending"},
    {"VrUserLed27", 5, "MessageSent"},
}};

// Group "MC55i Control": column "Request" from MC55iCR, "Process" from MC55iSR.
inline constexpr std::array<ControlRow, 8> MC55iControlRows{{
    {6, "CheckPresent", "VrUserLed8", "VrUserLed9"},
    {0, "Setup", "VrUserLed10", "VrUserLed11"},
    {1, "GetFlags", "VrUserLed12", "VrUserLed13"},
    {5, "Reset", "VrUserLed14", "VrUserLed15"},
    {2, "Connect", "VrUserLed16", "VrUserLed17"},
    {4, "TCP send", "VrUserLed18", "VrUserLed19"},
    {7, "Read Data", "VrUserLed20", "VrUserLed21"},
    {3, "Disconnect", "VrUserLed22", "VrUserLed23"},
}};

// Group "MC55i Flags"; bit 7 is not shown.
inline constexpr std::array<LedBit, 7> MC55iFlagLeds{{
    {"VrUserLed1", 6, "Powered Up"},
    {"VrUserLed2", 0, "Present"},
    {"VrUserLed3", 2, "Setted Up"},
    {"VrUserLed4", 1, "GSM Attached"},
    {"VrUserLed5", 4, "Opening conn"},
    {"VrUserLed6", 3, "Connected"},
    {"VrUserLed7", 5, "TCP Sending"},
}};

// Group "RUX2 Flags": the link's own status bits, refreshed by the 200 ms timer.
inline constexpr std::string_view BusyLed = "VrUserLed28";
inline constexpr std::string_view MonitoringLed = "VrUserLed29";
inline constexpr std::string_view ErrorLed = "VrUserLed30";
inline constexpr std::string_view StatusBarLed = "VrUserLed34";

struct MirrorLed {
  std::string_view Mirror;  // on the GPRS Reporting page
  std::string_view Source;  // on the Log page
  std::string_view Caption;
};

// "GPRS Communication" on the GPRS Reporting page repeats part of the Log page.
inline constexpr std::array<MirrorLed, 7> GprsMirrorLeds{{
    {"VrUserLed37", "VrUserLed1", "Powered Up"},
    {"VrUserLed38", "VrUserLed3", "Setted Up"},
    {"VrUserLed35", "VrUserLed4", "GSM Attached"},
    {"VrUserLed36", "VrUserLed5", "Opening socket"},
    {"VrUserLed31", "VrUserLed24", "Connecting"},
    {"VrUserLed32", "VrUserLed25", "Connected"},
    {"VrUserLed33", "VrUserLed26", "Sending"},
}};

struct LedState {
  std::string_view Led;
  bool On;
};

// Every Log-page LED that a status report sets, in the order they are set.
std::vector<LedState> StatusLedStates(const TStatusReport& Report);

constexpr int LevelBarMax = 5;
constexpr int GsmIconCount = 7;  // icon 0: no modem; icons 1..6: levels 0..5

// Bits 12-15 of TCPSR.
int SignalLevel(uint16_t TCPSR);
int LevelBarPosition(int Level);
// Level + 1 when the modem is present (MC55iFlags bit 0), else 0; may exceed the icons.
int GsmIconIndex(const TStatusReport& Report);

// "Name, code, technology" leaving out what is empty; the technology only follows
// a non-empty text.
std::string OperatorText(const std::string& Name, const std::string& Code, const std::string& AccessTech);

// Names "VrUserLed1" .. "VrUserLed30": switched off while no module is attached.
bool IsLinkStatusLed(std::string_view Name);

// The warning blink: one tick on the active page of the main window.
enum class BlinkTarget { None, IncorrectPin, SmsBackup };
BlinkTarget BlinkTargetOfPage(int PageIndex);

struct BlinkTick {
  bool Acts = false;  // false: another page is active, nothing changes
  bool Bold = false;
  bool Blue = false;  // "SMS Backup" only
  int Margin = 0;     // "SMS Backup" only: width beyond its caption
  bool Stops = false;
  int NextCount = 0;
};
BlinkTick BlinkStep(BlinkTarget Target, int BlinkCount);
