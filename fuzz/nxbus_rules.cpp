// Input: the contents of nxbusparser.txt. Reads it, then matches frames cut from the
// input against the rules and checks what a match promises.
#include "NxbusRules.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void require(bool condition) {
  if (!condition) std::abort();
}

bool agrees(const tNxbusParser& rule, const tduomenys& frame) {
  if (rule.Bytes.empty() || rule.Bytes.size() > frame.size()) return false;
  for (size_t j = 0; j < rule.Bytes.size(); ++j) {
    const uint8_t ignored = j < rule.Mask.size() ? rule.Mask[j] : 0;
    if (static_cast<uint8_t>(frame[j] & ~ignored) != rule.Bytes[j]) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TNxbusRules rules;
  const std::vector<std::string> failed = rules.ParseText(text);
  for (const std::string& line : failed) require(!line.empty() && line[0] == '.' && text.find(line) != text.npos);

  // Frames: the input's bytes in slices of 10, as the decoder cuts NXBUS records, and
  // the patterns of the rules themselves.
  std::vector<tduomenys> frames;
  for (size_t pos = 0; pos < size && frames.size() < 64; pos += 10)
    frames.emplace_back(data + pos, data + std::min(size, pos + 10));
  for (const tNxbusParser& rule : rules.Rules())
    if (frames.size() < 128) frames.push_back(rule.Bytes);

  for (const tduomenys& frame : frames) {
    std::string name = "unset", group = "unset";
    TColor color = 0xDEADBEEF;
    const bool matched = rules.MatchNxbusRule(frame, name, group, color);
    const tNxbusParser* first = nullptr;
    for (const tNxbusParser& rule : rules.Rules())
      if (agrees(rule, frame)) {
        first = &rule;
        break;
      }
    require(matched == (first != nullptr));
    if (matched) {
      require(name == first->Name && group == first->Filter && color == first->Color);
    } else {
      require(name == "unset" && group == "unset" && color == 0xDEADBEEF);
    }
  }
  return 0;
}
