/*
 * Builds the DATA text of an alarm-reporting log record for four receiver protocols, each as a
 * TMixedText that keeps characters taken from the record apart from the texts added here, plus a
 * string wrapper that joins the two. Every builder first checks that the record reaches the
 * highest byte it reads, and returns an empty text when it does not. E2, CSV and Fibro records are
 * then read at fixed byte positions, while a SIA frame is split at its delimiters. Shared helpers
 * cut inclusive character ranges, read big-endian numbers, turn a qualifier byte into R or E and
 * append a localized " name:" field.
 */
#include "ReportingTexts.h"

#include "CommonRoutines.h"
#include "TextTables.h"
#include "UnitEil.h"

#include <algorithm>

namespace {
constexpr int kPhraseAccount = 84;
constexpr int kPhraseFibroKind0 = 85;
constexpr int kPhraseFibroKind2 = 86;
constexpr int kPhraseSerial = 87;
constexpr int kPhraseIncoming = 91;
constexpr int kPhraseEncrypted = 156;
constexpr int kPhraseNak = 157;
constexpr int kPhraseDuh = 158;

constexpr uint16_t kE2KindEvent = 0x3138;  // "18"
constexpr uint16_t kFibroKindEvent = 0x0117;
constexpr size_t kFibroEventRecordSize = 49;
constexpr size_t kSiaMinFrame = 49;
// Enough for most texts of a frame.
constexpr size_t RowTextBytes = 64;

// Characters First..Last of the record; callers have checked the length.
std::string_view chars(const tduomenys& Record, size_t First, size_t Last) {
  // Both ends are inclusive, so chars(Record, 5, 8) gives the four characters at 5, 6, 7 and 8.
  return {reinterpret_cast<const char*>(Record.data()) + First, Last - First + 1};
}

uint32_t bigEndian(const tduomenys& Record, size_t First, size_t Width) {
  uint32_t value = 0;
  // The most significant byte comes first: bytes 0x01, 0x17 at First give 0x0117.
  for (size_t i = First; i < First + Width; ++i) value = value << 8 | Record[i];
  return value;
}

// Only the character '3' gives "R"; every other byte, a digit or not, gives "E".
const char* qualifier(uint8_t Byte) { return Byte == '3' ? "R" : "E"; }

// " <phrase>:" before a field, ours.
TMixedText& fieldName(TMixedText& Text, const PhraseLookup& Phrase, int Number) {
  return Text.Ours(" ").Ours(Phrase(Number)).Ours(":");
}

TMixedText& eventText(TMixedText& Text, const tduomenys& Record, size_t QualifierPos, size_t CodeFirst,
                      size_t CodeLast) {
  // The qualifier letter is ours and the event code is the record's, so the two are widened by
  // different rules.
  return Text.Ours(qualifier(Record[QualifierPos])).Record(chars(Record, CodeFirst, CodeLast));
}

bool isEncryptedFibroType(uint16_t RecordType) { return RecordType == 56 || RecordType == 57; }

TMixedText fibroOutgoing(uint16_t RecordType, const tduomenys& Record, uint16_t Kind, const std::string& Account,
                         const std::string& Both, const PhraseLookup& Phrase) {
  TMixedText text;
  // Types 56 and 57 get the encrypted phrase in front of whatever kind text follows.
  if (isEncryptedFibroType(RecordType)) text.Ours(Phrase(kPhraseEncrypted)).Ours(" ");
  if (Kind == 0) return std::move(text.Ours(Phrase(kPhraseFibroKind0)).Ours(" ").Ours(Both));
  if (Kind == 2) return std::move(text.Ours(Phrase(kPhraseFibroKind2)).Ours(" ").Ours(Both));
  // Index 47 is the last byte read, so a 49-byte minimum keeps every read below in range.
  if (Kind == kFibroKindEvent && Record.size() >= kFibroEventRecordSize) {
    const std::string_view inner = chars(Record, 33, 36);
    // The inner account is compared with the hex text of the outer one; when they match, it is not
    // repeated in brackets.
    if (inner == Account) return std::move(eventText(text, Record, 39, 40, 47).Ours(" ").Ours(Both));
    text.Ours("[").Record(inner).Ours("] ");
    // Two spaces here against one in the matching case above.
    return std::move(eventText(text, Record, 39, 40, 47).Ours("  ").Ours(Both));
  }
  // A kind not handled above gives a new text holding only the kind in four hex digits.
  return "UNKNOWN: " + HexText(Kind, 4);
}

TMixedText& siaEvent(TMixedText& Text, std::string& EventData) {
  std::string head;
  // The part of the event data taken at the first ']' is the event; only its digits are kept.
  SplitHead(EventData, "]", head);
  const std::string digits = DigitsOnly(head);
  if (digits.empty()) return Text;
  // The first digit chooses the qualifier and the other digits are the event code; with no digits,
  // nothing is added.
  return Text.Ours(qualifier(static_cast<uint8_t>(digits[0]))).Record(std::string_view(digits).substr(1));
}
}  // namespace

TMixedText E2Parts(const tduomenys& Record, bool ShowSeq, const PhraseLookup& Phrase) {
  // Byte 19 is the last one read, so 20 bytes or fewer give the empty text.
  if (Record.size() <= 20) return {};
  const std::string seq = ShowSeq ? " SEQ:" + std::to_string(Record[4]) : "";
  const uint16_t kind = static_cast<uint16_t>(bigEndian(Record, 9, 2));
  // Any kind other than 0 or "18" is not readable here; it shows as the encrypted phrase, plus the
  // sequence when asked.
  if (kind != 0 && kind != kE2KindEvent) return Phrase(kPhraseEncrypted) + seq;
  std::string code(chars(Record, 12, 19));
  // Letters A/a in the code become 0: "A1301001" is shown as "01301001".
  std::replace_if(code.begin(), code.end(), [](char c) { return c == 'A' || c == 'a'; }, '0');
  TMixedText text;
  text.Reserve(RowTextBytes).Ours(qualifier(Record[11])).Record(code);
  // Account is bytes 5..8; the optional " SEQ:n" comes last.
  return std::move(fieldName(text, Phrase, kPhraseAccount).Record(chars(Record, 5, 8)).Ours(seq));
}

TMixedText CsvParts(const tduomenys& Record, const PhraseLookup& Phrase) {
  // Byte 18 is the last one read.
  if (Record.size() < 19) return {};
  TMixedText text;
  eventText(text.Reserve(RowTextBytes), Record, 10, 11, 18);
  return std::move(fieldName(text, Phrase, kPhraseAccount).Record(chars(Record, 3, 6)));
}

TMixedText FibroParts(uint16_t RecordType, const tduomenys& Record, bool Incoming, const PhraseLookup& Phrase) {
  if (Record.size() < 15) return {};
  // The account is the 16-bit value of bytes 4..5 in hex; the serial is the 32-bit value of bytes
  // 11..14.
  const std::string account = HexText(bigEndian(Record, 4, 2), 4);
  const std::string accountText = Phrase(kPhraseAccount) + ":" + account;
  const std::string serialText = Phrase(kPhraseSerial) + ":" + HexText(bigEndian(Record, 11, 4), 4);
  const uint16_t kind = static_cast<uint16_t>(bigEndian(Record, 9, 2));
  if (Incoming) {
    std::string text = Phrase(kPhraseIncoming) + " " + accountText;
    // Only kinds 1, 3 and 0x0100 carry a serial in an incoming row.
    if (kind == 1 || kind == 3 || kind == 0x0100) text += " " + serialText;
    return text;
  }
  return fibroOutgoing(RecordType, Record, kind, account, accountText + " " + serialText, Phrase);
}

TMixedText SiaParts(const tduomenys& Record, uint8_t Offset, bool Incoming, const PhraseLookup& Phrase) {
  // Offset is tested first so that the subtraction cannot wrap around; the frame after Offset must
  // hold at least 49 bytes.
  if (Offset > Record.size() || Record.size() - Offset < kSiaMinFrame) return {};
  // The frame is copied twice: frame keeps the whole text for the searches below, while rest is
  // eaten by the splits.
  const std::string frame(Record.begin() + Offset, Record.end());
  std::string rest = frame;
  std::string unused, account, inner;
  SplitHead(rest, "\"", unused);  // CRC and length
  SplitHead(rest, "\"", unused);  // message token
  // The four characters right after the second quote are taken as the sequence.
  const std::string seq = rest.substr(0, 4);
  SplitHead(rest, "#", unused);  // sequence, receiver and line
  SplitHead(rest, "[", account);
  SplitHead(rest, "#", unused);
  // The account is what precedes '['; inner is what lies between the next '#' and '|'.
  SplitHead(rest, "|", inner);

  if (Incoming) {
    // In an incoming frame, NAK or DUH anywhere wins over everything else.
    if (frame.find("NAK") != std::string::npos) return Phrase(kPhraseNak) + " \"NAK\"";
    if (frame.find("DUH") != std::string::npos) return Phrase(kPhraseDuh) + " \"DUH\"";
  }
  TMixedText text;
  text.Reserve(RowTextBytes);
  // A second account is shown in brackets only when the frame has one and it differs from the main
  // account.
  if (!inner.empty() && inner != account) text.Ours("[").Record(inner).Ours("] ");
  if (Incoming)
    text.Ours(Phrase(kPhraseIncoming));
  else if (frame.find("\"*") != std::string::npos)
    text.Ours(Phrase(kPhraseEncrypted));
  else
    siaEvent(text, rest);
  fieldName(text, Phrase, kPhraseAccount).Record(account);
  return std::move(fieldName(text, Phrase, kPhraseSerial).Record(seq));
}

std::string E2Text(const tduomenys& Record, bool ShowSeq, const PhraseLookup& Phrase) {
  return E2Parts(Record, ShowSeq, Phrase).Joined();
}
std::string CsvText(const tduomenys& Record, const PhraseLookup& Phrase) { return CsvParts(Record, Phrase).Joined(); }
std::string FibroText(uint16_t RecordType, const tduomenys& Record, bool Incoming, const PhraseLookup& Phrase) {
  return FibroParts(RecordType, Record, Incoming, Phrase).Joined();
}
std::string SiaText(const tduomenys& Record, uint8_t Offset, bool Incoming, const PhraseLookup& Phrase) {
  return SiaParts(Record, Offset, Incoming, Phrase).Joined();
}
