#include "UnsentSettings.h"

#include "ModuleIdentity.h"

#include <utility>

void TUnsentSettings::SaveInterrupted(const std::string& Serial, std::vector<int> Pages) {
  serial_ = Serial;
  pages_ = std::move(Pages);
  pending_ = true;
}

void TUnsentSettings::Attached(const std::string& Serial) {
  if (pending_ && !SameModule(Serial, serial_)) Answered();
}

bool TUnsentSettings::Recognisable() const { return SameModule(serial_, serial_); }

void TUnsentSettings::Answered() {
  pending_ = false;
  serial_.clear();
  pages_.clear();
}
