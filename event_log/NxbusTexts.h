#pragma once
// Names of NXBUS panel-bus events and texts of the module's command result codes.
#include "PhraseLookup.h"
#include "mytypes.h"

#include <cstdint>
#include <string>

// The event name of a frame 00 1F .. .. <code> (at least 10 bytes), else the empty text.
std::string NxbusEventText(const tduomenys& Frame);
// The empty text for an unlisted code; the caller then shows the code in hex.
std::string CmdErrorText(uint32_t Code, const PhraseLookup& Phrase);
