#pragma once
// "DATA" texts of the alarm messages the module sends or receives over GPRS, one routine per
// receiver protocol. Each takes the whole log record (type bytes included) and gives the empty
// text when the record is too short for its protocol.
#include "PhraseLookup.h"
#include "mytypes.h"

#include <cstdint>
#include <string>

std::string E2Text(const tduomenys& Record, bool ShowSeq, const PhraseLookup& Phrase);
std::string CsvText(const tduomenys& Record, const PhraseLookup& Phrase);
std::string FibroText(uint16_t RecordType, const tduomenys& Record, bool Incoming, const PhraseLookup& Phrase);
// Offset: where the SIA DC-09 frame starts, after the record's one or two type bytes.
std::string SiaText(const tduomenys& Record, uint8_t Offset, bool Incoming, const PhraseLookup& Phrase);
