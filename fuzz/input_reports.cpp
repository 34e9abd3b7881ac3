// Input: byte 0 picks the module (kind and firmware), byte 1 bit 0 starts a read of
// all settings; then reports, each a length byte and that many bytes. Length 0xFF
// unplugs the module and plugs it in again.
#include "RUX2_SDK.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Byte 0 picks the product string by remainder over these seven entries; for example, byte 0 = 9
// gives 9 % 7 = 2 and so "RUX2 v.2040".
constexpr const char* Products[] = {"RUX2 v.1133", "RUX2 v.1135", "RUX2 v.2040", "RUX6 v.3000",
                                    "RUX6 v.3001", "RUX6G v.141b", "RUX6G v.141c"};
// A length byte of 0xFF is never read as a report length, so a report carries at most 254 bytes.
constexpr uint8_t Replug = 0xFF;

// One module that opens, takes every write and never answers by itself.
class FuzzTransport : public HidTransport {
 public:
  // Every instance describes the same single device, with the same vendor and first product id,
  // and differs only in the product string.
  explicit FuzzTransport(const char* Product)
      : device_{"fuzz:0", RuxVendorId, RuxProductIds[0], 1, Product, "FUZZ"} {}
  void Start() override {}
  std::vector<HidDeviceInfo> Enumerate() override { return {device_}; }
  // Opening always succeeds and marks the device open.
  bool Open(const HidDeviceInfo&) override { return open_ = true; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  // Only reports of exactly OutputReportSize count as written, so an outgoing report of any other
  // size looks like a failed write to the link.
  bool Write(const tduomenys& Report) override { return Report.size() == OutputReportSize; }
  const HidDeviceInfo& Device() const { return device_; }

 private:
  HidDeviceInfo device_;
  bool open_ = false;
};

// Every event assigned, each touching what it was given.
void AssignEvents(TRUX2& Link, size_t& Sink) {
  auto text = [&Sink](QObject*, const std::string& s) { Sink += s.size(); };
  auto bytes = [&Sink](QObject*, const tduomenys& d) { Sink += d.empty() ? 0 : d.back(); };
  auto number = [&Sink](QObject*, auto v) { Sink += v; };
  auto phrase = [&Sink](QObject*, uint8_t i, const std::string& s) { Sink += i + s.size(); };
  auto phone = [&Sink](QObject*, uint8_t i, uint8_t cr, const std::string& s) { Sink += i + cr + s.size(); };
  Link.OnMLCEvent = bytes;
  Link.OnConnectionString3 = Link.OnConnectionString2 = Link.OnConnectionString = text;
  Link.OnUSBPassword = Link.OnRUXOwnerName = Link.OnReserveAccount = Link.OnAPN = text;
  Link.OnUserName = Link.OnPassword = Link.OnModemData = Link.OnSIMpin = text;
  Link.OnState = [&Sink](QObject*, uint8_t a, uint8_t b, uint8_t c, uint16_t d, uint8_t e, uint8_t f) {
    Sink += a + b + c + d + e + f;
  };
  Link.OnUsart = [&Sink](QObject*, const std::string& s, bool out) { Sink += s.size() + out; };
  Link.OnTCPCR = Link.OnRUX2CR = Link.OnSMSPSTNCR = number;
  Link.OnTCPServerPort = Link.OnHeartBeatEventId = number;
  Link.OnPhoneNumber = Link.OnPhoneNumberAdditionalCR = phone;
  Link.OnSMSPhrase = Link.OnHelpText = Link.OnAES128Key = phrase;
  Link.OnAdditionalSMSText = [&Sink](QObject*, int32_t i, const std::string& s) { Sink += i + s.size(); };
  Link.OnAlarmSettings = Link.OnNetworkNames = Link.OnSelectedNetwork = Link.OnTCPUser = bytes;
  Link.OnNetworkPriority = Link.OnKeybusData = Link.OnRemoteServSettings = bytes;
  Link.OnRemoteServConnString = Link.OnRemoteServEncryptionKey = Link.OnVoiceString = Link.OnModuleCr2 = bytes;
}

// The QCoreApplication is created once per process, and only if none exists yet; argc and argv are
// static because Qt keeps referring to them for the application's lifetime.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "fuzz_input_reports";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  EnsureApplication();
  auto owned = std::make_unique<FuzzTransport>(Products[Data[0] % std::size(Products)]);
  // The link owns the transport; this raw pointer stays valid as long as link lives and is used to
  // push device events into it.
  FuzzTransport* transport = owned.get();
  TRUX2 link(std::move(owned));
  size_t sink = 0;
  AssignEvents(link, sink);
  transport->OnDeviceChange();
  if (Data[1] & 1) link.ReadAll();

  size_t at = 2;
  while (at < Size) {
    const uint8_t length = Data[at++];
    if (length == Replug) {
      transport->OnUnplug(transport->Device());
      transport->OnDeviceChange();
      continue;
    }
    // A length past the input's end is cut short: length 10 with 4 bytes left gives a 4-byte
    // report, and the loop then ends.
    const size_t take = std::min<size_t>(length, Size - at);
    transport->OnReport(tduomenys(Data + at, Data + at + take));
    at += take;
  }
  // The result depends on sink, so the sums the handlers build are used.
  return sink == 0xFFFFFFFF ? 1 : 0;
}
