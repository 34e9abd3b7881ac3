// SMS headers and texts, SMS command texts, calls and the information messages.
#include "CommonRoutines.h"
#include "LogRecordGroups.h"
#include "SmsFields.h"
#include "UnitEil.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr TColor SmsInColor = 0xDF9700;
constexpr TColor SmsOutColor = 0xDF8700;
constexpr TColor SmsCommandColor = 0xFFB720;
constexpr TColor CallInColor = 0x808000;
constexpr TColor CallOutColor = 0x807000;
constexpr TColor SentiqInfoColor = 0x910091;
constexpr TColor SentiqInColor = 0x800080;

constexpr uint16_t SmsInHeaderType = 12;
constexpr uint16_t SmsOutHeaderType = 15;
constexpr uint16_t SmsForwardType = 16;
constexpr uint16_t SmsOutTextType = 17;
constexpr uint16_t InformationType = 34;
constexpr uint16_t CallOutType = 35;
constexpr uint16_t CallInType = 36;
constexpr uint16_t SmsInTextType = 37;
constexpr uint16_t SmsCommandType = 68;
// The largest type, which keeps it last in the sorted Decoders table.
constexpr uint16_t InformationReasonType = 0x5908;

// A set bit in the first octet means the user data starts with a header; the text decoder drops
// the first three characters for it.
constexpr uint8_t UdhiBit = 0x40;
constexpr size_t UdhCharacters = 3;
// The four characters that replace the start of an incoming text when masking.
constexpr QStringView SmsMask = u"****";

constexpr int CallInPhrase = 129;
constexpr int CallOutPhrase = 130;

// ---- SMS headers ----

// A header field that a corrupt length octet puts past the end of the record counts
// as 0: the row still shows the digits that are there, and the text after it decodes
// as empty rather than with the coding of an earlier SMS.
uint8_t HeaderField(const TLogRecordContext& Ctx, size_t PduPos) {
  size_t pos = PduPos + 1;  // the PDU starts after the type byte
  return Ctx.Has(pos) ? Ctx.Record()[pos] : 0;
}

std::string HeaderNumber(const TLogRecordContext& Ctx, size_t PduPos, uint8_t Digits) {
  // The same shift past the type byte as in HeaderField, so PduPos counts within the PDU.
  return BcdToDigits(Ctx.Record(), static_cast<int>(PduPos + 1), Digits);
}

// Two BCD digits per octet, rounded up: 11 digits take 6 octets.
size_t DigitOctets(uint8_t Digits) { return Digits / 2 + Digits % 2; }

// SMS-DELIVER: service centre, first octet, originating address, PID, DCS, time stamp, UDL.
void DecodeSmsInHeader(TLogRecordContext& Ctx) {
  // Octet 0 is the service-centre length, so the first octet follows that many octets: length 7
  // puts it at 8.
  size_t first = HeaderField(Ctx, 0) + size_t{1};
  uint8_t digits = HeaderField(Ctx, first + 1);
  // After the first octet come the digit count, the address type and the number: with first 8 and
  // 11 digits, pid = 8 + 3 + 6 = 17, DCS is at 18 and the 7-octet time stamp is followed by UDL at
  // 26.
  size_t pid = first + 3 + DigitOctets(digits);

  TSmsCodingState& sms = Ctx.Sms();
  // The header only sets the flag; the matching text record clears it after use, so the header
  // must be decoded before the text.
  if (HeaderField(Ctx, first) & UdhiBit) sms.SmsInUdh = true;
  sms.SmsInDcs = HeaderField(Ctx, pid + 1);
  sms.SmsInUdl = HeaderField(Ctx, pid + 9);
  Ctx.AddRow("SMS IN NR", HeaderNumber(Ctx, first + 3, digits), SmsInColor, SmsInHeaderType);
}

// SMS-SUBMIT without service centre and with a one-octet validity period.
void DecodeSmsOutHeader(TLogRecordContext& Ctx) {
  // The first octet at 1, the message reference at 2, the digit count at 3, the address type at 4,
  // then the number.
  constexpr size_t First = 1, DigitCount = 3, Number = 5;
  uint8_t digits = HeaderField(Ctx, DigitCount);
  // With 11 digits, pid = 11, DCS is at 12, the validity period at 13 and UDL at 14.
  size_t pid = Number + DigitOctets(digits);

  TSmsCodingState& sms = Ctx.Sms();
  if (HeaderField(Ctx, First) & UdhiBit) sms.SmsOutUdh = true;
  sms.SmsOutDcs = HeaderField(Ctx, pid + 1);
  sms.SmsOutUdl = HeaderField(Ctx, pid + 3);
  Ctx.AddRow("SMS OUT NR", HeaderNumber(Ctx, Number, digits), SmsOutColor, SmsOutHeaderType);
}

// ---- SMS texts ----

struct TSmsTextRecord {
  // Record type, matched against Ctx.Type().
  uint16_t Type;
  // Short name of the row.
  std::string_view Short;
  TColor Color;
  // Chooses the incoming or the outgoing coding state and whether masking applies.
  bool Incoming;
};

constexpr TSmsTextRecord SmsTextRecords[] = {
    {SmsForwardType, "SMS OUT FORWARD", SmsOutColor, false},
    {SmsOutTextType, "SMS OUT TEXT", SmsOutColor, false},
    {SmsInTextType, "SMS IN TEXT", SmsInColor, true},
};

const TSmsTextRecord& SmsTextRecordOf(uint16_t Type) {
  // There is no end check; only the three types that Decoders sends to DecodeSmsTextRecord come
  // here, and each of them is listed.
  return *std::find_if(std::begin(SmsTextRecords), std::end(SmsTextRecords),
                       [Type](const TSmsTextRecord& r) { return r.Type == Type; });
}

struct TSmsDirection {
  // References into the shared coding state, so that clearing Udh through them changes the state
  // itself.
  uint8_t& Dcs;
  uint8_t& Udl;
  bool& Udh;
};

TSmsDirection DirectionOf(TSmsCodingState& Sms, bool Incoming) {
  if (Incoming) return {Sms.SmsInDcs, Sms.SmsInUdl, Sms.SmsInUdh};
  return {Sms.SmsOutDcs, Sms.SmsOutUdl, Sms.SmsOutUdh};
}

// Hides the start of an incoming text from onlookers of the live log, unless the
// log was asked to be full.
bool MasksIncomingText(TLogRecordContext& Ctx, const QString& Text) {
  // Masks only live rows, only once SmsMaskArmed is set, only texts of at least four characters
  // and never in full log mode.
  return Ctx.Live() && Ctx.State().SmsMaskArmed && Text.size() >= SmsMask.size() && !Ctx.Flags().LogFull;
}

void DecodeSmsTextRecord(TLogRecordContext& Ctx) {
  const TSmsTextRecord& record = SmsTextRecordOf(Ctx.Type());
  TSmsDirection direction = DirectionOf(Ctx.Sms(), record.Incoming);
  // The text is decoded with the DCS and UDL that the last header of the same direction left
  // behind.
  QString text = DecodeSmsText(direction.Dcs, Ctx.BytesFrom(1), direction.Udl, 0);
  if (direction.Udh) {
    // Cleared at once, so a header flag applies to one text only.
    direction.Udh = false;
    // A text of three characters or fewer is kept whole.
    if (text.size() > qsizetype{UdhCharacters}) text.remove(0, UdhCharacters);
  }
  if (record.Incoming && MasksIncomingText(Ctx, text)) text.replace(0, SmsMask.size(), SmsMask.toString());
  Ctx.AddWideRow(record.Short, std::move(text), record.Color);
}

// ---- commands and calls ----

void DecodeSmsCommand(TLogRecordContext& Ctx) {
  // Commands are filed under the incoming-header category.
  Ctx.AddRecordRow("CMD", Ctx.TextFrom(1), SmsCommandColor, SmsInHeaderType);
}

// The caller's number is the first quoted field of the caller-identification line.
void DecodeCallIn(TLogRecordContext& Ctx) {
  std::string line = Ctx.TextFrom(1);
  std::string skipped, number;
  // The text up to the first quote is dropped and the text up to the next quote is the number:
  // x"123"y gives "123".
  SplitHead(line, "\"", skipped);
  SplitHead(line, "\"", number);
  Ctx.AddMixedRow("CALL IN", TMixedText(Ctx.Phrase(CallInPhrase) + ": ").Record(PrintableText(number, true)), CallInColor,
                  CallInType);
}

void DecodeCallOut(TLogRecordContext& Ctx) {
  Ctx.AddMixedRow("CALL OUT", TMixedText(Ctx.Phrase(CallOutPhrase) + ": ").Record(Ctx.TextFrom(1)), CallOutColor,
                  CallOutType);
}

// ---- information messages (type 34) ----

enum class TInfoText : uint8_t {
  Phrase,               // the phrase
  PhraseAndChar,        // phrase + ": " + the character of byte 2
  PhraseAndCharInFull,  // the phrase; in full mode followed by ": " + the character of byte 2
  Literal,              // the fixed text
  LogBufferError,       // three rows and, for live records, a message box
  AutoMode,             // "AUTO MODE: " + the panel name of byte 2
};

struct TInfoMessage {
  // Sub-code in byte 1 of the record; the table must stay ascending on it.
  uint8_t Code;
  std::string_view Short;
  TInfoText Text;
  int Phrase;
  std::string_view Literal;
  // The category that the row is filed under, passed to AddMixedRow with the short name and the
  // colour.
  uint16_t Category;
  TColor Color;
  // A row only in full mode; otherwise nothing is shown.
  bool FullOnly;
};

constexpr std::string_view Tech = "TECH INFO";
constexpr std::string_view SmsInfo = "SMS INFO";
constexpr std::string_view CallInfo = "CALL INFO";
constexpr std::string_view SmsCmd = "SMS CMD";

constexpr TInfoMessage P(uint8_t code, std::string_view shortText, int phrase, uint16_t category, TColor color,
                         bool fullOnly = false) {
  // A plain phrase row with the short name and category given.
  return {code, shortText, TInfoText::Phrase, phrase, {}, category, color, fullOnly};
}
constexpr TInfoMessage PC(uint8_t code, int phrase, TInfoText text, uint16_t category, TColor color) {
  // PhraseAndChar rows are TECH INFO and every other text kind is CALL INFO, as code 37 is.
  return {code, text == TInfoText::PhraseAndChar ? Tech : CallInfo, text, phrase, {}, category, color, false};
}
constexpr TInfoMessage L(uint8_t code, std::string_view shortText, std::string_view literal, uint16_t category,
                         TColor color) {
  // Phrase 0 is unused; the literal is the text.
  return {code, shortText, TInfoText::Literal, 0, literal, category, color, false};
}
constexpr TInfoMessage S(uint8_t code, TInfoText text) {
  // The special kinds are always TECH INFO in the technical category; AutoMode takes the tech
  // colour and the others take the error colour.
  return {code, Tech, text, 0, {}, InformationType, text == TInfoText::AutoMode ? TechColor : ErrorColor, false};
}

// The category names are other type numbers reused, so the rows fall in with the records of those
// types.
constexpr uint16_t TechCategory = InformationType;
constexpr uint16_t SmsCategory = SmsInHeaderType;
constexpr uint16_t SentiqCategory = 4;

// Sorted by sub-code; sub-codes not listed (0, 81, above 82) give no row.
constexpr TInfoMessage InfoMessages[] = {
    P(1, Tech, 94, TechCategory, TechColor),
    P(2, Tech, 98, TechCategory, ErrorColor),
    P(3, Tech, 99, TechCategory, TechColor),
    P(4, Tech, 100, TechCategory, TechColor),
    P(5, Tech, 101, TechCategory, TechColor),
    P(6, Tech, 102, TechCategory, TechColor),
    P(7, Tech, 103, TechCategory, ErrorColor),
    P(8, SmsInfo, 104, SmsOutTextType, ErrorColor),
    P(9, CallInfo, 105, CallOutType, CallOutColor),
    P(10, CallInfo, 106, CallInType, CallInColor),
    P(11, CallInfo, 107, CallOutType, CallOutColor),
    P(12, CallInfo, 108, CallOutType, CallOutColor),
    P(13, CallInfo, 109, CallOutType, CallOutColor),
    P(14, SmsInfo, 110, SmsCategory, ErrorColor),
    P(15, SmsInfo, 111, SmsCategory, ErrorColor),
    P(16, SmsCmd, 114, SmsCategory, SmsCommandColor),
    P(17, SmsCmd, 115, SmsCategory, SmsCommandColor),
    P(18, SmsCmd, 116, SmsCategory, SmsCommandColor),
    P(19, SmsCmd, 117, SmsCategory, SmsCommandColor),
    P(20, SmsCmd, 118, SmsCategory, SmsCommandColor),
    P(21, SmsCmd, 119, SmsCategory, SmsCommandColor),
    P(22, SmsCmd, 120, SmsCategory, SmsCommandColor),
    P(23, SmsCmd, 121, SmsCategory, SmsCommandColor),
    P(24, SmsCmd, 122, SmsCategory, SmsCommandColor),
    P(25, SmsCmd, 123, SmsCategory, SmsCommandColor),
    P(26, SmsCmd, 124, SmsCategory, SmsCommandColor),
    P(27, SmsCmd, 125, SmsCategory, SmsCommandColor),
    P(28, SmsCmd, 126, SmsCategory, SmsCommandColor),
    P(29, SmsCmd, 127, SmsCategory, SmsCommandColor),
    P(30, SmsCmd, 128, SmsCategory, SmsCommandColor),
    P(31, SmsInfo, 112, SmsCategory, ErrorColor),
    P(32, SmsInfo, 113, SmsCategory, ErrorColor),
    P(33, Tech, 95, TechCategory, TechColor),
    PC(34, 96, TInfoText::PhraseAndChar, TechCategory, TechColor),
    PC(35, 97, TInfoText::PhraseAndChar, TechCategory, TechColor),
    P(36, Tech, 155, TechCategory, TechColor),
    PC(37, 159, TInfoText::PhraseAndCharInFull, CallInType, CallInColor),
    P(38, CallInfo, 155, CallInType, CallOutColor),
    P(39, CallInfo, 112, CallInType, ErrorColor),
    P(40, CallInfo, 111, CallInType, ErrorColor),
    P(41, CallInfo, 116, CallInType, CallInColor),
    P(42, CallInfo, 117, CallInType, CallInColor),
    P(43, CallInfo, 114, CallInType, CallInColor),
    P(44, CallInfo, 115, CallInType, CallInColor),
    P(45, CallInfo, 128, CallInType, CallInColor),
    P(46, CallInfo, 118, CallInType, CallInColor),
    P(47, SmsInfo, 205, SmsCategory, ErrorColor),
    P(48, CallInfo, 208, CallInType, CallOutColor),
    P(49, SmsCmd, 209, SmsCategory, SmsCommandColor),
    P(50, CallInfo, 210, CallOutType, CallOutColor),
    P(51, Tech, 213, TechCategory, ErrorColor),
    P(52, Tech, 214, TechCategory, ErrorColor),
    P(53, "SNTQ INFO", 93, SentiqCategory, SentiqInfoColor),
    P(54, Tech, 220, TechCategory, TechColor),
    P(55, Tech, 220, TechCategory, TechColor),
    P(56, Tech, 220, TechCategory, TechColor),
    P(57, Tech, 221, TechCategory, TechColor),
    P(58, Tech, 221, TechCategory, TechColor),
    P(59, Tech, 221, TechCategory, TechColor),
    S(60, TInfoText::LogBufferError),
    L(61, Tech, "ROAMING CARD NO NETWORK DISCONNECT", TechCategory, ErrorColor),
    L(62, Tech, "ROAMING CARD NO NETWORK SHUTDOWN", TechCategory, ErrorColor),
    P(63, Tech, 220, TechCategory, TechColor),
    P(64, Tech, 221, TechCategory, TechColor),
    P(65, Tech, 249, TechCategory, TechColor, true),
    P(66, Tech, 251, TechCategory, ErrorColor),
    P(67, Tech, 252, TechCategory, ErrorColor),
    L(68, "SNTQ IN", "SOCKET BUSY. PARSE LATER", SentiqCategory, SentiqInColor),
    L(69, CallInfo, "NO ANSWER", CallOutType, CallOutColor),
    P(70, Tech, 288, TechCategory, ErrorColor),
    PC(71, 271, TInfoText::PhraseAndChar, TechCategory, TechColor),
    P(72, Tech, 272, TechCategory, ErrorColor),
    P(73, Tech, 273, TechCategory, TechColor),
    S(74, TInfoText::AutoMode),
    P(75, Tech, 289, TechCategory, ErrorColor),
    P(76, Tech, 220, TechCategory, TechColor),
    P(77, Tech, 221, TechCategory, TechColor),
    P(78, Tech, 292, TechCategory, TechColor),
    P(79, Tech, 293, TechCategory, ErrorColor),
    P(80, Tech, 297, TechCategory, TechColor, true),
    P(82, CallInfo, 206, CallOutType, ErrorColor),
};

template <typename T, size_t N>
constexpr bool SortedByCode(const T (&table)[N]) {
  // The test is strict, so a duplicate code also fails; FindByCode's binary search needs exactly
  // this.
  for (size_t i = 1; i < N; ++i)
    if (table[i - 1].Code >= table[i].Code) return false;
  return true;
}
static_assert(SortedByCode(InfoMessages), "information messages must be sorted by sub-code");

struct TPanelName {
  uint8_t Code;
  std::string_view Name;
};

constexpr TPanelName AutoModePanels[] = {{1, "COMMUNICATOR"}, {2, "DSC"}, {3, "PARADOX"}, {4, "DORMALEX"}};
static_assert(SortedByCode(AutoModePanels), "panel names must be sorted by code");

template <typename T, size_t N>
const T* FindByCode(const T (&table)[N], uint8_t code) {
  const T* end = std::end(table);
  // Binary search for the first entry not below code: for 81 it lands on 82, which does not match,
  // so null.
  const T* it = std::lower_bound(std::begin(table), end, code, [](const T& e, uint8_t c) { return e.Code < c; });
  return it != end && it->Code == code ? it : nullptr;
}

constexpr size_t ParameterPos = 2;
constexpr int LogBufferErrorRows = 3;

TMixedText ParameterChar(TLogRecordContext& Ctx) {
  // Byte 2 shown as one character of the record.
  return FromRecord(std::string(1, static_cast<char>(Ctx.Byte(ParameterPos))));
}

void AddInfoRow(TLogRecordContext& Ctx, const TInfoMessage& Message, const TMixedText& Data) {
  Ctx.AddMixedRow(Message.Short, Data, Message.Color, Message.Category);
}

// The module lost log records; the box tells whoever watches the live log. A reopened
// log only lists it, so reading old files does not raise a box for every such record.
void ReportLogBufferError(TLogRecordContext& Ctx, const TInfoMessage& Message) {
  // The text is built before the length check; a record that is too short adds no rows and no box.
  std::string text = "LOG BUFFER ERROR: " + std::to_string(Ctx.Byte(ParameterPos));
  if (Ctx.TooShort()) return;
  // The same text goes into three identical rows.
  for (int i = 0; i < LogBufferErrorRows; ++i) AddInfoRow(Ctx, Message, text);
  if (Ctx.Live()) Ctx.ShowMessage(dlg::Kind::Plain, QCoreApplication::applicationName().toStdString(), text);
}

void AddAutoModeRow(TLogRecordContext& Ctx, const TInfoMessage& Message) {
  const TPanelName* panel = FindByCode(AutoModePanels, Ctx.Byte(ParameterPos));
  // Only panel codes 1 to 4 have names; any other code adds no row.
  if (panel) AddInfoRow(Ctx, Message, "AUTO MODE: " + std::string(panel->Name));
}

void DecodeInformation(TLogRecordContext& Ctx) {
  const TInfoMessage* message = FindByCode(InfoMessages, Ctx.Byte(1));
  // Unknown sub-codes and, outside full mode, the full-only entries (65 and 80) add nothing.
  if (!message || (message->FullOnly && !Ctx.Full())) return;
  switch (message->Text) {
    case TInfoText::Phrase: AddInfoRow(Ctx, *message, Ctx.Phrase(message->Phrase)); break;
    case TInfoText::PhraseAndChar:
      AddInfoRow(Ctx, *message, Ctx.Phrase(message->Phrase) + ": " + ParameterChar(Ctx));
      break;
    case TInfoText::PhraseAndCharInFull:
      // Code 37 is the one PhraseAndCharInFull entry: the character follows the phrase only in
      // full mode.
      AddInfoRow(Ctx, *message, Ctx.Full() ? Ctx.Phrase(message->Phrase) + ": " + ParameterChar(Ctx)
                                           : TMixedText(Ctx.Phrase(message->Phrase)));
      break;
    case TInfoText::Literal: AddInfoRow(Ctx, *message, std::string(message->Literal)); break;
    case TInfoText::LogBufferError: ReportLogBufferError(Ctx, *message); break;
    case TInfoText::AutoMode: AddAutoModeRow(Ctx, *message); break;
  }
}

// ---- information record $5908 ----

constexpr int ReasonTitlePhrase = 274;
constexpr uint8_t FirstReason = 1, LastReason = 7;
constexpr int FirstReasonPhrase = 275;

void DecodeInformationReason(TLogRecordContext& Ctx) {
  uint8_t reason = Ctx.Byte(2);
  std::string text;
  // Reasons 1 to 7 map to phrases 275 to 281, so reason 3 gives 277; any other reason leaves the
  // text after ": " empty.
  if (reason >= FirstReason && reason <= LastReason) text = Ctx.Phrase(FirstReasonPhrase + reason - FirstReason);
  Ctx.AddRow("TECH INFO", Ctx.Phrase(ReasonTitlePhrase) + ": " + text, ErrorColor, InformationType);
}

// ---- dispatch ----

struct TSmsCallDecoder {
  uint16_t Code;
  void (*Decode)(TLogRecordContext&);
};

// Types 16, 17 and 37 share DecodeSmsTextRecord, which tells them apart through SmsTextRecords.
constexpr TSmsCallDecoder Decoders[] = {
    {SmsInHeaderType, DecodeSmsInHeader},    {SmsOutHeaderType, DecodeSmsOutHeader},
    {SmsForwardType, DecodeSmsTextRecord},   {SmsOutTextType, DecodeSmsTextRecord},
    {InformationType, DecodeInformation},    {CallOutType, DecodeCallOut},
    {CallInType, DecodeCallIn},              {SmsInTextType, DecodeSmsTextRecord},
    {SmsCommandType, DecodeSmsCommand},      {InformationReasonType, DecodeInformationReason},
};
// Must stay ascending on Code so that the lower_bound in DecodeSmsCallRecord finds each type.
static_assert(SortedByCode(Decoders), "decoders must be sorted by record type");

}  // namespace

void DecodeSmsCallRecord(TLogRecordContext& Ctx) {
  const TSmsCallDecoder* end = std::end(Decoders);
  const TSmsCallDecoder* it = std::lower_bound(std::begin(Decoders), end, Ctx.Type(),
                                               [](const TSmsCallDecoder& d, uint16_t t) { return d.Code < t; });
  // A type that has no decoder is ignored and adds no row.
  if (it != end && it->Code == Ctx.Type()) it->Decode(Ctx);
}
