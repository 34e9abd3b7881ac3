// The hidapi backend with no module present, the transport chosen by the environment,
// and the input-report size rule.
#include "DeviceInstall.h"
#include "HidapiTransport.h"
#include "LinkFixture.h"

#include <cstdlib>

namespace {

bool IsRux(const HidDeviceInfo& d) {
  return d.VendorId == RuxVendorId && (d.ProductId == 0x5255 || d.ProductId == 0x5234);
}

TEST(HidBackend, WithNoModuleNothingIsFoundAndNothingBreaks) {
  auto owned = std::make_unique<HidapiTransport>();
  HidapiTransport* transport = owned.get();
  for (const HidDeviceInfo& d : transport->Enumerate()) ASSERT_FALSE(IsRux(d)) << "a RUX module is plugged in";
  // The device record names a path that does not exist, so Open is expected to fail, and the link
  // must then report itself closed and refuse the write.
  EXPECT_FALSE(transport->Open({"/dev/hidraw-none", RuxVendorId, 0x5255, 0, {}, {}}));
  EXPECT_FALSE(transport->IsOpen());
  EXPECT_FALSE(transport->Write(tduomenys(OutputReportSize)));

  // The unique_ptr is moved into the link, so from here the transport is reached only through the
  // link.
  TRUX2 link(std::move(owned));
  Pump(50);  // the initial device-change notification
  EXPECT_FALSE(link.FConnected);
  link.ReadAll();
  link.SetMonitoring(true);
  // With no module attached, ReadAll and SetMonitoring must return without leaving the link marked
  // busy.
  EXPECT_FALSE(link.FBusy);
}

TEST(HidBackend, TheInstallWaitIsBounded) {
  const TLinkTiming saved = LinkTiming();
  // The wait is shrunk to 200 ms with a poll every 20 ms, so the 2000 ms bound below leaves wide
  // room. The saved timing is put back at the end, and EXPECT failures do not stop the test before
  // that.
  LinkTiming().InstallWaitMaxMs = 200;
  LinkTiming().InstallPollMs = 20;
  QElapsedTimer clock;
  clock.start();
  const bool empty = WaitForDeviceInstall();
  // The result is checked only when the install queue is empty; with installs pending on the
  // machine, only the time bound is checked.
  if (InstallQueueIsEmpty()) {
    EXPECT_TRUE(empty);
  }
  EXPECT_LT(clock.elapsed(), 2000);
  LinkTiming() = saved;
}

TEST(HidBackend, InputReportsBecomeSixtyThreeDataBytes) {
  const uint8_t bytes[80] = {1, 2, 3};
  // Every input report becomes 63 bytes: null or empty gives 63 zeros, one byte is padded with
  // zeros, and 80 bytes keep only the first 63.
  EXPECT_EQ(NormalizeInputReport(nullptr, 0), tduomenys(63, 0));
  EXPECT_EQ(NormalizeInputReport(bytes, 1), [] {
    tduomenys d(63, 0);
    d[0] = 1;
    return d;
  }());
  EXPECT_EQ(NormalizeInputReport(bytes, 80), tduomenys(bytes, bytes + 63));
}

struct EnvironmentCase {
  const char* Value;  // nullptr: unset
  const char* Product;
};

TEST(HidBackend, TheEnvironmentChoosesTheSimulatedModule) {
  // The cases are an explicit product name used as given, "1" selecting the default simulated
  // product, and the variable unset selecting the hidapi transport.
  const EnvironmentCase cases[] = {{"RUX2 v.1135", "RUX2 v.1135"}, {"1", DefaultSimulatedProduct}, {nullptr, nullptr}};
  for (const EnvironmentCase& c : cases) {
    if (c.Value)
      setenv("RUX6_SIMULATED_MODULE", c.Value, 1);
    else
      unsetenv("RUX6_SIMULATED_MODULE");
    std::unique_ptr<HidTransport> transport = CreateTransportFromEnvironment();
    auto* simulated = dynamic_cast<SimulatedTransport*>(transport.get());
    if (!c.Product) {
      EXPECT_EQ(simulated, nullptr);
      EXPECT_NE(dynamic_cast<HidapiTransport*>(transport.get()), nullptr);
      continue;
    }
    ASSERT_NE(simulated, nullptr) << c.Value;
    // A simulated transport lists exactly one device, and its ids must pass IsRux.
    const std::vector<HidDeviceInfo> devices = simulated->Enumerate();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].ProductName.toStdString(), c.Product);
    EXPECT_TRUE(IsRux(devices[0]));
  }
  unsetenv("RUX6_SIMULATED_MODULE");
}

}  // namespace
