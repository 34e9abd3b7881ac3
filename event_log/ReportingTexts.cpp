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

// Characters First..Last of the record; callers have checked the length.
std::string chars(const tduomenys& Record, size_t First, size_t Last) {
  return BytesToStrRange(Record, First, Last - First + 1);
}

uint32_t bigEndian(const tduomenys& Record, size_t First, size_t Width) {
  uint32_t value = 0;
  for (size_t i = First; i < First + Width; ++i) value = value << 8 | Record[i];
  return value;
}

const char* qualifier(uint8_t Byte) { return Byte == '3' ? "R" : "E"; }

std::string eventText(const tduomenys& Record, size_t QualifierPos, size_t CodeFirst, size_t CodeLast) {
  return qualifier(Record[QualifierPos]) + chars(Record, CodeFirst, CodeLast);
}

bool isEncryptedFibroType(uint16_t RecordType) { return RecordType == 56 || RecordType == 57; }

std::string fibroOutgoing(uint16_t RecordType, const tduomenys& Record, uint16_t Kind, const std::string& Account,
                          const std::string& Both, const PhraseLookup& Phrase) {
  const std::string prefix = isEncryptedFibroType(RecordType) ? Phrase(kPhraseEncrypted) + " " : "";
  if (Kind == 0) return prefix + Phrase(kPhraseFibroKind0) + " " + Both;
  if (Kind == 2) return prefix + Phrase(kPhraseFibroKind2) + " " + Both;
  if (Kind == kFibroKindEvent && Record.size() >= kFibroEventRecordSize) {
    const std::string inner = chars(Record, 33, 36);
    const std::string event = eventText(Record, 39, 40, 47);
    if (inner == Account) return prefix + event + " " + Both;
    return prefix + "[" + inner + "] " + event + "  " + Both;
  }
  return "UNKNOWN: " + HexText(Kind, 4);
}

std::string siaEvent(std::string& EventData) {
  std::string head;
  SplitHead(EventData, "]", head);
  const std::string digits = DigitsOnly(head);
  if (digits.empty()) return {};
  return qualifier(static_cast<uint8_t>(digits[0])) + digits.substr(1);
}
}  // namespace

std::string E2Text(const tduomenys& Record, bool ShowSeq, const PhraseLookup& Phrase) {
  if (Record.size() <= 20) return {};
  const std::string seq = ShowSeq ? " SEQ:" + std::to_string(Record[4]) : "";
  const uint16_t kind = static_cast<uint16_t>(bigEndian(Record, 9, 2));
  if (kind != 0 && kind != kE2KindEvent) return Phrase(kPhraseEncrypted) + seq;
  std::string event = eventText(Record, 11, 12, 19);
  std::replace_if(event.begin() + 1, event.end(), [](char c) { return c == 'A' || c == 'a'; }, '0');
  return event + " " + Phrase(kPhraseAccount) + ":" + chars(Record, 5, 8) + seq;
}

std::string CsvText(const tduomenys& Record, const PhraseLookup& Phrase) {
  if (Record.size() < 19) return {};
  return eventText(Record, 10, 11, 18) + " " + Phrase(kPhraseAccount) + ":" + chars(Record, 3, 6);
}

std::string FibroText(uint16_t RecordType, const tduomenys& Record, bool Incoming, const PhraseLookup& Phrase) {
  if (Record.size() < 15) return {};
  const std::string account = HexText(bigEndian(Record, 4, 2), 4);
  const std::string accountText = Phrase(kPhraseAccount) + ":" + account;
  const std::string serialText = Phrase(kPhraseSerial) + ":" + HexText(bigEndian(Record, 11, 4), 4);
  const uint16_t kind = static_cast<uint16_t>(bigEndian(Record, 9, 2));
  if (Incoming) {
    std::string text = Phrase(kPhraseIncoming) + " " + accountText;
    if (kind == 1 || kind == 3 || kind == 0x0100) text += " " + serialText;
    return text;
  }
  return fibroOutgoing(RecordType, Record, kind, account, accountText + " " + serialText, Phrase);
}

std::string SiaText(const tduomenys& Record, uint8_t Offset, bool Incoming, const PhraseLookup& Phrase) {
  if (Offset > Record.size() || Record.size() - Offset < kSiaMinFrame) return {};
  const std::string frame(Record.begin() + Offset, Record.end());
  std::string rest = frame;
  std::string unused, account, inner;
  SplitHead(rest, "\"", unused);  // CRC and length
  SplitHead(rest, "\"", unused);  // message token
  const std::string seq = rest.substr(0, 4);
  SplitHead(rest, "#", unused);  // sequence, receiver and line
  SplitHead(rest, "[", account);
  SplitHead(rest, "#", unused);
  SplitHead(rest, "|", inner);

  std::string event;
  if (Incoming) {
    if (frame.find("NAK") != std::string::npos) return Phrase(kPhraseNak) + " \"NAK\"";
    if (frame.find("DUH") != std::string::npos) return Phrase(kPhraseDuh) + " \"DUH\"";
    event = Phrase(kPhraseIncoming);
  } else if (frame.find("\"*") != std::string::npos) {
    event = Phrase(kPhraseEncrypted);
  } else {
    event = siaEvent(rest);
  }
  const std::string bracket = !inner.empty() && inner != account ? "[" + inner + "] " : "";
  return bracket + event + " " + Phrase(kPhraseAccount) + ":" + account + " " + Phrase(kPhraseSerial) + ":" + seq;
}
