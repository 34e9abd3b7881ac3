/*
 * Serves the HidTransport interface through hidapi on Linux. While a device is open, a HidReader
 * thread blocks in hid_read_timeout and hands each report to PostFromReader, which queues it onto
 * guiContext tagged with the generation current at Open. Open and Close bump the generation, so a
 * report from an earlier opening is dropped when it arrives. Device changes come from a udev
 * monitor on hidraw when udev runs, and from a poll timer otherwise. Both call CheckDevices, which
 * compares a fresh enumeration with lastSeen.
 */
#include "HidapiTransport.h"

#include "LinkTiming.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <hidapi/hidapi.h>
#include <libudev.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// stop_ is looked at only between reads, so stopping a reader waits up to this long.
constexpr int ReadTimeoutMs = 100;
// hidraw strips a zero report ID: a read gives the data bytes; room for a longer report.
constexpr size_t ReadBufferSize = 256;

QString WideText(const wchar_t* Text) { return Text ? QString::fromWCharArray(Text) : QString(); }

// Only path and IDs are compared, position by position: a changed name or serial alone announces
// nothing, and a reordered enumeration counts as a change.
bool SameDevices(const std::vector<HidDeviceInfo>& A, const std::vector<HidDeviceInfo>& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](const HidDeviceInfo& a, const HidDeviceInfo& b) {
                      return a.Path == b.Path && a.VendorId == b.VendorId && a.ProductId == b.ProductId;
                    });
}

bool Contains(const std::vector<HidDeviceInfo>& Devices, const std::string& Path) {
  return std::any_of(Devices.begin(), Devices.end(),
                     [&](const HidDeviceInfo& d) { return d.Path == Path; });
}

}  // namespace

// Reads one open device on a thread of its own and posts every report to the GUI thread.
class HidReader {
 public:
  using Post = std::function<void(tduomenys Data, bool Failed)>;

  HidReader(hid_device* Device, Post ToGuiThread)
      : device_(Device), post_(std::move(ToGuiThread)), thread_([this] { Run(); }) {}
  ~HidReader() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run() {
    uint8_t buffer[ReadBufferSize];
    while (!stop_) {
      const int read = hid_read_timeout(device_, buffer, sizeof buffer, ReadTimeoutMs);
      // On a failed read the thread posts one failure and ends by itself; the destructor's join
      // then returns at once.
      if (read < 0) {
        post_({}, true);
        return;
      }
      // Zero is a timeout with no report; the loop goes round to look at stop_ again.
      if (read > 0) post_(NormalizeInputReport(buffer, static_cast<size_t>(read)), false);
    }
  }

  hid_device* device_;
  Post post_;
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: starts once the members above exist
};

struct HidapiTransport::Impl {
  HidapiTransport& owner;
  QObject guiContext;  // queued calls land here; its end drops those still waiting
  hid_device* device = nullptr;
  HidDeviceInfo openInfo;
  QString openError;
  std::unique_ptr<HidReader> reader;
  uint64_t generation = 0;  // changes with every open and close; GUI thread only
  // The list as last announced; CheckDevices announces only when an enumeration differs from it.
  std::vector<HidDeviceInfo> lastSeen;

  udev* udevContext = nullptr;
  udev_monitor* monitor = nullptr;
  std::unique_ptr<QSocketNotifier> notifier;
  QTimer pollTimer;

  explicit Impl(HidapiTransport& Owner) : owner(Owner) {}

  ~Impl() {
    // The notifier goes before the monitor whose descriptor it watches is released.
    notifier.reset();
    if (monitor) udev_monitor_unref(monitor);
    if (udevContext) udev_unref(udevContext);
  }

  bool StartUdevMonitor() {
    udevContext = udev_new();
    if (!udevContext) return false;
    udev_queue* queue = udev_queue_new(udevContext);
    const bool active = queue && udev_queue_get_udev_is_active(queue);
    if (queue) udev_queue_unref(queue);
    // A udev that is not running counts as unavailable, so Start falls back to polling.
    if (!active) return false;
    monitor = udev_monitor_new_from_netlink(udevContext, "udev");
    // On failure here udevContext and monitor stay set; the destructor releases them.
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0)
      return false;
    notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &guiContext, [this] {
      // The event is read only to empty the socket; what changed is found by enumerating anew.
      if (udev_device* dev = udev_monitor_receive_device(monitor)) udev_device_unref(dev);
      CheckDevices();
    });
    return true;
  }

  void StartPolling() {
    pollTimer.setInterval(LinkTiming().DevicePollMs);
    QObject::connect(&pollTimer, &QTimer::timeout, &guiContext, [this] { CheckDevices(); });
    pollTimer.start();
  }

  // The open device first leaves (if it did), then the changed list is announced.
  void CheckDevices() {
    std::vector<HidDeviceInfo> present = owner.Enumerate();
    if (device && !Contains(present, openInfo.Path)) DeviceLeft();
    if (SameDevices(present, lastSeen)) return;
    lastSeen = std::move(present);
    if (owner.OnDeviceChange) owner.OnDeviceChange();
  }

  void DeviceLeft() {
    // Copied because OnUnplug may call Open, which overwrites openInfo.
    const HidDeviceInfo left = openInfo;
    owner.Close();
    if (owner.OnUnplug) owner.OnUnplug(left);
  }

  void PostFromReader(uint64_t Generation, tduomenys Data, bool Failed) {
    QMetaObject::invokeMethod(
        &guiContext,
        [this, Generation, Data = std::move(Data), Failed] {
          if (Generation != generation) return;  // the port was closed meanwhile
          if (Failed) {
            ReadFailed();
          } else if (owner.OnReport) {
            owner.OnReport(Data);
          }
        },
        Qt::QueuedConnection);
  }

  // A device that cannot be read any more counts as unplugged; a fresh look at the
  // device list lets the link open it again if it is still there. The look is announced
  // whatever it finds, so the link always looks again after the unplug.
  void ReadFailed() {
    qDebug().noquote() << "HID: reading" << QString::fromStdString(openInfo.Path) << "failed";
    DeviceLeft();
    // Queued, so the fresh look runs after the current report's handling has returned.
    QMetaObject::invokeMethod(
        &guiContext,
        [this] {
          lastSeen = owner.Enumerate();
          if (owner.OnDeviceChange) owner.OnDeviceChange();
        },
        Qt::QueuedConnection);
  }
};

HidapiTransport::HidapiTransport() : d(std::make_unique<Impl>(*this)) { hid_init(); }

// Close joins the reader while Impl still exists, since the thread posts through a pointer to it.
HidapiTransport::~HidapiTransport() { Close(); }

void HidapiTransport::Start() {
  if (!d->StartUdevMonitor()) {
    qDebug() << "HID: udev not available, polling for device changes";
    d->StartPolling();
  }
  // Set before the first announcement, so the first CheckDevices compares against the present
  // list, not an empty one.
  d->lastSeen = Enumerate();
  QMetaObject::invokeMethod(
      &d->guiContext, [this] { if (OnDeviceChange) OnDeviceChange(); }, Qt::QueuedConnection);
}

bool HidapiTransport::WatchesUdev() const { return d->notifier != nullptr; }

std::vector<HidDeviceInfo> HidapiTransport::Enumerate() {
  std::vector<HidDeviceInfo> devices;
  hid_device_info* list = hid_enumerate(0, 0);
  for (hid_device_info* it = list; it; it = it->next) {
    devices.push_back({it->path ? it->path : "", it->vendor_id, it->product_id, it->release_number,
                       WideText(it->product_string), WideText(it->serial_number)});
  }
  hid_free_enumeration(list);
  return devices;
}

bool HidapiTransport::Open(const HidDeviceInfo& Device) {
  Close();
  hid_device* device = hid_open_path(Device.Path.c_str());
  // The reason is read only for a failed open; a success clears the previous one.
  d->openError = device ? QString() : WideText(hid_error(nullptr));
  if (!device) return false;
  d->device = device;
  d->openInfo = Device;
  const uint64_t generation = ++d->generation;
  // The generation is captured by value; after a later Close or Open the posted reports carry an
  // old number and are dropped.
  d->reader = std::make_unique<HidReader>(device, [impl = d.get(), generation](tduomenys Data, bool Failed) {
    impl->PostFromReader(generation, std::move(Data), Failed);
  });
  return true;
}

QString HidapiTransport::OpenError() const { return d->openError; }

void HidapiTransport::Close() {
  // Bumped before the reader is stopped, so whatever it posts while stopping is dropped on
  // arrival.
  ++d->generation;
  d->reader.reset();
  if (d->device) hid_close(d->device);
  d->device = nullptr;
}

bool HidapiTransport::IsOpen() const { return d->device != nullptr; }

bool HidapiTransport::Write(const tduomenys& Report) {
  if (!d->device) return false;
  // A 10-byte report goes out as its 10 bytes and 54 zeros; success only when hid_write takes all
  // 64.
  tduomenys report(OutputReportSize, 0);
  std::copy_n(Report.begin(), std::min(Report.size(), report.size()), report.begin());
  return hid_write(d->device, report.data(), report.size()) == static_cast<int>(report.size());
}
