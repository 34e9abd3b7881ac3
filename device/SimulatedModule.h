#pragma once
// A RUX module in software, behind the same transport interface as the real one.
// It answers the command set from a settings store, sends status reports and modem
// traffic, live log records and compact-log blocks, and can be told to misbehave.
// Every report it sends is queued: nothing arrives from inside a write.
#include "HidTransport.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* DefaultSimulatedProduct = "RUX6G v.141c";
inline constexpr const char* DefaultSimulatedSerial = "SIM000001";

class SimulatedTransport;

// One-shot faults; each applies to the next reply (not to status reports).
enum class SimFault {
  DropReply,       // the reply is never sent
  RepeatSequence,  // the reply carries the previous sequence number
  OtherIndex,      // an indexed reply carries the record two indexes further on
  UnknownCode,     // the reply code becomes $99
  ShortReport,     // only the first 5 bytes arrive
  LongReport,      // 80 bytes arrive
};

struct SimStatusFields {
  uint8_t MC55iFlags = 0x01;
  uint8_t MC55iCR = 0x02;
  uint8_t MC55iSR = 0x03;
  uint16_t TCPSR = 0x0405;
  uint8_t OutBufMessCount = 6;
  uint8_t SentCounter = 7;
};

class SimulatedModule {
 public:
  SimulatedModule(SimulatedTransport& Bus, std::string Path, std::string Product, std::string Serial);

  HidDeviceInfo Info() const;
  uint8_t Kind() const { return kind_; }
  int Firmware() const { return firmware_; }

  // Presence.
  void Plug();
  void Unplug();
  bool Plugged() const { return plugged_; }
  void SetOpenable(bool Openable) { openable_ = Openable; }
  bool Openable() const { return openable_; }

  // Status byte and status reports.
  void SetPasswordRequired(bool Required);
  bool PasswordRequired() const { return passwordRequired_; }
  void SetBusyBit(bool On) { busy_ = On; }
  void SetErrorBit(bool On) { error_ = On; }
  bool Monitoring() const { return monitoring_; }
  // The sequence number of the last reply; the next reply carries Seq + 1.
  void SetSequence(int Seq) { seq_ = Seq & 3; }
  void SetStatusFields(const SimStatusFields& Fields) { status_ = Fields; }
  void SendStatusReport();
  // One modem-traffic line, sent at once in a status report (a longer line in parts).
  void PushModemTraffic(const std::string& Text, bool OutGoing);
  void SetModemAnswer(const std::string& Text) { modemAnswer_ = Text; }

  // Unsolicited live log record ($A4, 61 bytes, padded or cut).
  void PushLiveRecord(const tduomenys& Record);
  // Any reply, as it stands: Data is D[2] onward.
  void PushReply(uint8_t Code, const tduomenys& Data);

  // Settings store, keyed by reply code and index; Record is the reply from D[2] on.
  void SetRecord(uint8_t Code, uint8_t Idx, const tduomenys& Record);
  tduomenys Record(uint8_t Code, uint8_t Idx) const;
  void SetRecordText(uint8_t Code, uint8_t Idx, const std::string& Text);

  // Which requests it answers (its kind and firmware decide, tests may change it).
  bool Knows(uint8_t Code) const { return known_.count(Code) != 0; }
  void SetKnown(uint8_t Code, bool Known);
  // Network names ($46 records) that a scan leaves in the store.
  void SetScanResults(const std::vector<tduomenys>& Records) { scanResults_ = Records; }
  // Compact-log blocks ('K' replies, 61 bytes each) and the block sent after the last.
  void SetCompactLog(const std::vector<tduomenys>& Blocks, const tduomenys& EndBlock);

  void InjectFault(SimFault Fault) { faults_.push_back(Fault); }
  // Unplugs itself once Count more replies have gone out.
  void UnplugAfterReplies(int Count) { unplugAfter_ = Count; }

  // Every output report received (64 bytes each), oldest first.
  const std::vector<tduomenys>& Outputs() const { return outputs_; }
  // (code, payload byte 1) of each output report.
  std::vector<std::pair<uint8_t, uint8_t>> Commands() const;
  void ClearOutputs() { outputs_.clear(); }

  // Transport side.
  void Opened();
  void Receive(const tduomenys& Report);

 private:
  friend struct SimCommands;
  void Seed();
  void LearnCommandSet();
  uint8_t StatusByte(bool StatusReport) const;
  int NextSeq();
  void SendReply(uint8_t Code, tduomenys Data);
  void SendRaw(tduomenys Report);
  void AnswerRequest(uint8_t Code, uint8_t Idx);
  void StoreWrite(uint8_t Code, const tduomenys& Payload);
  int HighestIndex(uint8_t Code) const;
  void Login(const tduomenys& Payload);
  void Scan();
  void EchoModemCommand(const tduomenys& Payload);
  void SendLogBlock();

  SimulatedTransport& bus_;
  std::string path_, product_, serial_;
  uint8_t kind_ = 0;
  int firmware_ = 0;
  bool plugged_ = true;
  bool openable_ = true;
  bool passwordRequired_ = false;
  bool busy_ = false;
  bool error_ = false;
  bool monitoring_ = true;
  int seq_ = 0;
  int usartSeq_ = 0;
  SimStatusFields status_;
  std::string modemAnswer_ = "OK";
  std::map<std::pair<uint8_t, uint8_t>, tduomenys> store_;
  std::set<uint8_t> known_;
  std::vector<tduomenys> scanResults_;
  std::vector<tduomenys> logBlocks_;
  tduomenys logEnd_;
  size_t logCursor_ = 0;
  std::deque<SimFault> faults_;
  std::optional<int> unplugAfter_;
  std::vector<tduomenys> outputs_;
};

class SimulatedTransport : public HidTransport {
 public:
  SimulatedTransport();
  ~SimulatedTransport() override;

  // A plugged module; the reference stays valid as long as the transport.
  SimulatedModule& AddModule(const std::string& Product = DefaultSimulatedProduct,
                             const std::string& Serial = DefaultSimulatedSerial);
  // The open module, if any.
  SimulatedModule* OpenModule() const { return open_; }
  // Status reports every Ms while the open module monitors; 0 = only on demand.
  void SetStatusInterval(int Ms);

  void Start() override;
  std::vector<HidDeviceInfo> Enumerate() override;
  bool Open(const HidDeviceInfo& Device) override;
  void Close() override;
  bool IsOpen() const override { return open_ != nullptr; }
  bool Write(const tduomenys& Report) override;

  // Module side.
  // Reports and actions of the open module run one at a time, in order, later.
  void Enqueue(const SimulatedModule& From, tduomenys Report);
  void EnqueueAction(const SimulatedModule& From, std::function<void()> Action);
  void ModulePlugged();
  void ModuleUnplugged(SimulatedModule& Module);
  void Post(std::function<void()> Call);

 private:
  void DeliverNext();

  QObject context_;
  QTimer delivery_;
  QTimer statusTimer_;
  std::vector<std::unique_ptr<SimulatedModule>> modules_;
  SimulatedModule* open_ = nullptr;
  std::deque<std::function<void()>> queue_;
};

// A transport with one plugged simulated module.
std::unique_ptr<SimulatedTransport> MakeSimulatedTransport(const std::string& Product,
                                                           SimulatedModule** Module = nullptr);
