#pragma once
// Which module is attached. The same module is the one with the same USB serial number:
// its product string changes with a firmware update, its serial number does not. A module
// that gives no serial number can not be told from another, so it is never the same.
#include <string>

inline bool SameModule(const std::string& SerialA, const std::string& SerialB) {
  return !SerialA.empty() && SerialA == SerialB;
}
