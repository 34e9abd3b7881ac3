#pragma once
// The machine's single-byte code page ("the system's ANSI code page"): one of the seven
// code-page rows, fixed for the whole run. The module's texts on the settings pages go
// through it both ways, so a change of the UI language never changes what is written.
#include "asciiTOunicode.h"

#include <QLocale>
#include <QString>

#include <string>

// The settings key that names it by its Windows code-page number.
inline constexpr const char* SystemCodePageSetting = "SystemCodePage";

// The row of a Windows code-page number, or -1 when none of the seven rows is that page.
int RowOfCodePage(int Number);
// What a machine in this locale uses: Baltic languages 1257, Cyrillic-script languages
// 1251, Central European languages 1250, Greek 1253, Turkish 1254, Vietnamese 1258,
// every other 1252.
int DefaultSystemCodePage(const QLocale& Locale);

// Until set, the system locale's default.
int SystemCodePage();
int SystemCodePageRow();
// Fixes the code page for the run; a number without a row leaves it as it was.
void SetSystemCodePage(int Number);

// Its table of the 256 bytes (asciiTOunicode.h).
const TByteWidening& SystemCodePageWidening();

QString FromSystemCodePage(const std::string& Bytes);
// A character the code page lacks becomes '?'.
std::string ToSystemCodePage(const QString& Text);
// True when every character of Text has a byte in the code page.
bool FitsSystemCodePage(const QString& Text);
