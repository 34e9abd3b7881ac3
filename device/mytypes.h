#pragma once
// Byte arrays: every command payload, reply, raw settings record and log record is one.
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

using tduomenys = std::vector<uint8_t>;

void FillBytes(tduomenys& Data, uint8_t Value);
std::string BytesToHex(const tduomenys& Data);
// '' unless Count >= 1 and the whole range lies inside Data.
std::string BytesToHexRange(const tduomenys& Data, size_t Pos, size_t Count);
tduomenys HexToBytes(const std::string& Text);  // throws RuxError "Ne HEX <pair>"
std::string BytesToStr(const tduomenys& Data);
std::string BytesToStrRange(const tduomenys& Data, size_t Pos, size_t Count);
QString BytesToWideBE(const tduomenys& Data);
QString BytesToWideBERange(const tduomenys& Data, size_t Index, size_t Count);
std::string BytesToHexSpaced(const tduomenys& Data);
tduomenys StrToBytes(const std::string& Text);
tduomenys WideToBytesBE(const QString& Text);
// Copies in place and never grows Dest: stops silently at the end of either array.
void CopyBytes(tduomenys& Dest, const tduomenys& Src, size_t DestPos, size_t SrcPos, size_t Count);
