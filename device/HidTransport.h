#pragma once
// What the device link needs from the USB HID layer. Two implementations: hidapi
// (HidapiTransport.h) and the simulated module (SimulatedModule.h).
#include "mytypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct HidDeviceInfo {
  std::string Path;  // identifies the device while it stays plugged in
  uint16_t VendorId = 0;
  uint16_t ProductId = 0;
  uint16_t Release = 0;
  QString ProductName;
  QString SerialNumber;
};

// Data bytes of an input report after its report ID.
inline constexpr size_t InputReportDataSize = 63;
// Bytes of an output report, report ID included.
inline constexpr size_t OutputReportSize = 64;

// One open device at a time. Every callback runs on the GUI thread, in the order the
// reports arrived; nothing is delivered from inside a call to the transport.
class HidTransport {
 public:
  virtual ~HidTransport() = default;

  // Begins watching for device changes and posts one initial OnDeviceChange.
  virtual void Start() = 0;
  virtual std::vector<HidDeviceInfo> Enumerate() = 0;
  // Closes the device open before; false when the device cannot be opened.
  virtual bool Open(const HidDeviceInfo& Device) = 0;
  // Why the last Open failed, as the platform says it; empty when it gave no reason.
  virtual QString OpenError() const { return {}; }
  // Reports of a closed device that are still on their way are dropped.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Writes one output report (report ID first) to the open device.
  virtual bool Write(const tduomenys& Report) = 0;

  // The data bytes of one input report of the open device (normally 63).
  std::function<void(const tduomenys& Data)> OnReport;
  // The list of present devices changed.
  std::function<void()> OnDeviceChange;
  // The open device left; it has been closed already.
  std::function<void(const HidDeviceInfo& Device)> OnUnplug;
};

// Pads with zeros or cuts an input report to InputReportDataSize data bytes.
tduomenys NormalizeInputReport(const uint8_t* Data, size_t Size);

// The simulated module when RUX6_SIMULATED_MODULE is set (its value the USB product
// string, "1" for a default; further RUX6_SIM_* variables shape it), otherwise hidapi.
std::unique_ptr<HidTransport> CreateTransportFromEnvironment();
