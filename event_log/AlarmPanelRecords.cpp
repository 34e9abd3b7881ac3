// Records of what the module sees beside the alarm panel: Contact ID events, DSC KeyBus
// traffic, its own inputs and outputs, Paradox serial traffic and NXBUS frames.
#include "GccFalseWarnings.h"
#include "LogBits.h"
#include "LogRecordGroups.h"
#include "NxbusTexts.h"
#include "ParadoxTexts.h"
#include "TextTables.h"

#include <array>
#include <string>
#include <string_view>

namespace {

// Row colours handed to AddRow. Some values are shared: the KeyBus event and NXBUS frame colours
// are equal, and so are the Contact ID and NXBUS event colours.
constexpr TColor ContactIdColor = 0x008000;
constexpr TColor KeybusEventColor = 0x4080FF;
constexpr TColor KeybusCommandColor = 0x4070FF;
constexpr TColor InputOutputColor = 0x001DC1;
constexpr TColor SerialColor = 0x98BFC9;
constexpr TColor SerialCommandColor = 0x457885;
constexpr TColor SerialReceiveColor = 0x808080;
constexpr TColor SerialSendColor = 0x757575;
constexpr TColor NxbusFrameColor = 0x4080FF;
constexpr TColor NxbusEventColor = 0x008000;

// The same category number that DecodeSerialInfo passes for its rows, so the configuration, baud
// and 0xFF count rows share it.
constexpr uint16_t SerialConfigCategory = 40;
constexpr uint16_t NxbusEventCategory = 3;  // shown with the system events

// Phrase numbers given to Ctx.Phrase. The two firmware phrases follow the panel text, each on its
// own line of the warning.
constexpr int EventPhrase = 90;
constexpr int WarningCaptionPhrase = 37;
constexpr int FirmwareWarningPhrases[] = {298, 299};
// A qualifier byte of this value shows "R"; any other value shows "E".
constexpr uint8_t ContactIdRestore = 7;

// Takes int64_t so that byte values and signed 32-bit baud rates go through one overload.
std::string Decimal(int64_t Value) { return std::to_string(Value); }

// ---- Contact ID: qualifier, account, then event code, partition and zone as nibbles ----

// Bytes Pos to Pos + 3 hold the eight nibbles: code (3), partition (2), zone (3).
std::string ContactIdText(TLogRecordContext& Ctx, size_t QualifierPos, size_t NibblesPos) {
  const char* qualifier = Ctx.Byte(QualifierPos) == ContactIdRestore ? "R" : "E";
  uint8_t b0 = Ctx.Byte(NibblesPos), b1 = Ctx.Byte(NibblesPos + 1);
  uint8_t b2 = Ctx.Byte(NibblesPos + 2), b3 = Ctx.Byte(NibblesPos + 3);
  // Example: bytes 11 40 10 23 split into nibbles 1 1 4 | 0 1 | 0 2 3, giving code 0x114,
  // partition 0x01 and zone 0x023. Code takes all of b0 and the high nibble of b1. Partition takes
  // the low nibble of b1 and the high one of b2. Zone takes the low nibble of b2 and all of b3.
  uint32_t code = b0 * 16u + b1 / 16u;
  uint32_t partition = (b1 & 0x0Fu) * 16u + b2 / 16u;
  uint32_t zone = (b2 & 0x0Fu) * 256u + b3;
  RUX_LITERAL_BEFORE_STRING_BEGIN
  return qualifier + HexText(code, 3) + " " + HexText(partition, 2) + " " + HexText(zone, 3);
  RUX_LITERAL_BEFORE_STRING_END
}

void DecodeContactId(TLogRecordContext& Ctx, std::string_view Short) {
  // The qualifier is at H(), the two account bytes follow it, and the four nibble bytes start at
  // H() + 3. The account is shown only in full mode.
  const size_t h = Ctx.H();
  std::string data = ContactIdText(Ctx, h, h + 3);
  if (Ctx.Full()) data += " ACC:" + Ctx.Hex(h + 1, 2);
  Ctx.AddRow(std::string(Short), data, ContactIdColor);
}

// ---- DSC KeyBus ----

constexpr size_t KeybusMessagePos = 1;
// The raw bus message shown in full mode: eleven bytes from byte 1.
constexpr size_t KeybusMessageLength = 11;

void DecodeKeybusEvent(TLogRecordContext& Ctx, std::string_view Short) {
  // A record cut inside a bit read gives no row; the bus message of full mode may run past
  // the end and is then empty.
  uint8_t x, y, z;
  // Type 8 takes its first value from the lowest set bit of the byte at bit 9 and its others from
  // bits 49 and 57. Type 9 uses a fixed 1, only the low two bits of the byte at bit 33, and the
  // byte at bit 41.
  if (Ctx.Type() == 8) {
    x = LowestBitIndex(Ctx.ByteAtBit(1, 9));
    y = Ctx.ByteAtBit(1, 49);
    z = Ctx.ByteAtBit(1, 57);
  } else {
    x = 1;
    y = Ctx.ByteAtBit(1, 33) & 3;
    z = Ctx.ByteAtBit(1, 41);
  }
  // The three values follow the event phrase as two-digit HexText, run together inside the
  // brackets.
  std::string data = Ctx.Phrase(EventPhrase) + " (" + HexText(x, 2) + HexText(y, 2) + HexText(z, 2) + ")";
  // Full mode puts the raw message in front of the decoded text, not after it.
  if (Ctx.Full()) data = Ctx.Hex(KeybusMessagePos, KeybusMessageLength) + " " + data;
  Ctx.AddRow(std::string(Short), data, KeybusEventColor);
}

void DecodeKeybusContactId(TLogRecordContext& Ctx, std::string_view Short) {
  // The qualifier is at byte 1 and the nibbles start at byte 2. Unlike types 3 and 0x590F, no
  // account is read.
  Ctx.AddRow(std::string(Short), ContactIdText(Ctx, 1, 2), KeybusCommandColor);
}

// ---- commands with a bitmap of items (KeyBus 58-61, Paradox 62-67) ----

struct TBitmapCommand {
  uint32_t Code;  // record type
  const char* Short;
  // The phrase used unless the command code equals AltCode.
  int Phrase;
  size_t CodePos;      // 0: the record carries no command code
  uint8_t AltCode;     // the command code that picks AltPhrase
  int AltPhrase;
  // First byte of the bitmap; item numbering starts at 1 there.
  size_t BitmapPos;
  // Bytes in the bitmap, so the items number up to eight times this.
  size_t BitmapLength;
  // Phrase placed before the list of set item numbers.
  int ListPhrase;
  TColor Color;
  // Category passed to AddRow. The KeyBus rows share 10, and each Paradox row uses its own type.
  uint16_t Category;
};

// Types 62 and 63 read a command code at byte 1, where codes 5 and 6 switch to phrase 115, so
// their bitmap starts at byte 2. Every other row starts its bitmap at byte 1.
constexpr TBitmapCommand BitmapCommands[] = {
    {58, "KEYBUS CMD", 114, 0, 0, 0, 1, 1, 22, KeybusCommandColor, 10},
    {59, "KEYBUS CMD", 115, 0, 0, 0, 1, 1, 22, KeybusCommandColor, 10},
    {60, "KEYBUS CMD", 116, 0, 0, 0, 1, 8, 19, KeybusCommandColor, 10},
    {61, "KEYBUS CMD", 117, 0, 0, 0, 1, 8, 19, KeybusCommandColor, 10},
    {62, "SERIAL CMD", 114, 1, 5, 115, 2, 1, 22, SerialCommandColor, 62},
    {63, "SERIAL EVO CMD", 114, 1, 6, 115, 2, 1, 22, SerialCommandColor, 63},
    {64, "SERIAL CMD", 116, 0, 0, 0, 1, 4, 19, SerialCommandColor, 64},
    {65, "SERIAL EVO CMD", 116, 0, 0, 0, 1, 4, 19, SerialCommandColor, 65},
    {66, "SERIAL CMD", 117, 0, 0, 0, 1, 24, 19, SerialCommandColor, 66},
    {67, "SERIAL EVO CMD", 117, 0, 0, 0, 1, 24, 19, SerialCommandColor, 67},
};
// Checked at compile time, so a row added out of Code order fails to build.
static_assert(SortedByCode(BitmapCommands));

// Numbers of the set bits, bit value 1 of the first byte being item 1, after phrase
// ListPhrase; nothing at all when no bit is set.
std::string BitList(TLogRecordContext& Ctx, size_t Pos, size_t Length, int ListPhrase) {
  std::string numbers;
  // Example: bytes 0x05 0x80 set bits 0 and 2 of the first byte and bit 7 of the second, giving
  // "1, 3, 16".
  for (size_t i = 0; i < Length; ++i) {
    uint8_t bits = Ctx.Byte(Pos + i);
    for (size_t bit = 0; bit < 8; ++bit) {
      if (!(bits >> bit & 1)) continue;
      if (!numbers.empty()) numbers += ", ";
      numbers += Decimal(static_cast<int64_t>(i * 8 + bit + 1));
    }
  }
  return numbers.empty() ? numbers : Ctx.Phrase(ListPhrase) + ": " + numbers;
}

void DecodeBitmapCommand(TLogRecordContext& Ctx, std::string_view) {
  // The label comes from the table row, not from the dispatch entry, whose Short is empty for
  // these types.
  const TBitmapCommand* command = FindByCode(BitmapCommands, Ctx.Type());
  if (!command) return;
  int phrase = command->Phrase;
  // CodePos 0 means there is no code byte, so the AltCode test is skipped and Phrase stays.
  if (command->CodePos != 0 && Ctx.Byte(command->CodePos) == command->AltCode) phrase = command->AltPhrase;
  // With no bit set, BitList returns nothing and the text is just the phrase followed by ". ".
  std::string data = Ctx.Phrase(phrase) + ". " + BitList(Ctx, command->BitmapPos, command->BitmapLength, command->ListPhrase);
  Ctx.AddRow(command->Short, data, command->Color, command->Category);
}

// ---- the module's own inputs and outputs ----

struct TInputOutputSubCode {
  // Sub-code read from byte 1; values outside 1 to 4 give no row.
  uint32_t Code;
  bool Second;  // the second of the two state phrases
  bool Suffix;  // followed by the third phrase
};

constexpr TInputOutputSubCode InputOutputSubCodes[] = {
    {1, false, false}, {2, true, false}, {3, false, true}, {4, true, true}};
static_assert(SortedByCode(InputOutputSubCodes));

struct TInputOutputPhrases {
  int First, Second, Suffix;
};

// Example: type 38 with byte 1 = 3 and byte 2 = 0 gives phrase 131, then " 1", then phrase 133.
// Byte 2 is zero-based and shown plus one.
void DecodeInputOutput(TLogRecordContext& Ctx, std::string_view Short) {
  static constexpr TInputOutputPhrases InputPhrases{131, 132, 133};
  static constexpr TInputOutputPhrases OutputPhrases{134, 135, 136};
  const TInputOutputSubCode* sub = FindByCode(InputOutputSubCodes, Ctx.Byte(1));
  if (!sub) return;
  // Only type 38 takes the input phrases; type 39, the other type routed here, takes the output
  // ones.
  const TInputOutputPhrases& phrases = Ctx.Type() == 38 ? InputPhrases : OutputPhrases;
  std::string data = Ctx.Phrase(sub->Second ? phrases.Second : phrases.First) + " " + Decimal(Ctx.Byte(2) + 1);
  RUX_LITERAL_BEFORE_STRING_BEGIN
  if (sub->Suffix) data += " " + Ctx.Phrase(phrases.Suffix);
  RUX_LITERAL_BEFORE_STRING_END
  Ctx.AddRow(std::string(Short), data, InputOutputColor);
}

// ---- Paradox serial: information, action, panel events ----

enum class TSerialLabel : uint8_t { Info, Evo, ByPanel };

struct TSerialInfo {
  uint32_t Code;  // sub-code, byte 1
  TSerialLabel Label;
  int Phrase;
  const char* Suffix;
  TColor Color;
  // The row is added only when Ctx.Live() is true.
  bool LiveOnly;
  int SecondPhrase;  // a second row of the same label; 0: none
};

// Sub-codes 8 and 10 append their bracketed suffix to phrase 142. Sub-code 11 adds a second row
// with phrase 212 under the same label.
constexpr TSerialInfo SerialInfos[] = {
    {1, TSerialLabel::Info, 137, "", SerialColor, false, 0},
    {2, TSerialLabel::Evo, 137, "", SerialColor, false, 0},
    {3, TSerialLabel::Info, 138, "", SerialColor, false, 0},
    {4, TSerialLabel::Evo, 138, "", SerialColor, false, 0},
    {5, TSerialLabel::ByPanel, 139, "", SerialColor, false, 0},
    {6, TSerialLabel::Info, 140, "", SerialColor, false, 0},
    {7, TSerialLabel::Evo, 140, "", SerialColor, true, 0},
    {8, TSerialLabel::Evo, 142, " [3012]", ErrorColor, false, 0},
    {9, TSerialLabel::ByPanel, 141, "", SerialCommandColor, false, 0},
    {10, TSerialLabel::Info, 142, " [911]", ErrorColor, false, 0},
    {11, TSerialLabel::Info, 211, "", ErrorColor, false, 212},
};
static_assert(SortedByCode(SerialInfos));

constexpr std::string_view SerialInfoShort = "SERIAL INFO";
constexpr std::string_view SerialEvoInfoShort = "SERIAL EVO INFO";

void DecodeSerialInfo(TLogRecordContext& Ctx, std::string_view) {
  const TSerialInfo* info = FindByCode(SerialInfos, Ctx.Byte(1));
  if (!info || (info->LiveOnly && !Ctx.Live())) return;
  // ByPanel rows look at byte 2: any nonzero value gives the EVO label, and zero gives the plain
  // one.
  bool evo = info->Label == TSerialLabel::Evo || (info->Label == TSerialLabel::ByPanel && Ctx.Byte(2) != 0);
  std::string shortText(evo ? SerialEvoInfoShort : SerialInfoShort);
  // Every row here takes category 40, the value SerialConfigCategory also holds.
  Ctx.AddRow(shortText, Ctx.Phrase(info->Phrase) + info->Suffix, info->Color, 40);
  if (info->SecondPhrase != 0) Ctx.AddRow(shortText, Ctx.Phrase(info->SecondPhrase), info->Color, 40);
}

void DecodeSerialAction(TLogRecordContext& Ctx, std::string_view Short) {
  std::string data = Ctx.Phrase(143) + ": ";
  // Outside full mode the text ends in ": " with no values after it. In full mode, bytes 1 and 2
  // follow as hex.
  if (Ctx.Full()) data += HexText(Ctx.Byte(1), 2) + HexText(Ctx.Byte(2), 2);
  Ctx.AddRow(std::string(Short), data, SerialColor);
}

// Where a panel event keeps its fields; the century byte only in the older layout.
struct TSerialEventLayout {
  size_t CenturyPos;  // 0: no century byte
  size_t YearPos;     // month, day, hour and minute follow
  size_t EventPos;    // three event bytes
  bool EventText;
};

// Type 42 has the century at byte 2, the year at byte 3 and the event at byte 8, with a text
// lookup. Type 44 has no century, the year at byte 6 and the event at byte 11, and shows no event
// text.
constexpr TSerialEventLayout SerialEventLayout{2, 3, 8, true};
constexpr TSerialEventLayout SerialEvoEventLayout{0, 6, 11, false};

// The year within the century always shows two digits: century 20 and year 5 is 2005.
std::string TwoDigits(uint8_t Value) {
  RUX_LITERAL_BEFORE_STRING_BEGIN
  return (Value < 10 ? "0" : "") + Decimal(Value);
  RUX_LITERAL_BEFORE_STRING_END
}

std::string SerialEventDetail(TLogRecordContext& Ctx, const TSerialEventLayout& Layout) {
  const size_t e = Layout.EventPos;
  uint8_t group = Ctx.Byte(e), subGroup = Ctx.Byte(e + 1);
  std::string data = HexText(group, 2) + HexText(subGroup, 2) + HexText(Ctx.Byte(e + 2), 2) + " DATE\\TIME: ";
  // Worked example: century 20, year 5, month 3, day 7, hour 14, minute 9 give "2005.3.7 14:9".
  // Only the year is padded. Without a century byte the same date reads "05.3.7 14:9".
  if (Layout.CenturyPos != 0) data += Decimal(Ctx.Byte(Layout.CenturyPos));
  const size_t y = Layout.YearPos;
  data += TwoDigits(Ctx.Byte(y)) + "." + Decimal(Ctx.Byte(y + 1)) + "." + Decimal(Ctx.Byte(y + 2)) + " " +
          Decimal(Ctx.Byte(y + 3)) + ":" + Decimal(Ctx.Byte(y + 4));
  if (Layout.EventText) {
    // Group and sub-group pick the text; an empty result adds no " - " part.
    std::string text = ParadoxEventText(group, subGroup);
    if (!text.empty()) data += " - " + text;
  }
  return data;
}

void DecodeSerialEvent(TLogRecordContext& Ctx, std::string_view Short) {
  const TSerialEventLayout& layout = Ctx.Type() == 42 ? SerialEventLayout : SerialEvoEventLayout;
  // Brief mode shows only the event phrase, without the event bytes or the date.
  std::string data = Ctx.Full() ? SerialEventDetail(Ctx, layout) : Ctx.Phrase(EventPhrase);
  Ctx.AddRow(std::string(Short), data, SerialColor);
}

// ---- Paradox serial frames ----

constexpr std::string_view WarnedPanel = "SP600+";
constexpr std::array<std::string_view, 2> WarnedFirmware = {"1.10", "1.05"};

bool NeedsFirmwareWarning(std::string_view PanelText) {
  // Both the warned panel name and one listed version must occur somewhere in the text. The name
  // alone, with any other version, gives no warning.
  if (PanelText.find(WarnedPanel) == std::string_view::npos) return false;
  for (std::string_view firmware : WarnedFirmware)
    if (PanelText.find(firmware) != std::string_view::npos) return true;
  return false;
}

// Only the first panel identity received live in a run is checked. The warned name is
// plain ASCII, so the warning's text widens as a whole.
void CheckPanelFirmware(TLogRecordContext& Ctx, const std::string& PanelText) {
  // Empty text and records not received live leave the flag untouched, so a later live identity
  // can still be checked.
  if (PanelText.empty() || !Ctx.Live() || Ctx.State().ParadoxWarningShown) return;
  // The flag is set before the firmware test, so a panel that needs no warning still uses up the
  // one check while Ctx.State() keeps the flag.
  Ctx.State().ParadoxWarningShown = true;
  if (!NeedsFirmwareWarning(PanelText)) return;
  std::string text = PanelText;
  // Each warning phrase goes on its own line after the panel text.
  for (int phrase : FirmwareWarningPhrases) text += "\r\n" + Ctx.Phrase(phrase);
  Ctx.ShowMessage(dlg::Kind::Warning, Ctx.Phrase(WarningCaptionPhrase), text);
}

std::string FrameHex(const TLogRecordContext& Ctx) {
  // Byte 0 is left out, so a record of one byte or none gives an empty string.
  return Ctx.Length() > 1 ? Ctx.Hex(1, Ctx.Length() - 1) : std::string();
}

void DecodeSerialReceive(TLogRecordContext& Ctx, std::string_view Short) {
  // The panel's name is the frame's own bytes: widened as record bytes.
  const TMixedText panel = ParadoxFrameParts(Ctx.BytesFrom(1));
  // The check runs before the full-mode test, so the warning appears in brief mode too, even
  // though no row is added there.
  CheckPanelFirmware(Ctx, panel.Joined());
  if (!Ctx.Full()) return;
  Ctx.AddRow(std::string(Short), FrameHex(Ctx), SerialReceiveColor);
  // The parsed row follows the raw one only when ParadoxFrameParts found parts.
  if (panel.Size() != 0) Ctx.AddMixedRow("SERIAL RECEIVE PARSED", panel, SerialReceiveColor);
}

void DecodeSerialSend(TLogRecordContext& Ctx, std::string_view Short) {
  if (Ctx.Full()) Ctx.AddRow(std::string(Short), FrameHex(Ctx), SerialSendColor);
}

// ---- Paradox serial configuration ----

constexpr CodeText DetectedPanels[] = {{1, "EVO;"}, {2, "SP+;"}, {255, "AUTO DETECTED;"}};
// Automatic configuration names the detected panel from byte 1; a code not listed shows "SP;".
constexpr const char* OtherDetectedPanel = "SP;";
constexpr CodeText ConfiguredPanels[] = {{1, "SP;"}, {2, "EVO;"}, {3, "SP+;"}};
// Manual configuration names the panel from the nonzero byte 6; a value not listed shows "AUTO;".
constexpr const char* OtherConfiguredPanel = "AUTO;";
static_assert(SortedByCode(DetectedPanels) && SortedByCode(ConfiguredPanels));

const char* TextOr(const CodeText* Found, const char* Other) { return Found ? Found->Text : Other; }

void DecodeSerialConfig(TLogRecordContext& Ctx, std::string_view Short) {
  if (!Ctx.Full()) return;
  // A zero byte 6 means automatic configuration; any other value is the manually chosen panel.
  uint8_t configured = Ctx.Byte(6);
  std::string data = configured == 0
                         ? std::string("AUTO CONFIG: ") + TextOr(FindByCode(DetectedPanels, Ctx.Byte(1)), OtherDetectedPanel)
                         : std::string("MANUAL CONFIG: ") + TextOr(FindByCode(ConfiguredPanels, configured), OtherConfiguredPanel);
  // Four bytes from byte 2, most significant first: 00 00 25 80 gives 9600.
  data += " BAUD: " + Decimal(static_cast<int32_t>(Ctx.BigEndian(2, 4)));
  Ctx.AddRow(std::string(Short), data, DataRowColor, SerialConfigCategory);
}

void DecodeDetectedBaud(TLogRecordContext& Ctx, std::string_view Short) {
  if (!Ctx.Full()) return;
  // The detected rate is read least significant first, unlike the configured one: 80 25 00 00
  // gives 9600.
  std::string data = "BAUDRATE DETECTED: " + Decimal(static_cast<int32_t>(Ctx.LittleEndian(2, 4)));
  Ctx.AddRow(std::string(Short), data, DataRowColor, SerialConfigCategory);
}

void DecodeFfCount(TLogRecordContext& Ctx, std::string_view Short) {
  // Byte 1 is the count, shown in decimal with the error colour, in full mode only.
  if (Ctx.Full()) Ctx.AddRow(std::string(Short), "0xFF COUNT:" + Decimal(Ctx.Byte(1)), ErrorColor, SerialConfigCategory);
}

// ---- NXBUS frames ----

constexpr size_t NxbusFirstFramePos = 2;
constexpr size_t NxbusFrameLength = 10;
// At most five ten-byte frames from byte 2, so a complete record spans bytes 2 to 51, and frame k
// starts at 2 + 10k.
constexpr size_t NxbusMaxFrames = 5;

bool AllZero(const tduomenys& Frame) {
  for (uint8_t b : Frame)
    if (b != 0) return false;
  return true;
}

void AddNxbusFrameRows(TLogRecordContext& Ctx, const tduomenys& Frame) {
  // The event name is looked up once and serves both as the default frame label and as the text of
  // the event row.
  const std::string eventName = NxbusEventText(Frame);
  if (Ctx.Full()) {
    std::string label = eventName, group = "ARS";
    TColor color = NxbusFrameColor;
    std::string ruleName, ruleGroup;
    TColor ruleColor = 0;
    // A matching rule replaces the label, the group after "NXBUS " and the colour of the frame
    // row. The event row keeps the looked-up name.
    if (Ctx.MatchNxbusRule(Frame, ruleName, ruleGroup, ruleColor)) {
      label = ruleName;
      group = ruleGroup;
      color = ruleColor;
    }
    std::string rowText = BytesToHexSpaced(Frame);
    // With no label, the row is the spaced hex only.
    if (!label.empty()) rowText += " : " + label;
    Ctx.AddRow("NXBUS " + group, rowText, color);
  }
  // Added in every mode, under category 3, whenever the frame names an event.
  if (!eventName.empty()) Ctx.AddRow("NXBUS EVENT", eventName, NxbusEventColor, NxbusEventCategory);
}

// The first all-zero frame ends the list; so does the end of a shorter saved record.
void DecodeNxbus(TLogRecordContext& Ctx, std::string_view) {
  for (size_t k = 0; k < NxbusMaxFrames; ++k) {
    const size_t pos = NxbusFirstFramePos + k * NxbusFrameLength;
    // A record cut short inside frame k stops the list there; rows for the frames before it are
    // already added.
    if (!Ctx.Has(pos, NxbusFrameLength)) return;
    const auto begin = Ctx.Record().begin() + static_cast<ptrdiff_t>(pos);
    const tduomenys frame(begin, begin + static_cast<ptrdiff_t>(NxbusFrameLength));
    // An all-zero frame ends the list, and no later frame is read.
    if (AllZero(frame)) return;
    AddNxbusFrameRows(Ctx, frame);
  }
}

// ---- the group's record types ----

using TAlarmDecoder = void (*)(TLogRecordContext& Ctx, std::string_view Short);

struct TAlarmRecordType {
  uint32_t Code;  // record type
  TAlarmDecoder Decode;
  // Empty for the types whose decoder picks its own label.
  const char* Short;  // for the types with one label
};

// Type 0x590F reuses the Contact ID decoder with another label; its fields start at H(), as for
// type 3.
constexpr TAlarmRecordType AlarmRecordTypes[] = {
    {3, DecodeContactId, "PSTN IN"},
    {8, DecodeKeybusEvent, "KEYBUS EVENT"},
    {9, DecodeKeybusEvent, "KEYBUS EVENT"},
    {10, DecodeKeybusContactId, "KEYBUS CID"},
    {11, DecodeKeybusContactId, "KEYBUS CID"},
    {38, DecodeInputOutput, "INPUT EVENT"},
    {39, DecodeInputOutput, "OUTPUT EVENT"},
    {40, DecodeSerialInfo, ""},
    {41, DecodeSerialAction, "SERIAL ACTION"},
    {42, DecodeSerialEvent, "SERIAL EVENT"},
    {44, DecodeSerialEvent, "SERIAL EVO EVENT"},
    {46, DecodeSerialReceive, "SERIAL RECEIVE"},
    {47, DecodeSerialReceive, "SERIAL RECEIVE"},
    {48, DecodeSerialSend, "SERIAL SEND"},
    {58, DecodeBitmapCommand, ""},
    {59, DecodeBitmapCommand, ""},
    {60, DecodeBitmapCommand, ""},
    {61, DecodeBitmapCommand, ""},
    {62, DecodeBitmapCommand, ""},
    {63, DecodeBitmapCommand, ""},
    {64, DecodeBitmapCommand, ""},
    {65, DecodeBitmapCommand, ""},
    {66, DecodeBitmapCommand, ""},
    {67, DecodeBitmapCommand, ""},
    {71, DecodeSerialConfig, "SERIAL CONFIG"},
    {72, DecodeFfCount, "SERIAL FF"},
    {0x5909, DecodeNxbus, ""},
    {0x590E, DecodeDetectedBaud, "SERIAL CONFIG"},
    {0x590F, DecodeContactId, "SERIAL IN"},
};
static_assert(SortedByCode(AlarmRecordTypes));

}  // namespace

void DecodeAlarmPanelRecord(TLogRecordContext& Ctx) {
  // Types not in the table add no rows.
  if (const TAlarmRecordType* type = FindByCode(AlarmRecordTypes, Ctx.Type())) type->Decode(Ctx, type->Short);
}
