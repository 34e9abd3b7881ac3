/*
 * Maps one status report onto the Log page's LEDs, the level bar and the GSM icon, and runs the
 * warning blink as a single step: the caller keeps the blink count and passes NextCount back on
 * each tick.
 */
#include "StatusDisplay.h"

#include <algorithm>
#include <charconv>

namespace {
bool BitSet(unsigned value, int bit) { return ((value >> bit) & 1u) != 0; }

constexpr int BlinkTicks = 5;  // the blink stops once the count exceeds this
}  // namespace

std::vector<LedState> StatusLedStates(const TStatusReport& Report) {
  std::vector<LedState> states;
  // All request LEDs come before all process LEDs, each read from the same row bit of MC55iCR or
  // MC55iSR; 4 + 8 + 8 + 7 gives 27 states.
  for (const LedBit& led : TcpEngineLeds) states.push_back({led.Led, BitSet(Report.TCPSR, led.Bit)});
  for (const ControlRow& row : MC55iControlRows) states.push_back({row.RequestLed, BitSet(Report.MC55iCR, row.Bit)});
  for (const ControlRow& row : MC55iControlRows) states.push_back({row.ProcessLed, BitSet(Report.MC55iSR, row.Bit)});
  for (const LedBit& led : MC55iFlagLeds) states.push_back({led.Led, BitSet(Report.MC55iFlags, led.Bit)});
  return states;
}

int SignalLevel(uint16_t TCPSR) { return TCPSR >> 12; }

// A 4-bit level can reach 15, so the bar gets it held to 0..5.
int LevelBarPosition(int Level) { return std::clamp(Level, 0, LevelBarMax); }

int GsmIconIndex(const TStatusReport& Report) {
  return BitSet(Report.MC55iFlags, 0) ? SignalLevel(Report.TCPSR) + 1 : 0;
}

std::string OperatorText(const std::string& Name, const std::string& Code, const std::string& AccessTech) {
  std::string text = Name;
  if (!Code.empty()) {
    if (!text.empty()) text += ", ";
    text += Code;
  }
  // The technology only joins a non-empty text: empty name and code with "LTE" give "", code
  // "26201" with "LTE" gives "26201, LTE".
  if (!text.empty() && !AccessTech.empty()) text += ", " + AccessTech;
  return text;
}

bool IsLinkStatusLed(std::string_view Name) {
  constexpr std::string_view prefix = "VrUserLed";
  if (Name.substr(0, prefix.size()) != prefix) return false;
  std::string_view digits = Name.substr(prefix.size());
  // A leading zero is refused, so "VrUserLed05" does not count; from_chars must use every digit,
  // so "VrUserLed3x" fails.
  if (digits.empty() || digits.front() == '0') return false;
  int number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() && number >= 1 && number <= 30;
}

BlinkTarget BlinkTargetOfPage(int PageIndex) {
  switch (PageIndex) {
    case 1: return BlinkTarget::IncorrectPin;
    case 2: return BlinkTarget::SmsBackup;
    default: return BlinkTarget::None;
  }
}

// IncorrectPin is bold on odd counts; at count 5, NextCount 6 exceeds 5, so the blink stops, the
// count resets to 0 and the final font is set.
BlinkTick BlinkStep(BlinkTarget Target, int BlinkCount) {
  BlinkTick tick;
  if (Target == BlinkTarget::None) {
    tick.NextCount = BlinkCount;
    return tick;
  }
  tick.Acts = true;
  bool even = BlinkCount % 2 == 0;
  if (Target == BlinkTarget::IncorrectPin) {
    tick.Bold = !even;
  } else {
    tick.Bold = tick.Blue = even;
    tick.Margin = even ? 25 : 19;
  }
  tick.NextCount = BlinkCount + 1;
  if (tick.NextCount > BlinkTicks) {
    tick.Stops = true;
    tick.NextCount = 0;
    // "Incorrect PIN" is left bold; "SMS Backup" returns to its normal font.
    tick.Bold = Target == BlinkTarget::IncorrectPin;
    tick.Blue = false;
  }
  return tick;
}
