/*
 * Turns a Sentiq packet into its DATA text. A packet that starts with 'K' is decoded as a
 * little-endian frame of fields at fixed offsets: command, BI, SN, DLEN, SEQ and data. Any other
 * packet is either one of a few known plain packets shown as a phrase, or is shown as it came.
 * Each field is read only when it lies wholly inside the packet, so a short packet loses its
 * trailing fields rather than failing. Command names come from a code-to-phrase table.
 */
#include "SentiqTexts.h"

#include "TextTables.h"

#include <optional>

namespace {
struct CodePhrase {
  uint32_t Code;
  int Phrase;
};

// Codes 38 and 45 share a phrase; 257..270 run on as phrase = code - 66.
constexpr CodePhrase kCommandPhrases[] = {
    {0, 160},
    {2, 161},
    {3, 162},
    {16, 163},
    {17, 164},
    {18, 165},
    {20, 166},
    {25, 167},
    {32, 168},
    {33, 169},
    {34, 170},
    {35, 171},
    {36, 172},
    {38, 178},
    {39, 173},
    {42, 176},
    {44, 177},
    {45, 178},
    {49, 174},
    {53, 179},
    {57, 175},
    {62, 180},
    {68, 181},
    {69, 285},
    {73, 182},
    {81, 183},
    {83, 286},
    {84, 184},
    {86, 185},
    {87, 186},
    {90, 187},
    {91, 188},
    {97, 189},
    {102, 241},
    {103, 290},
    {111, 287},
    {256, 190},
    {257, 191},
    {258, 192},
    {259, 193},
    {260, 194},
    {261, 195},
    {262, 196},
    {263, 197},
    {264, 198},
    {265, 199},
    {266, 200},
    {267, 201},
    {268, 202},
    {269, 203},
    {270, 204},
};
static_assert(SortedByCode(kCommandPhrases));
// The count assert fails if a row is added or lost without this number being changed too.
static_assert(std::size(kCommandPhrases) == 51);

constexpr uint8_t kFrameMarker = 'K';
constexpr int kPhrasePlainOut = 146;
constexpr int kPhrasePlainInPO = 147;
constexpr int kPhrasePlainInN = 148;

constexpr size_t kBiPos = 2;
constexpr size_t kSnPos = 6;
constexpr size_t kDlenPos = 12;
constexpr size_t kSeqPos = 20;
constexpr size_t kCmdPos = 23;
constexpr size_t kDataPos = 25;

std::optional<uint32_t> littleEndian(const tduomenys& Packet, size_t Pos, size_t Width) {
  // Returns nothing when the field runs past the end; Pos is tested first so that size() - Pos
  // cannot wrap around.
  if (Pos > Packet.size() || Width > Packet.size() - Pos) return std::nullopt;
  uint32_t value = 0;
  // The least significant byte comes first: 0x34, 0x12 at Pos give 0x1234.
  for (size_t i = Width; i > 0; --i) value = value << 8 | Packet[Pos + i - 1];
  return value;
}

bool isIncomingType(uint8_t RecordType) { return RecordType == 5 || RecordType == 88; }

TPacketText frameText(uint8_t RecordType, const tduomenys& Packet, bool Brief, const PhraseLookup& Phrase) {
  TPacketText parts;
  std::string& text = parts.Ours;
  const auto cmd = littleEndian(Packet, kCmdPos, 2);
  // An unknown command gives an empty name, but its hex code is still shown.
  if (cmd) text += "CMD: " + SentiqCommandName(static_cast<int32_t>(*cmd), Phrase) + " 0x" + HexText(*cmd, 2) + " ";
  // BI appears only on types other than the incoming types 5 and 88.
  if (!isIncomingType(RecordType))
    if (const auto bi = littleEndian(Packet, kBiPos, 4)) text += "BI:" + std::to_string(*bi) + " ";
  if (!Brief) {
    // cmd == 0u is false when the command is absent; the two data bytes are then read most
    // significant first, unlike the frame's fields.
    if (cmd == 0u && RecordType == 5 && Packet.size() >= kDataPos + 2)
      text += "0x" + HexText(Packet[kDataPos] << 8 | Packet[kDataPos + 1]) + " ";
    if (const auto sn = littleEndian(Packet, kSnPos, 4)) text += "SN:0x" + HexText(*sn) + " ";
    if (const auto dlen = littleEndian(Packet, kDlenPos, 4))
      text += "DLEN:" + std::to_string(static_cast<int32_t>(*dlen)) + " ";
  }
  if (const auto seq = littleEndian(Packet, kSeqPos, 2)) text += "SEQ:" + std::to_string(*seq) + " ";
  if (!Brief) {
    // A packet that ends at or before the data offset gives "D:" with no bytes.
    const size_t dataLength = Packet.size() > kDataPos ? Packet.size() - kDataPos : 0;
    parts.Packet = "D:" + BytesToStrRange(Packet, kDataPos, dataLength) + " ";
  }
  return parts;
}

TPacketText plainText(uint8_t RecordType, const tduomenys& Packet, const PhraseLookup& Phrase) {
  // -1 stands for a missing byte, so none of the character comparisons below can match.
  const int first = Packet.empty() ? -1 : Packet[0];
  const int second = Packet.size() < 2 ? -1 : Packet[1];
  if (RecordType == 4 && first == 'P') return {Phrase(kPhrasePlainOut), {}};
  if (isIncomingType(RecordType)) {
    if (first == 'P' && second == 'O') return {Phrase(kPhrasePlainInPO), {}};
    if (first == 'N') return {Phrase(kPhrasePlainInN), {}};
  }
  // Anything else is shown as its own bytes, with nothing of ours.
  return {{}, BytesToStr(Packet)};
}
}  // namespace

TPacketText SentiqPacketParts(uint8_t RecordType, const tduomenys& Packet, bool Brief, const PhraseLookup& Phrase) {
  if (!Packet.empty() && Packet[0] == kFrameMarker) return frameText(RecordType, Packet, Brief, Phrase);
  return plainText(RecordType, Packet, Phrase);
}

std::string SentiqPacketText(uint8_t RecordType, const tduomenys& Packet, bool Brief, const PhraseLookup& Phrase) {
  TPacketText parts = SentiqPacketParts(RecordType, Packet, Brief, Phrase);
  // Ours comes first and the packet's bytes follow, with no separator between them.
  return std::move(parts.Ours += parts.Packet);
}

std::string SentiqCommandName(int32_t Code, const PhraseLookup& Phrase) {
  // A negative code becomes a large unsigned value that no table entry has, so it gives the empty
  // text.
  const CodePhrase* entry = FindByCode(kCommandPhrases, static_cast<uint32_t>(Code));
  return entry ? Phrase(entry->Phrase) : std::string();
}
