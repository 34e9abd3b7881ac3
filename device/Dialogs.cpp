#include "Dialogs.h"

#include <stdexcept>

namespace {
Dialogs* g_dialogs = nullptr;
}

Dialogs& AppDialogs() {
  if (!g_dialogs) throw std::logic_error("no dialogs installed");
  return *g_dialogs;
}

void SetAppDialogs(Dialogs* dialogs) { g_dialogs = dialogs; }
