#include "UnsentSettings.h"

#include <utility>

void TUnsentSettings::SaveInterrupted(const std::string& Serial, std::vector<int> Pages) {
  serial_ = Serial;
  pages_ = std::move(Pages);
  pending_ = true;
}

void TUnsentSettings::Attached(const std::string& Serial) {
  if (pending_ && Serial != serial_) Answered();
}

void TUnsentSettings::Answered() {
  pending_ = false;
  serial_.clear();
  pages_.clear();
}
