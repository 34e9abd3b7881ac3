#pragma once
// The write of all settings: the commands sent to the module, in their fixed order, with
// the firmware gate of each and the pause that follows it. The pages build the payloads;
// this table decides what is sent and when.
#include "FirmwareGates.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

inline constexpr FirmwareGate NoGate{0, 0, ""};  // firmware 0: no gate
constexpr bool IsUngated(const FirmwareGate& Gate) { return Gate.Firmware == 0; }
inline constexpr FirmwareGate UserExtrasGate{0, 2001, ""};     // $16 after each $0B, and $15
inline constexpr FirmwareGate SecurityGate{0, 2020, ""};       // keys, TCP server port, alarm server
inline constexpr FirmwareGate RemoteServerGate{1, 2016, ""};

enum class WriteAllStep : uint8_t {
  ConnectionString,
  ConnectionString2,
  APN,
  UserName,
  Password,
  ConnectionString3,
  USBPassword,
  ReserveAccount,
  OwnerName,
  TCPCR,
  RUX2CR,
  SIMpin,
  StoreShownUser,  // no command: the Users page stores the record it shows
  UserPhones,      // $0B for users 1-5, each followed by $16 under UserExtrasGate
  SMSPSTNCR,
  HeartBeatEventId,
  AES128Key0,
  AES128Key1,
  TCPServerPort,
  AlarmSettings,
  RemoteServSettings,
  RemoteServConnString,
  RemoteServEncryptionKey,
  NetworkChoice,    // $23 five times or $21 once; the GSM Networks page decides and pauses
  RadioTechnology,
  SmsPhrases,       // $0D, $10, $0D and the closing $41; the Messages page gates and pauses
};

struct WriteAllRow {
  WriteAllStep Step;
  uint8_t Code;  // the write command; 0 where the step sends none or several
  FirmwareGate Gate;
  int PauseMs;   // the pause after the step; 0: none (or the page's own)
};

inline constexpr int WriteCommandPauseMs = 5;

inline constexpr WriteAllRow WriteAllOrder[] = {
    {WriteAllStep::ConnectionString, 0x00, NoGate, WriteCommandPauseMs},
    {WriteAllStep::ConnectionString2, 0x05, NoGate, WriteCommandPauseMs},
    {WriteAllStep::APN, 0x01, NoGate, WriteCommandPauseMs},
    {WriteAllStep::UserName, 0x02, NoGate, WriteCommandPauseMs},
    {WriteAllStep::Password, 0x03, NoGate, WriteCommandPauseMs},
    {WriteAllStep::ConnectionString3, 0x06, NoGate, WriteCommandPauseMs},
    {WriteAllStep::USBPassword, 0x07, NoGate, WriteCommandPauseMs},
    {WriteAllStep::ReserveAccount, 0x08, NoGate, WriteCommandPauseMs},
    {WriteAllStep::OwnerName, 0x09, NoGate, WriteCommandPauseMs},
    {WriteAllStep::TCPCR, 0x04, NoGate, WriteCommandPauseMs},
    {WriteAllStep::RUX2CR, 0x0A, NoGate, WriteCommandPauseMs},
    {WriteAllStep::SIMpin, 0x14, NoGate, WriteCommandPauseMs},
    {WriteAllStep::StoreShownUser, 0x00, NoGate, 0},
    {WriteAllStep::UserPhones, 0x0B, NoGate, 0},  // the Users page pauses after each command
    {WriteAllStep::SMSPSTNCR, 0x0C, NoGate, WriteCommandPauseMs},
    {WriteAllStep::HeartBeatEventId, 0x15, UserExtrasGate, WriteCommandPauseMs},
    // The two keys go out back to back.
    {WriteAllStep::AES128Key0, 0x17, SecurityGate, 0},
    {WriteAllStep::AES128Key1, 0x17, SecurityGate, 0},
    {WriteAllStep::TCPServerPort, 0x0F, SecurityGate, WriteCommandPauseMs},
    {WriteAllStep::AlarmSettings, 0x18, SecurityGate, WriteCommandPauseMs},
    {WriteAllStep::RemoteServSettings, 0x25, RemoteServerGate, WriteCommandPauseMs},
    {WriteAllStep::RemoteServConnString, 0x26, RemoteServerGate, WriteCommandPauseMs},
    {WriteAllStep::RemoteServEncryptionKey, 0x27, RemoteServerGate, WriteCommandPauseMs},
    {WriteAllStep::NetworkChoice, 0x00, NoGate, 0},
    {WriteAllStep::RadioTechnology, 0x28, RadioTechnologyGate, 0},
    {WriteAllStep::SmsPhrases, 0x00, NoGate, 0},
};

constexpr bool WriteAllOrderHoldsEveryStepOnceInOrder() {
  for (size_t i = 0; i < std::size(WriteAllOrder); ++i)
    if (static_cast<size_t>(WriteAllOrder[i].Step) != i) return false;
  return true;
}
static_assert(WriteAllOrderHoldsEveryStepOnceInOrder());

// The page of PC1 whose settings each step sends, by step: 1 GPRS Reporting, 2 Users,
// 3 Additional settings, 4 Messages, 5 GSM Networks, 6 Remote server.
inline constexpr int WriteAllStepPage[] = {1, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 2,
                                           2, 2, 1, 1, 1, 1, 3, 6, 6, 6, 5, 5, 4};
static_assert(std::size(WriteAllStepPage) == std::size(WriteAllOrder));

// Passes(Gate): whether the attached module passes the gate.
using FirmwareGateCheck = std::function<bool(const FirmwareGate&)>;

// The rows to run for a module, in order; a row whose gate fails is left out.
std::vector<WriteAllRow> WriteAllRowsFor(const FirmwareGateCheck& Passes);
// The pages of the rows from From on, each once, in page order.
std::vector<int> PagesOfRows(const std::vector<WriteAllRow>& Rows, size_t From);
