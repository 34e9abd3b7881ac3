#pragma once
// Where the record a write step sends comes from. A page keeps what it last showed until
// something replaces it, so once another module is attached it can still hold the first
// module's record (an address, a key, a PIN) where the new module's kind or firmware
// gives none back when read. The steps listed here send only a record that the attached
// module gave in this attach or that was set on the page since; every other step sends a
// record the read of all settings gives for each module that passes its gate.
#include "WriteAllOrder.h"

#include <algorithm>
#include <bitset>
#include <iterator>

// Written by some kind or firmware that never reads them back: the SIM PIN (kind 0 up to
// 1134), the channel keys (kind 0 from 2020) and the remote server (kind 1, 2016 to 3000).
inline constexpr WriteAllStep OriginCheckedSteps[] = {
    WriteAllStep::SIMpin,
    WriteAllStep::AES128Key0,
    WriteAllStep::AES128Key1,
    WriteAllStep::RemoteServSettings,
    WriteAllStep::RemoteServConnString,
    WriteAllStep::RemoteServEncryptionKey,
};

class PageRecordOrigins {
 public:
  // A module was attached: nothing on the pages is its yet.
  void NewAttach() {
    given_.reset();
    setOnPage_.reset();
  }
  void NoteGiven(WriteAllStep Step) { given_.set(Bit(Step)); }
  // The user changed the record's controls, or the defaults were put on them.
  void NoteSetOnPage(WriteAllStep Step) { setOnPage_.set(Bit(Step)); }

  bool Given(WriteAllStep Step) const { return given_.test(Bit(Step)); }
  bool MayWrite(WriteAllStep Step) const { return !IsOriginChecked(Step) || given_.test(Bit(Step)) || setOnPage_.test(Bit(Step)); }

  static bool IsOriginChecked(WriteAllStep Step) {
    return std::find(std::begin(OriginCheckedSteps), std::end(OriginCheckedSteps), Step) != std::end(OriginCheckedSteps);
  }

 private:
  static constexpr size_t StepCount = std::size(WriteAllOrder);
  static size_t Bit(WriteAllStep Step) { return static_cast<size_t>(Step); }
  std::bitset<StepCount> given_, setOnPage_;
};
