// The order of the write of all settings and its firmware gates, by module kind,
// firmware and firmware letter, with the link's own gate test.
#include "RUX2_SDK.h"
#include "PageRecordOrigins.h"
#include "WriteAllOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using S = WriteAllStep;

// A link that takes itself for an attached module of this kind and firmware.
struct AttachedLink {
  // Built with an empty transport pointer; the constructor then sets the connection, kind,
  // firmware and letter fields directly, so FirmwareAtLeast answers as for an attached module
  // without any device traffic.
  TRUX2 link{std::unique_ptr<HidTransport>()};
  AttachedLink(uint8_t Kind, int Firmware, const std::string& Letter) {
    link.FConnected = true;
    link.FModuleKind = Kind;
    link.FFirmware = Firmware;
    link.FFirmwareSuffix = Letter;
  }
  // The check captures this, so it must not outlive the AttachedLink; each gate is answered by the
  // link's FirmwareAtLeast with that gate's kind, firmware and letter.
  FirmwareGateCheck Gates() const {
    return [this](const FirmwareGate& g) { return link.FirmwareAtLeast(g.Kind, g.Firmware, std::string(g.Letter)); };
  }
};

// Keeps only each row's step so a whole order compares with a single EXPECT_EQ.
std::vector<S> Steps(const std::vector<WriteAllRow>& Rows) {
  std::vector<S> steps;
  for (const WriteAllRow& row : Rows) steps.push_back(row.Step);
  return steps;
}

// Every case below starts with these steps in this order, so they are expected whatever the
// module's kind or firmware.
const std::vector<S> UngatedHead = {S::ConnectionString, S::ConnectionString2, S::APN,         S::UserName,
                                    S::Password,         S::ConnectionString3, S::USBPassword, S::ReserveAccount,
                                    S::OwnerName,        S::TCPCR,             S::RUX2CR,      S::SIMpin,
                                    S::StoreShownUser,   S::UserPhones,        S::SMSPSTNCR};
// Security and Remote appear or vanish as whole groups in the cases below.
const std::vector<S> Security = {S::AES128Key0, S::AES128Key1, S::TCPServerPort, S::AlarmSettings};
const std::vector<S> Remote = {S::RemoteServSettings, S::RemoteServConnString, S::RemoteServEncryptionKey};

// Concatenates the parts in the order given, which is the order the rows must come in.
std::vector<S> Join(std::initializer_list<std::vector<S>> Parts) {
  std::vector<S> all;
  for (const auto& part : Parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
}  // namespace

// Each case moves one gate: kind 0 gains HeartBeatEventId at 2001 and Security at 2020, while
// 2019z still lacks Security. Kind 1 has Security even at 1000 and gains Remote at 2016. Kind 2 at
// 141 gains RadioTechnology only from letter c on, so 141b lacks it and 142 with no letter has it.
TEST(WriteAllOrder, GatedRowsFollowKindFirmwareAndLetter) {
  const std::vector<S> heartBeat = {S::HeartBeatEventId};
  const std::vector<S> network = {S::NetworkChoice};
  const std::vector<S> radio = {S::RadioTechnology};
  const std::vector<S> sms = {S::SmsPhrases};
  struct Case {
    uint8_t Kind;
    int Firmware;
    const char* Letter;
    std::vector<S> Expected;
  } cases[] = {
      {0, 2000, "", Join({UngatedHead, network, sms})},
      {0, 2001, "", Join({UngatedHead, heartBeat, network, sms})},
      {0, 2019, "z", Join({UngatedHead, heartBeat, network, sms})},
      {0, 2020, "", Join({UngatedHead, heartBeat, Security, network, sms})},
      {1, 1000, "", Join({UngatedHead, heartBeat, Security, network, sms})},
      {1, 2015, "", Join({UngatedHead, heartBeat, Security, network, sms})},
      {1, 2016, "", Join({UngatedHead, heartBeat, Security, Remote, network, sms})},
      {2, 141, "", Join({UngatedHead, heartBeat, Security, Remote, network, sms})},
      {2, 141, "b", Join({UngatedHead, heartBeat, Security, Remote, network, sms})},
      {2, 141, "c", Join({UngatedHead, heartBeat, Security, Remote, network, radio, sms})},
      {2, 142, "", Join({UngatedHead, heartBeat, Security, Remote, network, radio, sms})},
  };
  // A fresh link per case; the failure message prints the letter right after the firmware, as in
  // "firmware 2019z".
  for (const Case& c : cases) {
    AttachedLink module(c.Kind, c.Firmware, c.Letter);
    EXPECT_EQ(Steps(WriteAllRowsFor(module.Gates())), c.Expected)
        << "kind " << int(c.Kind) << " firmware " << c.Firmware << c.Letter;
  }
}

// A link that was never attached is expected to pass every gate, so the row count matches the full
// WriteAllOrder table.
TEST(WriteAllOrder, WithoutAModuleEveryRowRuns) {
  const TRUX2 detached{std::unique_ptr<HidTransport>()};
  const auto rows = WriteAllRowsFor(
      [&](const FirmwareGate& g) { return detached.FirmwareAtLeast(g.Kind, g.Firmware, std::string(g.Letter)); });
  EXPECT_EQ(rows.size(), std::size(WriteAllOrder));
}

// The gate answers true only for 2020; later gates are still asked after 2001 fails, so one failed
// gate does not skip the rest.
TEST(WriteAllOrder, EachGateIsAskedForItsOwnRows) {
  std::vector<int> asked;
  WriteAllRowsFor([&](const FirmwareGate& g) {
    asked.push_back(g.Firmware);
    return g.Firmware == 2020;
  });
  // Rows sharing a gate are each tested, in their order.
  EXPECT_EQ(asked, (std::vector<int>{2001, 2020, 2020, 2020, 2020, 2016, 2016, 2016, 141}));
}

// Which module's records the pages hold, from one attach to the next.
TEST(PageRecordOrigins, SetRecordsFollowTheModuleTheyWereSetFor) {
  // Next is always attached; the result says whether the page's records belong to another module.
  struct Case {
    const char* Name;
    const char* First;  // nullptr: set before any module was attached
    const char* Next;
    bool Another;       // the pages' records are another module's
  } cases[] = {
      {"set with no module attached", nullptr, "SN1", false},
      {"same serial number", "SN1", "SN1", false},
      {"another serial number", "SN1", "SN2", true},
      {"no serial number to tell them apart", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh origins object per case, so no notes carry over.
    PageRecordOrigins origins;
    if (c.First) origins.Attached(c.First);
    // One record the module gave back and one the user set on the page; both stay writable only
    // while the module stays the same.
    origins.NoteGiven(S::AES128Key0);
    origins.NoteSetOnPage(S::SIMpin);
    EXPECT_EQ(origins.Attached(c.Next), c.Another);
    EXPECT_EQ(origins.MayWrite(S::SIMpin), !c.Another);
    EXPECT_EQ(origins.MayWrite(S::AES128Key0), !c.Another);
    // AES128Key1 was never noted, so it is not writable in any case.
    EXPECT_FALSE(origins.MayWrite(S::AES128Key1));
    EXPECT_TRUE(origins.MayWrite(S::APN)) << "a record every module of its gate gives back";
  }
}

// Noting one remote server record as given back is not enough to write the others, but setting one
// on the page makes all three writable together; unrelated gated records such as AlarmSettings
// stay blocked.
TEST(PageRecordOrigins, RemoteServerRecordsAreSetTogether) {
  PageRecordOrigins origins;
  origins.Attached("SN1");
  origins.NoteGiven(S::RemoteServConnString);
  EXPECT_FALSE(origins.MayWrite(S::RemoteServSettings));
  origins.NoteSetOnPage(S::RemoteServSettings);
  for (S step : {S::RemoteServSettings, S::RemoteServConnString, S::RemoteServEncryptionKey}) EXPECT_TRUE(origins.MayWrite(step));
  EXPECT_FALSE(origins.MayWrite(S::AlarmSettings));
}
