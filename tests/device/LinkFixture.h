#pragma once
// A real TRUX2 on a simulated module, with the link's intervals shortened.
#include "LinkTiming.h"
#include "RUX2_SDK.h"
#include "SimulatedModule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <functional>
#include <set>
#include <vector>
#include <memory>
#include <string>

// Runs the event loop until Done holds or TimeoutMs passed; returns Done().
inline bool RunUntil(const std::function<bool()>& Done, int TimeoutMs = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!Done() && clock.elapsed() < TimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return Done();
}

// Runs the event loop for Ms milliseconds.
inline void Pump(int Ms) { RunUntil([] { return false; }, Ms); }

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() : saved_(LinkTiming()) { LinkTiming().WatchdogMs = 300; }
  ~LinkTest() override { LinkTiming() = saved_; }

  // A link whose transport carries one simulated module; waits until it is attached.
  void Attach(const std::string& Product) {
    link = std::make_unique<TRUX2>(MakeSimulatedTransport(Product, &module));
    ASSERT_TRUE(RunUntil([this] { return link->FConnected; }));
    ASSERT_TRUE(RunUntil([this] { return link->FMonitoring; }));  // its first status report
  }

  SimulatedModule* module = nullptr;
  std::unique_ptr<TRUX2> link;

 private:
  TLinkTiming saved_;
};

// A transport the test drives by hand: it presents the devices given, opens them on
// request (unless told not to), keeps every report written and never answers.
class ScriptedTransport : public HidTransport {
 public:
  explicit ScriptedTransport(std::vector<HidDeviceInfo> Devices) : devices(std::move(Devices)) {}

  void Start() override { ++starts; }
  std::vector<HidDeviceInfo> Enumerate() override { return devices; }
  bool Open(const HidDeviceInfo& Device) override {
    openAttempts.push_back(Device.Path);
    if (unopenable.count(Device.Path)) return false;
    open = Device.Path;
    return true;
  }
  QString OpenError() const override { return openError; }
  void Close() override { open.clear(); }
  bool IsOpen() const override { return !open.empty(); }
  bool Write(const tduomenys& Report) override {
    if (refuseWrites) return false;
    writes.push_back(Report);
    return true;
  }

  std::vector<HidDeviceInfo> devices;
  std::set<std::string> unopenable;
  QString openError;  // the reason a refused open gives
  std::vector<std::string> openAttempts;
  std::string open;
  std::vector<tduomenys> writes;
  bool refuseWrites = false;  // as a device already gone whose departure is not told yet
  int starts = 0;
};

inline HidDeviceInfo RuxDevice(const std::string& Path, const std::string& Product,
                               uint16_t ProductId = 0x5255) {
  return {Path, RuxVendorId, ProductId, 1, QString::fromStdString(Product), "SN-" + QString::fromStdString(Path)};
}

// A link that also notes every read-all step it is asked to take.
class StepRecordingLink : public TRUX2 {
 public:
  using TRUX2::TRUX2;
  void ReadAllStep(uint8_t Code, uint8_t Idx) override {
    steps.emplace_back(Code, Idx);
    TRUX2::ReadAllStep(Code, Idx);
  }
  std::vector<std::pair<uint8_t, uint8_t>> steps;
};

// A link on a scripted transport holding one module with Product, already attached.
struct ScriptedLink {
  explicit ScriptedLink(const std::string& Product) {
    auto owned = std::make_unique<ScriptedTransport>(std::vector<HidDeviceInfo>{RuxDevice("hid:1", Product)});
    transport = owned.get();
    link = std::make_unique<StepRecordingLink>(std::move(owned));
    transport->OnDeviceChange();
  }
  // One input report: Status byte, then the bytes given from D[1] on.
  void Report(uint8_t Status, std::initializer_list<uint8_t> Rest = {}) {
    tduomenys data{Status};
    data.insert(data.end(), Rest.begin(), Rest.end());
    transport->OnReport(data);
  }
  ScriptedTransport* transport;
  std::unique_ptr<StepRecordingLink> link;
};

// Bytes as text: printable characters as they are, others as \xNN.
inline std::string Shown(const std::string& Bytes) {
  std::string out;
  for (unsigned char c : Bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}
inline std::string Shown(const tduomenys& Bytes) { return Shown(std::string(Bytes.begin(), Bytes.end())); }

// Assigns every event of the link; each raised event appends one line to Lines.
// The recorded events without the status reports.
inline std::vector<std::string> WithoutStatus(const std::vector<std::string>& Events) {
  std::vector<std::string> out;
  std::copy_if(Events.begin(), Events.end(), std::back_inserter(out),
               [](const std::string& e) { return e.rfind("OnState", 0) != 0; });
  return out;
}

inline void RecordAllEvents(TRUX2& Link, std::vector<std::string>& Lines) {
  auto text = [&Lines](const char* Name) {
    return [&Lines, Name](QObject*, const std::string& s) { Lines.push_back(std::string(Name) + " " + Shown(s)); };
  };
  auto bytes = [&Lines](const char* Name) {
    return [&Lines, Name](QObject*, const tduomenys& d) {
      Lines.push_back(std::string(Name) + " " + std::to_string(d.size()) + ":" + Shown(d));
    };
  };
  auto number = [&Lines](const char* Name) {
    return [&Lines, Name](QObject*, auto v) { Lines.push_back(std::string(Name) + " " + std::to_string(v)); };
  };
  auto phrase = [&Lines](const char* Name) {
    return [&Lines, Name](QObject*, uint8_t Idx, const std::string& s) {
      Lines.push_back(std::string(Name) + " " + std::to_string(Idx) + " " + Shown(s));
    };
  };
  auto phone = [&Lines](const char* Name) {
    return [&Lines, Name](QObject*, uint8_t Idx, uint8_t CR, const std::string& s) {
      Lines.push_back(std::string(Name) + " " + std::to_string(Idx) + " " + std::to_string(CR) + " " + Shown(s));
    };
  };
  Link.OnMLCEvent = bytes("OnMLCEvent");
  Link.OnConnect = [&Lines](QObject*) { Lines.push_back("OnConnect"); };
  Link.OnDisconnect = [&Lines](QObject*) { Lines.push_back("OnDisconnect"); };
  Link.OnConnectionString3 = text("OnConnectionString3");
  Link.OnConnectionString2 = text("OnConnectionString2");
  Link.OnConnectionString = text("OnConnectionString");
  Link.OnUSBPassword = text("OnUSBPassword");
  Link.OnRUXOwnerName = text("OnRUXOwnerName");
  Link.OnReserveAccount = text("OnReserveAccount");
  Link.OnAPN = text("OnAPN");
  Link.OnUserName = text("OnUserName");
  Link.OnPassword = text("OnPassword");
  Link.OnState = [&Lines](QObject*, uint8_t f, uint8_t cr, uint8_t sr, uint16_t tcpsr, uint8_t out, uint8_t sent) {
    Lines.push_back("OnState " + std::to_string(f) + " " + std::to_string(cr) + " " + std::to_string(sr) + " " +
                    std::to_string(tcpsr) + " " + std::to_string(out) + " " + std::to_string(sent));
  };
  Link.OnUsart = [&Lines](QObject*, const std::string& s, bool OutGoing) {
    Lines.push_back(std::string("OnUsart ") + (OutGoing ? ">> " : "<< ") + Shown(s));
  };
  Link.OnTCPCR = number("OnTCPCR");
  Link.OnRUX2CR = number("OnRUX2CR");
  Link.OnPhoneNumber = phone("OnPhoneNumber");
  Link.OnSMSPhrase = phrase("OnSMSPhrase");
  Link.OnHelpText = phrase("OnHelpText");
  Link.OnSMSPSTNCR = number("OnSMSPSTNCR");
  Link.OnTCPServerPort = number("OnTCPServerPort");
  Link.OnAdditionalSMSText = [&Lines](QObject*, int32_t Idx, const std::string& s) {
    Lines.push_back("OnAdditionalSMSText " + std::to_string(Idx) + " " + Shown(s));
  };
  Link.OnModemData = text("OnModemData");
  Link.OnSIMpin = text("OnSIMpin");
  Link.OnHeartBeatEventId = number("OnHeartBeatEventId");
  Link.OnPhoneNumberAdditionalCR = phone("OnPhoneNumberAdditionalCR");
  Link.OnAES128Key = phrase("OnAES128Key");
  Link.OnAlarmSettings = bytes("OnAlarmSettings");
  Link.OnNetworkNames = bytes("OnNetworkNames");
  Link.OnSelectedNetwork = bytes("OnSelectedNetwork");
  Link.OnTCPUser = bytes("OnTCPUser");
  Link.OnNetworkPriority = bytes("OnNetworkPriority");
  Link.OnKeybusData = bytes("OnKeybusData");
  Link.OnRemoteServSettings = bytes("OnRemoteServSettings");
  Link.OnRemoteServConnString = bytes("OnRemoteServConnString");
  Link.OnRemoteServEncryptionKey = bytes("OnRemoteServEncryptionKey");
  Link.OnVoiceString = bytes("OnVoiceString");
  Link.OnModuleCr2 = bytes("OnModuleCr2");
  Link.OnVP45Phrase = phrase("OnVP45Phrase");
  Link.OnSMSBackupPhoneNumber = phone("OnSMSBackupPhoneNumber");
}
