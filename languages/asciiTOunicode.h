#pragma once
// Single-byte texts of the translation table, the module and the log files are shown
// through one of seven code-page rows, chosen by the language's font charset.
// Row: 0 Windows-1257, 1 Windows-1250, 2 Windows-1251, 3 Windows-1253,
//      4 Windows-1252, 5 Windows-1254, 6 Windows-1258.
#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int CodePageRowCount = 7;

// The code unit of each of the 256 bytes in one row, for widening a text byte by byte
// without a lookup per byte.
using TByteWidening = std::array<char16_t, 256>;
// A row that does not exist widens each byte to its own value (Latin-1).
const TByteWidening& ByteWideningOfRow(int Row);
// Writes Bytes.size() code units to Out.
void WidenBytes(std::string_view Bytes, const TByteWidening& Table, char16_t* Out);
// Such bytes read the same in every row.
bool AllBelow0x80(std::string_view Bytes);

QChar CharToWideByRow(uint8_t C, int Row);
// As many code units as S has bytes.
QString AnsiToWideByRow(const std::string& S, int Row);
int CharsetToRow(int Charset);

// The inverse of a row, for texts typed by the user: a character the row cannot
// encode becomes '?'.
char WideToCharByRow(QChar C, int Row);
std::string WideToAnsiByRow(const QString& S, int Row);
// The characters of S that the row cannot encode, each once, in the order they come.
QString CharactersOutsideRow(const QString& S, int Row);
