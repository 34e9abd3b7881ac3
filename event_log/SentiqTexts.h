#pragma once
// "DATA" texts of the packets exchanged with the Sentiq alarm server and over the tunnel
// (record types 4, 5, 88, 6 and 7). A packet is the log record less its type byte.
#include "PhraseLookup.h"
#include "mytypes.h"

#include <cstdint>
#include <string>

// Brief: the short form of a 'K' frame, used when full log mode is off. Fields of a short
// packet that lie past its end are left out.
std::string SentiqPacketText(uint8_t RecordType, const tduomenys& Packet, bool Brief, const PhraseLookup& Phrase);
// The same text in its two parts, each widened by its own rule: ours (phrases, field
// names and numbers) first, then the packet's own bytes (a 'K' frame's data, a plain
// packet shown as it came).
struct TPacketText {
  std::string Ours;
  std::string Packet;
};
TPacketText SentiqPacketParts(uint8_t RecordType, const tduomenys& Packet, bool Brief, const PhraseLookup& Phrase);
// The command's phrase, or the empty text for an unknown code.
std::string SentiqCommandName(int32_t Code, const PhraseLookup& Phrase);
