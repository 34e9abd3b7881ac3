// The simulated module's live records are well formed: each event of its mix decodes, live
// and without LOGFULL, into rows of its own group, and no record stops for a message box.
#include "LogDecoder.h"
#include "ScriptedDialogs.h"
#include "SimulatedLiveRecords.h"
#include "test_decoder_frame_support.h"
#include "test_texts_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The labels that rows of each group start with.
const std::map<std::string, std::vector<std::string>> LabelsOfGroup = {
    {"SMS", {"SMS ", "CMD"}},
    {"call", {"CALL "}},
    {"alarm panel", {"PSTN IN", "KEYBUS ", "INPUT EVENT", "OUTPUT EVENT"}},
    {"channel", {"GPRS CH1 ", "GPRS CH2 "}},
    {"alarm server", {"SNTQ "}},
    {"remote server", {"REMOTE "}},
    {"modem", {"TECH INFO", "UPGRADE INFO"}},
    {"NXBUS", {"NXBUS "}},
};

bool LabelOfGroup(const std::string& Label, const std::string& Group) {
  for (const std::string& start : LabelsOfGroup.at(Group))
    if (Label.rfind(start, 0) == 0) return true;
  return false;
}

TEST(SimulatedLiveRecords, EveryEventDecodesLiveIntoRowsOfItsGroup) {
  ScriptedDialogs dialogs;
  RecordingSink sink(&dialogs);
  TFlags flags;
  TLogDecoder decoder(sink, PhraseStub(), flags);
  std::set<std::string> groups;
  for (const SimLiveEvent& event : SimLiveEvents()) {
    ASSERT_TRUE(LabelsOfGroup.count(event.Group)) << event.Group;
    groups.insert(event.Group);
    sink.clear();
    for (const tduomenys& record : event.Records) {
      SCOPED_TRACE(std::string(event.Group) + " " + BytesToHex(record));
      EXPECT_EQ(record.size(), 61u);
      decoder.DecodeLogRecord(record, true, "");
    }
    ASSERT_FALSE(sink.rows.empty()) << event.Group << " " << BytesToHex(event.Records.front());
    for (const RecordedRow& r : sink.rows) {
      EXPECT_TRUE(LabelOfGroup(r.row.Short, event.Group)) << event.Group << ": " << r.row.Short;
      EXPECT_FALSE(r.row.Data.empty()) << r.row.Short;
    }
    EXPECT_EQ(sink.commLog.size(), event.Records.size());
  }
  EXPECT_EQ(groups.size(), LabelsOfGroup.size());
  EXPECT_TRUE(dialogs.shown.empty());
}

// The SMS texts follow their headers, so they read as texts, not as bytes of an unknown coding.
TEST(SimulatedLiveRecords, SmsTextsReadWithTheCodingOfTheirHeader) {
  RecordingSink sink;
  TFlags flags;
  TLogDecoder decoder(sink, PhraseStub(), flags);
  std::vector<std::string> texts;
  for (const SimLiveEvent& event : SimLiveEvents()) {
    const size_t before = sink.rows.size();
    for (const tduomenys& record : event.Records) decoder.DecodeLogRecord(record, true, "");
    for (size_t i = before; i < sink.rows.size(); ++i)
      if (sink.rows[i].row.Short == "SMS OUT TEXT" || sink.rows[i].row.Short == "SMS IN TEXT")
        texts.push_back(sink.rows[i].row.Data);
  }
  // An incoming text hides its first four characters: an SMS command starts with the password.
  EXPECT_EQ(texts, (std::vector<std::string>{"**** STATUS", "Zone 3 alarm"}));
}

TEST(SimulatedLiveRecords, TheMixIsTheSameOnEveryRunAndReachesEveryEvent) {
  SimLiveRecordMix one, two;
  std::set<tduomenys> seen;
  for (int i = 0; i < 1000; ++i) {
    const tduomenys record = one.Next();
    ASSERT_EQ(record, two.Next()) << i;
    seen.insert(record);
  }
  std::set<tduomenys> all;
  for (const SimLiveEvent& event : SimLiveEvents()) all.insert(event.Records.begin(), event.Records.end());
  EXPECT_EQ(seen, all);
}

}  // namespace
