#pragma once
// TRUX2: the link to one RUX module on USB. It finds and opens the module, writes
// command reports, takes input reports apart into status flags, status reports and
// replies, runs the read-all sequence and raises its events on the GUI thread.
#include "HidTransport.h"
#include "mytypes.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

// Event types; the first argument is always the link. Texts are single-byte, one
// character per report byte, exactly as the module sent them.
using TNotifyEvent = std::function<void(QObject* Sender)>;
// The 63 data bytes of the report (status byte first).
using TSimpleDataArriveEvent = std::function<void(QObject* Sender, const tduomenys& data)>;
using TStringArriveEvent = std::function<void(QObject* Sender, const std::string& Output)>;
using tonRUX2StateEvent =
    std::function<void(QObject* Sender, uint8_t MC55iFlags, uint8_t MC55iCR, uint8_t MC55iSR,
                       uint16_t TCPSR, uint8_t OutBufMessCount, uint8_t SentCounter)>;
using TUSARTStringArriveEvent =
    std::function<void(QObject* Sender, const std::string& Output, bool OutGoing)>;
using TDWORDArriveEvent = std::function<void(QObject* Sender, uint32_t Data)>;
using TWordArriveEvent = std::function<void(QObject* Sender, uint16_t Data)>;
using TPhoneNumberArriveEvent =
    std::function<void(QObject* Sender, uint8_t Idx, uint8_t CR, const std::string& Number)>;
using TSMSPHraseArriveEvent =
    std::function<void(QObject* Sender, uint8_t Idx, const std::string& Phrase)>;
using TIndexedStringArriveEvent =
    std::function<void(QObject* Sender, int32_t Idx, const std::string& s)>;
// A fresh array that the receiver may keep.
using TDuomenysArriveEvent = std::function<void(QObject* Sender, const tduomenys& Data)>;

inline constexpr uint16_t RuxVendorId = 0x6E78;
inline constexpr uint16_t RuxProductIds[] = {0x5255, 0x5234};
// Bytes of an output report after its report ID.
inline constexpr size_t ReportPayloadSize = 63;

struct ProductInfo {
  uint8_t ModuleKind = 0;
  int32_t Firmware = 0;
  std::string FirmwareSuffix;
};
// Module kind, firmware number and firmware letter from the USB product string.
ProductInfo ParseProductString(const std::string& Product);
uint8_t ModuleKindOf(const std::string& Product);
int32_t FirmwareOf(const std::string& Product);
std::string FirmwareLetterOf(const std::string& Product);

class TRUX2 : public QObject {
  Q_OBJECT

 public:
  // Uses the transport the environment selects (CreateTransportFromEnvironment).
  explicit TRUX2(QObject* Owner = nullptr);
  explicit TRUX2(std::unique_ptr<HidTransport> Transport, QObject* Owner = nullptr);
  ~TRUX2() override;

  // Events, in their published order. Each may be left empty.
  TSimpleDataArriveEvent OnMLCEvent;
  TNotifyEvent OnConnect;
  TNotifyEvent OnDisconnect;
  TStringArriveEvent OnConnectionString3;
  TStringArriveEvent OnConnectionString2;
  TStringArriveEvent OnConnectionString;
  TStringArriveEvent OnUSBPassword;
  TStringArriveEvent OnRUXOwnerName;
  TStringArriveEvent OnReserveAccount;
  TStringArriveEvent OnAPN;
  TStringArriveEvent OnUserName;
  TStringArriveEvent OnPassword;
  tonRUX2StateEvent OnState;
  TUSARTStringArriveEvent OnUsart;
  TDWORDArriveEvent OnTCPCR;
  TDWORDArriveEvent OnRUX2CR;
  TPhoneNumberArriveEvent OnPhoneNumber;
  TSMSPHraseArriveEvent OnSMSPhrase;
  TSMSPHraseArriveEvent OnHelpText;
  TDWORDArriveEvent OnSMSPSTNCR;
  TWordArriveEvent OnTCPServerPort;
  TIndexedStringArriveEvent OnAdditionalSMSText;
  TStringArriveEvent OnModemData;
  TStringArriveEvent OnSIMpin;
  TWordArriveEvent OnHeartBeatEventId;
  TPhoneNumberArriveEvent OnPhoneNumberAdditionalCR;
  TSMSPHraseArriveEvent OnAES128Key;
  TDuomenysArriveEvent OnAlarmSettings;
  TDuomenysArriveEvent OnNetworkNames;
  TDuomenysArriveEvent OnSelectedNetwork;
  TDuomenysArriveEvent OnTCPUser;
  TDuomenysArriveEvent OnNetworkPriority;
  TDuomenysArriveEvent OnKeybusData;
  TDuomenysArriveEvent OnRemoteServSettings;
  TDuomenysArriveEvent OnRemoteServConnString;
  TDuomenysArriveEvent OnRemoteServEncryptionKey;
  TDuomenysArriveEvent OnVoiceString;
  TDuomenysArriveEvent OnModuleCr2;
  TSMSPHraseArriveEvent OnVP45Phrase;             // no reply raises it
  TPhoneNumberArriveEvent OnSMSBackupPhoneNumber;  // no reply raises it

  // Not a module event: a module is present but could not be opened (Reason as the
  // platform words it, never empty), or such a module is gone again (Reason empty).
  // While it stays present the link tries again every LinkTiming().OpenRetryMs.
  std::function<void(QObject* Sender, const QString& Reason)> OnOpenFailed;
  // Not a module event: the link has looked for a module after a device change (a read
  // error is an unplug followed by one) while none was attached; FConnected tells whether
  // it found one. A module that left is gone for good when the look after it finds none.
  TNotifyEvent OnLookedForModule;

  // Fields. The windows read FConnected, FProductName, FSerialNumber, FModuleKind,
  // FFirmware, FFirmwareSuffix, FBusy, FError, FMonitoring, FPasswordRequired,
  // FReadingAll and FReadAllFailed, and set FClosing.
  QTimer* FWatchdogTimer = nullptr;
  bool FConnected = false;
  uint8_t FModuleKind = 0;
  int32_t FFirmware = 0;
  std::string FFirmwareSuffix;
  bool FBusy = false;
  bool FReadingAll = false;
  bool FReadAllFailed = false;
  bool FError = false;
  bool FCreating = false;
  bool FMonitoring = false;
  bool FPasswordRequired = false;
  std::optional<HidDeviceInfo> FDevice;  // the open module
  std::string FProductName;
  std::string FSerialNumber;
  std::unique_ptr<HidTransport> FController;
  int FLastSeq = -1;       // -1: nothing seen since connecting
  int FLastUsartSeq = -1;  // -1: nothing seen since connecting
  bool FSkipFirst = false;
  bool FClosing = false;
  uint64_t FReportCount = 0;  // input reports handled since the link was made
  // Modules that left since the link was made: a read error counts, however soon the
  // module is found again.
  uint64_t FDepartures = 0;

  // Commands bound to one module (a Save): while bound, the link sends to the module
  // attached when the binding began and to no other. Once that module has left, however
  // soon it or another module is back, nothing goes out until Unbind; a write the device
  // refuses counts as leaving, and so does having no module at the start.
  void BindToAttachedModule();
  void Unbind();
  bool BoundModuleLeft() const;

  // Life cycle and reports.
  virtual void DoConnected();
  virtual void DoDisconnected();
  // D: the 63 data bytes of a report whose sequence number changed.
  virtual void ProcessResponse(const tduomenys& D);
  // Report: the 63 data bytes; Base 0 for a status report, 1 for reply $B7.
  virtual void ProcessStatus(const tduomenys& Report, int Base);
  // The input handler: any length is accepted, short reports are padded with zeros.
  void HandleInputReport(const tduomenys& Data);
  // Takes one report from the transport. A report that arrives while another is being
  // handled (a handler may run an event loop, as a message box does) waits and is
  // handled after it, in arrival order.
  void TakeInputReport(const tduomenys& Data);
  void SendReport(const tduomenys& Payload);

  // Commands; each does nothing while no module is attached.
  void SetMonitoring(bool On);
  void SendUSBLogin(const std::string& Password);
  void StartNetworkScan();
  void StartLogRead();
  void RequestLogBlock();
  void SendModemCommand(const tduomenys& Command);
  void SendRawData(const tduomenys& Data, int Count);
  void SendRequest(uint8_t Code, uint8_t Idx);
  void RequestConnectionString();
  void RequestVoiceString(uint8_t Idx);
  void RequestSelectedNetwork();
  void RequestNetworkPriority(uint8_t Idx);
  void RequestNetworkName(uint8_t Idx);
  void WriteConnectionString(const std::string& Text);
  void WriteAPN(const std::string& Text);
  void WriteUserName(const std::string& Text);
  void WritePassword(const std::string& Text);
  void WriteTCPCR(uint32_t Value);
  void WriteConnectionString2(const std::string& Text);
  void WriteConnectionString3(const std::string& Text);
  void WriteUSBPassword(const std::string& Text);
  void WriteReserveAccount(const std::string& Text);
  void WriteOwnerName(const std::string& Text);
  void WriteRUX2CR(uint32_t Value);
  void WritePhoneNumber(uint8_t Idx, uint8_t CR, const std::string& Number);
  void WriteSMSPSTNCR(uint32_t Value);
  void WriteSMSPhrase(uint8_t Idx, const std::string& Text);
  void WriteHelpText(uint8_t Idx, const std::string& Text);
  void WriteTCPServerPort(uint16_t Value);
  void WriteAdditionalSMSText(uint8_t Idx, const std::string& Text);
  void WriteSIMpin(const std::string& Text);
  void WriteHeartBeatEventId(bool Enabled, uint16_t Id);
  void WritePhoneNumberAdditionalCR(uint8_t Idx, uint8_t CR);
  void WriteAES128Key(uint8_t Idx, const std::string& Key);
  void WriteAlarmSettings(const tduomenys& Record);
  void WriteSelectedNetwork(const std::string& Operator);
  void WriteTCPUser(uint8_t Idx, const QString& Name);
  void WriteNetworkPriority(uint8_t Idx, const std::string& Operator);
  void WriteRemoteServSettings(const tduomenys& Record);
  void WriteRemoteServConnString(const tduomenys& Record);
  void WriteRemoteServEncryptionKey(const tduomenys& Record);
  void WriteModuleCr2(uint32_t Value);

  // Read-all sequence and feature gate.
  void ReadAll();
  virtual void ReadAllStep(uint8_t Code, uint8_t Idx);
  void RestartWatchdog();
  // The reply that completes read-all for the attached module's kind and firmware.
  uint8_t LastReadAllCode() const;
  bool FirmwareAtLeast(uint8_t Kind, int MinVersion, const std::string& MinSuffix) const;

 private:
  void InstallControllerHandlers();
  void HandleDeviceChange();
  void HandleUnplug(const HidDeviceInfo& Device);
  void HandleWatchdogTick();
  bool OpenFirstMatching(const std::vector<HidDeviceInfo>& Devices);
  void ReportOpenFailure(const QString& Reason);
  void EndReadAllAsFailed();
  bool FInputAttached = false;
  bool FSentSinceConnect = false;
  bool FBound = false;
  bool FBoundWriteFailed = false;  // or no module when bound
  uint64_t FBoundDepartures = 0;
  int FReadAllRequests = 0;  // requests sent by the running read-all sequence
  bool FHandlingReport = false;
  std::deque<tduomenys> FWaitingReports;
  QTimer* FOpenRetryTimer = nullptr;
  QString FOpenFailure;  // reason of the failed open announced last; empty when none
};
