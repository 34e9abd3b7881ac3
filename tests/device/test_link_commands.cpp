// Command methods: the exact output report each one writes.
#include "LinkFixture.h"

namespace {

tduomenys Bytes(const std::string& Text) { return tduomenys(Text.begin(), Text.end()); }
tduomenys Repeat(size_t Count, uint8_t Value) { return tduomenys(Count, Value); }

// PayloadPos counts from the command code at payload position 0, which sits at report index 1, so
// a field at position p starts at report index p + 1.
struct Field {
  size_t PayloadPos;
  tduomenys Value;
};

struct CommandCase {
  const char* Name;
  std::function<void(TRUX2&)> Call;
  uint8_t Code;
  std::vector<Field> Fields;  // every other payload byte is 0
};

// Report byte 0 stays 0, the code goes to index 1, and each field is copied at PayloadPos + 1. For
// SendUSBLogin, "1234" plus twelve blanks fills report indexes 2 to 17, and every other byte stays
// 0.
tduomenys ExpectedReport(const CommandCase& c) {
  tduomenys report(OutputReportSize, 0);
  report[1] = c.Code;
  for (const Field& f : c.Fields) CopyBytes(report, f.Value, f.PayloadPos + 1, 0, f.Value.size());
  return report;
}

std::vector<CommandCase> Cases() {
  // Forty characters show that WritePassword sends only 32.
  const std::string forty(40, 'p');
  // The 70 bytes count from 1 to 70, so a cut shows exactly where it happens. A count of 70 keeps
  // 62 bytes, payload positions 1 to 62, and a count of 10 with only 2 bytes sends just those 2.
  tduomenys sixty(70);
  for (size_t i = 0; i < sixty.size(); ++i) sixty[i] = static_cast<uint8_t>(i + 1);
  // Text fields are padded with blanks to a fixed width, for example "host:1" plus 44 blanks makes
  // 50 and "apn" plus 47 makes 50, and longer text is cut to that width. Numbers go high byte
  // first: port 5000 is 0x13 0x88, and 0x01020304 is 1 2 3 4. WriteHeartBeatEventId sets bit 15
  // when enabled (0x0602 becomes 0x86 0x02) and never clears it (0x8602 stays).
  // WriteSelectedNetwork writes at most 7 characters from position 2, and empty text writes
  // nothing there.
  return {
      {"SetMonitoring on", [](TRUX2& l) { l.SetMonitoring(true); }, 0x41, {}},
      {"SetMonitoring off", [](TRUX2& l) { l.SetMonitoring(false); }, 0x40, {}},
      {"SendUSBLogin", [](TRUX2& l) { l.SendUSBLogin("1234"); }, 0x42, {{1, Bytes("1234            ")}}},
      {"StartNetworkScan", [](TRUX2& l) { l.StartNetworkScan(); }, 0x47, {}},
      {"StartLogRead", [](TRUX2& l) { l.StartLogRead(); }, 0x4A, {}},
      {"RequestLogBlock", [](TRUX2& l) { l.RequestLogBlock(); }, 0x4B, {}},
      {"SendModemCommand", [](TRUX2& l) { l.SendModemCommand(Bytes("AT\r")); }, 0x4C, {{1, Bytes("AT\r")}}},
      {"SendRawData 61", [sixty](TRUX2& l) { l.SendRawData(sixty, 61); }, 0x4D,
       {{1, tduomenys(sixty.begin(), sixty.begin() + 61)}}},
      {"SendRawData 70 fits 62", [sixty](TRUX2& l) { l.SendRawData(sixty, 70); }, 0x4D,
       {{1, tduomenys(sixty.begin(), sixty.begin() + 62)}}},
      {"SendRawData count past data", [](TRUX2& l) { l.SendRawData({9, 8}, 10); }, 0x4D, {{1, {9, 8}}}},
      {"SendRequest", [](TRUX2& l) { l.SendRequest(0x8D, 24); }, 0x8D, {{1, {24}}}},
      {"RequestConnectionString", [](TRUX2& l) { l.RequestConnectionString(); }, 0x80, {}},
      {"RequestVoiceString", [](TRUX2& l) { l.RequestVoiceString(3); }, 0xA0, {{1, {3}}}},
      {"RequestSelectedNetwork", [](TRUX2& l) { l.RequestSelectedNetwork(); }, 0xA1, {}},
      {"RequestNetworkPriority", [](TRUX2& l) { l.RequestNetworkPriority(4); }, 0xA3, {{1, {4}}}},
      {"RequestNetworkName", [](TRUX2& l) { l.RequestNetworkName(7); }, 0x46, {{1, {7}}}},
      {"WriteConnectionString", [](TRUX2& l) { l.WriteConnectionString("host:1"); }, 0x00,
       {{1, Bytes("host:1")}, {7, Repeat(44, ' ')}}},
      {"WriteAPN", [](TRUX2& l) { l.WriteAPN("apn"); }, 0x01, {{1, Bytes("apn")}, {4, Repeat(47, ' ')}}},
      {"WriteUserName", [](TRUX2& l) { l.WriteUserName("u"); }, 0x02, {{1, Bytes("u")}, {2, Repeat(31, ' ')}}},
      {"WritePassword of 40 sends 32", [forty](TRUX2& l) { l.WritePassword(forty); }, 0x03,
       {{1, Repeat(32, 'p')}}},
      {"WritePassword empty sends blanks", [](TRUX2& l) { l.WritePassword(""); }, 0x03, {{1, Repeat(32, ' ')}}},
      {"WriteTCPCR", [](TRUX2& l) { l.WriteTCPCR(0x01020304); }, 0x04, {{1, {1, 2, 3, 4}}}},
      {"WriteConnectionString2", [](TRUX2& l) { l.WriteConnectionString2(""); }, 0x05, {{1, Repeat(50, ' ')}}},
      {"WriteConnectionString3", [](TRUX2& l) { l.WriteConnectionString3(std::string(60, 'c')); }, 0x06,
       {{1, Repeat(50, 'c')}}},
      {"WriteUSBPassword", [](TRUX2& l) { l.WriteUSBPassword("pw"); }, 0x07,
       {{1, Bytes("pw")}, {3, Repeat(14, ' ')}}},
      {"WriteReserveAccount", [](TRUX2& l) { l.WriteReserveAccount("12"); }, 0x08, {{1, Bytes("12  ")}}},
      {"WriteOwnerName", [](TRUX2& l) { l.WriteOwnerName("Owner"); }, 0x09,
       {{1, Bytes("Owner")}, {6, Repeat(11, ' ')}}},
      {"WriteRUX2CR", [](TRUX2& l) { l.WriteRUX2CR(0xFFEEDDCC); }, 0x0A, {{1, {0xFF, 0xEE, 0xDD, 0xCC}}}},
      {"WritePhoneNumber", [](TRUX2& l) { l.WritePhoneNumber(2, 0x81, "+370"); }, 0x0B,
       {{1, {2, 0x81}}, {3, Bytes("+370")}, {7, Repeat(11, ' ')}}},
      {"WriteSMSPSTNCR", [](TRUX2& l) { l.WriteSMSPSTNCR(0x00A0B0C0); }, 0x0C, {{1, {0, 0xA0, 0xB0, 0xC0}}}},
      {"WriteSMSPhrase", [](TRUX2& l) { l.WriteSMSPhrase(24, "Alarm"); }, 0x0D,
       {{1, {24}}, {2, Bytes("Alarm")}, {7, Repeat(11, ' ')}}},
      {"WriteHelpText", [](TRUX2& l) { l.WriteHelpText(1, "h"); }, 0x0E, {{1, {1}}, {2, Bytes("h")}, {3, Repeat(46, ' ')}}},
      {"WriteTCPServerPort", [](TRUX2& l) { l.WriteTCPServerPort(5000); }, 0x0F, {{1, {0x13, 0x88}}}},
      {"WriteAdditionalSMSText", [](TRUX2& l) { l.WriteAdditionalSMSText(1, "t"); }, 0x10,
       {{1, {1}}, {2, Bytes("t")}, {3, Repeat(49, ' ')}}},
      {"WriteSIMpin", [](TRUX2& l) { l.WriteSIMpin("1234"); }, 0x14, {{1, Bytes("1234    ")}}},
      {"WriteHeartBeatEventId enabled", [](TRUX2& l) { l.WriteHeartBeatEventId(true, 0x0602); }, 0x15,
       {{1, {0x86, 0x02}}}},
      {"WriteHeartBeatEventId disabled", [](TRUX2& l) { l.WriteHeartBeatEventId(false, 0x0602); }, 0x15,
       {{1, {0x06, 0x02}}}},
      {"WriteHeartBeatEventId keeps bit 15", [](TRUX2& l) { l.WriteHeartBeatEventId(false, 0x8602); }, 0x15,
       {{1, {0x86, 0x02}}}},
      {"WritePhoneNumberAdditionalCR", [](TRUX2& l) { l.WritePhoneNumberAdditionalCR(4, 0x33); }, 0x16,
       {{1, {4, 0x33}}}},
      {"WriteAES128Key of 16", [](TRUX2& l) { l.WriteAES128Key(1, "0123456789ABCDEF"); }, 0x17,
       {{1, {1}}, {2, Bytes("0123456789ABCDEF")}}},
      {"WriteAES128Key of 10 leaves zeros", [](TRUX2& l) { l.WriteAES128Key(0, "0123456789"); }, 0x17,
       {{2, Bytes("0123456789")}}},
      {"WriteAlarmSettings", [](TRUX2& l) { l.WriteAlarmSettings(Repeat(16, 0xAB)); }, 0x18,
       {{1, Repeat(16, 0xAB)}}},
      {"WriteSelectedNetwork cut to 7", [](TRUX2& l) { l.WriteSelectedNetwork("246010123"); }, 0x21,
       {{2, Bytes("2460101")}}},
      {"WriteSelectedNetwork automatic", [](TRUX2& l) { l.WriteSelectedNetwork(""); }, 0x21, {}},
      {"WriteTCPUser one character", [](TRUX2& l) { l.WriteTCPUser(3, "A"); }, 0x22, {{1, {3}}, {10, {0x00, 0x41}}}},
      {"WriteTCPUser cut to 14", [](TRUX2& l) { l.WriteTCPUser(0, QString(20, QChar(0x0105))); }, 0x22,
       {{10, [] {
          // Twenty copies of U+0105 are cut to 14 characters, each sent as two bytes, high byte
          // first (0x01 0x05), from payload position 10.
          tduomenys name;
          for (int i = 0; i < 14; ++i) name.insert(name.end(), {0x01, 0x05});
          return name;
        }()}}},
      {"WriteNetworkPriority", [](TRUX2& l) { l.WriteNetworkPriority(2, "24602"); }, 0x23,
       {{1, {2}}, {2, Bytes("24602")}}},
      {"WriteRemoteServSettings", [](TRUX2& l) { l.WriteRemoteServSettings(Repeat(32, 0x11)); }, 0x25,
       {{1, Repeat(32, 0x11)}}},
      {"WriteRemoteServConnString cut at the payload end", [](TRUX2& l) { l.WriteRemoteServConnString(Repeat(80, 0x22)); },
       0x26, {{1, Repeat(62, 0x22)}}},
      {"WriteRemoteServEncryptionKey", [](TRUX2& l) { l.WriteRemoteServEncryptionKey(Repeat(16, 0x33)); }, 0x27,
       {{1, Repeat(16, 0x33)}}},
      {"WriteModuleCr2", [](TRUX2& l) { l.WriteModuleCr2(7); }, 0x28, {{1, {0, 0, 0, 7}}}},
  };
}

// Each case gets a fresh attached kind-2 link and must cause exactly one write. Comparing Shown
// text makes a failure print both reports, and the link must be left busy after sending.
TEST(LinkCommands, EachCommandWritesItsReportByteForByte) {
  for (const CommandCase& c : Cases()) {
    ScriptedLink s("RUX6G v.141c");
    c.Call(*s.link);
    ASSERT_EQ(s.transport->writes.size(), 1u) << c.Name;
    EXPECT_EQ(Shown(s.transport->writes[0]), Shown(ExpectedReport(c))) << c.Name;
    EXPECT_TRUE(s.link->FBusy) << c.Name;
  }
}

// Two conditions must send nothing: a transport that lists no devices, so the link never attaches,
// and an attached link whose FClosing is set. In the first, FBusy must also stay false.
TEST(LinkCommands, NothingIsWrittenWithoutAModuleOrWhileClosing) {
  for (const CommandCase& c : Cases()) {
    ScriptedTransport* transport = nullptr;
    auto owned = std::make_unique<ScriptedTransport>(std::vector<HidDeviceInfo>{});
    transport = owned.get();
    TRUX2 link(std::move(owned));
    c.Call(link);
    EXPECT_TRUE(transport->writes.empty()) << c.Name;
    EXPECT_FALSE(link.FBusy) << c.Name;

    ScriptedLink closing("RUX6G v.141c");
    closing.link->FClosing = true;
    c.Call(*closing.link);
    EXPECT_TRUE(closing.transport->writes.empty()) << c.Name;
  }
}

// A one-byte payload lands at index 1 with zeros after it. A 100-byte payload fills indexes 1 to
// the end and the rest is dropped, and index 0 stays 0 in both.
TEST(LinkCommands, SendReportFillsAShortPayloadWithZerosAndCutsALongOne) {
  ScriptedLink s("RUX6G v.141c");
  s.link->SendReport({0x41});
  s.link->SendReport(Repeat(100, 0x55));
  ASSERT_EQ(s.transport->writes.size(), 2u);
  tduomenys expectedShort(OutputReportSize, 0);
  expectedShort[1] = 0x41;
  EXPECT_EQ(s.transport->writes[0], expectedShort);
  tduomenys expectedLong(OutputReportSize, 0x55);
  expectedLong[0] = 0;
  EXPECT_EQ(s.transport->writes[1], expectedLong);
}

}  // namespace
