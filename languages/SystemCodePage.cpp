/*
 * Chooses the machine's single-byte code page and converts texts through its row. The page comes
 * from SetSystemCodePage or, on the first read without one, from the system locale's default. Both
 * the page and its widening table are cached here, so every later conversion uses the same row.
 * Every default page and every accepted setting has a row, so SystemCodePageRow always gives one
 * of the seven.
 */
#include "SystemCodePage.h"

#include "asciiTOunicode.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {
struct CodePageRow {
  int Number;
  int Row;
};
// Sorted by number for the binary search in RowOfCodePage, as the static_assert checks.
constexpr std::array<CodePageRow, CodePageRowCount> kCodePageRowsByNumber = {{
    {1250, 1}, {1251, 2}, {1252, 4}, {1253, 3}, {1254, 5}, {1257, 0}, {1258, 6},
}};
static_assert(std::is_sorted(kCodePageRowsByNumber.begin(), kCodePageRowsByNumber.end(),
                             [](const CodePageRow& a, const CodePageRow& b) { return a.Number < b.Number; }));

constexpr int WesternCodePage = 1252;
constexpr int CyrillicCodePage = 1251;

struct LanguageCodePage {
  QLocale::Language Language;
  int Number;
};
// Languages written in Cyrillic letters take 1251 whatever this table says.
constexpr std::array<LanguageCodePage, 16> kLanguageCodePages = {{
    {QLocale::Albanian, 1250},   {QLocale::Bosnian, 1250},    {QLocale::Croatian, 1250},
    {QLocale::Czech, 1250},      {QLocale::Estonian, 1257},   {QLocale::Greek, 1253},
    {QLocale::Hungarian, 1250},  {QLocale::Latvian, 1257},    {QLocale::Lithuanian, 1257},
    {QLocale::Polish, 1250},     {QLocale::Romanian, 1250},   {QLocale::Serbian, 1250},
    {QLocale::Slovak, 1250},     {QLocale::Slovenian, 1250},  {QLocale::Turkish, 1254},
    {QLocale::Vietnamese, 1258},
}};

std::optional<int> chosenCodePage;
const TByteWidening* chosenWidening = nullptr;
}  // namespace

// 1253 finds row 3; 1255 lands on 1257 and 2000 falls past the end, so both give -1.
int RowOfCodePage(int Number) {
  const auto it = std::lower_bound(kCodePageRowsByNumber.begin(), kCodePageRowsByNumber.end(), Number,
                                   [](const CodePageRow& r, int number) { return r.Number < number; });
  return it != kCodePageRowsByNumber.end() && it->Number == Number ? it->Row : -1;
}

int DefaultSystemCodePage(const QLocale& Locale) {
  // The script is checked first, so Serbian in Cyrillic script gets 1251 while Serbian in Latin
  // script gets 1250.
  if (Locale.script() == QLocale::CyrillicScript) return CyrillicCodePage;
  for (const LanguageCodePage& entry : kLanguageCodePages)
    if (entry.Language == Locale.language()) return entry.Number;
  return WesternCodePage;
}

int SystemCodePage() {
  if (!chosenCodePage) chosenCodePage = DefaultSystemCodePage(QLocale::system());
  return *chosenCodePage;
}

int SystemCodePageRow() { return RowOfCodePage(SystemCodePage()); }

void SetSystemCodePage(int Number) {
  if (RowOfCodePage(Number) < 0) return;
  chosenCodePage = Number;
  chosenWidening = &ByteWideningOfRow(RowOfCodePage(Number));
}

const TByteWidening& SystemCodePageWidening() {
  if (!chosenWidening) chosenWidening = &ByteWideningOfRow(SystemCodePageRow());
  return *chosenWidening;
}

QString FromSystemCodePage(const std::string& Bytes) {
  QString wide(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
  // WidenBytes writes exactly Bytes.size() units, filling every uninitialized one, so each byte
  // becomes one UTF-16 unit.
  WidenBytes(Bytes, SystemCodePageWidening(), reinterpret_cast<char16_t*>(wide.data()));
  return wide;
}

std::string ToSystemCodePage(const QString& Text) { return WideToAnsiByRow(Text, SystemCodePageRow()); }

bool FitsSystemCodePage(const QString& Text) { return CharactersOutsideRow(Text, SystemCodePageRow()).isEmpty(); }
