// Command methods of TRUX2: one output report each, laid out byte by byte.
// A request carries its reply code; a write command carries the reply code - $80.
#include "RUX2_SDK.h"

namespace {

// Builds one output report in memory: the bytes start as ReportPayloadSize zeros with the command
// code in byte 0. Every setter returns the payload itself, so a command's fields are chained in
// one expression.
class Payload {
 public:
  // The zero fill matters: ZeroPadded and the fields a command never sets rely on it.
  explicit Payload(uint8_t Code) : bytes_(ReportPayloadSize, 0) { bytes_[0] = Code; }

  // A position past the end is skipped without notice, so a field that runs over the payload is
  // cut rather than failing.
  Payload& Byte(size_t Pos, uint8_t Value) {
    if (Pos < bytes_.size()) bytes_[Pos] = Value;
    return *this;
  }
  // Extended with blanks to Width characters, then cut to Width.
  Payload& BlankPadded(size_t Pos, const std::string& Text, size_t Width) {
    // For example "AB" with Width 4 gives 'A', 'B', $20, $20, and "ABCDEF" with Width 4 gives only
    // "ABCD".
    for (size_t i = 0; i < Width; ++i)
      Byte(Pos + i, i < Text.size() ? static_cast<uint8_t>(Text[i]) : 0x20);
    return *this;
  }
  // The first Width characters; the rest stays zero.
  Payload& ZeroPadded(size_t Pos, const std::string& Text, size_t Width) {
    // For example, with Width 16 a 5-character key fills bytes Pos..Pos+4 and leaves the next 11
    // bytes at zero.
    for (size_t i = 0; i < Width && i < Text.size(); ++i) Byte(Pos + i, static_cast<uint8_t>(Text[i]));
    return *this;
  }
  Payload& Word32(size_t Pos, uint32_t Value) {
    // Big-endian, most significant byte first: $12345678 at Pos 1 gives bytes 1..4 = $12 $34 $56
    // $78.
    for (size_t i = 0; i < 4; ++i) Byte(Pos + i, static_cast<uint8_t>(Value >> (24 - 8 * i)));
    return *this;
  }
  Payload& Word16(size_t Pos, uint16_t Value) {
    // Big-endian as well: 502 ($01F6) gives $01 then $F6.
    return Byte(Pos, static_cast<uint8_t>(Value >> 8)).Byte(Pos + 1, static_cast<uint8_t>(Value));
  }
  // Copies stop at the end of the payload.
  Payload& Raw(size_t Pos, const tduomenys& Data, size_t Count) {
    CopyBytes(bytes_, Data, Pos, 0, Count);
    return *this;
  }
  const tduomenys& Bytes() const { return bytes_; }

 private:
  // Its length is fixed by the constructor. Byte never grows it.
  tduomenys bytes_;
};

// The TCP user's name goes at byte 10 and takes 28 bytes. WriteTCPUser sets nothing in bytes 2..9,
// so they stay zero.
constexpr size_t TCPUserNamePos = 10;
constexpr size_t TCPUserNameBytes = 28;
// Width of an operator field in WriteSelectedNetwork and WriteNetworkPriority, written from byte
// 2.
constexpr size_t OperatorWidth = 7;

}  // namespace

namespace {
// While the link is not connected, the report is dropped silently. Callers get no sign that
// nothing was sent.
void Send(TRUX2& Link, const Payload& Report) {
  if (Link.FConnected) Link.SendReport(Report.Bytes());
}
}  // namespace

// $41 turns monitoring on and $40 turns it off.
void TRUX2::SetMonitoring(bool On) { Send(*this, Payload(On ? 0x41 : 0x40)); }
void TRUX2::SendUSBLogin(const std::string& Password) {
  Send(*this, Payload(0x42).BlankPadded(1, Password, 16));
}
void TRUX2::StartNetworkScan() { Send(*this, Payload(0x47)); }
void TRUX2::StartLogRead() { Send(*this, Payload(0x4A)); }
void TRUX2::RequestLogBlock() { Send(*this, Payload(0x4B)); }
void TRUX2::SendModemCommand(const tduomenys& Command) {
  Send(*this, Payload(0x4C).Raw(1, Command, Command.size()));
}
// A zero or negative Count copies no data, so only the code byte $4D goes out.
void TRUX2::SendRawData(const tduomenys& Data, int Count) {
  Send(*this, Payload(0x4D).Raw(1, Data, Count > 0 ? static_cast<size_t>(Count) : 0));
}
// A request with any code and its index in byte 1, for codes that have no method of their own.
void TRUX2::SendRequest(uint8_t Code, uint8_t Idx) { Send(*this, Payload(Code).Byte(1, Idx)); }
void TRUX2::RequestConnectionString() { Send(*this, Payload(0x80)); }
void TRUX2::RequestVoiceString(uint8_t Idx) { Send(*this, Payload(0xA0).Byte(1, Idx)); }
void TRUX2::RequestSelectedNetwork() { Send(*this, Payload(0xA1)); }
void TRUX2::RequestNetworkPriority(uint8_t Idx) { Send(*this, Payload(0xA3).Byte(1, Idx)); }
// Code $46 is also the code of the network-name reply (one of the request codes that are not $80
// or more).
void TRUX2::RequestNetworkName(uint8_t Idx) { Send(*this, Payload(0x46).Byte(1, Idx)); }

// Each Write command uses its reply code minus $80. This one is $00 and its reply is $80; WriteAPN
// is $01 and its reply is $81. The reply dispatch reads back the same widths, for example 50
// characters here.
void TRUX2::WriteConnectionString(const std::string& Text) {
  Send(*this, Payload(0x00).BlankPadded(1, Text, 50));
}
void TRUX2::WriteAPN(const std::string& Text) { Send(*this, Payload(0x01).BlankPadded(1, Text, 50)); }
void TRUX2::WriteUserName(const std::string& Text) {
  Send(*this, Payload(0x02).BlankPadded(1, Text, 32));
}
void TRUX2::WritePassword(const std::string& Text) {
  Send(*this, Payload(0x03).BlankPadded(1, Text, 32));
}
void TRUX2::WriteTCPCR(uint32_t Value) { Send(*this, Payload(0x04).Word32(1, Value)); }
void TRUX2::WriteConnectionString2(const std::string& Text) {
  Send(*this, Payload(0x05).BlankPadded(1, Text, 50));
}
void TRUX2::WriteConnectionString3(const std::string& Text) {
  Send(*this, Payload(0x06).BlankPadded(1, Text, 50));
}
void TRUX2::WriteUSBPassword(const std::string& Text) {
  Send(*this, Payload(0x07).BlankPadded(1, Text, 16));
}
void TRUX2::WriteReserveAccount(const std::string& Text) {
  Send(*this, Payload(0x08).BlankPadded(1, Text, 4));
}
void TRUX2::WriteOwnerName(const std::string& Text) {
  Send(*this, Payload(0x09).BlankPadded(1, Text, 16));
}
void TRUX2::WriteRUX2CR(uint32_t Value) { Send(*this, Payload(0x0A).Word32(1, Value)); }
// Index in byte 1, CR in byte 2, then the number blank-padded to 15 characters in bytes 3..17.
void TRUX2::WritePhoneNumber(uint8_t Idx, uint8_t CR, const std::string& Number) {
  Send(*this, Payload(0x0B).Byte(1, Idx).Byte(2, CR).BlankPadded(3, Number, 15));
}
void TRUX2::WriteSMSPSTNCR(uint32_t Value) { Send(*this, Payload(0x0C).Word32(1, Value)); }
void TRUX2::WriteSMSPhrase(uint8_t Idx, const std::string& Text) {
  Send(*this, Payload(0x0D).Byte(1, Idx).BlankPadded(2, Text, 16));
}
void TRUX2::WriteHelpText(uint8_t Idx, const std::string& Text) {
  // 47 characters in bytes 2..48. Trailing blanks matter here, because the $8E reply keeps them
  // untrimmed.
  Send(*this, Payload(0x0E).Byte(1, Idx).BlankPadded(2, Text, 47));
}
void TRUX2::WriteTCPServerPort(uint16_t Value) { Send(*this, Payload(0x0F).Word16(1, Value)); }
void TRUX2::WriteAdditionalSMSText(uint8_t Idx, const std::string& Text) {
  Send(*this, Payload(0x10).Byte(1, Idx).BlankPadded(2, Text, 50));
}
void TRUX2::WriteSIMpin(const std::string& Text) { Send(*this, Payload(0x14).BlankPadded(1, Text, 8)); }
void TRUX2::WriteHeartBeatEventId(bool Enabled, uint16_t Id) {
  // The top bit of byte 1 carries Enabled. For example, Enabled with Id $0123 gives byte 1 = $81
  // and byte 2 = $23.
  const auto high = static_cast<uint8_t>((Id >> 8) | (Enabled ? 0x80 : 0));
  Send(*this, Payload(0x15).Byte(1, high).Byte(2, static_cast<uint8_t>(Id)));
}
void TRUX2::WritePhoneNumberAdditionalCR(uint8_t Idx, uint8_t CR) {
  Send(*this, Payload(0x16).Byte(1, Idx).Byte(2, CR));
}
void TRUX2::WriteAES128Key(uint8_t Idx, const std::string& Key) {
  // Zero-padded, not blank-padded, in bytes 2..17. A shorter key leaves zero bytes after it.
  Send(*this, Payload(0x17).Byte(1, Idx).ZeroPadded(2, Key, 16));
}
void TRUX2::WriteAlarmSettings(const tduomenys& Record) {
  Send(*this, Payload(0x18).Raw(1, Record, Record.size()));
}
void TRUX2::WriteSelectedNetwork(const std::string& Operator) {
  // Byte 1 is left zero. The operator takes bytes 2..8.
  Send(*this, Payload(0x21).ZeroPadded(2, Operator, OperatorWidth));
}
void TRUX2::WriteTCPUser(uint8_t Idx, const QString& Name) {
  // The converted bytes are cut or zero-filled to exactly 28, so Raw always copies a whole field.
  tduomenys name = WideToBytesBE(Name);
  name.resize(TCPUserNameBytes, 0);
  Send(*this, Payload(0x22).Byte(1, Idx).Raw(TCPUserNamePos, name, TCPUserNameBytes));
}
void TRUX2::WriteNetworkPriority(uint8_t Idx, const std::string& Operator) {
  Send(*this, Payload(0x23).Byte(1, Idx).ZeroPadded(2, Operator, OperatorWidth));
}
void TRUX2::WriteRemoteServSettings(const tduomenys& Record) {
  Send(*this, Payload(0x25).Raw(1, Record, Record.size()));
}
void TRUX2::WriteRemoteServConnString(const tduomenys& Record) {
  Send(*this, Payload(0x26).Raw(1, Record, Record.size()));
}
void TRUX2::WriteRemoteServEncryptionKey(const tduomenys& Record) {
  Send(*this, Payload(0x27).Raw(1, Record, Record.size()));
}
void TRUX2::WriteModuleCr2(uint32_t Value) { Send(*this, Payload(0x28).Word32(1, Value)); }
