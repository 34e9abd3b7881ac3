// The user records and the SMS/PSTN control word as tables, without a window.
#include "UserPhones.h"
#include "UsersGridModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

// Collects the names of the table's check-box bits (Item below zero) that the shown state reports
// as checked. Combo-box entries are left out, so the smartphone choice is checked apart through
// Smartphone().
std::set<std::string> CheckedBoxes(const UserFlagsShown& shown) {
  std::set<std::string> boxes;
  for (const UserFlagBit& bit : UserFlagBits)
    if (bit.Item < 0 && shown.Checked(bit.Control)) boxes.insert(std::string(bit.Control));
  return boxes;
}

// Each of the 16 bits of the two flag bytes is set alone. The test checks that it shows only its
// own control, and that that control alone writes back only that bit.
TEST(UsersPage_FlagTables, EachBitHasItsControl) {
  struct Case {
    UserFlagsByte byte;
    uint8_t bit;
    const char* control;
    int item;
  } cases[] = {
      {UserFlagsByte::CR, 0, "CheckBox5", -1},
      {UserFlagsByte::CR, 1, "CheckBox6", -1},
      {UserFlagsByte::CR, 2, "CheckBox7", -1},
      {UserFlagsByte::CR, 3, "TntComboBox5", SmartphoneAndroid},
      {UserFlagsByte::CR, 4, "CheckBox15", -1},
      {UserFlagsByte::CR, 5, "CheckBox9", -1},
      {UserFlagsByte::CR, 6, "CheckBox16", -1},
      {UserFlagsByte::CR, 7, "CheckBox17", -1},
      {UserFlagsByte::AdditionalCR, 0, "TntCheckBox4", -1},
      {UserFlagsByte::AdditionalCR, 1, "TntCheckBox5", -1},
      {UserFlagsByte::AdditionalCR, 2, "TntCheckBox6", -1},
      {UserFlagsByte::AdditionalCR, 3, "TntCheckBox7", -1},
      {UserFlagsByte::AdditionalCR, 4, "TntCheckBox10", -1},
      {UserFlagsByte::AdditionalCR, 5, "TntCheckBox11", -1},
      {UserFlagsByte::AdditionalCR, 6, "TntComboBox5", SmartphoneIPhone},
      {UserFlagsByte::AdditionalCR, 7, "TntCheckBox19", -1},
  };
  // The case table must be as long as UserFlagBits, so a table entry added without a case here
  // fails the test.
  ASSERT_EQ(std::size(cases), UserFlagBits.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    // For example, bit 3 gives mask 0x08. The mask goes into whichever byte the case names, and
    // the other byte stays zero.
    const auto mask = static_cast<uint8_t>(1u << c.bit);
    const bool inCR = c.byte == UserFlagsByte::CR;
    const uint8_t cr = inCR ? mask : 0, additional = inCR ? 0 : mask;

    // Read: the record with only this bit shows only this control.
    const UserFlagsShown shown = FlagsShown({"123", cr, additional});
    // A check-box bit must check exactly its own box and leave the smartphone at SmartphoneNo. A
    // combo-box bit must check no box and select its item instead.
    if (c.item < 0) {
      EXPECT_EQ(CheckedBoxes(shown), std::set<std::string>{c.control});
      EXPECT_EQ(shown.Smartphone(), SmartphoneNo);
    } else {
      EXPECT_TRUE(CheckedBoxes(shown).empty());
      EXPECT_EQ(shown.Smartphone(), c.item);
    }

    // Written: only this control gives only this bit.
    const UserFlags flags = FlagsFromControls([&](std::string_view name) { return c.item < 0 && name == c.control; },
                                              c.item < 0 ? SmartphoneNo : c.item);
    // For example, TntComboBox5 set to SmartphoneIPhone with no box checked must give CR 0 and
    // AdditionalCR 0x40.
    EXPECT_EQ(flags.CR, cr);
    EXPECT_EQ(flags.AdditionalCR, additional);
  }
}

// Rules the shown state applies beyond single bits. An empty number hides even 0xFF flags. CR 0x14
// sets bits 4 and 2 but shows only CheckBox15. Android 0x08 with iPhone 0x40 shows iPhone. 0x41
// and 0x90 map to boxes for bits 0, 6 and 4, 7.
TEST(UsersPage_FlagTables, ShownRecordRules) {
  struct Case {
    const char* what;
    tUserPhone user;
    std::set<std::string> checked;
    int smartphone;
  } cases[] = {
      {"no number shows nothing", {"", 0xFF, 0xFF}, {}, SmartphoneNo},
      {"MandatoryCall wins over Call on Alarm", {"1", 0x14, 0}, {"CheckBox15"}, SmartphoneNo},
      {"Call on Alarm alone", {"1", 0x04, 0}, {"CheckBox7"}, SmartphoneNo},
      {"iPhone wins over Android", {"1", 0x08, 0x40}, {}, SmartphoneIPhone},
      {"SMS backup with push", {"1", 0x41, 0x90}, {"CheckBox5", "CheckBox16", "TntCheckBox10", "TntCheckBox19"},
       SmartphoneNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UserFlagsShown shown = FlagsShown(c.user);
    EXPECT_EQ(CheckedBoxes(shown), c.checked);
    EXPECT_EQ(shown.Smartphone(), c.smartphone);
  }
}

// Shown and stored back, every pair of flag bytes keeps its bits, except the two
// combinations the page cannot show.
TEST(UsersPage_FlagTables, ShowAndStoreRoundTrip) {
  // All 65536 byte pairs are tried under a non-empty number, so that every flag is shown.
  for (unsigned cr = 0; cr < 256; ++cr) {
    for (unsigned additional = 0; additional < 256; ++additional) {
      const UserFlagsShown shown = FlagsShown({"5", static_cast<uint8_t>(cr), static_cast<uint8_t>(additional)});
      const UserFlags stored = FlagsFromControls([&](std::string_view name) { return shown.Checked(name); },
                                                 shown.Smartphone());
      // Only the two hidden bits are expected to drop. CheckBox15 (0x10) hides CheckBox7 (0x04),
      // and iPhone (additional 0x40) hides Android (CR 0x08). For example, CR 0x1C with additional
      // 0x40 stores CR 0x10.
      unsigned expectCR = cr;
      if (cr & 0x10) expectCR &= ~0x04u;
      if (additional & 0x40) expectCR &= ~0x08u;
      // ASSERT stops at the first mismatch instead of reporting thousands of them.
      ASSERT_EQ(stored.CR, expectCR) << cr << "/" << additional;
      ASSERT_EQ(stored.AdditionalCR, additional) << cr << "/" << additional;
    }
  }
}

// The CR show order, the additional boxes before SMS backup and the three boxes after it must
// together name exactly the table's check boxes. Because these are sets, a name listed twice would
// not be caught.
TEST(UsersPage_FlagTables, ShowOrderCoversEveryFlagBox) {
  std::set<std::string_view> ordered(CRBoxesShowOrder.begin(), CRBoxesShowOrder.end());
  ordered.insert(AdditionalBoxesBeforeSmsBackup.begin(), AdditionalBoxesBeforeSmsBackup.end());
  ordered.insert({"TntCheckBox10", "TntCheckBox11", "TntCheckBox19"});
  std::set<std::string_view> boxes;
  for (const UserFlagBit& bit : UserFlagBits)
    if (bit.Item < 0) boxes.insert(bit.Control);
  EXPECT_EQ(ordered, boxes);
  // Gives a name's position in CRBoxesShowOrder, or the list's size if the name is absent.
  const auto at = [](std::string_view name) {
    return std::find(CRBoxesShowOrder.begin(), CRBoxesShowOrder.end(), name) - CRBoxesShowOrder.begin();
  };
  // CheckBox15 is listed before CheckBox7, matching the rule that it hides CheckBox7 when both are
  // set.
  EXPECT_LT(at("CheckBox15"), at("CheckBox7"));
}

TEST(UsersPage_Numbers, CutAndCompared) {
  // Longer numbers keep their first 15 characters.
  EXPECT_EQ(CutUserNumber("1234567890123456789"), "123456789012345");
  EXPECT_EQ(CutUserNumber("370600"), "370600");

  // Value-initialised, so rows 1 and 4 have empty numbers.
  TUserPhones users{};
  users[0].Number = "37060000001";
  users[2].Number = "123456789012345";
  users[3].Number = "37060000001";
  // UserWithSameNumber looks for another row holding the typed number, never the row being edited.
  // Row 1 typing row 0's number gets 0, the lower of the two matches. A 16-digit entry is cut to
  // 15 first and so matches row 2. A 10-digit prefix matches nothing.
  struct Case {
    int row;
    const char* typed;
    std::optional<int> same;
  } cases[] = {
      {0, "37060000001", 3},        {3, "37060000001", 0},  {1, "37060000001", 0},
      {2, "123456789012345", {}},   {1, "1234567890123456", 2},  // compared as it would be stored
      {1, "3706000000", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(UserWithSameNumber(users, c.row, c.typed), c.same) << c.row << " " << c.typed;
}

TEST(UsersPage_SmsBackup, NumbersListAndWarning) {
  TUserPhones users{};
  // Bit 0x10 of the additional byte (TntCheckBox10) marks the users listed. Row 2 has the bit but
  // no number, so it is skipped.
  users[0] = {"111", 0, 0x10};
  users[1] = {"222", 0, 0x00};
  users[2] = {"", 0, 0x10};  // no user, however its flags read
  users[4] = {"555", 0xFF, 0xFF};
  // Listed numbers are joined in row order with ", ", and no users give empty text.
  EXPECT_EQ(SmsBackupNumbersText(users), "111, 555");
  EXPECT_EQ(SmsBackupNumbersText(TUserPhones{}), "");

  // In the listed cases, the warning is raised only with backup on and either no report or the
  // not-used condition.
  struct Case {
    bool backup, anyReport, notUsed, warn;
  } cases[] = {
      {false, false, true, false}, {false, true, false, false}, {true, false, false, true},
      {true, true, false, false},  {true, true, true, true},     {true, false, true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SmsBackupWarning(c.backup, c.anyReport, c.notUsed), c.warn) << c.backup << c.anyReport << c.notUsed;
}

// The fields read from the word are as follows. Bits 16–18 hold the first value minus one (7 reads
// 8). Bits 19–20 hold the second minus one (3 reads 4). Bit 30 is the first flag and bit 31 the
// second. A word with none of these bits reads as {1, 1, false, false}.
TEST(UsersPage_SmsPstnWord, FieldsReadAndWritten) {
  struct Case {
    uint32_t word;
    SmsPstnSettings settings;
    uint32_t written;
  } cases[] = {
      {0x80000000u | (3u << 19) | (2u << 16), {3, 4, false, true}, 0x80000000u | (3u << 19) | (2u << 16)},
      {0x00000000u, {1, 1, false, false}, 0},
      {0x40000000u | (7u << 16), {8, 1, true, false}, 0x40000000u | (7u << 16)},
      {0xFFFFFFFFu, {8, 4, true, true}, 0xC01F0000u},  // unlisted bits are dropped
      {0x3FE0FFFFu, {1, 1, false, false}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(SmsPstnFromWord(c.word), c.settings);
    EXPECT_EQ(SmsPstnWord(c.settings), c.written);
  }
}

TEST(UsersPage_SmsPstnWord, WrittenValuesKeepToTheirFields) {
  // Values past a field's range are written as its largest (9, 5 as 8, 4). Zeros are written as
  // the smallest, which is stored as zero bits.
  EXPECT_EQ(SmsPstnWord({9, 5, false, false}), SmsPstnWord({8, 4, false, false}));
  EXPECT_EQ(SmsPstnWord({0, 0, false, false}), 0u);
  // WithField replaces only bits 19–20 and keeps the rest. Value 1 is stored as zero there, so
  // 0x00180000 is cleared.
  EXPECT_EQ(WithField(0xFFFFFFFFu, PeriodicTestDaysField, 1), 0xFFE7FFFFu);
}

TEST(UsersPage_GridModel, CellsAndChanges) {
  UsersGridModel grid;
  // A flat table of 5 rows and 2 columns, whose cells have no children.
  EXPECT_EQ(grid.rowCount(), 5);
  EXPECT_EQ(grid.columnCount(), 2);
  EXPECT_EQ(grid.rowCount(grid.index(0, 0)), 0);

  QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
  // SetCell takes the column before the row, so (1, 4) is index(4, 1).
  grid.SetCell(1, 4, QStringLiteral("37060000005"));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>(), grid.index(4, 1));
  EXPECT_EQ(grid.data(grid.index(4, 1)).toString(), "37060000005");
  // Cells give display text only. They have no edit-role value and no editable flag.
  EXPECT_FALSE(grid.data(grid.index(4, 1), Qt::EditRole).isValid());
  EXPECT_FALSE(grid.flags(grid.index(4, 1)) & Qt::ItemIsEditable);

  // Repeating the same text and using out-of-range columns or rows all emit nothing. Out-of-range
  // writes store nothing either.
  grid.SetCell(1, 4, QStringLiteral("37060000005"));  // unchanged: no signal
  grid.SetCell(2, 0, QStringLiteral("x"));
  grid.SetCell(0, 5, QStringLiteral("x"));
  grid.SetCell(-1, -1, QStringLiteral("x"));
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(grid.Cell(2, 0), QString());

  // Clearing a column empties its cells with one dataChanged emission.
  grid.ClearColumn(1);
  EXPECT_EQ(grid.Cell(1, 4), QString());
  EXPECT_EQ(changed.size(), 2);
}

}  // namespace
