#pragma once
// The HID transport on Linux: hidapi (hidraw) for the module, libudev for device changes.
#include "HidTransport.h"

#include <memory>

class HidapiTransport : public HidTransport {
 public:
  HidapiTransport();
  ~HidapiTransport() override;

  void Start() override;
  std::vector<HidDeviceInfo> Enumerate() override;
  bool Open(const HidDeviceInfo& Device) override;
  QString OpenError() const override;
  void Close() override;
  bool IsOpen() const override;
  bool Write(const tduomenys& Report) override;

  // True when device changes arrive from udev, false when they come from polling.
  bool WatchesUdev() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};
