/*
 * Chooses black or white text for a coloured background by computing sRGB relative luminance and
 * the contrast ratio between two colours.
 */
#include "RowTextColor.h"

#include <algorithm>
#include <cmath>

namespace {
double Linear(uint32_t Channel) {
  const double c = Channel / 255.0;
  // Undoes the sRGB gamma: channel 10 gives c ≈ 0.039, which falls in the straight part and is
  // divided by 12.92.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double RelativeLuminance(TColor Color) {
  const uint32_t red = Color & 0xFF, green = (Color >> 8) & 0xFF, blue = (Color >> 16) & 0xFF;
  return 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
}

double ContrastRatio(TColor A, TColor B) {
  const double a = RelativeLuminance(A), b = RelativeLuminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor ReadableTextOn(TColor Background) {
  return ContrastRatio(WhiteText, Background) >= ReadableContrast ? WhiteText : BlackText;
}
