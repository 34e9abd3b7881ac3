/*
 * Turns the stored texts of Settings.ini into start-up values: the access code into operating
 * modes, the placement texts into a window rectangle, the code-page text into a code page, and the
 * screen height into a scrolling fit.
 */
#include "StartupSettings.h"

#include "SystemCodePage.h"
#include "UnitEil.h"

namespace {
// The stored texts are decimal; anything else gives Fallback.
int DecimalOr(const std::string& Text, int Fallback) {
  // Any EConvertError raised by the conversion gives Fallback instead of leaving this function.
  try {
    return StrToIntOrZero(Text);
  } catch (const EConvertError&) {
    return Fallback;
  }
}

int PositiveOr(const std::string& Text, int Design) {
  int value = DecimalOr(Text, 0);
  return value > 0 ? value : Design;
}
}  // namespace

// Offline and production override the plain comparison: code 1 clears the restriction and 790385
// keeps it set, so only 48061 and 1 leave the window unrestricted.
OperatingModes ModesFromCode(const std::string& CodeText, bool Debug) {
  int code = DecimalOr(CodeText, 0);
  OperatingModes modes;
  modes.RestrictedMode = code != ServiceCode;
  modes.ProductionMode = code == ProductionCode;
  modes.OfflineMode = code == OfflineCode;
  modes.DebugMode = Debug;
  if (modes.OfflineMode) modes.RestrictedMode = false;
  if (modes.ProductionMode) modes.RestrictedMode = true;
  return modes;
}

WindowPlacement PlacementFromTexts(const PlacementTexts& Texts) {
  WindowPlacement design;
  return {PositiveOr(Texts.posX, design.Left), PositiveOr(Texts.posY, design.Top),
          PositiveOr(Texts.posW, design.Width), PositiveOr(Texts.posH, design.Height)};
}

int SystemCodePageFromText(const std::string& Text, const QLocale& Locale) {
  const int number = DecimalOr(Text, 0);
  return RowOfCodePage(number) >= 0 ? number : DefaultSystemCodePage(Locale);
}

ScreenFit FitToScreen(const WindowPlacement& Placement, int ScreenHeight) {
  ScreenFit fit;
  fit.Width = Placement.Width;
  fit.Height = Placement.Height;
  // A height of 0 or below, or 700 and up, keeps the size; with the design values, 600 gives
  // Height 450 and Width 830 + 20 = 850.
  if (ScreenHeight <= 0 || ScreenHeight >= SmallScreenHeight) return fit;
  fit.Scrolls = true;
  fit.ExtraWidth = 20;
  fit.Width += fit.ExtraWidth;
  fit.Height = ScreenHeight - 150;
  return fit;
}

bool PeriodLogsWanted(size_t CommunicationLogLines, size_t LiveRecordLines) {
  return CommunicationLogLines > 0 || LiveRecordLines > 0;
}
