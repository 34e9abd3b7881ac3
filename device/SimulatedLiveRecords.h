#pragma once
// Live log records for the simulated module: a fixed-seed mix of well-formed records of
// every record group the event-log window decodes, so that the window can be seen
// filling, filtered and coloured without a module.
#include "mytypes.h"

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

// One thing that happened in the module, as it logs it: the group of its records and the
// records themselves, 61 bytes each, in their order (an SMS text follows its header).
struct SimLiveEvent {
  const char* Group;
  std::vector<tduomenys> Records;
};

// Every event the mix draws from; each group has several.
const std::vector<SimLiveEvent>& SimLiveEvents();

// The records of events drawn one after another with a fixed seed: the same sequence on
// every run. The records of one event are never separated.
class SimLiveRecordMix {
 public:
  static constexpr uint32_t DefaultSeed = 26061;
  explicit SimLiveRecordMix(uint32_t Seed = DefaultSeed) : rng_(Seed) {}
  tduomenys Next();

 private:
  std::minstd_rand rng_;
  std::deque<tduomenys> pending_;
};
