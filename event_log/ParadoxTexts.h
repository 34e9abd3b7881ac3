#pragma once
// Built-in English texts of a PARADOX panel's serial events, and the panel identity that a
// received serial frame carries.
#include "MixedText.h"
#include "mytypes.h"

#include <cstdint>
#include <string>

// The empty text for a group without text; the label alone for a sub-group its list lacks.
std::string ParadoxEventText(uint8_t Group, uint8_t SubGroup);
// "<product> v<major>.<minor 2 digits> SN:<8 hex digits>" for a frame of type 0x7?, else empty.
std::string ParadoxFrameText(const tduomenys& Frame);
// The same text with the product name marked as the frame's own bytes.
TMixedText ParadoxFrameParts(const tduomenys& Frame);
