/*
 * Tests the GSM network helpers, the checkable network list model and the GSM page run against a
 * simulated module. The pure-function tests build raw records and compare what ParseNetworkEntry,
 * the code readers, ParseModuleCr2 and PlanNetworkWrite return. The model tests insert nodes and
 * check the sort order, duplicate rejection and how radio buttons differ from check boxes. The
 * page tests seed the module's records by command code and start a read for a product string. They
 * then inspect the shown rows, the radio buttons, the commands the module received and the refresh
 * flags and timers.
 */
#include "MessagesGsmFixture.h"

#include "GsmNetworks.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

// ---------------------------------------------------------------------------
// Records of the network replies.

TEST(NetworkRecords, EntryLayout) {
  // Each case gives a record, whether parsing should succeed, whether the slot holds a network,
  // and the expected status, name and code. A status given as the digit '1' or '2' reads as 1 or
  // 2, and a raw byte 3 reads as 3. A status of 0 or 255 parses, but as an empty slot whose name
  // and code come back empty.
  struct Case {
    const char* what;
    tduomenys record;
    bool parsed, holds;
    uint8_t status;
    std::string name, code;
  } cases[] = {
      {"digit status", NetworkEntryRecord(3, '1', "Tele2", "24602"), true, true, 1, "Tele2", "24602"},
      {"digit two", NetworkEntryRecord(0, '2', "Bite", "24602"), true, true, 2, "Bite", "24602"},
      {"plain byte", NetworkEntryRecord(0, 3, "Omnitel", "2460100"), true, true, 3, "Omnitel", "2460100"},
      {"empty slot", NetworkEntryRecord(1, 0, "ignored", "1"), true, false, 0, "", ""},
      {"erased slot", NetworkEntryRecord(1, 255, "ignored", "1"), true, false, 0, "", ""},
      {"short", tduomenys(28, '1'), false, false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<NetworkEntry> entry = ParseNetworkEntry(c.record);
    // ASSERT returns from the whole test body, so a mismatch here ends all remaining cases. The
    // continue skips the field checks only for the 28-byte record that is expected to fail.
    ASSERT_EQ(entry.has_value(), c.parsed);
    if (!entry) continue;
    // The index is taken from the record's first byte, not from the case order.
    EXPECT_EQ(entry->Index, c.record[0]);
    EXPECT_EQ(entry->HoldsNetwork, c.holds);
    EXPECT_EQ(entry->Status, c.status);
    EXPECT_EQ(entry->Name, c.name);
    EXPECT_EQ(entry->Code, c.code);
    // None of these records carries bytes past the code, so Hidden is false in every case.
    EXPECT_FALSE(entry->Hidden);
  }
}

// Each extra byte after the code keeps only its low six bits, so 0xC5 becomes 0x05 and '9' (0x39)
// stays 0x39. With only the first extra byte left, Hidden reads false and the missing second byte
// reads 0.
TEST(NetworkRecords, BytesAfterTheCodeAreReadOnlyWhenPresent) {
  tduomenys record = NetworkEntryRecord(0, '1', "Net", "24601");
  record.push_back(0xC5);
  record.push_back('9');
  std::optional<NetworkEntry> entry = ParseNetworkEntry(record);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->Hidden);
  EXPECT_EQ(entry->Extra[0], 0x05);
  EXPECT_EQ(entry->Extra[1], '9' & 0x3F);
  record.pop_back();
  entry = ParseNetworkEntry(record);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->Hidden);
  EXPECT_EQ(entry->Extra[1], 0);
}

// Seven zero bytes give an empty selected code, and seven digit bytes give the whole
// seven-character code.
TEST(NetworkRecords, SelectionCodes) {
  tduomenys selected(7, 0);
  EXPECT_EQ(SelectedNetworkCode(selected), "");
  const std::string seven = "2460123";
  std::copy(seven.begin(), seven.end(), selected.begin());
  EXPECT_EQ(SelectedNetworkCode(selected), seven);
  // The slot index is no part of the code, and a seven-digit code keeps its last digit.
  EXPECT_EQ(PriorityNetworkCode(CodeRecord(4, "2460123")), "2460123");
  // A five-digit code comes back unpadded.
  EXPECT_EQ(PriorityNetworkCode(CodeRecord(0, "24601")), "24601");
  EXPECT_EQ(PriorityNetworkCode(CodeRecord(2, "")), "");
  // A record shorter than a full code yields only the digits present, here "24" after index byte
  // 1.
  EXPECT_EQ(PriorityNetworkCode(tduomenys{1, '2', '4'}), "24");
  // An empty record gives an empty code rather than failing.
  EXPECT_EQ(PriorityNetworkCode(tduomenys{}), "");
}

// The cases show that the top bit or both 0x10 and 0x20 mean Auto, 0x10 alone means G2 and 0x20
// alone means G4. For example, 0x7FFFFF1F has 0x10 set but not 0x20, so it is G2. A three-byte
// record is too short and gives nullopt.
TEST(NetworkRecords, RadioTechnologyWord) {
  struct Case {
    tduomenys record;
    std::optional<RadioTechnology> technology;
  } cases[] = {
      {Word32(0x00000010), RadioTechnology::G2}, {Word32(0x00000020), RadioTechnology::G4},
      {Word32(0x00000030), RadioTechnology::Auto}, {Word32(0xFFFFFFFF), RadioTechnology::Auto},
      {Word32(0x80000010), RadioTechnology::Auto}, {Word32(0x7FFFFF1F), RadioTechnology::G2},
      {tduomenys{0, 0, 0x10}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BytesToHex(c.record));
    EXPECT_EQ(ParseModuleCr2(c.record), c.technology);
  }
  EXPECT_EQ(ModuleCr2Word(RadioTechnology::G2), 0x10u);
  EXPECT_EQ(ModuleCr2Word(RadioTechnology::G4), 0x20u);
  // Auto is written as 0, not as the 0x30 that also reads back as Auto.
  EXPECT_EQ(ModuleCr2Word(RadioTechnology::Auto), 0u);
}

// A priority list always plans five codes, with the checked ones first and empty strings after
// them. Choosing auto blanks all five. A single network plans one code, empty when nothing is
// checked or auto is chosen. With neither a priority list nor a known selection, nothing is
// planned.
TEST(NetworkRecords, WritePlan) {
  using C = NetworkWritePlan::Command;
  const std::vector<std::string> two = {"24601", "24602"};
  struct Case {
    const char* what;
    bool priority, selectedKnown, autoChosen;
    std::vector<std::string> checked;
    C kind;
    std::vector<std::string> codes;
  } cases[] = {
      {"priority list", true, true, false, two, C::PriorityList, {"24601", "24602", "", "", ""}},
      {"priority list, auto", true, true, true, two, C::PriorityList, {"", "", "", "", ""}},
      {"one network", false, true, false, two, C::SelectedNetwork, {"24601"}},
      {"one network, none checked", false, true, false, {}, C::SelectedNetwork, {""}},
      {"one network, auto", false, true, true, two, C::SelectedNetwork, {""}},
      {"neither", false, false, false, two, C::None, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NetworkWritePlan plan = PlanNetworkWrite(c.priority, c.selectedKnown, c.autoChosen, c.checked);
    EXPECT_EQ(plan.Kind, c.kind);
    EXPECT_EQ(plan.Codes, c.codes);
  }
}

// ---------------------------------------------------------------------------
// The list model.

GsmNetworkNode Node(const std::string& Code, NodeCheckType Type = NodeCheckType::RadioButton) {
  // Builds a test node whose display name is "Net " plus the code, a radio button unless told
  // otherwise.
  GsmNetworkNode node;
  node.Code = Code;
  node.Name = QString::fromStdString("Net " + Code);
  node.CheckType = Type;
  return node;
}

// Lists the model's codes in row order, so a test can compare the whole order at once.
std::vector<std::string> Codes(const GsmNetworkModel& m) {
  std::vector<std::string> codes;
  for (int i = 0; i < m.rowCount(); ++i) codes.push_back(m.Node(i).Code);
  return codes;
}

// Nodes are ordered by the numeric value of their code. "024601" equals 24601 and is rejected as a
// duplicate, and "x" has no digits, counts as 0 and sorts first. An empty code is refused.
TEST(GsmNetworkList, SortsByCodeNumberAndSkipsListedNumbers) {
  GsmNetworkModel model;
  for (const char* code : {"24602", "24601", "24603"}) EXPECT_TRUE(model.InsertSorted(Node(code)));
  EXPECT_FALSE(model.InsertSorted(Node("24601")));
  EXPECT_FALSE(model.InsertSorted(Node("024601")));  // the same number
  EXPECT_TRUE(model.InsertSorted(Node("2460")));
  EXPECT_TRUE(model.InsertSorted(Node("x")));  // no number: counts 0
  EXPECT_FALSE(model.InsertSorted(Node("")));
  EXPECT_EQ(Codes(model), (std::vector<std::string>{"x", "2460", "24601", "24602", "24603"}));
  // FindCode matches the string, not the number. 24602 is at row 3, after x, 2460 and 24601, while
  // 024602 is not found.
  EXPECT_EQ(model.FindCode("24602"), 3);
  EXPECT_EQ(model.FindCode("024602"), -1);
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
}

// Checking radio row 1 unchecks row 0, but the two check boxes stay checked together.
TEST(GsmNetworkList, RadioNodesAreExclusiveCheckBoxesAreNot) {
  GsmNetworkModel model;
  model.Append(Node("1"));
  model.Append(Node("2"));
  model.Append(Node("3", NodeCheckType::CheckBox));
  model.Append(Node("4", NodeCheckType::CheckBox));
  model.SetChecked(0, true);
  model.SetChecked(1, true);
  model.SetChecked(2, true);
  model.SetChecked(3, true);
  EXPECT_EQ(model.CheckedCodes(), (std::vector<std::string>{"2", "3", "4"}));
  // SelectedCode(n) picks the n-th checked code, and an index past the end or below zero gives an
  // empty string.
  EXPECT_EQ(model.SelectedCode(0), "2");
  EXPECT_EQ(model.SelectedCode(2), "4");
  EXPECT_EQ(model.SelectedCode(3), "");
  EXPECT_EQ(model.SelectedCode(-1), "");
  // A click never unchecks a radio button; it does a check box.
  EXPECT_FALSE(model.setData(model.index(1), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_TRUE(model.setData(model.index(3), Qt::Unchecked, Qt::CheckStateRole));
  // Checking radio row 0 unchecks row 1. Row 3 was unchecked just before, so only codes 1 and 3
  // stay checked.
  EXPECT_TRUE(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(model.CheckedCodes(), (std::vector<std::string>{"1", "3"}));
}

// Without TextOf the display text is the node's Name. Once TextOf is set, the display text is
// whatever it returns. A new node starts unchecked.
TEST(GsmNetworkList, ShownTextComesFromTheCallback) {
  GsmNetworkModel model;
  model.Append(Node("24601"));
  EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), "Net 24601");
  model.TextOf = [](const GsmNetworkNode& n) { return n.Name + QStringLiteral("!"); };
  EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), "Net 24601!");
  EXPECT_EQ(model.data(model.index(0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// ---------------------------------------------------------------------------
// The page on the simulated module.

constexpr const char* KindTwo = "RUX6G v.141c";
// These product strings are passed to StartRead. The write test shows KindTwo sending 0x21 and
// 0x28, while PriorityModule sends five 0x23 records.
constexpr const char* PriorityModule = "RUX6 v.2013";

// Shown reads the display text of every row of the page's network model, in row order.
class GsmNetworksPage : public MessagesGsmTest {
 protected:
  QStringList Shown() const {
    QStringList texts;
    for (int i = 0; i < form->GsmPage()->VSTGSMNodes->rowCount(); ++i)
      texts << form->GsmPage()->VSTGSMNodes->data(form->GsmPage()->VSTGSMNodes->index(i), Qt::DisplayRole).toString();
    return texts;
  }
};

// Entries out of order, a duplicate, a marked one, empty slots; no priority codes.
void SeedNetworks(SimulatedModule& m) {
  // Entries are stored out of code order, so the shown list proves sorting.
  m.SetRecord(0x46, 0, NetworkEntryRecord(0, '1', "Two", "24602"));
  m.SetRecord(0x46, 1, NetworkEntryRecord(1, '1', "One", "24601"));
  m.SetRecord(0x46, 2, NetworkEntryRecord(2, '1', "Three", "24603"));
  // Slot 3 repeats code 24601 and must be dropped as a duplicate.
  m.SetRecord(0x46, 3, NetworkEntryRecord(3, '1', "One again", "24601"));
  // Status 50 is shown with a "(forbidden)" suffix in the page tests.
  m.SetRecord(0x46, 4, NetworkEntryRecord(4, 50, "Barred", "24604"));
  for (uint8_t i = 5; i <= 7; ++i) m.SetRecord(0x46, i, NetworkEntryRecord(i, 0, "", ""));
  // All five 0xA3 slots and the 0xA1 record start with empty codes, so each test sets only the
  // ones it needs.
  for (uint8_t i = 0; i <= 4; ++i) m.SetRecord(0xA3, i, CodeRecord(i, ""));
  m.SetRecord(0xA1, 0, CodeRecord(0, ""));
}

TEST_F(GsmNetworksPage, ReadAllListsNetworksSortedWithTheSelectedOne) {
  StartRead(KindTwo, [](SimulatedModule& m) {
    SeedNetworks(m);
    m.SetRecord(0xA1, 0, CodeRecord(0, "24605"));
    m.SetRecord(0xA8, 0, Word32(0x10));
  });
  // The selected code 24605 is in no entry, so the page adds a row for it named "Unknown network
  // (24605)". The rows then sort by code: 24601 to 24605.
  EXPECT_EQ(Shown(), (QStringList{"One", "Two", "Three", "Barred(forbidden)", "Unknown network (24605)"}));
  EXPECT_EQ(form->GsmPage()->GetSelectedNetworkCode(0), "24605");
  EXPECT_EQ(form->GsmPage()->GetSelectedNetworkCode(1), "");
  EXPECT_TRUE(form->GsmPage()->TntRadioButton4->isChecked());
  EXPECT_TRUE(form->GsmPage()->VSTGSM->isEnabled());
  EXPECT_TRUE(form->GsmPage()->TntRadioButton18->isChecked());
  EXPECT_FALSE(form->GsmPage()->HasNetworkPriorityList());
  EXPECT_EQ(form->GsmPage()->VSTGSMNodes->Node(0).CheckType, NodeCheckType::RadioButton);
  // The node data size of 16 is only checked here.
  EXPECT_EQ(form->GsmPage()->VSTGSMGetNodeDataSize(), 16);
}

TEST_F(GsmNetworksPage, SelectionOfAListedNetworkOrOfNone) {
  StartRead(KindTwo, [](SimulatedModule& m) {
    SeedNetworks(m);
    m.SetRecord(0xA1, 0, CodeRecord(0, "24603"));
  });
  // The selected 24603 is already listed, so no extra row is added and four rows remain.
  EXPECT_EQ(Shown().size(), 4);
  EXPECT_EQ(form->GsmPage()->GetSelectedNetworkCode(0), "24603");
  EXPECT_TRUE(form->GsmPage()->TntRadioButton4->isChecked());

  // A selected-code record of seven zero bytes means no network: TntRadioButton3 is checked and
  // the list is disabled.
  form->GsmPage()->HandleSelectedNetwork(nullptr, tduomenys(7, 0));
  EXPECT_TRUE(form->GsmPage()->TntRadioButton3->isChecked());
  EXPECT_FALSE(form->GsmPage()->VSTGSM->isEnabled());
  // The radio technology word $00000030 or an erased one means Auto.
  form->GsmPage()->TntRadioButton27->setChecked(true);
  // TntRadioButton27 is checked before each call so that a switch to TntRadioButton19 is visible.
  form->GsmPage()->HandleModuleCr2(nullptr, Word32(0x30));
  EXPECT_TRUE(form->GsmPage()->TntRadioButton19->isChecked());
  form->GsmPage()->TntRadioButton27->setChecked(true);
  form->GsmPage()->HandleModuleCr2(nullptr, Word32(0xFFFFFFFF));
  EXPECT_TRUE(form->GsmPage()->TntRadioButton19->isChecked());
  // A three-byte word is ignored and leaves TntRadioButton19 as it was.
  form->GsmPage()->HandleModuleCr2(nullptr, tduomenys{0, 0, 0});
  EXPECT_TRUE(form->GsmPage()->TntRadioButton19->isChecked());
}

TEST_F(GsmNetworksPage, PriorityListChecksSeveralNetworksAndWritesThemInOrder) {
  StartRead(PriorityModule, [](SimulatedModule& m) {
    SeedNetworks(m);
    m.SetRecord(0xA3, 0, CodeRecord(0, "24603"));
    m.SetRecord(0xA3, 1, CodeRecord(1, "2460999"));
  });
  ASSERT_TRUE(form->GsmPage()->HasNetworkPriorityList());
  // 2460999 is in no entry but is still checked. On this product each row is a check box, so
  // several codes can be checked together.
  EXPECT_EQ(form->GsmPage()->VSTGSMNodes->CheckedCodes(), (std::vector<std::string>{"24603", "2460999"}));
  EXPECT_EQ(form->GsmPage()->VSTGSMNodes->Node(0).CheckType, NodeCheckType::CheckBox);
  EXPECT_TRUE(form->GsmPage()->TntRadioButton4->isChecked());

  module->ClearOutputs();
  form->GsmPage()->WriteNetworkChoice();
  form->GsmPage()->WriteRadioTechnology();
  const std::vector<tduomenys> sent = Sent(0x23);
  // The two checked codes fill slots 0 and 1, and the three unused slots are still sent. That
  // gives five 0x23 reports in all.
  ASSERT_EQ(sent.size(), 5u);
  // std::string(codes[i], 7) takes exactly seven bytes, including the embedded zeros that pad a
  // five-digit code.
  const char* codes[] = {"24603\0\0", "2460999", "\0\0\0\0\0\0\0", "\0\0\0\0\0\0\0", "\0\0\0\0\0\0\0"};
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    // Byte 2 of each report carries its slot number and bytes 3 to 9 carry the code.
    EXPECT_EQ(sent[i][2], i);
    EXPECT_EQ(ReportText(sent[i], 3, 7), std::string(codes[i], 7));
  }
  EXPECT_EQ(module->Record(0xA3, 1), CodeRecord(1, "2460999"));
  // For this product, neither the single-network command 0x21 nor the technology command 0x28 is
  // sent.
  EXPECT_TRUE(Sent(0x21).empty());
  EXPECT_TRUE(Sent(0x28).empty());

  // With TntRadioButton3 chosen, every slot is written as seven zero bytes, like the autoChosen
  // rows of the plan table.
  form->GsmPage()->TntRadioButton3->setChecked(true);
  module->ClearOutputs();
  form->GsmPage()->WriteNetworkChoice();
  for (const tduomenys& r : Sent(0x23)) EXPECT_EQ(ReportText(r, 3, 7), std::string(7, '\0'));
}

// RUX2 sends nothing, and RUX6 sends nothing up to v.1032. RUX6 from v.1033 to v.2012 sends 0x21
// only, and v.2013 sends the five-slot priority list. RUX6G sends 0x21, and from v.141c also 0x28.
TEST_F(GsmNetworksPage, WriteCommandsFollowKindAndFirmware) {
  struct Case {
    const char* product;
    std::vector<uint8_t> codes;
  } cases[] = {
      {"RUX2 v.2040", {}},
      {"RUX6 v.1032", {}},
      {"RUX6 v.1033", {0x21}},
      {"RUX6 v.2012", {0x21}},
      {"RUX6 v.2013", {0x23, 0x23, 0x23, 0x23, 0x23}},
      {"RUX6G v.141b", {0x21}},
      {"RUX6G v.141c", {0x21, 0x28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    StartRead(c.product);
    module->ClearOutputs();
    form->GsmPage()->TntRadioButton27->setChecked(true);
    form->GsmPage()->WriteNetworkChoice();
    form->GsmPage()->WriteRadioTechnology();
    EXPECT_EQ(CommandCodes(), c.codes);
    if (!Sent(0x28).empty()) {
      // With TntRadioButton27 chosen, byte 5 of the 0x28 report is 0x20.
      EXPECT_EQ(Sent(0x28)[0][5], 0x20);
    }
    // Both are reset so that the next StartRead builds a fresh form and busy dialog for the next
    // product.
    busy.reset();
    form.reset();
  }
}

// Always returns eight scan records. The given networks fill the first slots with status '1', and
// the rest are empty slots with status 0.
std::vector<tduomenys> ScanOf(const std::vector<std::pair<std::string, std::string>>& Networks) {
  std::vector<tduomenys> records;
  for (size_t i = 0; i < 8; ++i) {
    const auto idx = static_cast<uint8_t>(i);
    records.push_back(i < Networks.size() ? NetworkEntryRecord(idx, '1', Networks[i].first, Networks[i].second)
                                          : NetworkEntryRecord(idx, 0, "", ""));
  }
  return records;
}

// A refresh sends 0x47, then asks for entries 0 to 7 in order, then reads the selection the
// product uses (one 0xA1 or five 0xA3), and ends with 0x41.
TEST_F(GsmNetworksPage, RefreshScansAsksEveryEntryThenTheSelection) {
  struct Case {
    const char* product;
    std::vector<uint8_t> selection;
  } cases[] = {
      {KindTwo, {0xA1}},
      {PriorityModule, {0xA3, 0xA3, 0xA3, 0xA3, 0xA3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    StartRead(c.product, [](SimulatedModule& m) {
      SeedNetworks(m);
      m.SetScanResults(ScanOf({{"Beta", "24702"}, {"Alpha", "24701"}}));
    });
    module->ClearOutputs();
    form->GsmPage()->TntButton5->click();
    EXPECT_TRUE(form->GsmPage()->NetworkRefreshRunning);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(busy->Label1->text(), "Refreshing networks");
    ASSERT_TRUE(WaitUntil([this] { return !form->GsmPage()->NetworkRefreshRunning; }));
    // Settle lets the commands that follow the end of the refresh reach the module before they are
    // compared.
    Settle(20);
    std::vector<uint8_t> expected = {0x47};
    for (int i = 0; i < 8; ++i) expected.push_back(0x46);
    expected.insert(expected.end(), c.selection.begin(), c.selection.end());
    expected.push_back(0x41);
    EXPECT_EQ(CommandCodes(), expected);
    std::vector<uint8_t> asked;
    for (const auto& [code, idx] : module->Commands())
      if (code == 0x46) asked.push_back(idx);
    EXPECT_EQ(asked, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Only the scanned networks remain, sorted by code, so the seeded list is replaced.
    EXPECT_EQ(Shown(), (QStringList{"Alpha", "Beta"}));
    EXPECT_FALSE(busy->isVisible());
    EXPECT_FALSE(form->GsmPage()->GSMRefreshTimeOutTimer->isActive());
    EXPECT_TRUE(form->isEnabled());
    busy.reset();
    form.reset();
  }
}

// While the scan lists no network, only entry 0 is asked again, once per
// GetNetworkAfterTimeOutTimer tick. The interval is set to 20 ms here to keep the test short.
TEST_F(GsmNetworksPage, RefreshAsksAgainEachSecondUntilTheScanListsANetwork) {
  StartRead(KindTwo, [](SimulatedModule& m) {
    SeedNetworks(m);
    m.SetScanResults(ScanOf({}));
  });
  form->GsmPage()->GetNetworkAfterTimeOutTimer->setInterval(20);
  module->ClearOutputs();
  form->GsmPage()->TntButton5->click();
  auto askedForEntry = [this] {
    int n = 0;
    for (const auto& [code, idx] : module->Commands()) n += code == 0x46;
    return n;
  };
  ASSERT_TRUE(WaitUntil([&] { return askedForEntry() >= 3; }));
  EXPECT_TRUE(form->GsmPage()->NetworkRefreshRunning);
  for (const auto& [code, idx] : module->Commands()) {
    if (code == 0x46) {
      EXPECT_EQ(idx, 0);
    }
  }
  // Once slot 0 holds a network, the next ask completes the refresh.
  module->SetRecord(0x46, 0, NetworkEntryRecord(0, '1', "Late", "24801"));
  ASSERT_TRUE(WaitUntil([this] { return !form->GsmPage()->NetworkRefreshRunning; }));
  EXPECT_EQ(Shown(), (QStringList{"Late"}));
  EXPECT_FALSE(busy->isVisible());
}

// Every reply is dropped, so only GSMRefreshTimeOutTimer, shortened to 150 ms, can end the
// refresh. It clears both phase flags, resets the index to 0 and still sends 0x41 last.
TEST_F(GsmNetworksPage, TimeOutEndsARefreshTheModuleNeverAnswers) {
  StartRead(KindTwo);
  form->GsmPage()->GSMRefreshTimeOutTimer->setInterval(150);
  module->ClearOutputs();
  for (int i = 0; i < 20; ++i) module->InjectFault(SimFault::DropReply);
  form->GsmPage()->TntButton5->click();
  ASSERT_TRUE(WaitUntil([this] { return !form->GsmPage()->NetworkRefreshRunning; }));
  EXPECT_FALSE(form->GsmPage()->NetworkNamesPhase);
  EXPECT_FALSE(form->GsmPage()->NetworkPriorityPhase);
  EXPECT_EQ(form->GsmPage()->NetworkRefreshIndex, 0);
  EXPECT_FALSE(busy->isVisible());
  EXPECT_EQ(CommandCodes().back(), 0x41);
  // A late reply moves nothing on.
  const std::vector<uint8_t> sent = CommandCodes();
  // A reply that arrives after the time-out sends no command and starts neither timer.
  form->GsmPage()->HandleNetworkNames(nullptr, NetworkEntryRecord(0, '1', "Late", "24801"));
  Settle(50);
  EXPECT_EQ(CommandCodes(), sent);
  EXPECT_FALSE(form->GsmPage()->RefreshGSMNetworksTimer->isActive());
  EXPECT_FALSE(form->GsmPage()->GetNetworkAfterTimeOutTimer->isActive());
}

TEST_F(GsmNetworksPage, RefreshWithoutAModuleDoesNothing) {
  // Start(false) opens the form without a module, so clicking refresh starts nothing.
  Start(false);
  form->GsmPage()->TntButton5Click();
  EXPECT_FALSE(form->GsmPage()->NetworkRefreshRunning);
  EXPECT_FALSE(form->GsmPage()->GSMRefreshTimeOutTimer->isActive());
  EXPECT_FALSE(busy->isVisible());
}

TEST_F(GsmNetworksPage, ShortRecordsAreIgnored) {
  StartRead(KindTwo, SeedNetworks);
  const QStringList before = Shown();
  // A 28-byte entry record changes no row.
  form->GsmPage()->HandleNetworkNames(nullptr, tduomenys(28, 0));
  EXPECT_EQ(Shown(), before);
  form->GsmPage()->TntRadioButton18->setChecked(true);
  // A three-byte technology word leaves TntRadioButton18 checked.
  form->GsmPage()->HandleModuleCr2(nullptr, tduomenys{0, 0, 0x20});
  EXPECT_TRUE(form->GsmPage()->TntRadioButton18->isChecked());
}

}  // namespace

// Without a priority list the selected network is the module's choice: a priority slot
// read after it still lists its network, unchecked, and changes neither the choice nor
// "Auto"/"Manual".
TEST_F(GsmNetworksPage, PrioritySlotsOfAModuleWithoutAListOnlyListTheirNetworks) {
  // With 24602 selected, only that row is checked. With an empty selection nothing is checked and
  // TntRadioButton3 is on. Either way, the unlisted priority code 24605 still gets its own row.
  struct Case {
    const char* selected;
    std::vector<std::string> checked;
  } cases[] = {{"24602", {"24602"}}, {"", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    StartRead(KindTwo, [&c](SimulatedModule& m) {
      SeedNetworks(m);
      m.SetRecord(0xA1, 0, CodeRecord(0, c.selected));
      m.SetRecord(0xA3, 0, CodeRecord(0, "24601"));
      m.SetRecord(0xA3, 1, CodeRecord(1, "24605"));
    });
    EXPECT_EQ(Shown(), (QStringList{"One", "Two", "Three", "Barred(forbidden)", "Unknown network (24605)"}));
    EXPECT_EQ(form->GsmPage()->VSTGSMNodes->CheckedCodes(), c.checked);
    EXPECT_EQ(form->GsmPage()->TntRadioButton3->isChecked(), c.checked.empty());
    busy.reset();
    form.reset();
  }
}
