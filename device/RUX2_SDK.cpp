#include "RUX2_SDK.h"

#include "LinkTiming.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> Kind2Marks = {"ruxu.v4", "rux6u.v4", "rux6g", "ruxpg"};
constexpr std::array<std::string_view, 3> Kind1Marks = {"rux6", "ruxu", "ruxp"};
constexpr int32_t FirmwareWhenUnknown = 1133;
constexpr size_t FirmwareDigits = 4;
// Command codes below this one write a setting (each is its reply code minus $80).
constexpr uint8_t FirstServiceCommand = 0x40;
// Reports waiting while one is handled; a module is never that far ahead of the program.
constexpr size_t MaxWaitingReports = 4096;

std::string LowerCase(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

template <size_t N>
bool ContainsAny(const std::string& Text, const std::array<std::string_view, N>& Marks) {
  return std::any_of(Marks.begin(), Marks.end(),
                     [&](std::string_view m) { return Text.find(m) != std::string::npos; });
}

// Position just after the first "v." (case-sensitive), or npos.
size_t AfterVersionMark(const std::string& Product) {
  const size_t at = Product.find("v.");
  return at == std::string::npos ? at : at + 2;
}

struct FirmwareDigitsFound {
  std::string Digits;
  size_t End = 0;  // position after the last digit taken
};

FirmwareDigitsFound CollectFirmwareDigits(const std::string& Product, size_t From) {
  FirmwareDigitsFound found{{}, From};
  for (size_t i = From; i < Product.size() && found.Digits.size() < FirmwareDigits; ++i) {
    if (std::isdigit(static_cast<unsigned char>(Product[i]))) {
      found.Digits += Product[i];
      found.End = i + 1;
    }
  }
  return found;
}

std::string ToSingleByte(const QString& Text) { return Text.toLatin1().toStdString(); }

bool IsRuxModule(const HidDeviceInfo& Device) {
  return Device.VendorId == RuxVendorId &&
         std::find(std::begin(RuxProductIds), std::end(RuxProductIds), Device.ProductId) !=
             std::end(RuxProductIds);
}

// Events raised from the transport must never throw into the event loop.
template <typename Body>
void Guarded(const char* What, Body&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    qDebug() << "RUX link:" << What << "failed:" << e.what();
  } catch (...) {
    qDebug() << "RUX link:" << What << "failed";
  }
}

}  // namespace

uint8_t ModuleKindOf(const std::string& Product) {
  const std::string lower = LowerCase(Product);
  if (ContainsAny(lower, Kind2Marks)) return 2;
  if (ContainsAny(lower, Kind1Marks)) return 1;
  return 0;
}

int32_t FirmwareOf(const std::string& Product) {
  const size_t from = AfterVersionMark(Product);
  if (from == std::string::npos) return FirmwareWhenUnknown;
  const FirmwareDigitsFound found = CollectFirmwareDigits(Product, from);
  return found.Digits.empty() ? FirmwareWhenUnknown : std::stoi(found.Digits);
}

// The letter follows the firmware digits; a '.' elsewhere in the name does not count.
std::string FirmwareLetterOf(const std::string& Product) {
  const size_t from = AfterVersionMark(Product);
  if (from == std::string::npos) return {};
  const FirmwareDigitsFound found = CollectFirmwareDigits(Product, from);
  if (found.Digits.empty()) return {};
  for (size_t i = found.End; i < Product.size(); ++i)
    if (Product[i] >= 'a' && Product[i] <= 'z') return std::string(1, Product[i]);
  return {};
}

ProductInfo ParseProductString(const std::string& Product) {
  return {ModuleKindOf(Product), FirmwareOf(Product), FirmwareLetterOf(Product)};
}

TRUX2::TRUX2(QObject* Owner) : TRUX2(CreateTransportFromEnvironment(), Owner) {}

TRUX2::TRUX2(std::unique_ptr<HidTransport> Transport, QObject* Owner) : QObject(Owner) {
  FCreating = true;
  FBusy = false;
  FSerialNumber.clear();
  FProductName.clear();
  FController = std::move(Transport);
  InstallControllerHandlers();
  FCreating = false;

  FWatchdogTimer = new QTimer(this);
  FWatchdogTimer->setInterval(LinkTiming().WatchdogMs);
  connect(FWatchdogTimer, &QTimer::timeout, this,
          [this] { Guarded("watchdog", [this] { HandleWatchdogTick(); }); });

  FOpenRetryTimer = new QTimer(this);
  FOpenRetryTimer->setSingleShot(true);
  connect(FOpenRetryTimer, &QTimer::timeout, this,
          [this] { Guarded("open retry", [this] { HandleDeviceChange(); }); });

  if (FController) FController->Start();
}

TRUX2::~TRUX2() {
  FWatchdogTimer->stop();
  FInputAttached = false;
  if (FController) {
    FController->OnReport = nullptr;
    FController->OnDeviceChange = nullptr;
    FController->OnUnplug = nullptr;
    FController->Close();
  }
}

void TRUX2::InstallControllerHandlers() {
  if (!FController) return;
  FController->OnDeviceChange = [this] { Guarded("device change", [this] { HandleDeviceChange(); }); };
  FController->OnUnplug = [this](const HidDeviceInfo& Device) {
    Guarded("unplug", [&] { HandleUnplug(Device); });
  };
  FController->OnReport = [this](const tduomenys& Data) {
    if (FInputAttached) TakeInputReport(Data);
  };
}

void TRUX2::HandleDeviceChange() {
  if (FCreating || FDevice) return;
  OpenFirstMatching(FController->Enumerate());
  if (OnLookedForModule) OnLookedForModule(this);
}

// The last matching device found becomes the module, as one enumeration would leave it;
// only that one is opened. A device that will not open is passed over, said and tried
// again later: installing a udev rule changes no device list.
bool TRUX2::OpenFirstMatching(const std::vector<HidDeviceInfo>& Devices) {
  QString failure;
  for (auto it = Devices.rbegin(); it != Devices.rend(); ++it) {
    if (!IsRuxModule(*it)) continue;
    if (!FController->Open(*it)) {
      const QString given = FController->OpenError();
      const QString reason = given.isEmpty() ? QStringLiteral("the system gave no reason") : given;
      if (reason != FOpenFailure)  // said once, not on every retry
        qDebug().noquote() << "RUX link: cannot open module" << QString::fromStdString(it->Path) << "-" << reason
                           << "- check the access rights of its hidraw node (udev rule)";
      if (failure.isEmpty()) failure = reason;
      continue;
    }
    FOpenRetryTimer->stop();
    ReportOpenFailure({});
    FDevice = *it;
    Guarded("connect", [this] { DoConnected(); });
    FInputAttached = true;
    return true;
  }
  ReportOpenFailure(failure);
  if (!failure.isEmpty()) FOpenRetryTimer->start(LinkTiming().OpenRetryMs);
  return false;
}

void TRUX2::ReportOpenFailure(const QString& Reason) {
  if (Reason == FOpenFailure) return;
  FOpenFailure = Reason;
  if (OnOpenFailed) OnOpenFailed(this, Reason);
}

void TRUX2::HandleUnplug(const HidDeviceInfo& Device) {
  if (!IsRuxModule(Device) || !FDevice || FDevice->Path != Device.Path) return;
  FInputAttached = false;
  FWaitingReports.clear();
  FDevice.reset();
  FController->Close();
  Guarded("disconnect", [this] { DoDisconnected(); });
}

void TRUX2::DoConnected() {
  FConnected = true;
  FSkipFirst = true;
  FSentSinceConnect = false;
  FLastSeq = -1;
  FLastUsartSeq = -1;
  FSerialNumber = ToSingleByte(FDevice->SerialNumber);
  FProductName = ToSingleByte(FDevice->ProductName);
  const ProductInfo info = ParseProductString(FProductName);
  FModuleKind = info.ModuleKind;
  FFirmware = info.Firmware;
  FFirmwareSuffix = info.FirmwareSuffix;
  if (OnConnect) OnConnect(this);
}

void TRUX2::DoDisconnected() {
  ++FDepartures;
  FConnected = false;
  FMonitoring = false;
  FError = false;
  FBusy = false;
  FSerialNumber.clear();
  FProductName.clear();
  FFirmware = 0;
  if (OnDisconnect) OnDisconnect(this);
}

void TRUX2::BindToAttachedModule() {
  FBound = true;
  FBoundDepartures = FDepartures;
  FBoundWriteFailed = !FConnected;
}

void TRUX2::Unbind() { FBound = false; }

bool TRUX2::BoundModuleLeft() const { return FBound && (FBoundWriteFailed || FDepartures != FBoundDepartures); }

void TRUX2::SendReport(const tduomenys& Payload) {
  if (!FConnected || FClosing || !FDevice || !FController || BoundModuleLeft()) return;
  FBusy = true;
  FSentSinceConnect = true;
  // The watchdog of a read that has ended still fires once and sends $41; that must not
  // land among the commands of a write, which ends with its own $41.
  if (!Payload.empty() && Payload[0] < FirstServiceCommand && !FReadingAll) FWatchdogTimer->stop();
  tduomenys report(OutputReportSize, 0);
  CopyBytes(report, Payload, 1, 0, ReportPayloadSize);
  // The device is gone before its departure is told: nothing more of the bound run goes out.
  if (!FController->Write(report) && FBound) FBoundWriteFailed = true;
}

void TRUX2::HandleInputReport(const tduomenys& Data) {
  const tduomenys D = NormalizeInputReport(Data.data(), Data.size());
  FBusy = D[0] & 0x80;
  FError = D[0] & 0x40;
  FMonitoring = D[0] & 0x20;
  FPasswordRequired = D[0] & 0x10;
  ++FReportCount;
  try {
    const bool statusReport = FMonitoring && FModuleKind != 2;
    if (statusReport) ProcessStatus(D, 0);
    const int seq = D[0] & 3;
    if (seq != FLastSeq) {
      FLastSeq = seq;
      // The first report after connecting only sets the baseline of the sequence, unless
      // it is the reply to a request: a module may send nothing before it is asked.
      const bool baseline = FSkipFirst && (statusReport || !FSentSinceConnect);
      if (!baseline || FModuleKind == 2) ProcessResponse(D);
    }
    FSkipFirst = false;
  } catch (const std::exception& e) {
    qDebug() << "RUX link: input report dropped:" << e.what();
  } catch (...) {
    qDebug() << "RUX link: input report dropped";
  }
}

void TRUX2::TakeInputReport(const tduomenys& Data) {
  if (FHandlingReport) {
    if (FWaitingReports.size() < MaxWaitingReports) FWaitingReports.push_back(Data);
    return;
  }
  const QPointer<TRUX2> alive(this);  // a handler may close the window that owns the link
  FHandlingReport = true;
  HandleInputReport(Data);
  while (alive && FInputAttached && !FWaitingReports.empty()) {
    const tduomenys next = std::move(FWaitingReports.front());
    FWaitingReports.pop_front();
    HandleInputReport(next);
  }
  if (alive) FHandlingReport = false;
}

void TRUX2::ProcessStatus(const tduomenys& Report, int Base) {
  const tduomenys R = NormalizeInputReport(Report.data(), Report.size());
  const size_t b = static_cast<size_t>(std::clamp(Base, 0, 1));
  if (OnState)
    OnState(this, R[b + 1], R[b + 2], R[b + 3], static_cast<uint16_t>(R[b + 4] * 256 + R[b + 5]),
            R[b + 6], R[b + 7]);
  if (!OnUsart) return;
  const uint8_t flags = R[b + 8];
  const size_t room = InputReportDataSize - (b + 10);
  const size_t length = std::min<size_t>(R[b + 9], room);
  if ((flags & 3) == FLastUsartSeq || length == 0) return;
  FLastUsartSeq = flags & 3;
  const std::string output(R.begin() + static_cast<std::ptrdiff_t>(b + 10),
                           R.begin() + static_cast<std::ptrdiff_t>(b + 10 + length));
  OnUsart(this, output, (flags & 0x40) == 0);
}
