// The NXBUS rule file: its lines, what fails, and which rule a frame matches.
#include "NxbusRules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {
// Wraps a braced list so each frame in the range-for lists below has the type tduomenys.
tduomenys bytes(std::initializer_list<uint8_t> list) { return tduomenys(list); }

// One MatchNxbusRule call: the returned flag plus the three out-parameters, so a test can check
// what a call wrote and what it left alone.
struct Match {
  bool matched;
  std::string name, group;
  TColor color;
};

Match match(const TNxbusRules& rules, const tduomenys& frame) {
  // The outputs start at the sentinels "kept" and 0x123456, so a test can tell whether
  // MatchNxbusRule wrote them; matched is set from the call's return on the next line.
  Match m{false, "kept", "kept", 0x123456};
  m.matched = rules.MatchNxbusRule(frame, m.name, m.group, m.color);
  return m;
}

// One rule in CRLF lines: pattern 00 00 with mask 00 FF, group Doors, colour 0000FF, group
// checked; as the tests show, only the first frame byte must agree and the second is free.
const char* const DoorRule = "#Door\r\n.bytes:0000\r\n.mask:00FF\r\n.filter:Doors\r\n.color:0000FF\r\n.checked\r\n";
}  // namespace

TEST(NxbusRules, MaskedBytesAreIgnored) {
  TNxbusRules rules;
  // ParseText returns the lines it could not take, so an empty vector means every line of DoorRule
  // was accepted.
  EXPECT_TRUE(rules.ParseText(DoorRule).empty());
  // Both frames start with 00 and differ only in the masked second byte; the first one also shows
  // that bytes past the pattern's length play no part.
  for (const tduomenys& frame : {bytes({0x00, 0x1F, 0x33, 1, 2, 3, 4, 5, 6, 7}), bytes({0x00, 0x20, 0x33})}) {
    const Match m = match(rules, frame);
    EXPECT_TRUE(m.matched);
    EXPECT_EQ(m.name, "Door");
    EXPECT_EQ(m.group, "Doors");
    EXPECT_EQ(m.color, 0x0000FFu);
  }
  // The rule's .filter, .color and .checked lines together give one group entry.
  ASSERT_EQ(rules.Groups().size(), 1u);
  EXPECT_EQ(rules.Groups()[0].Name, "Doors");
  EXPECT_EQ(rules.Groups()[0].Color, 0x0000FFu);
  EXPECT_TRUE(rules.Groups()[0].Checked);
}

TEST(NxbusRules, FramesThatDoNotMatchLeaveTheResultsAlone) {
  TNxbusRules rules;
  rules.ParseText(DoorRule);
  // 01 1F differs in the unmasked first byte, {0x00} is shorter than the two-byte pattern, and the
  // empty frame has nothing to compare.
  for (const tduomenys& frame : {bytes({0x01, 0x1F}), bytes({0x00}), tduomenys{}}) {
    const Match m = match(rules, frame);
    EXPECT_FALSE(m.matched);
    EXPECT_EQ(m.name, "kept");
    EXPECT_EQ(m.group, "kept");
    EXPECT_EQ(m.color, 0x123456u);
  }
  // A pattern bit under the mask can never agree.
  TNxbusRules underMask;
  // Even the frame 00 1F, byte for byte equal to the pattern, does not match, and neither does 00
  // 00.
  underMask.ParseText("#Door\n.bytes:001F\n.mask:00FF\n");
  EXPECT_FALSE(match(underMask, bytes({0x00, 0x1F})).matched);
  EXPECT_FALSE(match(underMask, bytes({0x00, 0x00})).matched);
  // A rule without bytes never matches.
  TNxbusRules empty;
  // The rule has a name and a group but no .bytes line.
  empty.ParseText("#Nothing\n.filter:G\n");
  EXPECT_FALSE(match(empty, bytes({0x00})).matched);
}

TEST(NxbusRules, TheFirstMatchingRuleInTheFileWins) {
  TNxbusRules rules;
  // Narrow (01 02) comes before Wide (01): frame 01 02 03 fits both and takes Narrow, while 01 03
  // fits only Wide.
  rules.ParseText("#Narrow\n.bytes:0102\n.color:FF\n#Wide\n.bytes:01\n.color:FF00\n");
  EXPECT_EQ(match(rules, bytes({0x01, 0x02, 0x03})).name, "Narrow");
  EXPECT_EQ(match(rules, bytes({0x01, 0x03})).name, "Wide");
  EXPECT_EQ(match(rules, bytes({0x01, 0x03})).color, 0xFF00u);
  // Wide has no .filter line, so the match writes an empty group over the "kept" sentinel: a match
  // sets all three outputs.
  EXPECT_EQ(match(rules, bytes({0x01, 0x03})).group, "");
}

TEST(NxbusRules, KeyLines) {
  struct Case {
    const char* text;
    tduomenys bytes;
  };
  // Each case is a one-rule text and the Bytes that rule ends with; an empty expectation means no
  // .bytes line set the field.
  const Case cases[] = {
      {"#R\n.BYTES:0a\n", bytes({0x0A})},            // key in any case, hex in any case
      {"#R\n.Bytes:  0A0B \t\n", bytes({0x0A, 0x0B})},  // value trimmed
      {"#R\n. bytes:0A\n", {}},                       // key not trimmed: unknown, ignored
      {"#R\n.bytes\n", {}},                           // no ':' gives an empty value
      {"#R\n.bytes:0A\n.bytes:0G\n", bytes({0x0A})},  // a failing line leaves the field as it was
      {"#R\n.bytes:0A\nbytes:0B\n", bytes({0x0A})},   // other first characters are ignored
      {"#R\n.bytes:0A\n/.bytes:0B\n", bytes({0x0A})},
  };
  for (const Case& c : cases) {
    TNxbusRules rules;
    rules.ParseText(c.text);
    // Every case starts with "#R", so each must give exactly one rule whatever its other lines do.
    ASSERT_EQ(rules.Rules().size(), 1u) << c.text;
    EXPECT_EQ(rules.Rules()[0].Bytes, c.bytes) << c.text;
  }

  TNxbusRules rules;
  // Lines here end in a bare CR, and the name keeps the spaces after '#'. Worked example for
  // .color: the nine digits 1FF00AABB keep FF00AABB and drop the leading 1.
  EXPECT_TRUE(rules.ParseText("# Spaced name \r.mask:0F\r.modulemask:A1\r.sint:0203\r.color:1FF00AABB\r").empty());
  const tNxbusParser& rule = rules.Rules().at(0);
  EXPECT_EQ(rule.Name, " Spaced name ");
  EXPECT_EQ(rule.Mask, bytes({0x0F}));
  EXPECT_EQ(rule.ModuleMask, bytes({0xA1}));
  EXPECT_EQ(rule.SInt, bytes({0x02, 0x03}));
  EXPECT_EQ(rule.Color, 0xFF00AABBu);  // the low 32 bits
}

TEST(NxbusRules, FailingLinesAreReportedAndTheRestIsRead) {
  TNxbusRules rules;
  // Key lines before the first '#' are reported, except .checked and the unknown key. Inside #A,
  // both bad lines are reported, and the later .bytes:0203 still sets the field.
  const std::vector<std::string> failed = rules.ParseText(
      ".bytes:01\n.checked\n.unknown:1\n.filter:Early\n.color:FF\n.mask:01\n.modulemask:01\n.sint:01\n"
      "#A\n.bytes:0G\n.color:XYZ\n.bytes:0203\n#B\n.bytes:04\n");
  EXPECT_EQ(failed, (std::vector<std::string>{".bytes:01", ".filter:Early", ".color:FF", ".mask:01", ".modulemask:01",
                                              ".sint:01", ".bytes:0G", ".color:XYZ"}));
  ASSERT_EQ(rules.Rules().size(), 2u);
  EXPECT_EQ(rules.Rules()[0].Bytes, bytes({0x02, 0x03}));
  EXPECT_EQ(rules.Rules()[1].Bytes, bytes({0x04}));
  // The only .filter line came before any rule and failed, so no group exists.
  EXPECT_TRUE(rules.Groups().empty());
}

TEST(NxbusRules, GroupsTakeTheColourOfTheLastRuleThatColoursThemAfterNamingThem) {
  TNxbusRules rules;
  // Groups are listed in the order their names first appear after a rule's .filter line: Doors,
  // Windows, doors.
  rules.ParseText(
      "#A\n.filter:Doors\n.color:0000FF\n"
      "#B\n.color:00FF00\n.filter:Doors\n"         // colour before the filter line: the rule only
      "#C\n.color:FF0000\n.filter:Windows\n"       // never coloured after its filter line: stays 0
      "#D\n.filter:doors\n.checked\n"              // names compare with their case
      "#E\n.checked\n"                             // no group: changes nothing
      "#F\n.filter:Doors\n.color:808080\n");
  ASSERT_EQ(rules.Groups().size(), 3u);
  EXPECT_EQ(rules.Groups()[0].Name, "Doors");
  // Doors ends grey from rule F, the last rule that coloured it after naming it; B's green went
  // into rule B alone.
  EXPECT_EQ(rules.Groups()[0].Color, 0x808080u);
  // Only D has .checked, and D names "doors", a different group.
  EXPECT_FALSE(rules.Groups()[0].Checked);
  EXPECT_EQ(rules.Groups()[1].Name, "Windows");
  EXPECT_EQ(rules.Groups()[1].Color, 0u);
  EXPECT_EQ(rules.Groups()[2].Name, "doors");
  EXPECT_TRUE(rules.Groups()[2].Checked);
  EXPECT_EQ(rules.Rules()[1].Color, 0x00FF00u);
  EXPECT_EQ(rules.Rules()[1].Filter, "Doors");

  // Index 7 is past the three groups; the test goes on as though that call did nothing.
  rules.SetGroupChecked(1, true);
  rules.SetGroupChecked(7, true);
  EXPECT_TRUE(rules.Groups()[1].Checked);
}

TEST(NxbusRules, RuleFile) {
  QTemporaryDir dir;
  TNxbusRules missing;
  // A file that does not exist loads as no rules, with neither failed lines nor a file error.
  TNxbusLoadResult none = LoadNxbusRuleFile(dir.filePath("nxbusparser.txt"), missing);
  EXPECT_TRUE(none.FailedLines.empty());
  EXPECT_TRUE(none.FileError.isEmpty());
  EXPECT_TRUE(missing.Rules().empty());

  QFile file(dir.filePath("nxbusparser.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A "//" line, then a .bytes line with two non-ASCII bytes that fails and is reported as its raw
  // bytes, then a good .bytes line that sets the field.
  file.write("// doors\r\n#Door\r\n.bytes:00\xE9\xE9\r\n.bytes:0000\r\n");
  file.close();
  TNxbusRules rules;
  TNxbusLoadResult result = LoadNxbusRuleFile(file.fileName(), rules);
  EXPECT_EQ(result.FailedLines, std::vector<std::string>{".bytes:00\xE9\xE9"});
  ASSERT_EQ(rules.Rules().size(), 1u);
  EXPECT_EQ(rules.Rules()[0].Bytes, bytes({0x00, 0x00}));

  // Present but unreadable: said so.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  TNxbusRules unread;
  // A directory in the file's place gives a non-empty FileError, unlike the missing file above.
  EXPECT_FALSE(LoadNxbusRuleFile(dir.filePath("folder"), unread).FileError.isEmpty());
}
