// Modem, firmware-upgrade and voice-file records: register dumps, identity texts, modem
// errors and answers, upgrade progress, PIN check, command errors, network technology and
// voice-file transfer.
#include "LogRecordGroups.h"

#include "CommonRoutines.h"
#include "ModemErrorTexts.h"
#include "NxbusTexts.h"
#include "TextTables.h"

#include <charconv>
#include <cstdint>
#include <span>
#include <string>

namespace {

constexpr const char* TechInfo = "TECH INFO";
constexpr const char* UpgradeInfo = "UPGRADE INFO";
constexpr const char* CmdError = "CMD ERROR";
constexpr uint16_t ModemInfoCategory = 34;
constexpr int32_t UnreadableErrorCode = 65535;

// ---- text helpers ----

// Leading and trailing blanks and control characters (every code up to the blank) go.
std::string TrimControls(const std::string& Text) {
  auto kept = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  size_t first = 0;
  while (first < Text.size() && !kept(Text[first])) ++first;
  size_t last = Text.size();
  while (last > first && !kept(Text[last - 1])) --last;
  return Text.substr(first, last - first);
}

// Only a to z change, as the module's texts are plain ASCII.
std::string UpperAscii(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

std::string WithoutQuotes(std::string Text) {
  std::erase(Text, '"');
  return Text;
}

// ---- register dumps (54) ----

struct TRegisterField {
  const char* Label;
  uint8_t First;
  uint8_t Count;
  bool AsText = false;
};

constexpr TRegisterField Registers0a[] = {
    {"RUX2CR:", 2, 4},      {"RUX2Settings:", 6, 4}, {"GlobalRUW2CR:", 10, 4}, {"GlobalRUW2SR:", 14, 4},
    {"MC55iFlags:", 18, 4}, {"MC55iCR:", 22, 4},     {"MC55iSR:", 26, 4},
};
constexpr TRegisterField Registers0b[] = {
    {"MC55iCR2:", 30, 4}, {"MC55iSR2:", 34, 4}, {"TCPCR:", 38, 4},     {"TCPSR:", 42, 4},
    {"TCPCurrentCR:", 46, 4}, {"SMSSR:", 50, 4}, {"SQTimeout:", 54, 4},
};
constexpr TRegisterField Registers1[] = {
    {"GNumber:", 2, 15, true}, {"idx:", 18, 1},  {"CR:", 19, 2},
    {"trueCR:", 21, 2},        {"outCR:", 23, 1}, {"customCR:", 24, 4},
};
constexpr TRegisterField Registers2a[] = {
    {"CH1_TCPCR:", 2, 4},   {"CH1_TCPSR:", 6, 4},   {"CH1_MessCnt:", 10, 1}, {"CH1_DiscCnt:", 11, 1},
    {"CH2_TCPCR:", 12, 4},  {"CH2_TCPSR:", 16, 4},  {"CH2_MessCnt:", 20, 1}, {"CH2_DiscCnt:", 21, 1},
    {"SQ_TCPCR:", 22, 4},   {"SQ_TCPSR:", 26, 4},   {"SQ_MessCnt:", 30, 1},  {"SQ_DiscCnt:", 31, 1},
    {"REM_TCPCR:", 32, 4},  {"REM_TCPSR:", 36, 4},  {"REM_MessCnt:", 40, 1}, {"REM_DiscCnt:", 41, 1},
};
constexpr TRegisterField Registers2b[] = {
    {"G_REMOTE_SETTINGS_CR:", 42, 4},
};

struct TRegisterRow {
  uint8_t Dump;
  const char* Short;
  std::span<const TRegisterField> Fields;
};

// A dump may fill more than one row; rows of a dump follow each other in this order.
constexpr TRegisterRow RegisterRows[] = {
    {0, "REGISTERS 0", Registers0a}, {0, "REGISTERS 0", Registers0b}, {1, "REGISTERS 1", Registers1},
    {2, "REGISTERS 2", Registers2a}, {2, "REGISTERS 2", Registers2b},
};
constexpr TColor RegisterColor = 0x808080;
constexpr uint16_t RegisterCategory = 54;

// A field past the end of a short saved record shows its label alone.
std::string RegisterText(const TLogRecordContext& Ctx, std::span<const TRegisterField> Fields) {
  std::string text;
  for (const TRegisterField& field : Fields) {
    text += field.Label;
    text += field.AsText ? Ctx.Text(field.First, field.Count) : Ctx.Hex(field.First, field.Count);
    text += ' ';
  }
  return text;
}

void DecodeRegisterDump(TLogRecordContext& Ctx) {
  if (!Ctx.Full()) return;
  uint8_t dump = Ctx.Byte(1);
  for (const TRegisterRow& row : RegisterRows)
    if (row.Dump == dump) Ctx.AddRecordRow(row.Short, RegisterText(Ctx, row.Fields), RegisterColor, RegisterCategory);
}

// ---- identity texts (55, $5902, $5903) and the marker record (70) ----

// For the two-byte types the text starts with the second type byte, a control code that
// the filter drops.
std::string PrintableFrom1(const TLogRecordContext& Ctx) { return PrintableText(Ctx.TextFrom(1), true); }

constexpr int ModuleIdentityPhrase = 144;

void DecodeModuleIdentity(TLogRecordContext& Ctx) {
  std::string identity = PrintableFrom1(Ctx);
  Ctx.AddMixedRow(TechInfo, TMixedText(Ctx.Phrase(ModuleIdentityPhrase) + ": ").Record(identity), TechColor);
  Ctx.SetModemIdentity(0, identity);
}

struct TIdentityKind {
  uint32_t Code;
  int Kind;
};
constexpr TIdentityKind QuietIdentities[] = {{0x5902, 1}, {0x5903, 2}};
static_assert(SortedByCode(QuietIdentities));

void DecodeQuietIdentity(TLogRecordContext& Ctx) {
  if (const auto* entry = FindByCode(QuietIdentities, Ctx.Type())) Ctx.SetModemIdentity(entry->Kind, PrintableFrom1(Ctx));
}

void DecodeMarker(TLogRecordContext& Ctx) {
  if (Ctx.Full()) Ctx.AddRecordRow(TechInfo, PrintableFrom1(Ctx), TechColor);
}

// ---- modem error results (77, 78) and answers (79 to 81) ----

// The digits of the modem's error text; a text without digits, or a number too large
// for 32 bits, is looked up as 65535.
int32_t ModemErrorCode(const std::string& Text) {
  std::string digits = DigitsOnly(TrimControls(Text));
  int32_t code = 0;
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, code);
  if (digits.empty() || error != std::errc() || stop != end) return UnreadableErrorCode;
  return code;
}

struct TModemErrorKind {
  uint32_t Code;
  const char* FullPrefix;
  std::string (*Text)(int32_t);
};
constexpr TModemErrorKind ModemErrorKinds[] = {{77, "CME ERROR: ", CmeErrorText}, {78, "CMS ERROR: ", CmsErrorText}};
static_assert(SortedByCode(ModemErrorKinds));

void DecodeModemError(TLogRecordContext& Ctx) {
  const auto* kind = FindByCode(ModemErrorKinds, Ctx.Type());
  if (!kind) return;
  std::string text = kind->Text(ModemErrorCode(Ctx.TextFrom(1)));
  if (Ctx.Full())
    Ctx.AddRow(TechInfo, kind->FullPrefix + text, ErrorColor, ModemInfoCategory);
  else
    Ctx.AddRow(TechInfo, text, TechColor, ModemInfoCategory);
}

struct TPhraseOf {
  uint32_t Code;
  int Phrase;
};
constexpr TPhraseOf ModemAnswerPhrases[] = {{79, 217}, {80, 218}, {81, 219}};
static_assert(SortedByCode(ModemAnswerPhrases));

void DecodeModemAnswer(TLogRecordContext& Ctx) {
  const auto* answer = FindByCode(ModemAnswerPhrases, Ctx.Type());
  if (!answer) return;
  std::string text = TrimControls(Ctx.TextFrom(1));
  // The Settings.ini flag decides, so reopened files lose their quotes too.
  if (!Ctx.Flags().LogFull) text = WithoutQuotes(std::move(text));
  Ctx.AddMixedRow(TechInfo, TMixedText(Ctx.Phrase(answer->Phrase) + ": ").Record(text), TechColor, ModemInfoCategory);
}

// ---- firmware upgrade (82 to 86) ----

struct TUpgradeState {
  uint32_t Code;
  int Phrase;
  bool Upper;
};
// Sub-code 3 is a step with its own detail byte; see DecodeUpgradeStep.
constexpr TUpgradeState UpgradeStates[] = {{1, 231, false}, {2, 232, false}, {4, 239, false}, {5, 254, true}};
static_assert(SortedByCode(UpgradeStates));

constexpr uint8_t UpgradeStepSubCode = 3;
constexpr int FirstUpgradeStepPhrase = 233;
constexpr uint8_t LastUpgradeStep = 5;

void DecodeUpgradeStep(TLogRecordContext& Ctx) {
  if (!Ctx.Full()) return;
  uint8_t step = Ctx.Byte(2);
  if (step <= LastUpgradeStep)
    Ctx.AddRow(UpgradeInfo, Ctx.Phrase(FirstUpgradeStepPhrase + step), TechColor, ModemInfoCategory);
}

void DecodeUpgradeState(TLogRecordContext& Ctx) {
  uint8_t subCode = Ctx.Byte(1);
  if (subCode == UpgradeStepSubCode) {
    DecodeUpgradeStep(Ctx);
    return;
  }
  const auto* state = FindByCode(UpgradeStates, subCode);
  if (!state) return;
  std::string text = Ctx.Phrase(state->Phrase);
  Ctx.AddRow(UpgradeInfo, state->Upper ? UpperAscii(std::move(text)) : text, TechColor, ModemInfoCategory);
}

struct TUpgradeError {
  uint32_t Code;
  int Phrase;  // 0: the fixed Text
  const char* Text;
};
constexpr TUpgradeError UpgradeErrors[] = {
    {0x6600, 256, nullptr}, {0x6601, 257, nullptr}, {0x6602, 258, nullptr},
    {0x6603, 259, nullptr}, {0x6604, 260, nullptr}, {0x6605, 261, nullptr},
    {0x6606, 262, nullptr}, {0x6607, 0, "requested image not found"},
    {0x6610, 263, nullptr}, {0x6611, 264, nullptr}, {0x6612, 265, nullptr},
    {0x6666, 266, nullptr},
};
static_assert(SortedByCode(UpgradeErrors));

constexpr int UpgradeErrorPhrase = 253;
constexpr int UpgradeVersionPhrase = 267;

std::string UpgradeErrorText(const TLogRecordContext& Ctx, uint32_t Code) {
  const auto* error = FindByCode(UpgradeErrors, Code);
  if (!error) return "unkwnown error " + HexText(Code, 6);
  return error->Phrase != 0 ? Ctx.Phrase(error->Phrase) : error->Text;
}

void DecodeUpgradeError(TLogRecordContext& Ctx) {
  uint32_t code = Ctx.LittleEndian(1, 3);
  Ctx.AddRow(UpgradeInfo, UpperAscii(Ctx.Phrase(UpgradeErrorPhrase) + ": " + UpgradeErrorText(Ctx, code)),
             ErrorColor, ModemInfoCategory);
}

void DecodeUpgradeVersion(TLogRecordContext& Ctx) {
  Ctx.AddMixedRow(UpgradeInfo,
                  TMixedText(UpperAscii(Ctx.Phrase(UpgradeVersionPhrase)) + ": v").Record(UpperAscii(Ctx.Text(1, 5))),
                  TechColor, ModemInfoCategory);
}

// The image description is a run of tagged fields; the row shows it raw.
void DecodeUpgradeStart(TLogRecordContext& Ctx) {
  if (Ctx.Full())
    Ctx.AddRow(UpgradeInfo, "START: " + Ctx.Hex(1, Ctx.Length() - 1), TechColor, ModemInfoCategory);
}

void DecodeServerUpgradeAnswer(TLogRecordContext& Ctx) {
  if (!Ctx.Full()) return;
  std::string answer = UpperAscii(PrintableFrom1(Ctx));
  if (answer.starts_with("ERR")) answer = "ERR" + HexText(Ctx.BigEndian(4, 3), 6);
  Ctx.AddRecordRow(UpgradeInfo, "SNTQ ACK: " + answer, TechColor, ModemInfoCategory);
}

// ---- encrypted PIN check (87) ----

constexpr CodeText PinResults[] = {{0, "WRONG; "}, {1, "GOOD; "}, {2, "TIMEOUT; "}, {255, "N/A; "}};
static_assert(SortedByCode(PinResults));

std::string YesNo(uint8_t Value) { return Value != 0 ? "YES; " : "NO; "; }

void DecodePinCheck(TLogRecordContext& Ctx) {
  if (!Ctx.Full()) return;
  const auto* result = FindByCode(PinResults, Ctx.Byte(1));
  std::string registeredBefore = YesNo(Ctx.Byte(2));
  std::string serviceMode = YesNo(Ctx.Byte(3));
  Ctx.AddRow(TechInfo,
             std::string("ENC PIN - ") + (result ? result->Text : "") + "REG BEFORE - " + registeredBefore +
                 "SERVICE - " + serviceMode,
             TechColor, ModemInfoCategory);
}

// ---- command error ($590A) and network technology ($590C, $590D) ----

void DecodeCommandError(TLogRecordContext& Ctx) {
  uint32_t code = Ctx.LittleEndian(2, 4);
  std::string text = CmdErrorText(code, Ctx.Phrases());
  if (text.empty()) text = HexText(code, 4);
  Ctx.AddRow(CmdError, text, ErrorColor, ModemInfoCategory);
}

constexpr TPhraseOf NetworkPhrases[] = {{0x590C, 294}, {0x590D, 295}};
static_assert(SortedByCode(NetworkPhrases));

// +COPS access technology digits of 3GPP TS 27.007, as the module writes them.
constexpr CodeText AccessTechnologies[] = {{'0', "2G"}, {'7', "4G CAT1"}, {'9', "CAT.NB"}};
static_assert(SortedByCode(AccessTechnologies));

// Only a row: the operator fields of the flags belong to the modem-line parser.
void DecodeNetwork(TLogRecordContext& Ctx) {
  const auto* network = FindByCode(NetworkPhrases, Ctx.Type());
  if (!network) return;
  const auto* technology = FindByCode(AccessTechnologies, Ctx.Byte(2));
  Ctx.AddMixedRow(TechInfo,
                  TMixedText(Ctx.Phrase(network->Phrase) + ":")
                      .Record(TrimControls(Ctx.TextFrom(3)))
                      .Ours(std::string(" ACT:") + (technology ? technology->Text : "")),
                  TechColor);
}

// ---- voice files ($5912 to $5917) ----

void DecodeVoiceRequest(TLogRecordContext& Ctx) {
  Ctx.AddRecordRow(TechInfo, "VOICE GET: " + TrimControls(Ctx.TextFrom(2)), TechColor);
}

void DecodeVoiceChecksum(TLogRecordContext& Ctx) {
  std::string checksum = Ctx.Hex(2, 2);
  if (Ctx.Byte(4) == 1)
    Ctx.AddRow(TechInfo, "VOICE FILE OK: " + checksum, TechColor);
  else
    Ctx.AddRow(TechInfo, "VOICE FILE BAD CS: " + checksum, ErrorColor);
}

struct TVoiceStep {
  uint32_t Code;
  const char* Word;
  TColor Color;
};
constexpr TVoiceStep VoiceSteps[] = {
    {0x5914, "START", TechColor},
    {0x5915, "FINISH", TechColor},
    {0x5916, "REPEAT", ErrorColor},
    {0x5917, "FAILED", ErrorColor},
};
static_assert(SortedByCode(VoiceSteps));

// The detail is shown as the module wrote it, untrimmed.
void DecodeVoiceStep(TLogRecordContext& Ctx) {
  if (const auto* step = FindByCode(VoiceSteps, Ctx.Type()))
    Ctx.AddRecordRow(TechInfo, std::string("VOICE DL ") + step->Word + ": " + Ctx.TextFrom(2), step->Color);
}

// ---- the group's types ----

struct TModemDecoder {
  uint32_t Code;
  void (*Decode)(TLogRecordContext&);
};
constexpr TModemDecoder ModemDecoders[] = {
    {54, DecodeRegisterDump},        {55, DecodeModuleIdentity},   {70, DecodeMarker},
    {77, DecodeModemError},          {78, DecodeModemError},       {79, DecodeModemAnswer},
    {80, DecodeModemAnswer},         {81, DecodeModemAnswer},      {82, DecodeUpgradeState},
    {83, DecodeUpgradeError},        {84, DecodeUpgradeVersion},   {85, DecodeUpgradeStart},
    {86, DecodeServerUpgradeAnswer}, {87, DecodePinCheck},         {0x5902, DecodeQuietIdentity},
    {0x5903, DecodeQuietIdentity},   {0x590A, DecodeCommandError}, {0x590C, DecodeNetwork},
    {0x590D, DecodeNetwork},         {0x5912, DecodeVoiceRequest}, {0x5913, DecodeVoiceChecksum},
    {0x5914, DecodeVoiceStep},       {0x5915, DecodeVoiceStep},    {0x5916, DecodeVoiceStep},
    {0x5917, DecodeVoiceStep},
};
static_assert(SortedByCode(ModemDecoders));

}  // namespace

void DecodeModemRecord(TLogRecordContext& Ctx) {
  if (const auto* decoder = FindByCode(ModemDecoders, Ctx.Type())) decoder->Decode(Ctx);
}
