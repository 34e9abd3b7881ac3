/*
 * Keeps a compact log as a list of events and turns it into text lines or back into file bytes.
 * Packets from block replies go straight to AddRecord, and LoadFromBytes rebuilds each file record
 * into such a packet so it passes through the same method. DecodeAll hands each event to
 * DecodeEvent, which reads the tables with the member Version; Version lasts across events and
 * only Clear resets it. SaveChecked makes its refusals first, then SaveToFile encodes through
 * SaveToBytes and writes the result.
 */
#include "RUXx_LogDecompressor.h"

#include "Dialogs.h"
#include "SafeSave.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Offsets inside a packet: the length byte, the event id and the first data byte.
constexpr size_t LengthPos = 2;
constexpr size_t IdPos = 3;
constexpr size_t DataPos = 4;
// The id of the table's "Compressor version" event, whose first data byte is the version.
constexpr uint32_t VersionEventId = 32;

void SetError(QString* Error, const QString& Text) {
  if (Error) *Error = Text;
}

QString EventsRead(uint32_t Count) {
  return Count == 1 ? QStringLiteral("1 event was read before it.")
                    : QStringLiteral("%1 events were read before it.").arg(Count);
}

}  // namespace

void tLogDecompressor::Clear() {
  Version = FirstCompressorVersion;
  EventCount = 0;
  TotalBytes = 0;
  Events.clear();
  Lines.clear();
}

bool tLogDecompressor::AddRecord(const tduomenys& Packet) {
  // A packet of size 3 or less has no id byte, and a length of 0 is a reply's end marker, so
  // neither adds an event.
  if (Packet.size() <= IdPos || Packet[LengthPos] == 0) return false;
  // The length byte counts the id too: L = 3 means the id plus two data bytes, at offsets 4 and 5.
  const size_t dataCount = Packet[LengthPos] - 1u;
  // The size is at least 4 here, so the subtraction cannot wrap; any bytes past the promised data
  // are ignored.
  if (Packet.size() - DataPos < dataCount) return false;
  TotalBytes += Packet[LengthPos];
  tMLCEvent event;
  event.Id = Packet[IdPos];
  event.Data.assign(Packet.begin() + DataPos, Packet.begin() + DataPos + dataCount);
  Events.push_back(std::move(event));
  ++EventCount;
  return true;
}

void tLogDecompressor::SetVersion(uint8_t V) {
  // Only the one known version is taken; any other value leaves Version as it was.
  if (V == FirstCompressorVersion) Version = V;
}

bool tLogDecompressor::DecodeEvent(uint8_t Id, const tduomenys& Data, std::string& Text) {
  Text.clear();
  // The version is set before the lookup, so the version event is itself decoded with the version
  // it carries.
  if (Id == VersionEventId && !Data.empty()) SetVersion(Data[0]);
  const tMLCEventDescriptor* descriptor = FindEventDescriptor(Id, Version);
  if (!descriptor) return false;
  Text = descriptor->Name;
  if (descriptor->Decoder) Text += descriptor->Decoder(Data, Version);
  return true;
}

void tLogDecompressor::DecodeAll() {
  std::string text;
  // Lines is appended to and never cleared here; ClearLines must come first to decode again
  // without repeats.
  for (const tMLCEvent& event : Events) {
    if (DecodeEvent(event.Id, event.Data, text))
      Lines.push_back(text);
    else
      Lines.push_back("Unknown event\t" + std::to_string(event.Id));
  }
}

bool tLogDecompressor::SaveToBytes(QByteArray& Bytes, QString* Error) const {
  Bytes.clear();
  for (size_t i = 0; i < Events.size(); ++i) {
    const tMLCEvent& event = Events[i];
    // The length byte stores the data size plus one, so the data may hold at most 254 bytes.
    if (event.Data.size() >= 0xFF) {
      SetError(Error, QStringLiteral("Event %1 holds %2 data bytes; a record holds at most 254.")
                          .arg(i + 1)
                          .arg(event.Data.size()));
      return false;
    }
    // For id 5 with two data bytes the record is 03 05 followed by the two bytes.
    Bytes.append(char(event.Data.size() + 1));
    Bytes.append(char(event.Id));
    Bytes.append(reinterpret_cast<const char*>(event.Data.data()), qsizetype(event.Data.size()));
  }
  return true;
}

bool tLogDecompressor::SaveToFile(const QString& FileName, QString* Error, TSaveFailure* Failure) const {
  QByteArray bytes;
  if (!SaveToBytes(bytes, Error)) return false;
  return SaveBytesAtomically(FileName, bytes, Failure);
}

bool tLogDecompressor::SaveChecked(const QString& FileName, uint8_t Flags, uint8_t& Errors, QString* Error,
                                   TSaveFailure* Failure) const {
  const QFileInfo info(FileName);
  const QString folder = info.absolutePath();
  if (!QFileInfo(folder).isDir()) {
    if (!(Flags & SaveCreateFolder)) {
      Errors |= SaveCreateFolder;
      SetError(Error, QStringLiteral("The folder %1 does not exist.").arg(UnbrokenPath(folder)));
      return false;
    }
    // A folder that cannot be created reports through Failure and adds no bit to Errors.
    if (!CreateFolderPath(folder, Failure)) return false;
  }
  // The folder is checked first, so a missing folder is reported even when the file would also
  // need overwriting.
  if (info.exists() && !(Flags & SaveOverwrite)) {
    Errors |= SaveOverwrite;
    SetError(Error, QStringLiteral("The file %1 exists already.").arg(UnbrokenPath(FileName)));
    return false;
  }
  return SaveToFile(FileName, Error, Failure);
}

bool tLogDecompressor::LoadFromBytes(const QByteArray& Bytes, QString* Error) {
  Clear();
  const auto size = size_t(Bytes.size());
  size_t pos = 0;
  while (pos < size) {
    const uint8_t length = uint8_t(Bytes[qsizetype(pos)]);
    // Records are numbered from 1; EventCount holds how many were added so far.
    const uint32_t record = EventCount + 1;
    if (length == 0 || length > MaxCompactRecordLength) {
      SetError(Error, QStringLiteral("Record %1 at byte %2 has the length %3, outside 1 to %4. %5")
                          .arg(record)
                          .arg(pos)
                          .arg(length)
                          .arg(MaxCompactRecordLength)
                          .arg(EventsRead(EventCount)));
      return false;
    }
    // pos is below size, so this cannot wrap. With 10 bytes, pos 7 and length 3, only 2 bytes
    // follow the length byte: the record needs 4 bytes and 3 are left.
    if (size - pos - 1 < length) {
      SetError(Error, QStringLiteral("The file ends inside record %1 at byte %2: it needs %3 bytes, %4 are left. %5")
                          .arg(record)
                          .arg(pos)
                          .arg(length + 1)
                          .arg(size - pos)
                          .arg(EventsRead(EventCount)));
      return false;
    }
    // A packet is the record (its length byte first) behind LengthPos bytes of header.
    tduomenys packet(LengthPos + 1 + length, 0);
    // The length byte, id and data land at offset 2 and the first two bytes stay zero. The checks
    // above guarantee AddRecord accepts the packet, so its result is not tested.
    std::copy_n(Bytes.begin() + qsizetype(pos), 1 + length, packet.begin() + LengthPos);
    AddRecord(packet);
    pos += 1 + length;
  }
  return true;
}

bool tLogDecompressor::LoadFromFile(const QString& FileName, QString* Error) {
  // Every load starts afresh, also one whose file cannot be opened.
  Clear();
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(Error, QStringLiteral("Cannot open %1: %2").arg(UnbrokenPath(FileName), file.errorString()));
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    SetError(Error, QStringLiteral("Cannot read %1: %2").arg(UnbrokenPath(FileName), file.errorString()));
    return false;
  }
  QString problem;
  if (LoadFromBytes(bytes, &problem)) return true;
  // The reason from LoadFromBytes gets the path in front of it; events read before the damage
  // stay.
  SetError(Error, UnbrokenPath(FileName) + QStringLiteral(": ") + problem);
  return false;
}

std::string CompactLogDoneText(uint32_t EventCount, uint32_t TotalBytes, uint32_t DamagedBlocks) {
  std::string text =
      "Done, got " + std::to_string(EventCount) + " events (" + std::to_string(TotalBytes) + " bytes)";
  if (DamagedBlocks > 0) text += ", " + std::to_string(DamagedBlocks) + " damaged blocks left out";
  return text;
}
