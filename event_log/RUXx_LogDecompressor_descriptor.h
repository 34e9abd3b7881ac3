#pragma once
// Descriptor tables of the module's compact log: the event kinds with their decoders and
// the names of the bits and values inside the events. Each table has one row per
// compressor version; only version 1 exists. Most names end with a TAB so that the
// decoded lines fall into columns.
#include "mytypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

// Turns an event's data into the text after its name, as UTF-8: the time stamp keeps every
// character of the locale's date, the module's own single-byte characters are widened
// through the system code page.
using tMLCEventDecoder = std::string (*)(const tduomenys& Data, uint8_t Version);

struct tFlagsDescriptor {
  uint16_t Mask;
  const char* Name;
};
struct tFlagsDescriptorDWORD {
  uint32_t Mask;
  const char* Name;
};
struct tValuesDescriptor {
  uint32_t Value;
  const char* Name;
};
struct tMLCEventDescriptor {
  uint32_t Id;
  const char* Name;
  tMLCEventDecoder Decoder;  // nullptr: the name alone
};

inline constexpr uint8_t FirstCompressorVersion = 1;
inline constexpr size_t CompressorVersionCount = 1;

// Decoders; data bytes from 0, masks little-endian. Data shorter than a decoder reads
// gives "Short data" and the bytes there are.
std::string TimestampText(const tduomenys& Data, uint8_t Version);
std::string SetupStepsText(const tduomenys& Data, uint8_t Version);
std::string QueryFlagsText(const tduomenys& Data, uint8_t Version);
std::string ModemStatusText(const tduomenys& Data, uint8_t Version);
std::string ResultText(const tduomenys& Data, uint8_t Version);
std::string NumberResultText(const tduomenys& Data, uint8_t Version);
std::string TcpSendText(const tduomenys& Data, uint8_t Version);
std::string HexBytesText(const tduomenys& Data, uint8_t Version);
std::string CharsText(const tduomenys& Data, uint8_t Version);
std::string WideCharsText(const tduomenys& Data, uint8_t Version);

// clang-format off
inline constexpr tMLCEventDescriptor MlcEventTable[CompressorVersionCount][35] = {{
    {1, "Timestamp\t", TimestampText},
    {2, "Modem setup\t", SetupStepsText},
    {3, "Get flags\t\t", QueryFlagsText},
    {4, "Modem Status\t", ModemStatusText},
    {5, "Modem soft restart\t", nullptr},
    {6, "Making call\t", ResultText},
    {7, "SMS read\t\t", ResultText},
    {8, "TCP connect\t", NumberResultText},
    {9, "TCP Disconnect\t", NumberResultText},
    {10, "TCP send \t", TcpSendText},
    {11, "Check present\t", ResultText},
    {12, "SMS send   \t", ResultText},
    {13, "CLCC\t\t", ResultText},
    {14, "TCP Read\t", NumberResultText},
    {15, "Hang up\t\t", ResultText},
    {16, "SMS delete\t", ResultText},
    {17, "Shutdown\t", ResultText},
    {18, "SMS setup \t", ResultText},
    {19, "Enter PIN\t", ResultText},
    {20, "Check SIM\t", ResultText},
    {21, "ATA      \t", ResultText},
    {22, "Get balance\t", ResultText},
    {23, "IP request\t", ResultText},
    {24, "GPRS activate\t", ResultText},
    {25, "Serv cell quer\t", ResultText},
    {26, "Create socket\t", ResultText},
    {27, "Check TCP err\t", ResultText},
    {28, "Check networks\t", ResultText},
    {29, "Attach def net\t", NumberResultText},
    {30, "Factory reset\t", ResultText},
    {31, "Time request\t", ResultText},
    {32, "Compressor version\t", HexBytesText},
    {33, "Modem       \t", CharsText},
    {34, "Module      \t", WideCharsText},
    {35, "Serial number\t", WideCharsText},
}};

inline constexpr tFlagsDescriptor ResultFlagNames[CompressorVersionCount][4] = {{
    {0x01, "OK\t"}, {0x02, "ERROR\t"}, {0x04, "BUSY\t"}, {0x08, "NO CARIER\t"},
}};

inline constexpr tFlagsDescriptor ModemStateNames[CompressorVersionCount][11] = {{
    {0x0001, "present\t"}, {0x0002, "attached\t"}, {0x0004, "configured\t"},
    {0x0008, "TCP connected\t"}, {0x0010, "TCP connecting\t"}, {0x0080, "making call\t"},
    {0x0100, "incoming call\t"}, {0x0200, "call in progress\t"}, {0x0400, "outgoing call\t"},
    {0x1000, "unread message\t"}, {0x2000, "SIM absent\t"},
}};

inline constexpr tFlagsDescriptor QueryFlagNames[CompressorVersionCount][10] = {{
    {0x0001, "CREG\t"}, {0x0002, "SISI\t"}, {0x0004, "USORD_U_Quer"}, {0x0008, "CIND\t"},
    {0x0010, "CPAS\t"}, {0x0020, "UPSDSt\t"}, {0x0040, "CSQ\t"}, {0x0080, "USOCTL_U"},
    {0x0100, "USOCTL_U_UNACK"}, {0x0200, "USORD_U_Quer1"},
}};

inline constexpr tFlagsDescriptorDWORD SetupStepNames[CompressorVersionCount][25] = {{
    {1u << 0, "GPIOLED\t"}, {1u << 1, "GMM\t"}, {1u << 2, "GMR\t"}, {1u << 3, "CGSN\t"},
    {1u << 4, "CCID\t"}, {1u << 5, "CIMI\t"}, {1u << 6, "CMGDall\t"}, {1u << 7, "APN\t"},
    {1u << 8, "APNUser\t"}, {1u << 9, "APNPass\t"}, {1u << 10, "CHAP\t"}, {1u << 11, "CMGF\t"},
    {1u << 12, "ATE\t"}, {1u << 13, "CTZU\t"}, {1u << 14, "ATE2\t"}, {1u << 15, "ATE3\t"},
    {1u << 16, "ATE4\t"}, {1u << 17, "CPMS\t"}, {1u << 18, "CNMI\t"}, {1u << 19, "DTMFD\t"},
    {1u << 20, "USPM0\t"}, {1u << 21, "DVI\t"}, {1u << 22, "USPM\t"}, {1u << 23, "COLP\t"},
    {1u << 24, "CSGT\t"},
}};

inline constexpr tValuesDescriptor ProtocolNames[CompressorVersionCount][5] = {{
    {1, "E2"}, {2, "Micron"}, {3, "Fibro"}, {4, "SIA"}, {15, "NXB"},
}};

// In the module's own order, repeats included: a lookup scans it whole.
inline constexpr tValuesDescriptor CommandTypeNames[CompressorVersionCount][29] = {{
    {6, "ContactID"}, {7, "ContactID"}, {4, "Names"}, {5, "TechInfo"}, {3, "ModulesInfo"},
    {8, "Project"}, {2, "SetCMS"}, {9, "WhatsUp"}, {10, "ProjectRequest"}, {11, "SetProjStatus"},
    {12, "SetProjErr"}, {14, "PeriodicTest"}, {15, "EventLog"}, {16, "PhoneNumbers"},
    {17, "Motion"}, {19, "SQSettings"}, {20, "SIMData"}, {21, "WLData"}, {22, "WLStatus"},
    {23, "SQACK"}, {24, "OpenTunel"}, {25, "PING"}, {26, "SetTransitSettings"},
    {27, "ContactIDTransit"}, {28, "ContactIDTransit"}, {29, "SysStatus"}, {30, "TCPUserList"},
    {31, "Signatures"}, {32, "CompressedLog"},
}};
// clang-format on

namespace mlc_detail {
template <typename Row, typename Key>
constexpr bool StrictlyIncreasing(const Row& Entries, Key Of) {
  for (size_t i = 1; i < std::size(Entries); ++i)
    if (!(Of(Entries[i - 1]) < Of(Entries[i]))) return false;
  return true;
}
}  // namespace mlc_detail

static_assert(mlc_detail::StrictlyIncreasing(MlcEventTable[0], [](const tMLCEventDescriptor& e) { return e.Id; }),
              "event kinds are looked up by id");
static_assert(mlc_detail::StrictlyIncreasing(ProtocolNames[0], [](const tValuesDescriptor& e) { return e.Value; }));

// The event descriptor of Id for a compressor version, or nullptr.
const tMLCEventDescriptor* FindEventDescriptor(uint32_t Id, uint8_t Version);
// The tables' row of a compressor version (an unknown version uses the first).
size_t VersionRow(uint8_t Version);
// Scans entries 0 to HighIndex (no further than the table's end); every entry with Value
// sets Name, so the last one wins. False, Name untouched, when none matched.
bool FindValueName(std::span<const tValuesDescriptor> Table, int HighIndex, uint32_t Value, std::string& Name);
