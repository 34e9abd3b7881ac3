#pragma once
// The module keeps its SMS texts in an 8-bit character set of its own. These routines
// convert between it and the single-byte Windows text of the current language, one byte
// at a time; the conversion type is the language's module code page.
//
// Type: 0 English (identity), 1 Russian, 2 Lithuanian, 3 Finnish, 4 Polish, 5 Latvian,
// 6 Portuguese, 7 Greek, 8 Hungarian, 9 Slovak, 10 Czech, 11 Turkish.
// Any other type leaves every byte unchanged.
#include <cstdint>
#include <string>

constexpr int ModuleCharsetTypeCount = 12;

uint8_t CharToModule(uint8_t C, int Type);
// Where several Windows letters share one module byte, the first pair of the table wins.
uint8_t CharFromModule(uint8_t C, int Type);
// Both keep the length of the text.
std::string TextToModule(const std::string& Text, int Type);
std::string TextFromModule(const std::string& Text, int Type);
