#pragma once
// Fetches a phrase of the current language by number (GetPhraseSafe); injected so the
// decoder and its text tables run without a window or a loaded language.
#include <functional>
#include <string>

using PhraseLookup = std::function<std::string(int)>;
