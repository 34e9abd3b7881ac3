#pragma once
// A RUX module in software, behind the same transport interface as the real one.
// It answers the command set from a settings store, sends status reports and modem
// traffic, live log records and compact-log blocks, and can be told to misbehave.
// Every report it sends is queued: nothing arrives from inside a write.
#include "HidTransport.h"
#include "SimulatedLiveRecords.h"

#include <QObject>
#include <QElapsedTimer>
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

// How a simulated module behaves: the program takes these from the environment
// (SimOptionsFromEnvironment), tests set them directly.
struct SimModuleOptions {
  std::string Product = DefaultSimulatedProduct;
  std::string Serial = DefaultSimulatedSerial;
  uint16_t ProductId = 0x5255;
  int ReplyDelayMs = 0;   // from a command to its reply
  int StatusDelayMs = 0;  // from the event that makes a status report to its arrival
  bool SilentOnAttach = false;  // sends nothing until it is asked something
  std::optional<std::string> Password;  // locked until this USB password is given
  int ReadErrorAfterReplies = 0;  // reading the device fails once after so many replies; 0: never
  int UnplugAfterReplies = 0;     // unplugged after so many replies; 0: never
  // Unplugged once it has taken so many write commands, and plugged in again
  // ReplugDelayMs later, as a loose cable during Save; 0: never.
  int ReplugAfterWrites = 0;
  int ReplugDelayMs = 2000;
  // Set: what is plugged in again is another module, of this USB serial number, with
  // settings of its own.
  std::optional<std::string> ReplugSerial;
  int ReadErrorAfterWrites = 0;  // reading it fails once after it has taken so many write commands; 0: never
  int LiveRecordsPerSecond = 0;   // live log records sent while it monitors; 0: none
};

// Reads the RUX6_SIM_* variables through Env (name to value, empty when unset) on top of
// the product string given. A value that makes no sense is left at its default and
// named in Problems.
SimModuleOptions SimOptionsFromEnvironment(const std::string& Product,
                                           const std::function<std::string(const char*)>& Env,
                                           std::vector<std::string>* Problems = nullptr);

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
  SimulatedModule(SimulatedTransport& Bus, std::string Path, SimModuleOptions Options);

  HidDeviceInfo Info() const;
  uint8_t Kind() const { return kind_; }
  int Firmware() const { return firmware_; }

  // Delays of the reports it sends, in milliseconds.
  void SetReplyDelay(int Ms) { options_.ReplyDelayMs = Ms; }
  void SetStatusDelay(int Ms) { options_.StatusDelayMs = Ms; }
  int ReplyDelay() const { return options_.ReplyDelayMs; }
  int StatusDelay() const { return options_.StatusDelayMs; }
  // A silent module sends no status report when it is opened.
  void SetSilentOnAttach(bool Silent) { options_.SilentOnAttach = Silent; }
  // Locks the module with this USB password.
  void Lock(const std::string& Password);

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
  // Sends PerSecond records of the fixed-seed mix (SimLiveRecordMix) each second while it is
  // open, monitoring and unlocked; 0 stops them.
  void SetLiveRecordRate(int PerSecond);
  int LiveRecordRate() const { return liveRate_; }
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
  // Reading it fails once, as a real device's read can, after Count more replies.
  void FailReadAfterReplies(int Count) { readErrorAfter_ = Count; }
  // Unplugs itself once it has taken Count more write commands, and is plugged in again
  // DelayMs later; given BackAsSerial, another module of that serial number is plugged in
  // in its place (SimulatedTransport::OpenModule finds it once the link has opened it).
  void ReplugAfterWrites(int Count, int DelayMs, std::optional<std::string> BackAsSerial = std::nullopt);
  // Reading it fails once it has taken Count more write commands: it is found again at once.
  void FailReadAfterWrites(int Count) { readErrorAfterWrites_ = Count; }

  // The output reports received (64 bytes each), oldest first; only the latest
  // KeptOutputs or so are kept.
  static constexpr size_t KeptOutputs = 4096;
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
  void SendRaw(tduomenys Report, int DelayMs);
  void CountReply();
  void AnswerRequest(uint8_t Code, uint8_t Idx);
  void StoreWrite(uint8_t Code, const tduomenys& Payload);
  int HighestIndex(uint8_t Code) const;
  void Login(const tduomenys& Payload);
  void Scan();
  void EchoModemCommand(const tduomenys& Payload);
  void SendLogBlock();
  void SendDueLiveRecords();

  SimulatedTransport& bus_;
  std::string path_;
  SimModuleOptions options_;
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
  std::optional<int> readErrorAfter_;
  std::optional<int> replugAfterWrites_;
  std::optional<int> readErrorAfterWrites_;
  void CountWrite();
  void ComeBack();
  std::vector<tduomenys> outputs_;
  int liveRate_ = 0;
  std::unique_ptr<QTimer> liveTimer_;
  QElapsedTimer liveClock_;  // since the records now running began
  int64_t liveSent_ = 0;     // records sent since then
  SimLiveRecordMix liveMix_;
};

class SimulatedTransport : public HidTransport {
 public:
  SimulatedTransport();
  ~SimulatedTransport() override;

  // A plugged module; the reference stays valid as long as the transport.
  SimulatedModule& AddModule(const std::string& Product = DefaultSimulatedProduct,
                             const std::string& Serial = DefaultSimulatedSerial);
  SimulatedModule& AddModule(const SimModuleOptions& Options);
  // The open module, if any.
  SimulatedModule* OpenModule() const { return open_; }
  // Status reports every Ms while the open module monitors; 0 = only on demand.
  void SetStatusInterval(int Ms);

  void Start() override;
  std::vector<HidDeviceInfo> Enumerate() override;
  bool Open(const HidDeviceInfo& Device) override;
  // A module that is not openable is refused as a hidraw node without access rights is.
  QString OpenError() const override { return openError_; }
  void Close() override;
  bool IsOpen() const override { return open_ != nullptr; }
  bool Write(const tduomenys& Report) override;

  // Module side.
  // Reports and actions of the open module run one at a time, in order, DelayMs after
  // they were handed over at the earliest and never before those handed over earlier.
  void Enqueue(const SimulatedModule& From, tduomenys Report, int DelayMs = 0);
  void EnqueueAction(const SimulatedModule& From, std::function<void()> Action, int DelayMs = 0);
  void ModulePlugged();
  void ModuleUnplugged(SimulatedModule& Module);
  // Reading the open module failed: it is closed, and found again while it stays plugged.
  void ReadFailed(SimulatedModule& Module);
  void Post(std::function<void()> Call);
  void PostAfter(int DelayMs, std::function<void()> Call);

 private:
  struct Delivery {
    qint64 DueNs;
    std::function<void()> Action;
  };
  void DeliverNext();
  void ScheduleHead();

  QObject context_;
  QTimer delivery_;
  QTimer statusTimer_;
  QElapsedTimer clock_;
  std::vector<std::unique_ptr<SimulatedModule>> modules_;
  SimulatedModule* open_ = nullptr;
  std::deque<Delivery> queue_;
  QString openError_;
};

// A transport with one plugged simulated module.
std::unique_ptr<SimulatedTransport> MakeSimulatedTransport(const std::string& Product,
                                                           SimulatedModule** Module = nullptr);
std::unique_ptr<SimulatedTransport> MakeSimulatedTransport(const SimModuleOptions& Options,
                                                           SimulatedModule** Module = nullptr);
