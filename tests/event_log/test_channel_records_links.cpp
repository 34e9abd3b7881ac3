// Connection start and information, alarm-server host name, remote-server records, short records.
#include "ChannelRecords.h"
#include "test_channel_records_support.h"

#include <optional>

namespace {

// Colours of the channel, alarm-server and remote-server rows.
constexpr TColor Channel = 0x004BB7;
constexpr TColor AlarmServer = 0x910091;
constexpr TColor Remote = 0xFF0080;

// Builds a string from raw byte values so zero and high bytes stay in it.
std::string bytes(std::initializer_list<uint8_t> values) { return std::string(values.begin(), values.end()); }

// No expected row maps to an empty list, matching a record that adds nothing.
std::vector<std::string> rowsOf(std::optional<std::string> row) {
  return row ? std::vector<std::string>{*row} : std::vector<std::string>{};
}

struct Case {
  const char* name;
  tduomenys record;
  std::optional<std::string> row;  // none: the record adds no row
};

TEST_F(ChannelRecords, ConnectionStartByConnection) {
  // The zeros are appended as a std::string so all three stay in the address. The leading blanks,
  // the CR LF and the zeros are all trimmed from the row.
  const std::string address = "  srv.example.com:5000\r\n" + std::string(3, '\0');
  const std::string data = "P92: srv.example.com:5000";
  // Byte 1 picks the connection: 0, 1, 3 and 4 give the init row with the category of that
  // connection's traffic (18, 26, 4, 75). Values 2 and 255 still give a row, but with no short
  // text, colour 0 and category 0. Only inner blanks and high bytes survive the trim, and a record
  // without byte 1 gives no row.
  const Case cases[] = {
      {"channel 1", ChannelRecord(49, bytes({0}) + address), RowText("GPRS CH1 INIT", data, Channel, 18)},
      {"channel 2", ChannelRecord(49, bytes({1}) + address), RowText("GPRS CH2 INIT", data, Channel, 26)},
      {"alarm server", ChannelRecord(49, bytes({3}) + address), RowText("SNTQ INIT", data, AlarmServer, 4)},
      {"remote server", ChannelRecord(49, bytes({4}) + address), RowText("REMOTE INIT", data, Remote, 75)},
      {"unknown 2", ChannelRecord(49, bytes({2}) + address), RowText("", data, 0x000000, 0)},
      {"unknown 255", ChannelRecord(49, bytes({255}) + address), RowText("", data, 0x000000, 0)},
      {"no address", ChannelRecord(49, bytes({0})), RowText("GPRS CH1 INIT", "P92: ", Channel, 18)},
      {"blanks only", ChannelRecord(49, bytes({0, ' ', 0, '\t'})), RowText("GPRS CH1 INIT", "P92: ", Channel, 18)},
      {"inner blank and high byte kept", ChannelRecord(49, bytes({0, 'a', ' ', 'b', 0xC0, 0})),
       RowText("GPRS CH1 INIT", "P92: a b\xC0", Channel, 18)},
      {"no connection byte", ChannelRecord(49), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.record), rowsOf(c.row)) << c.name;
}

TEST_F(ChannelRecords, ConnectionInformationBySubCodeAndConnection) {
  decoder.Services().AlarmServerHost = "SNTQ.EXAMPLE";
  // Byte 1 is the sub-code and byte 2 the connection.
  auto info = [](uint8_t subCode, uint8_t connection) { return ChannelRecord(53, bytes({subCode, connection})); };
  // Sub-codes 1 and 2 fix the channel themselves and ignore byte 2. Sub-code 3 accepts connections
  // 0, 1 and 3 but not 4, while 8 accepts all four. Sub-code 4 shows the configured host, 5 to 7
  // are errors with categories 25, 33 and 5, and 0, 9 and 255 give nothing.
  const Case cases[] = {
      {"1", info(1, 9), RowText("GPRS CH1 INFO", "P93", Channel, 18)},
      {"2", info(2, 9), RowText("GPRS CH2 INFO", "P93", Channel, 26)},
      {"3/0", info(3, 0), RowText("GPRS CH1 INIT", "P222", Channel, 18)},
      {"3/1", info(3, 1), RowText("GPRS CH2 INIT", "P222", Channel, 26)},
      {"3/3", info(3, 3), RowText("SNTQ INIT", "P222", AlarmServer, 4)},
      {"3/4", info(3, 4), std::nullopt},
      {"3/2", info(3, 2), std::nullopt},
      {"3/255", info(3, 255), std::nullopt},
      {"4", info(4, 0), RowText("SNTQ INIT", "P92:SNTQ.EXAMPLE", AlarmServer, 4)},
      {"5", info(5, 0), RowText("GPRS CH1 ERROR", "P243", ErrorColor, 25)},
      {"6", info(6, 0), RowText("GPRS CH2 ERROR", "P243", ErrorColor, 33)},
      {"7", info(7, 0), RowText("SNTQ ERROR", "P243", ErrorColor, 5)},
      {"8/0", info(8, 0), RowText("GPRS CH1 OUT", "P269", Channel, 18)},
      {"8/1", info(8, 1), RowText("GPRS CH2 OUT", "P269", Channel, 26)},
      {"8/3", info(8, 3), RowText("SNTQ OUT", "P269", AlarmServer, 4)},
      {"8/4", info(8, 4), RowText("REMOTE OUT", "P269", Remote, 75)},
      {"8/2", info(8, 2), std::nullopt},
      {"0", info(0, 0), std::nullopt},
      {"9", info(9, 0), std::nullopt},
      {"255", info(255, 255), std::nullopt},
      // Only sub-codes 3 and 8 need byte 2.
      {"1 without byte 2", ChannelRecord(53, bytes({1})), RowText("GPRS CH1 INFO", "P93", Channel, 18)},
      {"8 without byte 2", ChannelRecord(53, bytes({8})), std::nullopt},
      {"no sub-code", ChannelRecord(53), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.record), rowsOf(c.row)) << c.name;
}

TEST_F(ChannelRecords, AlarmServerHostIsTheSettingInUpperCaseOrItsDefault) {
  // Sub-code 4 needs no byte 2. The host is upper-cased, and an empty setting falls back to
  // DefaultAlarmServerHost.
  const tduomenys record = ChannelRecord(53, bytes({4}));
  const std::string fallback = std::string("P92:") + DefaultAlarmServerHost;
  const struct {
    const char* setting;
    std::string data;
  } cases[] = {{"alarms.example.net", "P92:ALARMS.EXAMPLE.NET"}, {"Srv-1", "P92:SRV-1"}, {"", fallback}};
  for (const auto& c : cases) {
    decoder.Services().AlarmServerHost = c.setting;
    EXPECT_EQ(decode(record), rowsOf(RowText("SNTQ INIT", c.data, AlarmServer, 4))) << c.setting;
  }
}

TEST_F(ChannelRecords, RemoteInformationAndErrors) {
  // Byte 1 is the sub-code: 1 gives the information row regardless of byte 2, and 2 takes byte 2
  // as the error number.
  auto remote = [](uint8_t subCode, uint8_t error) { return ChannelRecord(73, bytes({subCode, error})); };
  auto error = [](const std::string& text) { return RowText("REMOTE ERROR", text, ErrorColor, 73); };
  // Error numbers 1 to 9 have texts, while 0 and 10 still give a row with empty text. A missing
  // number, or any sub-code other than 1 and 2, gives no row.
  const Case cases[] = {
      {"information", remote(1, 5), RowText("REMOTE INFO", "P93", 0xFF8080, 73)},
      {"information without byte 2", ChannelRecord(73, bytes({1})), RowText("REMOTE INFO", "P93", 0xFF8080, 73)},
      {"error 1", remote(2, 1), error("BAD PARAMETER")},
      {"error 2", remote(2, 2), error("START CHAR 0xA NOT FOUND")},
      {"error 3", remote(2, 3), error("END CHAR 0xD NOT FOUND")},
      {"error 4", remote(2, 4), error("WRONG CRC")},
      {"error 5", remote(2, 5), error("WRONG LEN")},
      {"error 6", remote(2, 6), error("WRONG TAG \"TQX-01\"")},
      {"error 7", remote(2, 7), error("WRONG SEQ")},
      {"error 8", remote(2, 8), error("DATA START NOT FOUND [")},
      {"error 9", remote(2, 9), error("DATA END NOT FOUND ]")},
      {"error 0", remote(2, 0), error("")},
      {"error 10", remote(2, 10), error("")},
      {"error without its code", ChannelRecord(73, bytes({2})), std::nullopt},
      {"sub-code 0", remote(0, 1), std::nullopt},
      {"sub-code 3", remote(3, 1), std::nullopt},
      {"no sub-code", ChannelRecord(73), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.record), rowsOf(c.row)) << c.name;
}

TEST_F(ChannelRecords, RemoteTrafficShowsItsBytesUnchanged) {
  // CR, LF, a zero byte and high bytes all pass through unchanged.
  const std::string text = bytes({'A', 'T', '\r', '\n', 0, 0x01, 0xE9});
  const Case cases[] = {
      {"in", ChannelRecord(74, text), RowText("REMOTE IN", text, 0xFF4080, 74)},
      {"out", ChannelRecord(75, text), RowText("REMOTE OUT", text, Remote, 75)},
      {"empty", ChannelRecord(75), RowText("REMOTE OUT", "", Remote, 75)},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.record), rowsOf(c.row)) << c.name;
}

TEST_F(ChannelRecords, RemoteConnectionTakesHostAndPortFromTheQuotedText) {
  auto init = [](const std::string& data) { return RowText("REMOTE INIT", data, Remote, 76); };
  // The host is the text between the first quote and the next one. The port is what follows the
  // comma after it, with the blank before that comma skipped. A missing quote leaves both empty, a
  // missing closing quote takes the rest as host, and a missing comma leaves the port empty. These
  // rows use category 76, unlike the remote init of type 49 at 75.
  const Case cases[] = {
      {"host and port", ChannelRecord(76, "\"SRV\",5000"), init("P92:SRV:5000")},
      {"text before the host", ChannelRecord(76, "AT+X=\"10.0.0.1\" ,80"), init("P92:10.0.0.1:80")},
      {"no quote", ChannelRecord(76, "SRV,5000"), init("P92::")},
      {"no closing quote", ChannelRecord(76, "\"SRV,5000"), init("P92:SRV,5000:")},
      {"no comma", ChannelRecord(76, "\"SRV\"5000"), init("P92:SRV:")},
      {"empty", ChannelRecord(76), init("P92::")},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.record), rowsOf(c.row)) << c.name;
}

// Every prefix of a live record of each type, in an array of its exact size, so that a read
// past the end trips the sanitizer; reopened, so every full-mode path runs too.
TEST_F(ChannelRecords, ShortRecordsOfEveryTypeAreReadWithinTheirEnd) {
  const uint16_t types[] = {4,  5,  6,  7,  18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                            32, 33, 49, 51, 52, 53, 56, 57, 73, 74, 75, 76, 88, 0x5900, 0x5901};
  for (uint16_t type : types) {
    // Concatenated literals stop the \x22 escape from absorbing the digits after it. The text at
    // byte 20 gives the type-76 parser a quoted host and port.
    tduomenys whole = RecordOf(61, {{0, "\x4B\x03\x08\x22" "1234" "18" "1"}, {20, "\"SRV\",5000"}});
    // Two-byte types are written as 0x59 and their low byte, as in the other tests.
    if (type > 0xFF) {
      whole[0] = 0x59;
      whole[1] = static_cast<uint8_t>(type & 0xFF);
    } else {
      whole[0] = static_cast<uint8_t>(type);
    }
    const size_t typeBytes = type > 0xFF ? 2 : 1;
    for (const tduomenys& prefix : EveryPrefix(whole)) {
      // Prefixes too short to hold the type bytes are skipped, so each decode still sees its
      // intended record type.
      if (prefix.size() < typeBytes) continue;
      // Reopened and LiveFull both take the full-mode paths, one as a saved record and one as a
      // live one; no row is compared.
      decode(prefix, Mode::Reopened);
      decode(prefix, Mode::LiveFull);
    }
  }
}

}  // namespace
