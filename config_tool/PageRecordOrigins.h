#pragma once
// Where the record a write step sends comes from. A page keeps what it last showed until
// something replaces it, so once another module is attached it could still hold the first
// module's record (an address, a key, a PIN) where the new module's kind or firmware
// gives none back when read. The steps listed here send only a record that the attached
// module gave or that was set on the page since it was attached (a re-attach of the same
// module keeps both); every other step sends a record the read of all settings gives for
// each module that passes its gate.
#include "ModuleIdentity.h"
#include "WriteAllOrder.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <string>

// Written by some kind or firmware that never reads them back: the SIM PIN (kind 0 up to
// 1134), the channel keys and the alarm-server record (kind 0 from 2020; the alarm-server
// record also carries bits no page shows) and the remote server (kind 1, 2016 to 3000).
inline constexpr WriteAllStep OriginCheckedSteps[] = {
    WriteAllStep::SIMpin,
    WriteAllStep::AES128Key0,
    WriteAllStep::AES128Key1,
    WriteAllStep::AlarmSettings,
    WriteAllStep::RemoteServSettings,
    WriteAllStep::RemoteServConnString,
    WriteAllStep::RemoteServEncryptionKey,
};

// Records one page shows as a whole: a change of any of them is a change of all, so a
// switch never goes out without the address or key the page shows beside it.
inline constexpr WriteAllStep RemoteServerRecords[] = {
    WriteAllStep::RemoteServSettings,
    WriteAllStep::RemoteServConnString,
    WriteAllStep::RemoteServEncryptionKey,
};

class PageRecordOrigins {
 public:
  // A module with this serial number was attached. True when the pages hold the records
  // of another module: nothing on them is this one's, and whatever was set is forgotten.
  // Records of the same module, or set before any module was attached, stay as they were.
  bool Attached(const std::string& Serial) {
    const bool another = attachedBefore_ && !SameModule(pagesSerial_, Serial);
    if (another) {
      given_.reset();
      setOnPage_.reset();
    }
    attachedBefore_ = true;
    pagesSerial_ = Serial;
    return another;
  }
  void NoteGiven(WriteAllStep Step) { given_.set(Bit(Step)); }
  // The user changed the record's controls, or the defaults were put on them.
  void NoteSetOnPage(WriteAllStep Step) {
    if (!IsRemoteServerRecord(Step)) {
      setOnPage_.set(Bit(Step));
      return;
    }
    for (WriteAllStep record : RemoteServerRecords) setOnPage_.set(Bit(record));
  }

  bool Given(WriteAllStep Step) const { return given_.test(Bit(Step)); }
  bool SetOnPage(WriteAllStep Step) const { return setOnPage_.test(Bit(Step)); }
  bool MayWrite(WriteAllStep Step) const { return !IsOriginChecked(Step) || Given(Step) || SetOnPage(Step); }

  static bool IsOriginChecked(WriteAllStep Step) {
    return std::find(std::begin(OriginCheckedSteps), std::end(OriginCheckedSteps), Step) != std::end(OriginCheckedSteps);
  }

 private:
  static constexpr size_t StepCount = std::size(WriteAllOrder);
  static size_t Bit(WriteAllStep Step) { return static_cast<size_t>(Step); }
  static bool IsRemoteServerRecord(WriteAllStep Step) {
    return std::find(std::begin(RemoteServerRecords), std::end(RemoteServerRecords), Step) != std::end(RemoteServerRecords);
  }
  std::bitset<StepCount> given_, setOnPage_;
  std::string pagesSerial_;
  bool attachedBefore_ = false;
};
