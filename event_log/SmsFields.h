#pragma once
// Fields of the SMS that the module logs: semi-octet address digits, packed 7-bit
// user data and the user data by its data coding scheme (TP-DCS).
// None of them keeps state or reads outside Data.
#include "mytypes.h"

#include <QString>

#include <cstdint>
#include <string>

// Count semi-octet digits from octet Start on, low nibble first. A nibble above 9 is
// written as its decimal value ("10" to "15", the filler $F as "15"). Digits that lie
// outside Data are left out; Count of 0 or less gives the empty text.
std::string BcdToDigits(const tduomenys& Data, int Start, int Count);

// Up to Count septets (0..127, one per byte), never more than Data holds whole.
tduomenys UnpackSeptets(const tduomenys& Data, uint8_t Count);

// The text of Count units of user data from Start on, by the coding of Dcs: GSM 7-bit
// (septet codes as they stand, not mapped through the GSM alphabet), 8-bit data or
// UCS2. A Dcs with bit 7 set or the reserved coding gives the empty text.
// The text is Unicode at its source and never goes through a code page, so it reads the
// same in every language: 7-bit and 8-bit codes are the characters of those code points.
QString DecodeSmsText(uint8_t Dcs, const tduomenys& Data, int Count, int Start);
