/*
 * Builds display texts for the panel's event groups and for module identity frames.
 * ParadoxEventText finds the group in kGroups and builds the text according to the group's kind:
 * the label plus the sub-group number, the label plus the sub-group's text from that group's own
 * list, the label plus an output, repeater or keypad number, or the label alone. ParadoxFrameParts
 * reads a name, a version and a serial number from fixed offsets of a frame whose byte 0 has the
 * high nibble 7. It keeps the name as record text and the rest as the program's own text, and
 * ParadoxFrameText joins the parts.
 */
#include "ParadoxTexts.h"

#include "TextTables.h"

#include <cstdio>
#include <span>

namespace {
// The kind decides how SubGroup is used; only Listed groups consult their Subs list.
enum class GroupKind : uint8_t {
  Numbered,  // label + sub-group number
  Listed,    // label + the sub-group's text from the group's list
  Wireless,  // label + output, repeater or keypad number
  Fixed,     // label alone
};

// Subs stays empty except for Listed groups, whose sub-group text is looked up there by code.
struct GroupText {
  uint32_t Code;
  GroupKind Kind;
  const char* Label;
  std::span<const CodeText> Subs = {};
};

// The list starts at 2; a sub-group that is not listed, such as 0, 1 or 16, leaves the label
// alone, with its trailing " - ".
constexpr CodeText kGroup2[] = {
    {2, "Silent alarm"},
    {3, "Buzzer alarm"},
    {4, "Steady alarm"},
    {5, "Pulsed alarm"},
    {6, "Strobe"},
    {7, "Alarm stopped"},
    {8, "Squawk ON (Partition 1 only)"},
    {9, "Squawk OFF (Partition 1 only)"},
    {10, "Ground start (Partition 1 only)"},
    {11, "Disarm partition"},
    {12, "Arm partition"},
    {13, "Entry delay started"},
    {14, "Exit delay started"},
    {15, "Pre-alarm delay"},
    {99, "Any partition status event"},
};
constexpr CodeText kGroup3[] = {
    {1, "Bell ON"},
    {2, "Bell squawk arm"},
    {3, "Bell squawk disarm"},
    {99, "Any bell status event"},
};
constexpr CodeText kGroup6[] = {
    {0, "Telephone line trouble"},
    {1, "[ENTER] / [CLEAR] / [ ] key was pressed (Partition 1 only)"},
    {2, "N/A"},
    {3, "Arm in stay mode"},
    {4, "Arm in sleep mode"},
    {5, "Arm in force mode"},
    {6, "Full arm when armed in stay mode"},
    {7, "PC fail to communicate (Partition 1 only)"},
    {8, "Utility Key 1 pressed (keys [1] and [2]) (Partition 1 only)"},
    {9, "Utility Key 2 pressed (keys [4] and [5]) (Partition 1 only)"},
    {10, "Utility Key 3 pressed (keys [7] and [8]) (Partition 1 only)"},
    {11, "Utility Key 4 pressed (keys [2] and [3]) (Partition 1 only)"},
    {12, "Utility Key 5 pressed (keys [5] and [6]) (Partition 1 only)"},
    {13, "Utility Key 6 pressed (keys [8] and [9]) (Partition 1 only)"},
    {14, "Tamper generated alarm"},
    {15, "Supervision loss generated alarm"},
    {16, "N/A"},
    {17, "N/A"},
    {18, "N/A"},
    {19, "N/A"},
    {20, "Full arm when armed in sleep mode"},
    {21, "Firmware upgrade -Partition 1 only (non-PGM event)"},
    {22, "N/A"},
    {23, "StayD mode activated"},
    {24, "StayD mode deactivated"},
    {99, "Any non-reportable event"},
};
constexpr CodeText kGroup26[] = {
    {0, "Non-valid source ID"},
    {1, "WinLoad direct"},
    {2, "WinLoad through IP module"},
    {3, "WinLoad through GSM module"},
    {4, "WinLoad through modem"},
    {5, "NEware direct"},
    {6, "NEware through IP module"},
    {7, "NEware through GSM module"},
    {8, "NEware through modem"},
    {9, "IP100 direct"},
    {10, "VDMP3 direct"},
    {11, "Voice through GSM module"},
    {12, "Remote access"},
    {13, "SMS through GSM module"},
    {99, "Any software access"},
};
// Unlike most lists, this one has no 99 entry, so sub-group 99 gives the bare label.
constexpr CodeText kGroup27[] = {
    {0, "A bus module was added"},
    {1, "A bus module was removed"},
    {2, "2-way RF Module Communication Failure"},
    {3, "2-way RF Module Communication Restored"},
};
constexpr CodeText kGroup30[] = {
    {0, "Auto-arming (on time/no movement)"},
    {1, "Late to close"},
    {2, "No movement arming"},
    {3, "Partial arming"},
    {4, "Quick arming"},
    {5, "Arming through WinLoad"},
    {6, "Arming with keyswitch"},
    {99, "Any special arming"},
};
constexpr CodeText kGroup34[] = {
    {0, "Auto-arm cancelled (on time/no movement)"},
    {1, "Disarming through WinLoad"},
    {2, "Disarming through WinLoad after alarm"},
    {3, "Alarm cancelled through WinLoad"},
    {4, "Paramedical alarm cancelled"},
    {5, "Disarm with keyswitch"},
    {6, "Disarm with keyswitch after an alarm"},
    {7, "Alarm cancelled with keyswitch"},
    {99, "Any special disarming"},
};
constexpr CodeText kGroup40[] = {
    {0, "Panic non-medical emergency"},
    {1, "Panic medical (this panic alarm is not UL approved)"},
    {2, "Panic fire"},
    {3, "Recent closing"},
    {4, "Global shutdown"},
    {5, "Duress alarm"},
    {6, "Keypad lockout (Partition 1 only)"},
    {99, "Any special alarm event"},
};
// Sub-group 10 is absent here and in kGroup45, so it shows the label alone.
constexpr CodeText kGroup44[] = {
    {0, "N/A"},
    {1, "AC failure"},
    {2, "Battery failure"},
    {3, "Auxiliary current overload"},
    {4, "Bell current overload"},
    {5, "Bell disconnected"},
    {6, "Clock loss"},
    {7, "Fire loop trouble"},
    {8, "Fail to communicate to monitoring station telephone #1"},
    {9, "Fail to communicate to monitoring station telephone #2"},
    {11, "Fail to communicate to voice report"},
    {12, "RF jamming"},
    {13, "GSM RF jamming"},
    {14, "GSM no service"},
    {15, "GSM supervision lost"},
    {99, "Any new trouble event"},
};
constexpr CodeText kGroup45[] = {
    {0, "Telephone line restored"},
    {1, "AC failure restore"},
    {2, "Battery failure restore"},
    {3, "Auxiliary current overload restore"},
    {4, "Bell current overload restore"},
    {5, "Bell disconnected restore"},
    {6, "Clock loss restore"},
    {7, "Fire loop trouble restore"},
    {8, "Fail to communicate to monitoring station telephone #1 restore"},
    {9, "Fail to communicate to monitoring station telephone #2 restore"},
    {11, "Fail to communicate to voice report restore"},
    {12, "RF jamming restore"},
    {13, "GSM RF jamming restore"},
    {14, "GSM no service restore"},
    {15, "GSM supervision lost restore"},
    {99, "Any trouble restored event"},
};
constexpr CodeText kGroup46[] = {
    {0, "Bus / EBus / Wireless module communication fault"},
    {1, "Tamper trouble"},
    {2, "Power fail"},
    {3, "Battery failure"},
    {99, "Any bus module new trouble event"},
};
constexpr CodeText kGroup47[] = {
    {0, "Bus / EBus / Wireless module communication fault restore"},
    {1, "Tamper trouble restore"},
    {2, "Power fail restore"},
    {3, "Battery failure restore"},
    {99, "Any bus module trouble restored event"},
};
constexpr CodeText kGroup48[] = {
    {0, "System power up"},
    {1, "Reporting test"},
    {2, "Software log on"},
    {3, "Software log off"},
    {4, "Installer in programming mode"},
    {5, "Installer exited programming mode"},
    {6, "Maintenance in programming mode"},
    {7, "Maintenance exited programming mode"},
    {8, "Closing delinquency delay elapsed"},
    {99, "Any special event"},
};

// Group codes 4, 5, 7, 25 and 60 to 63 are absent and give the empty text. Several codes share the
// label "Button pressed on remote - ".
constexpr GroupText kGroups[] = {
    {0, GroupKind::Numbered, "Zone OK - "},
    {1, GroupKind::Numbered, "Zone open - "},
    {2, GroupKind::Listed, "Partition status - ", kGroup2},
    {3, GroupKind::Listed, "Bell status (Partition 1 only) - ", kGroup3},
    {6, GroupKind::Listed, "Non-reportable event - ", kGroup6},
    {8, GroupKind::Numbered, "Button pressed on remote - "},
    {9, GroupKind::Numbered, "Button pressed on remote - "},
    {10, GroupKind::Numbered, "Button pressed on remote - "},
    {11, GroupKind::Numbered, "Button pressed on remote - "},
    {12, GroupKind::Numbered, "Cold start wireless zone - "},
    {13, GroupKind::Wireless, "Cold start wireless module (Partition 1 only) - "},
    {14, GroupKind::Numbered, "Bypass programming - User "},
    {15, GroupKind::Numbered, "User code activated output (Partition 1 only) - User "},
    {16, GroupKind::Numbered, "Wireless smoke maintenance signal - Zone "},
    {17, GroupKind::Numbered, "Delay zone alarm transmission - Zone "},
    {18, GroupKind::Numbered, "Zone signal strength weak 1 (Partition 1 only) - Zone "},
    {19, GroupKind::Numbered, "Zone signal strength weak 2 (Partition 1 only) - Zone "},
    {20, GroupKind::Numbered, "Zone signal strength weak 3 (Partition 1 only) - Zone "},
    {21, GroupKind::Numbered, "Zone signal strength weak 4 (Partition 1 only) - Zone "},
    {22, GroupKind::Numbered, "Button pressed on remote - "},
    {23, GroupKind::Numbered, "Button pressed on remote - "},
    {24, GroupKind::Numbered, "Fire Delay started - Zone "},
    {26, GroupKind::Listed, "Software Access - ", kGroup26},
    {27, GroupKind::Listed, "Bus module event - ", kGroup27},
    {28, GroupKind::Numbered, "StayD pass acknowledged - Zone "},
    {29, GroupKind::Numbered, "Arming with user - User "},
    {30, GroupKind::Listed, "Special arming - ", kGroup30},
    {31, GroupKind::Numbered, "Disarming with user - User "},
    {32, GroupKind::Numbered, "Disarming after alarm with user - User "},
    {33, GroupKind::Numbered, "Alarm cancelled with user - User "},
    {34, GroupKind::Listed, "Special disarming - ", kGroup34},
    {35, GroupKind::Numbered, "Zone bypassed - Zone "},
    {36, GroupKind::Numbered, "Zone in alarm - Zone "},
    {37, GroupKind::Numbered, "Fire alarm - Zone "},
    {38, GroupKind::Numbered, "Zone alarm rest - Zone "},
    {39, GroupKind::Numbered, "Fire alarm restore - Zone "},
    {40, GroupKind::Listed, "Special alarm - ", kGroup40},
    {41, GroupKind::Numbered, "Zone shutdown - Zone "},
    {42, GroupKind::Numbered, "Zone tampered - Zone "},
    {43, GroupKind::Numbered, "Zone tamper restore - Zone "},
    {44, GroupKind::Listed, "New trouble - ", kGroup44},
    {45, GroupKind::Listed, "Trouble restored - ", kGroup45},
    {46, GroupKind::Listed, "Bus / EBus / Wireless module new trouble (Partition 1 only) - ", kGroup46},
    {47, GroupKind::Listed, "Bus / EBus / Wireless module trouble restored(Partition 1 only) - ", kGroup47},
    {48, GroupKind::Listed, "Special (Partition 1 only) - ", kGroup48},
    {49, GroupKind::Numbered, "Low battery on zone - Zone "},
    {50, GroupKind::Numbered, "Low battery on zone restore - Zone "},
    {51, GroupKind::Numbered, "Zone supervision trouble - Zone "},
    {52, GroupKind::Numbered, "Zone supervision restore - Zone "},
    {53, GroupKind::Wireless, "Wireless module supervision trouble (Partition 1 only) - "},
    {54, GroupKind::Wireless, "Wireless module supervision restore (Partition 1 only) - "},
    {55, GroupKind::Wireless, "Wireless module tamper trouble (Partition 1 only) - "},
    {56, GroupKind::Wireless, "Wireless module tamper restore (Partition 1 only) - "},
    {57, GroupKind::Numbered, "Non-medical alarm (paramedic) - User "},
    {58, GroupKind::Numbered, "Zone forced - Zone "},
    {59, GroupKind::Numbered, "Zone included - Zone "},
    {64, GroupKind::Fixed, "System Status"},
};
// The build fails if the groups are not in the order that SortedByCode checks for the lookup.
static_assert(SortedByCode(kGroups));
// The count check fails the build if a group is added or removed without this number being
// changed.
static_assert(std::size(kGroups) == 57);

// Runs every group's list through SortedByCode at compile time, including the empty lists of
// groups that are not Listed.
constexpr bool subListsSorted() {
  for (const GroupText& group : kGroups)
    if (!SortedByCode(group.Subs)) return false;
  return true;
}
static_assert(subListsSorted());

std::string listedText(const GroupText& Group, uint8_t SubGroup) {
  const CodeText* sub = FindByCode(Group.Subs, SubGroup);
  // Example: group 3 with sub-group 2 gives "Bell status (Partition 1 only) - Bell squawk arm"; an
  // unlisted sub-group gives the label alone.
  return sub ? Group.Label + std::string(sub->Text) : std::string(Group.Label);
}

std::string wirelessText(const GroupText& Group, uint8_t SubGroup) {
  // The number shown is SubGroup itself, not an offset within its range: 17 gives "Wireless
  // repeater 17", and 0 or 23 and above give the label alone.
  const char* unit = SubGroup >= 1 && SubGroup <= 16    ? "Output "
                     : SubGroup >= 17 && SubGroup <= 18 ? "Wireless repeater "
                     : SubGroup >= 19 && SubGroup <= 22 ? "Wireless keypad "
                                                        : nullptr;
  if (!unit) return Group.Label;
  return Group.Label + std::string(unit) + std::to_string(SubGroup);
}

// Name at bytes 28 to 33, version at bytes 9 and 10, and the serial number at bytes 12 to 15.
constexpr size_t kNamePos = 28;
constexpr size_t kNameLength = 6;
constexpr size_t kVersionMajorPos = 9;
constexpr size_t kVersionMinorPos = 10;
constexpr size_t kSerialPos = 12;

std::string trimmedName(const tduomenys& Frame) {
  std::string name = BytesToStrRange(Frame, kNamePos, kNameLength);
  // The cast to uint8_t keeps bytes of 128 and above as name characters; only codes up to the
  // blank are padding.
  auto isPadding = [](char c) { return static_cast<uint8_t>(c) <= ' '; };
  while (!name.empty() && isPadding(name.back())) name.pop_back();
  size_t first = 0;
  while (first < name.size() && isPadding(name[first])) ++first;
  return name.substr(first);
}
}  // namespace

// Returns the empty text for a group that is not listed. Example: group 36 with sub-group 5 gives
// "Zone in alarm - Zone 5".
std::string ParadoxEventText(uint8_t Group, uint8_t SubGroup) {
  const GroupText* group = FindByCode(kGroups, Group);
  if (!group) return {};
  switch (group->Kind) {
    case GroupKind::Numbered:
      // The number is written in decimal with no padding.
      return group->Label + std::to_string(SubGroup);
    case GroupKind::Listed:
      return listedText(*group, SubGroup);
    case GroupKind::Wireless:
      return wirelessText(*group, SubGroup);
    // A Fixed group ignores SubGroup and falls through to the label.
    case GroupKind::Fixed:
      break;
  }
  return group->Label;
}

TMixedText ParadoxFrameParts(const tduomenys& Frame) {
  // Byte 0 must lie in 0x70 to 0x7F. The emptiness test comes first, so byte 0 is never read from
  // an empty frame.
  if (Frame.empty() || (Frame[0] & 0xF0) != 0x70) return {};
  // The name test needs the whole frame up to byte 33, so the reads below stay inside it.
  const std::string name = trimmedName(Frame);
  // A name of only padding rejects the whole frame, giving empty parts.
  if (name.empty()) return {};
  char version[16];
  // The minor number is padded to two digits: bytes 3 and 5 give "3.05", and 2 and 12 give "2.12".
  std::snprintf(version, sizeof version, "%d.%.2d", Frame[kVersionMajorPos], Frame[kVersionMinorPos]);
  uint32_t serial = 0;
  // Bytes 12 to 15 are read with the first byte highest: 00 12 AB 34 gives 0x0012AB34, shown as 8
  // hex digits after " SN:".
  for (size_t i = kSerialPos; i < kSerialPos + 4; ++i) serial = serial << 8 | Frame[i];
  // Only the name counts as record text; " v", the version and the serial part are the program's
  // own.
  TMixedText text = FromRecord(name);
  text.Ours(" v").Ours(version).Ours(" SN:").Ours(HexText(serial, 8));
  return text;
}

// A frame that fails the tests above gives the empty text.
std::string ParadoxFrameText(const tduomenys& Frame) { return ParadoxFrameParts(Frame).Joined(); }
