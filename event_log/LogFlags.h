#pragma once
// Module-wide state shared by the event-log decoder and the main window.
#include <cstdint>
#include <string>

// SMS coding bytes that a header record (types 12 and 15) leaves for the text records
// after it.
struct TSmsCodingState {
  uint8_t SmsInDcs = 0;
  uint8_t SmsInUdl = 0;
  bool SmsInUdh = false;
  uint8_t SmsOutDcs = 0;
  uint8_t SmsOutUdl = 0;
  bool SmsOutUdh = false;
};

struct TFlags : TSmsCodingState {
  bool LogFull = false;  // Settings.ini LOGFULL, fixed at start-up
  int32_t GsmIconIndex = 0;
  bool OperatorChanged = false;
  std::string OperatorCode;
  std::string OperatorName;
  std::string AccessTech;
  std::string ModemIdentity0;
  std::string ModemIdentity1;
  std::string ModemIdentity2;
};

// The program's one instance, zeroed at start and never reset.
extern TFlags ModuleFlags;
