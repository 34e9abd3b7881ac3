#pragma once
// "DATA" texts of the alarm messages the module sends or receives over GPRS, one routine per
// receiver protocol. Each takes the whole log record (type bytes included) and gives the empty
// text when the record is too short for its protocol.
#include "MixedText.h"
#include "PhraseLookup.h"
#include "mytypes.h"

#include <cstdint>
#include <string>

std::string E2Text(const tduomenys& Record, bool ShowSeq, const PhraseLookup& Phrase);
std::string CsvText(const tduomenys& Record, const PhraseLookup& Phrase);
std::string FibroText(uint16_t RecordType, const tduomenys& Record, bool Incoming, const PhraseLookup& Phrase);
// Offset: where the SIA DC-09 frame starts, after the record's one or two type bytes.
std::string SiaText(const tduomenys& Record, uint8_t Offset, bool Incoming, const PhraseLookup& Phrase);

// The same texts with the record's characters (accounts, event codes, sequences) kept
// apart from the texts of ours, for a row that widens each by its own rule.
TMixedText E2Parts(const tduomenys& Record, bool ShowSeq, const PhraseLookup& Phrase);
TMixedText CsvParts(const tduomenys& Record, const PhraseLookup& Phrase);
TMixedText FibroParts(uint16_t RecordType, const tduomenys& Record, bool Incoming, const PhraseLookup& Phrase);
TMixedText SiaParts(const tduomenys& Record, uint8_t Offset, bool Incoming, const PhraseLookup& Phrase);
