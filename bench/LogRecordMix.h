#pragma once
// A mix of 61-byte live records as a busy module sends them, shared by the benchmarks.
#include "mytypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench_mix {
constexpr size_t LiveRecordSize = 61;

inline tduomenys liveRecord(std::vector<uint8_t> head, const std::string& text = {}) {
  head.insert(head.end(), text.begin(), text.end());
  // The module leaves whatever its buffer held after the last field.
  for (size_t i = head.size(); i < LiveRecordSize; ++i) head.push_back(static_cast<uint8_t>(i * 7));
  head.resize(LiveRecordSize);
  return head;
}

inline tduomenys sentiqFrame(uint8_t type, uint16_t command) {
  std::vector<uint8_t> r{type, 'K', 0, 0x10, 0x27, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0x0C, 0, 0, 0,
                         0,    0,   0, 0,    0x2A, 0, 0, static_cast<uint8_t>(command), static_cast<uint8_t>(command >> 8)};
  return liveRecord(r, "E130 01 005");
}

// Roughly the share of each kind in a live log of a panel with a reporting module.
inline std::vector<tduomenys> recordMix() {
  std::vector<tduomenys> mix;
  auto add = [&](int times, const tduomenys& r) { mix.insert(mix.end(), static_cast<size_t>(times), r); };
  add(4, liveRecord({3, 1, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05}));                       // Contact ID
  add(4, liveRecord({8, 0x0A, 0x81, 0x02, 0x00, 0x00, 0x40, 0x01, 0x80, 0x20, 0x01, 0x03}));  // KeyBus event
  add(3, liveRecord({18, 0, 0, 0, 7}, "1234" "18" "1" "1300100" "5"));                   // E2 sent
  add(3, liveRecord({22, 0, 0, 0, 7}, "1234"));                                            // E2 acknowledged
  add(2, liveRecord({21}, "C0A10045\"SIA-DCS\"0001R0L0#1234[#1234|Nri1/BA01]_12:00:00"));  // SIA sent
  add(3, sentiqFrame(4, 0x0102));                                                          // alarm server out
  add(3, sentiqFrame(5, 0x0000));                                                          // alarm server in
  add(3, liveRecord({34, 33}));                                                            // tech info
  add(1, liveRecord({12, 0x00, 0x04, 0x0B, 0x91, 6, 5, 4, 3, 2, 0xF1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 12}));
  add(1, liveRecord({37}, "Arm 1234"));
  add(1, liveRecord({15, 0, 0x01, 0, 0x0B, 0x91, 6, 5, 4, 3, 2, 0xF1, 0, 0, 0xA7, 10}));
  add(1, liveRecord({17}, "ALARM ZONE 5"));
  add(2, liveRecord({0x59, 0x09, 0x00, 0x1F, 0x01, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x21}));  // NXBUS
  add(2, liveRecord({79}, "+COPS: 0,0,\"OPERATOR\",7\r\n"));                                      // modem answer
  add(1, liveRecord({77}, "+CME ERROR: 10\r\n"));
  add(1, liveRecord({36}, "+CLIP: \"+37060000000\",145,,,,0\r\n"));
  add(1, liveRecord({46, 0x72, 0x05, 0x00, 0x01, 0x10, 0x12, 0x34, 0x56, 0x78}));              // Paradox frame
  add(1, liveRecord({42, 0, 20, 24, 3, 9, 7, 4, 2, 5, 1}));                                     // Paradox event
  add(1, liveRecord({0x59, 0x0A, 0x2C, 0x01, 0x00, 0x00}));                                     // command error
  add(1, liveRecord({1}));                                                                       // no group
  return mix;
}

}  // namespace bench_mix
