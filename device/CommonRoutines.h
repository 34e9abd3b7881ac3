#pragma once
// Text filters and the firmware version comparison.
#include <QString>

#include <string>

// Codes 32..254 pass; below 32 or 255 become '.' or, with DropOthers, are left out.
std::string PrintableText(const std::string& Text, bool DropOthers);
// Only #0 and #$FFFF count as unprintable.
QString PrintableWide(const QString& Text, bool DropOthers);
std::string DigitsOnly(const std::string& Text);
bool VersionAtLeast(int Version, const std::string& Suffix, int MinVersion, const std::string& MinSuffix);
