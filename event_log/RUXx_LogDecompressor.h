#pragma once
// The module's compact log: events as they arrive in block replies or from a compact-log
// file (.rlc), and their decoding into text lines through the descriptor tables.
//
// A block reply, and a file record placed at offset 2 of a packet, reads:
//   [2] L = 1 + number of data bytes (0 in a reply: no more events)
//   [3] event id
//   [4 .. 2 + L] the data bytes
// A file is the records one after another (L, id, data), nothing else.
#include "RUXx_LogDecompressor_descriptor.h"
#include "SafeSave.h"
#include "mytypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct tMLCEvent {
  uint8_t Id = 0;
  tduomenys Data;
};

// Length bytes a file may hold; the module's own blocks stay within 60.
inline constexpr uint8_t MaxCompactRecordLength = 100;

// SaveChecked flags and error bits.
inline constexpr uint8_t SaveOverwrite = 0x02;
inline constexpr uint8_t SaveCreateFolder = 0x04;

class tLogDecompressor {
 public:
  tLogDecompressor() { Clear(); }

  uint8_t Version = FirstCompressorVersion;
  uint32_t EventCount = 0;
  uint32_t TotalBytes = 0;  // sum of the events' length bytes
  std::vector<tMLCEvent> Events;
  std::vector<std::string> Lines;  // UTF-8

  void Clear();
  // Appends the event of a packet laid out as above. False, nothing added, when the
  // packet has no event or ends before the data its length byte promises.
  bool AddRecord(const tduomenys& Packet);
  void ClearLines() { Lines.clear(); }
  // One line per event; an unknown id gives "Unknown event" TAB id.
  void DecodeAll();
  // The text of one event; false when the id is unknown. Id 32 with data sets the version.
  bool DecodeEvent(uint8_t Id, const tduomenys& Data, std::string& Text);
  void SetVersion(uint8_t V);

  // An Error is the text of a box: a path in it is shown as UnbrokenPath shows it.

  // The events as a compact-log file; false with Error when an event is too long for a record.
  bool SaveToBytes(QByteArray& Bytes, QString* Error = nullptr) const;
  // Writes the whole file or leaves the old one as it was. False with Error when the
  // events make no file, with Failure when the folder or file could not be written.
  bool SaveToFile(const QString& FileName, QString* Error = nullptr, TSaveFailure* Failure = nullptr) const;
  // Flags: SaveCreateFolder, SaveOverwrite. A refusal adds its bit to Errors, sets Error
  // and writes nothing.
  bool SaveChecked(const QString& FileName, uint8_t Flags, uint8_t& Errors, QString* Error = nullptr,
                   TSaveFailure* Failure = nullptr) const;
  // Clears, then adds the records one by one. A record with a length byte outside
  // 1..100 or cut short by the end stops the reading: false, with Error saying where;
  // the events before it stay.
  bool LoadFromBytes(const QByteArray& Bytes, QString* Error = nullptr);
  // Clears first, as every load starts afresh: a file that cannot be opened or read
  // leaves no events; a damaged one leaves the events before the damage (LoadFromBytes).
  bool LoadFromFile(const QString& FileName, QString* Error = nullptr);

  static bool FindValueName(std::span<const tValuesDescriptor> Table, int HighIndex, uint32_t Value,
                            std::string& Name) {
    return ::FindValueName(Table, HighIndex, Value, Name);
  }
};

// The status text after a read: "Done, got N events (B bytes)", and how many damaged
// blocks were left out when there were any.
std::string CompactLogDoneText(uint32_t EventCount, uint32_t TotalBytes, uint32_t DamagedBlocks = 0);
