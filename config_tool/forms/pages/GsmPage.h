#pragma once
// The GSM Networks page: automatic or chosen networks, the refresh of the module's network
// list and the radio technology of kind-2 modules.
#include "GsmNetworks.h"
#include "mytypes.h"

#include <QWidget>

#include <cstdint>
#include <string>

class GsmNetworkModel;
class PageHost;
class QGroupBox;
class QListView;
class QPushButton;
class QRadioButton;
class QTimer;
class TRUX2;

class TGsmPage : public QWidget {
  Q_OBJECT

 public:
  TGsmPage(PageHost& Host, QWidget* Parent);

  void Build();
  // The link's replies that fill this page.
  void ConnectLink(TRUX2& Link);

  QGroupBox* TntGroupBox14 = nullptr;
  QRadioButton* TntRadioButton3 = nullptr;  // Auto
  QRadioButton* TntRadioButton4 = nullptr;  // Manual
  QListView* VSTGSM = nullptr;
  GsmNetworkModel* VSTGSMNodes = nullptr;  // the nodes of VSTGSM
  QPushButton* TntButton5 = nullptr;  // Refresh GSM Network list
  QGroupBox* TntGroupBox23 = nullptr;  // RAT, hidden unless the module has it
  QRadioButton* TntRadioButton18 = nullptr;  // 2G
  QRadioButton* TntRadioButton19 = nullptr;  // Auto
  QRadioButton* TntRadioButton27 = nullptr;  // 4G
  // The refresh of the network list steps on these; the window stops them when it closes.
  QTimer* RefreshGSMNetworksTimer = nullptr;
  QTimer* GSMRefreshTimeOutTimer = nullptr;
  QTimer* GetNetworkAfterTimeOutTimer = nullptr;
  bool NetworkRefreshRunning = false;
  bool NetworkNamesPhase = false;
  bool NetworkPriorityPhase = false;
  int NetworkRefreshIndex = 0;
  // Set once the refreshed list holds a network: from then on each names reply asks for
  // the next entry at once; before, the same entry is asked again a second later.
  bool NetworkRefreshAdvance = false;
  void HandleNetworkNames(QObject* Sender, const tduomenys& Data);
  void HandleSelectedNetwork(QObject* Sender, const tduomenys& Data);
  void HandleNetworkPriority(QObject* Sender, const tduomenys& Data);
  void HandleModuleCr2(QObject* Sender, const tduomenys& Data);
  void TntButton5Click();
  void RefreshGSMNetworksTimerTimer();
  void GSMRefreshTimeOutTimerTimer();
  void GetNetworkAfterTimeOutTimerTimer();
  void StopTimers();
  // For TntRadioButton3 and TntRadioButton4: the list is usable unless "Auto" is chosen.
  void TntRadioButton3Click(QObject* Sender);
  QString VSTGSMGetText(const GsmNetworkNode& Node) const;
  int VSTGSMGetNodeDataSize() const;
  void VSTGSMChange();
  void VSTGSMFocusChanged();
  // A kind-1 module from firmware 2013 keeps up to five networks in priority order.
  bool HasNetworkPriorityList() const;
  // Code of the N-th checked network (from 0); empty when fewer are checked.
  std::string GetSelectedNetworkCode(int N) const;
  // The write of all settings: the network choice ($23 five times, or $21, or nothing,
  // each followed by a pause) and, under its gate, the radio technology word ($28, no pause).
  NetworkWritePlan BuildNetworkWritePlan() const;
  uint32_t BuildModuleCr2() const;
  void WriteNetworkChoice();
  void WriteRadioTechnology();
  // "Set default" sets the two choices apart, around its deletion of the control users.
  void ResetNetworkChoice();
  void ResetRadioTechnology();

 private:
  // The row of the network with Code, appended when not listed; checked by the second.
  int ListNetworkFromSelection(const std::string& Code, NodeCheckType CheckType);
  void AddNetworkFromSelection(const std::string& Code, NodeCheckType CheckType);
  // Whether a priority slot's network is the module's choice: on a module without a
  // priority list the selected network of the same read is, and the slots only list theirs.
  bool PrioritySlotChooses() const;
  bool selectedNetworkGiven_ = false;  // since the list was last emptied
  void ScheduleNextNetworkName();
  void EndNetworkRefresh();

  PageHost& host_;
};
