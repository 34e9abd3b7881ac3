#pragma once
// Text colour on the coloured rows and filter boxes of the event log: the window colour
// (white) as designed, unless white would be hard to read on that background; then black.
#include "LogRow.h"

constexpr TColor WhiteText = 0xFFFFFF;
constexpr TColor BlackText = 0x000000;
// The least contrast that normal-size text needs to be read comfortably.
constexpr double ReadableContrast = 4.5;

// Relative luminance of a 0x00BBGGRR colour, 0 (black) to 1 (white), as the sRGB
// contrast rules define it.
double RelativeLuminance(TColor Color);
// 1:1 (the same colour) to 21:1 (black on white).
double ContrastRatio(TColor A, TColor B);
// White when it reaches ReadableContrast on Background, else black (which always
// does where white does not).
TColor ReadableTextOn(TColor Background);
