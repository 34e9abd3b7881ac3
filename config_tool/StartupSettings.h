#pragma once
// Operating modes, window placement and the system code page as Settings.ini sets
// them at start-up.
#include <QLocale>

#include <string>

constexpr int ServiceCode = 48061;
constexpr int ProductionCode = 790385;
constexpr int OfflineCode = 1;

struct OperatingModes {
  bool RestrictedMode = true;
  bool ProductionMode = false;
  bool OfflineMode = false;
  bool DebugMode = false;
};

// CodeText is the `Code` key as stored; a text that is not a decimal number counts as 0.
OperatingModes ModesFromCode(const std::string& CodeText, bool Debug);

struct WindowPlacement {
  int Left = 797;
  int Top = 351;
  int Width = 830;  // client size
  int Height = 766;
};

struct PlacementTexts {
  std::string posX = "0", posY = "0", posW = "0", posH = "0";
};

// A value above 0 replaces the design value; 0, negatives and non-numbers keep it.
WindowPlacement PlacementFromTexts(const PlacementTexts& Texts);

// The `SystemCodePage` key as stored: a Windows code-page number that one of the seven
// code-page rows carries; anything else (a missing key included) gives Locale's default.
int SystemCodePageFromText(const std::string& Text, const QLocale& Locale);

// On screens under 700 pixels the window scrolls vertically over ScrollRange pixels.
struct ScreenFit {
  bool Scrolls = false;
  int Width = 0;
  int Height = 0;
  int ScrollRange = 660;
  int ExtraWidth = 0;  // added for the scroll bar; taken off again when the width is saved
};
constexpr int SmallScreenHeight = 700;
ScreenFit FitToScreen(const WindowPlacement& Placement, int ScreenHeight);

// The period logs are saved when either log of the period holds lines.
bool PeriodLogsWanted(size_t CommunicationLogLines, size_t LiveRecordLines);
