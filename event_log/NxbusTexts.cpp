/*
 * Maps NXBUS event frames to event names, and module command result codes to texts, using two code
 * tables searched by FindByCode. NxbusEventText checks the frame's size and its two marker bytes,
 * then looks up the code found at byte 4. CmdErrorText returns a fixed text or, for entries that
 * have none, the phrase fetched through the caller's lookup. Both give the empty text for a code
 * that is not listed.
 */
#include "NxbusTexts.h"

#include "TextTables.h"

namespace {
// A code with bit 7 set ends or restores the event 128 below it.
constexpr CodeText kNxbusEvents[] = {
    {0, "zi8_PGM_Trouble_PGM1"},
    {1, "zi8_AutoDisarm_SID1_TMR2"},
    {2, "zi8_Disarm_by_RCU_SID1_USR2"},
    {3, "zi8_Disarm_by_USR_SID1_USR2"},
    {4, "zi8_Walk_Test_DAL1_USR2"},
    {5, "zi8_Fire_Test_DAL1_USR2"},
    {6, "zi8_Abort_AutoARM_DAL1_USR2"},
    {7, "zi8_Clear_Alarm_DAL1_USR2"},
    {8, "zi8_Duress_Alarm_USR1"},
    {9, "zi8_3_Wrong_Codes_MOD1"},
    {10, "zi8_Fire_Alarm_MOD1"},
    {11, "zi8_Medical_Alarm_MOD1"},
    {12, "zi8_Panic_Alarm_MOD1"},
    {13, "zi8_Module_Restart_MOD1"},
    {14, "zi8_Service_Mode_Begin_MOD1"},
    {15, "zi8_Service_Mode_End_MOD1"},
    {16, "zi8_TR_Module_Tamper_MOD1"},
    {17, "zi8_AL_Module_Tamper_MOD1"},
    {18, "zi8_Communic_Trouble_oBKk"},
    {19, "zi8_Failure_to_Report_ooKk"},
    {20, "Supervisor trouble"},
    {21, "zi8_Manual_Transm_Test_USR1"},
    {22, "Arm stay"},
    {23, "zi8_Zone_Bypass_ZON1"},
    {24, "zi8_Fire_Zone_Bypass_ZON1"},
    {25, "zi8_24h_Zone_Bypass_ZON1"},
    {26, "zi8_Burg_Zone_Bypass_ZON1"},
    {27, "zi8_Zone_Not_Tested_ZON1"},
    {28, "zi8_Zone_Test_OK_ZON1"},
    {29, "zi8_Burg_Zone_Test_OK_ZON1"},
    {30, "zi8_Panic_Zone_Test_OK_ZON1"},
    {31, "zi8_Fire_Zone_Test_OK_ZON1"},
    {32, "zi8_AL_Entry_Exit"},
    {33, "zi8_AL_Interior"},
    {34, "zi8_AL_Perimeter"},
    {35, "zi8_AL_Instant"},
    {36, "zi8_AL_24H_Burglary"},
    {37, "zi8_AL_PANIC_Silent"},
    {38, "zi8_AL_PANIC_Audible"},
    {39, "zi8_AL_24H_Tamper"},
    {40, "zi8_AL_24H_Fire"},
    {41, "zi8_AL_24H_Smoke"},
    {42, "zi8_AL_FIRE_Button"},
    {43, "zi8_AL_MEDICAL_Button"},
    {44, "zi8_AL_24H_Fire_Supervisory"},
    {45, "zi8_AL_24H_Low_Water_Level"},
    {46, "zi8_AL_24H_Aux_Protect_Loop"},
    {47, "zi8_AL_24H_Aux_Gas_Detected"},
    {48, "zi8_AL_24H_Aux_Water_Leakage"},
    {49, "zi8_AL_24H_Aux_High_Temp"},
    {50, "zi8_AL_24H_Aux_Low_Temp"},
    {51, "zi8_AuoArm_Failed_DAL1_TMR2"},
    {52, "zi8_AL_Sensor_TAMPER_ZON1"},
    {53, "zi8_TR_Sensor_Tamper_ZON1"},
    {54, "zi8_TR_Fire_Tamper_ZON1"},
    {55, "zi8_TR_Loop_Tamper_ZON1"},
    {56, "zi8_AC_loss"},
    {57, "zi8_BattLow_Wir_ZON1"},
    {58, "zi8_Battery_Low"},
    {59, "zi8_AUX_Trouble"},
    {60, "zi8_NXBus_Fault"},
    {61, "zi8_Time_Date_Loss"},
    {62, "zi8_Periodic_Test_OK"},
    {63, "zi8_New_DaTime_U1"},
    {79, "PGMState generated event"},
    {111, "PGMState generated event"},
    {128, "zi8_PGM_Trouble_PGM1_r"},
    {129, "zi8_AutoArm_SID1_TMR2"},
    {130, "zi8_Arm_by_RCU_SID1_USR2"},
    {131, "zi8_Arm_by_USR_SID1_USR2"},
    {132, "zi8_Walk_Test_End_DAL1_USR2"},
    {133, "zi8_Fire_Test_End_DAL1_USR2"},
    {144, "zi8_TR_Module_Tamper_MOD1_r"},
    {145, "zi8_AL_Module_Tamper_MOD1_r"},
    {146, "zi8_Communic_Trouble_oBKK_r"},
    {147, "zi8_Failure_to_Report_ooKk_r"},
    {148, "Supervisor trouble_r"},
    {150, "Arm stay"},
    {151, "zi8_Zone_Bypass_ZON1_r"},
    {152, "zi8_Fire_Zone_Bypass_ZON1_r"},
    {153, "zi8_24h_Zone_Bypass_ZON1_r"},
    {154, "zi8_Burg_Zone_Bypass_ZON1_r"},
    {160, "zi8_AL_Entry_Exit_r"},
    {161, "zi8_AL_Interior_r"},
    {162, "zi8_AL_Perimeter_r"},
    {163, "zi8_AL_Instant_r"},
    {164, "zi8_AL_24H_Burglary_r"},
    {165, "zi8_AL_PANIC_Silent_r"},
    {166, "zi8_AL_PANIC_Audible_r"},
    {167, "zi8_AL_24H_Tamper_r"},
    {168, "zi8_AL_24H_Fire_r"},
    {169, "zi8_AL_24H_Smoke_r"},
    {170, "zi8_AL_FIRE_Button_r"},
    {171, "zi8_AL_MEDICAL_Button_r"},
    {172, "zi8_AL_24H_Fire_Supervisory_r"},
    {173, "zi8_AL_24H_Low_Water_Level_r"},
    {174, "zi8_AL_24H_Aux_Protect_Loop_r"},
    {175, "zi8_AL_24H_Aux_Gas_Detected_r"},
    {176, "zi8_AL_24H_Aux_Water_Leakage_r"},
    {177, "zi8_AL_24H_Aux_High_Temp_r"},
    {178, "zi8_AL_24H_Aux_Low_Temp_r"},
    {180, "zi8_AL_Sensor_TAMPER_ZON1_r"},
    {181, "zi8_TR_Sensor_Tamper_ZON1_r"},
    {182, "zi8_TR_Fire_Tamper_ZON1_r"},
    {183, "zi8_TR_Loop_Tamper_ZON1_r"},
    {184, "zi8_AC_loss"},
    {185, "zi8_BattLow_Wir_ZON1_r"},
    {186, "zi8_Battery_Low"},
    {187, "zi8_AUX_Trouble"},
    {188, "zi8_NXBus_Fault"},
    {207, "PGMState generated event"},
};
// The build fails if the table is not in the order that SortedByCode checks for the lookup.
static_assert(SortedByCode(kNxbusEvents));
// The count check fails the build when an entry is added or removed without this number being
// changed. Codes 64 to 78 and many others are absent and give the empty text; 79, 111 and 207
// share one name.
static_assert(std::size(kNxbusEvents) == 111);

// The frame must hold at least 10 bytes, even though only bytes 0, 1 and 4 are read.
constexpr size_t kEventFrameSize = 10;
// Bytes 0 and 1 must be 00 and 1F. Example: a 10-byte frame 00 1F xx xx 0A ... gives the name of
// event 10, while a 9-byte frame gives the empty text.
constexpr uint8_t kEventMarker0 = 0x00;
constexpr uint8_t kEventMarker1 = 0x1F;
constexpr size_t kEventCodePos = 4;

// Phrase is read only when Text is nullptr. Just 0x10100 and 0x1010B use a phrase; every other
// entry carries its own text.
struct CmdError {
  uint32_t Code;
  const char* Text;  // nullptr: the text is phrase Phrase
  int Phrase = 0;
};

// The codes fall into runs that share their upper bytes: 0x101xx general command results, then
// registration, user removal and the USEP results.
constexpr CmdError kCmdErrors[] = {
    {0x10100, nullptr, 207},
    {0x10101, "WRONG CMD STRUCT"},
    {0x10102, "CMD FAILED"},
    {0x10103, "CMD COMPLETED PARTIALLY"},
    {0x10104, "CMD PERMISSION DENIED"},
    {0x10105, "CMD NOT ALLOWED IN SERVICEMODE"},
    {0x10106, "CMD NOT ALLOWED DUE TIMER STATUS"},
    {0x10107, "CMD NOT ALLOWED IF NO SERVICE"},
    {0x10108, "CANT ADD NEW PHNR NO SPACE"},
    {0x10109, "PIN REQUIRED"},
    {0x1010A, "UNKNOWN NUMBER DENIED"},
    {0x1010B, nullptr, 289},
    {0x10600, "REGISTRATION NOT ALLOWED"},
    {0x10601, "UID TO LONG"},
    {0x10602, "UN TO LONG"},
    {0x10603, "PUB KEY $ WRONG SIZE"},
    {0x10604, "PUB KEY Y WRONG SIZE"},
    {0x10605, "KEY GENERATION FAILED"},
    {0x10606, "SECRET GENERATION FAILED"},
    {0x10607, "USER SAVE FAILED"},
    {0x10700, "USER REMOVE FAILED NO USER"},
    {0x10701, "USER REMOVE FAILED NEED SERVICE"},
    {0x11900, "USEP TABLE TO DEEP"},
    {0x11901, "USEP OUT OF MEM"},
    {0x11902, "USEP SETT NOT FOUND"},
    {0x11903, "USEP NOT ALL SETT SET"},
    {0x11904, "USEP SERV MOD NOT ALLOWED"},
    {0x11905, "USEP UNKN ERR"},
    {0x11906, "USEP USER HAVE NO RIGHT"},
    {0x11F00, "USEP WRONG PIN"},
};
static_assert(SortedByCode(kCmdErrors));
// The count check fails the build if an entry changes without this number being updated.
static_assert(std::size(kCmdErrors) == 30);
}  // namespace

std::string NxbusEventText(const tduomenys& Frame) {
  if (Frame.size() < kEventFrameSize || Frame[0] != kEventMarker0 || Frame[1] != kEventMarker1) return {};
  // The code is one frame byte, so event codes above 255 cannot occur.
  const CodeText* event = FindByCode(kNxbusEvents, Frame[kEventCodePos]);
  return event ? std::string(event->Text) : std::string();
}

std::string CmdErrorText(uint32_t Code, const PhraseLookup& Phrase) {
  const CmdError* error = FindByCode(kCmdErrors, Code);
  if (!error) return {};
  // An entry with a fixed text never calls the lookup; Phrase is called only for the two phrase
  // entries.
  return error->Text ? std::string(error->Text) : Phrase(error->Phrase);
}
