#pragma once
// Built-in English texts of the modem's +CME ERROR and +CMS ERROR codes; a code without a
// text shows as its signed decimal number.
#include <cstdint>
#include <string>

std::string CmeErrorText(int32_t Code);
// Compared as an unsigned number, so a negative code is never listed.
std::string CmsErrorText(int32_t Code);
