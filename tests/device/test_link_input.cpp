// The input-report handler: status bits, reply sequence, status reports, modem traffic.
#include "LinkFixture.h"

#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

TEST(LinkInput, FirstReportAfterConnectingDispatchesNoReplyOnKinds0And1) {
  // On kinds 0 and 1, the first report after connecting only records its sequence byte. The next
  // report, with a changed byte, is dispatched.
  for (const char* product : {"RUX2 v.1133", "RUX6 v.3001"}) {
    ScriptedLink s(product);
    Lines events;
    RecordAllEvents(*s.link, events);
    s.Report(0x01, {0x88, 'A', 'B', 'C', 'D'});
    EXPECT_EQ(events, Lines{}) << product;
    s.Report(0x02, {0x88, 'E', 'F', 'G', 'H'});
    EXPECT_EQ(events, Lines{"OnReserveAccount EFGH"}) << product;
  }
}

TEST(LinkInput, Kind2DispatchesTheFirstReportToo) {
  ScriptedLink s("RUX6G v.141c");
  Lines events;
  RecordAllEvents(*s.link, events);
  s.Report(0x01, {0x88, 'A', 'B', 'C', 'D'});
  EXPECT_EQ(events, Lines{"OnReserveAccount ABCD"});
}

// The sequence byte D[0] goes 1, 1, 2, 1. The first report dispatches on kind 2, the repeat is
// skipped, and going back to 1 also counts as a change.
TEST(LinkInput, OnlyAChangedSequenceNumberDispatches) {
  ScriptedLink s("RUX6G v.141c");
  Lines events;
  RecordAllEvents(*s.link, events);
  s.Report(0x01, {0x88, '1', '1', '1', '1'});
  s.Report(0x01, {0x88, '2', '2', '2', '2'});  // same sequence: not a new reply
  s.Report(0x02, {0x88, '3', '3', '3', '3'});
  s.Report(0x01, {0x88, '4', '4', '4', '4'});  // any change counts
  EXPECT_EQ(events, (Lines{"OnReserveAccount 1111", "OnReserveAccount 3333", "OnReserveAccount 4444"}));
}

TEST(LinkInput, StatusBitsFollowEveryReport) {
  ScriptedLink s("RUX2 v.1133");
  TRUX2& link = *s.link;
  // 0xD0 has bits 7, 6 and 4 and no bit 5, and 0x20 has only bit 5, so the four flags are expected
  // to flip together between the two reports.
  s.Report(0xD0);
  EXPECT_TRUE(link.FBusy);
  EXPECT_TRUE(link.FError);
  EXPECT_FALSE(link.FMonitoring);
  EXPECT_TRUE(link.FPasswordRequired);
  s.Report(0x20);
  EXPECT_FALSE(link.FBusy);
  EXPECT_FALSE(link.FError);
  EXPECT_TRUE(link.FMonitoring);
  EXPECT_FALSE(link.FPasswordRequired);
}

TEST(LinkInput, StatusReportFieldsSitAtBase0ForKind0AndBase1InReplyB7ForKind2) {
  ScriptedLink kind0("RUX2 v.1133");
  Lines events0;
  RecordAllEvents(*kind0.link, events0);
  // Fields after the status byte: 0x11 is 17, 0x22 is 34 and 0x33 is 51, then 0x01 0x02 read high
  // first as 258, then 0x44 is 68 and 0x55 is 85. Kind 2 shifts them one byte to follow the $B7
  // code.
  kind0.Report(0x20, {0x11, 0x22, 0x33, 0x01, 0x02, 0x44, 0x55});
  EXPECT_EQ(events0, Lines{"OnState 17 34 51 258 68 85"});

  ScriptedLink kind2("RUX6G v.141c");
  Lines events2;
  RecordAllEvents(*kind2.link, events2);
  kind2.Report(0x20, {0x11, 0x22, 0x33, 0x01, 0x02, 0x44, 0x55});  // bit 5 alone: no status on kind 2
  EXPECT_EQ(events2, Lines{});
  kind2.Report(0x21, {0xB7, 0x11, 0x22, 0x33, 0x01, 0x02, 0x44, 0x55});
  EXPECT_EQ(events2, Lines{"OnState 17 34 51 258 68 85"});
}

TEST(LinkInput, ModemTrafficNeedsANewSequenceAndText) {
  ScriptedLink s("RUX2 v.1133");
  Lines events;
  RecordAllEvents(*s.link, events);
  s.link->OnState = nullptr;
  // The traffic sequence sits at base + 8 and the length at base + 9, with the text after.
  // Sequence 0x01 prints as ">>", and 0x42, which has bit 6 set, prints as "<<".
  s.Report(0x20, {0, 0, 0, 0, 0, 0, 0, 0x01, 2, 'A', 'T'});
  s.Report(0x20, {0, 0, 0, 0, 0, 0, 0, 0x01, 2, 'A', 'T'});  // same traffic sequence
  s.Report(0x20, {0, 0, 0, 0, 0, 0, 0, 0x02, 0});            // no text: sequence not taken
  s.Report(0x20, {0, 0, 0, 0, 0, 0, 0, 0x42, 2, 'O', 'K'});  // bit 6: from the modem
  EXPECT_EQ(events, (Lines{"OnUsart >> AT", "OnUsart << OK"}));
}

TEST(LinkInput, ModemTrafficTextStopsAtTheEndOfTheReport) {
  struct Case {
    const char* Product;
    size_t Base;
    size_t Room;
  };
  for (const Case& c : {Case{"RUX2 v.1133", 0, 53}, Case{"RUX6G v.141c", 1, 52}}) {
    ScriptedLink s(c.Product);
    std::string output;
    s.link->OnUsart = [&](QObject*, const std::string& Text, bool) { output = Text; };
    tduomenys report(InputReportDataSize, 'x');
    report[0] = 0x21;
    if (c.Base == 1) report[1] = 0xB7;
    // A length of 255 is clipped to what remains of the 63-byte report after the text start at
    // base + 10: 53 bytes on kind 0 and 52 on kind 1.
    report[c.Base + 8] = 0x01;
    report[c.Base + 9] = 255;
    s.transport->OnReport(report);
    EXPECT_EQ(output, std::string(c.Room, 'x')) << c.Product;
  }
}

TEST(LinkInput, ReportsOfAnyLengthAreTakenSafely) {
  ScriptedLink s("RUX6G v.141c");
  Lines events;
  RecordAllEvents(*s.link, events);
  // Empty and one-byte reports must raise nothing. The 200-byte report gives a blank reserve
  // account, because its 0x20 filler is trimmed. The 70-byte $B7 report of 0xFF gives every state
  // field at its maximum and 52 bytes of traffic, shown as "<<" because 0xFF has bit 6 set.
  s.transport->OnReport({});
  s.transport->OnReport({0x01});
  tduomenys longReport(200, 0x20);
  longReport[0] = 0x02;
  longReport[1] = 0x88;
  s.transport->OnReport(longReport);
  tduomenys b7(70, 0xFF);
  b7[0] = 0x03;
  b7[1] = 0xB7;
  s.transport->OnReport(b7);
  EXPECT_EQ(events, (Lines{"OnReserveAccount ", "OnState 255 255 255 65535 255 255",
                           "OnUsart << " + Shown(std::string(52, '\xFF'))}));
}

TEST(LinkInput, AnExceptionInAHandlerLosesOnlyThatReport) {
  ScriptedLink s("RUX2 v.1133");
  Lines events;
  RecordAllEvents(*s.link, events);
  s.link->OnState = [](QObject*, uint8_t, uint8_t, uint8_t, uint16_t, uint8_t, uint8_t) {
    throw std::runtime_error("handler failed");
  };
  // The throwing OnState loses this report, and the skip of the first report is still pending, so
  // 0x02 is skipped and only 0x03 is dispatched.
  s.Report(0x21);  // the first report: its skip is not used up by the failed report
  s.link->OnState = nullptr;
  s.Report(0x02, {0x88, 'A', 'B', 'C', 'D'});
  s.Report(0x03, {0x88, 'E', 'F', 'G', 'H'});
  EXPECT_EQ(events, Lines{"OnReserveAccount EFGH"});
}

}  // namespace
