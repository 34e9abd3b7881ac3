// The GSM Networks page: automatic or chosen networks, the refresh of the module's
// network list and the radio technology of kind-2 modules.
#include "GsmPage.h"

#include "GsmNetworks.h"
#include "Kalbos.h"
#include "MainTimings.h"
#include "MainPageControls.h"
#include "MessageBox.h"
#include "PageHost.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"
#include "Unit5.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int RefreshingPhrase = 52;
constexpr int UnknownNetworkPhrase = 53;
constexpr int ForbiddenPhrase = 54;
constexpr int CommandPauseMs = 5;
// The name phase asks entries 0 through this index inclusive, since RefreshGSMNetworksTimerTimer
// compares with <=; with NetworkEntryCount entries that makes NetworkEntryCount requests.
constexpr int LastNetworkEntry = NetworkEntryCount - 1;
// The last priority slot asked, compared with <= in the same way, so slots 0 through
// NetworkPrioritySlotCount - 1 are read.
constexpr int LastPrioritySlot = NetworkPrioritySlotCount - 1;
// The priority list: kind 1 from firmware 2013.
constexpr uint8_t PriorityListKind = 1;
constexpr int PriorityListFirmware = 2013;
// One selected network: from kind 1 firmware 1033.
constexpr uint8_t SelectedNetworkKind = 1;
constexpr int SelectedNetworkFirmware = 1033;
// The radio technology: kind 2 from firmware 141c.
constexpr uint8_t RadioTechnologyKind = 2;
// Used together with RadioTechnologyKind and RadioTechnologyLetter as one gate in
// WriteRadioTechnology.
constexpr int RadioTechnologyFirmware = 141;
constexpr const char* RadioTechnologyLetter = "c";

using page_controls::Named;

// Each timer is created stopped, owned by Parent, and repeats by default, so every timeout handler
// stops its own timer first and each start() yields one tick.
QTimer* MakeTimer(QObject* Parent, const char* Name, int Interval) {
  auto* timer = new QTimer(Parent);
  timer->setObjectName(QString::fromLatin1(Name));
  timer->setInterval(Interval);
  return timer;
}

// Radios made with the same parent are auto-exclusive with each other, so the two network-mode
// buttons and the three RAT buttons form two separate groups.
QRadioButton* MakeRadio(QWidget* Parent, const char* Name, const char* Caption) {
  return Named(new QRadioButton(QString::fromLatin1(Caption), Parent), Name, "TTntRadioButton");
}

// Draws radio-button nodes with a round indicator in place of the check box.
class NetworkNodeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base paint draws the row with its check indicator. For radio-button nodes that rectangle
  // is then filled with the highlight or base colour and a round indicator is drawn in its place.
  // Focus is dropped from the state, and the checked state maps to On or Off.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(GsmNetworkModel::CheckTypeRole).toInt() != static_cast<int>(NodeCheckType::RadioButton)) return;
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton radio;
    radio.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
    radio.state = item.state & ~QStyle::State_HasFocus;
    radio.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    const bool selected = item.state & QStyle::State_Selected;
    painter->fillRect(radio.rect, selected ? item.palette.highlight() : item.palette.base());
    style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, painter, widget);
  }
};
}  // namespace

// The intervals are copied from the host's timings once, here, so a later change to those timings
// does not reach these timers.
TGsmPage::TGsmPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet6"));
  SetTableClass(this, "TTntTabSheet");
  const MainTimings& timings = host_.Timings();
  // Steps the refresh one request at a time; the reply handlers restart it.
  RefreshGSMNetworksTimer = MakeTimer(this, "RefreshGSMNetworksTimer", timings.RefreshGSMNetworksTimer);
  // Bounds the whole refresh: if it fires before the steps finish, the refresh is abandoned.
  GSMRefreshTimeOutTimer = MakeTimer(this, "GSMRefreshTimeOutTimer", timings.GSMRefreshTimeOutTimer);
  // Delays asking the same entry again while the scan has not yet listed a network.
  GetNetworkAfterTimeOutTimer = MakeTimer(this, "GetNetworkAfterTimeOutTimer", timings.GetNetworkAfterTimeOutTimer);
}

void TGsmPage::Build() {
  auto* page = new QHBoxLayout(this);
  TntGroupBox14 = Named(new QGroupBox(QStringLiteral("GSM network"), this), "TntGroupBox14", "TTntGroupBox");
  auto* choice = new QVBoxLayout(TntGroupBox14);
  auto* mode = new QHBoxLayout;
  TntRadioButton3 = MakeRadio(TntGroupBox14, "TntRadioButton3", "Auto");
  TntRadioButton4 = MakeRadio(TntGroupBox14, "TntRadioButton4", "Manual");
  mode->addWidget(TntRadioButton3);
  mode->addWidget(TntRadioButton4);
  mode->addStretch(1);
  choice->addLayout(mode);

  // The model asks the page for each node's text, so the forbidden suffix always uses the current
  // language's phrase.
  VSTGSMNodes = new GsmNetworkModel(this);
  VSTGSMNodes->setObjectName(QStringLiteral("VSTGSMNodes"));
  VSTGSMNodes->TextOf = [this](const GsmNetworkNode& node) { return VSTGSMGetText(node); };
  VSTGSM = Named(new QListView(TntGroupBox14), "VSTGSM", "TVirtualStringTree");
  // setModel must come first: the view's selection model connected below exists only after a model
  // is set.
  VSTGSM->setModel(VSTGSMNodes);
  VSTGSM->setItemDelegate(new NetworkNodeDelegate(VSTGSM));
  VSTGSM->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VSTGSM->setMinimumSize(300, 200);
  choice->addWidget(VSTGSM, 1);

  auto* refresh = new QHBoxLayout;
  TntButton5 = Named(new QPushButton(QStringLiteral("Refresh GSM Network list"), TntGroupBox14), "TntButton5",
                     "TTntButton");
  refresh->addWidget(TntButton5);
  refresh->addStretch(1);
  choice->addLayout(refresh);

  TntGroupBox23 = Named(new QGroupBox(QStringLiteral("RAT"), this), "TntGroupBox23", "TTntGroupBox");
  auto* rat = new QVBoxLayout(TntGroupBox23);
  TntRadioButton18 = MakeRadio(TntGroupBox23, "TntRadioButton18", "2G");
  TntRadioButton19 = MakeRadio(TntGroupBox23, "TntRadioButton19", "Auto");
  TntRadioButton27 = MakeRadio(TntGroupBox23, "TntRadioButton27", "4G");
  for (QRadioButton* b : {TntRadioButton18, TntRadioButton19, TntRadioButton27}) rat->addWidget(b);
  rat->addStretch(1);
  // No network-mode button starts checked, so the list starts enabled. Auto is the RAT default,
  // the same one ResetRadioTechnology restores.
  TntRadioButton19->setChecked(true);
  TntGroupBox23->hide();

  auto* column = new QVBoxLayout;
  column->addWidget(TntGroupBox23);
  column->addStretch(1);
  page->addWidget(TntGroupBox14, 1);
  page->addLayout(column);
  page->addStretch(1);

  // A change of choice makes one button emit toggled(false) and the other toggled(true); reacting
  // only to true calls the handler once, with the newly checked button.
  for (QRadioButton* b : {TntRadioButton3, TntRadioButton4})
    connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
      if (on) TntRadioButton3Click(b);
    });
  connect(TntButton5, &QPushButton::clicked, this, &TGsmPage::TntButton5Click);
  connect(VSTGSMNodes, &QAbstractItemModel::dataChanged, this, &TGsmPage::VSTGSMChange);
  connect(VSTGSM->selectionModel(), &QItemSelectionModel::currentChanged, this, &TGsmPage::VSTGSMFocusChanged);
  connect(RefreshGSMNetworksTimer, &QTimer::timeout, this, &TGsmPage::RefreshGSMNetworksTimerTimer);
  connect(GSMRefreshTimeOutTimer, &QTimer::timeout, this, &TGsmPage::GSMRefreshTimeOutTimerTimer);
  connect(GetNetworkAfterTimeOutTimer, &QTimer::timeout, this, &TGsmPage::GetNetworkAfterTimeOutTimerTimer);
}

void TGsmPage::ConnectLink(TRUX2& Link) {
  // Replaces the link's four reply callbacks; each reply goes to the matching Handle method below.
  Link.OnNetworkNames = [this](QObject* sender, const tduomenys& data) { HandleNetworkNames(sender, data); };
  Link.OnSelectedNetwork = [this](QObject* sender, const tduomenys& data) {
    HandleSelectedNetwork(sender, data);
  };
  Link.OnNetworkPriority = [this](QObject* sender, const tduomenys& data) {
    HandleNetworkPriority(sender, data);
  };
  Link.OnModuleCr2 = [this](QObject* sender, const tduomenys& data) { HandleModuleCr2(sender, data); };
}

QString TGsmPage::VSTGSMGetText(const GsmNetworkNode& Node) const {
  // Only nodes with MarkedNetworkStatus get a suffix: a name "X" shows as "X(" + phrase text +
  // ")", with no space before the parenthesis.
  if (Node.Status != MarkedNetworkStatus) return Node.Name;
  return Node.Name + QLatin1Char('(') + PhraseText(ForbiddenPhrase) + QLatin1Char(')');
}

int TGsmPage::VSTGSMGetNodeDataSize() const { return GsmNetworkModel::NodeDataSize; }

void TGsmPage::VSTGSMChange() { VSTGSM->viewport()->update(); }

void TGsmPage::VSTGSMFocusChanged() { VSTGSM->viewport()->update(); }

// Sender is the button just checked: Auto disables the list and Manual enables it. The checked
// nodes stay as they were.
void TGsmPage::TntRadioButton3Click(QObject* Sender) { VSTGSM->setEnabled(Sender != TntRadioButton3); }

// This is worked out afresh on each call, so it is false with no link, with a disconnected link or
// with a kind-2 module, and otherwise follows the firmware gate of the link in use.
bool TGsmPage::HasNetworkPriorityList() const {
  return host_.Link() && host_.Link()->FConnected && host_.Link()->FModuleKind != 2 &&
         host_.Link()->FirmwareAtLeast(PriorityListKind, PriorityListFirmware, "");
}

std::string TGsmPage::GetSelectedNetworkCode(int N) const { return VSTGSMNodes->SelectedCode(N); }

void TGsmPage::HandleNetworkNames(QObject*, const tduomenys& Data) {
  // An entry that does not parse is ignored and does not advance the refresh.
  const std::optional<NetworkEntry> entry = ParseNetworkEntry(Data);
  if (!entry) return;
  // Entry 0 starts a new list: the old nodes go, and the selected-network flag is reset with them.
  if (entry->Index == 0) {
    VSTGSMNodes->Clear();
    selectedNetworkGiven_ = false;
  }
  // Hidden entries and entries without a network are not listed, but they still drive the refresh
  // below.
  if (entry->HoldsNetwork && !entry->Hidden) {
    GsmNetworkNode node;
    node.Status = entry->Status;
    node.Name = AnsiToWideByRow(entry->Name, CurrentCodePageRow);
    node.Code = entry->Code;
    node.Extra[0] = entry->Extra[0];
    node.Extra[1] = entry->Extra[1];
    // With a priority list several networks are chosen at once.
    node.CheckType = HasNetworkPriorityList() ? NodeCheckType::CheckBox : NodeCheckType::RadioButton;
    VSTGSMNodes->InsertSorted(node);
  }
  VSTGSM->viewport()->update();
  // Replies outside a refresh only update the list. During a refresh, NetworkRefreshAdvance stays
  // set once any entry held a network, until the next refresh starts.
  if (!NetworkRefreshRunning) return;
  if (entry->HoldsNetwork) NetworkRefreshAdvance = true;
  ScheduleNextNetworkName();
}

// Until the scan has listed a network the module is still searching: ask again later.
void TGsmPage::ScheduleNextNetworkName() {
  // Example: entry 0 comes back empty, so the delay timer fires and, through
  // GetNetworkAfterTimeOutTimerTimer, index 0 is asked again. Once an entry holds a network, each
  // reply moves on to the next index, empty or not.
  if (NetworkRefreshAdvance) {
    ++NetworkRefreshIndex;
    RefreshGSMNetworksTimer->start();
  } else {
    GetNetworkAfterTimeOutTimer->start();
  }
}

int TGsmPage::ListNetworkFromSelection(const std::string& Code, NodeCheckType CheckType) {
  // A code already listed is reused, so a selection never adds a duplicate row. An existing row
  // keeps its own CheckType.
  const int row = VSTGSMNodes->FindCode(Code);
  if (row >= 0) return row;
  GsmNetworkNode node;
  // The name reads as the unknown-network phrase, " (", the code and ")". The node is appended at
  // the end rather than sorted in.
  node.Name = PhraseText(UnknownNetworkPhrase) + QStringLiteral(" (") + QString::fromLatin1(Code) + QLatin1Char(')');
  node.Code = Code;
  node.CheckType = CheckType;
  return VSTGSMNodes->Append(node);
}

void TGsmPage::AddNetworkFromSelection(const std::string& Code, NodeCheckType CheckType) {
  VSTGSMNodes->SetChecked(ListNetworkFromSelection(Code, CheckType), true);
  // Checking Manual also enables the list through the toggled connection.
  TntRadioButton4->setChecked(true);
}

void TGsmPage::HandleSelectedNetwork(QObject*, const tduomenys& Data) {
  // With a priority list the selected-network record is not used. The refresh still continues when
  // such a reply arrives.
  if (!HasNetworkPriorityList()) {
    const std::string code = SelectedNetworkCode(Data);
    // Set even for an empty code, so later priority replies only add their networks to the list
    // until entry 0 clears it.
    selectedNetworkGiven_ = true;
    // An empty code means the module chooses automatically.
    if (code.empty())
      TntRadioButton3->setChecked(true);
    else
      AddNetworkFromSelection(code, NodeCheckType::RadioButton);
  }
  // The index is not advanced: the selected-network phase was already cleared before the request,
  // so the next tick ends the refresh.
  if (NetworkRefreshRunning) RefreshGSMNetworksTimer->start();
}

// Such a module keeps and uses the network of its selected-network record, whatever its
// priority slots hold.
bool TGsmPage::PrioritySlotChooses() const { return HasNetworkPriorityList() || !selectedNetworkGiven_; }

void TGsmPage::HandleNetworkPriority(QObject*, const tduomenys& Data) {
  const std::string code = PriorityNetworkCode(Data);
  const NodeCheckType checkType = HasNetworkPriorityList() ? NodeCheckType::CheckBox : NodeCheckType::RadioButton;
  if (!PrioritySlotChooses()) {
    // The slot's network is listed but left unchecked, so it does not change the mode.
    if (!code.empty()) ListNetworkFromSelection(code, checkType);
  } else {
    if (!code.empty()) AddNetworkFromSelection(code, checkType);
    // After each slot, Auto is chosen only while nothing is checked. Example: slot 0 is empty, so
    // Auto is chosen; slot 1 holds a code, so that network is checked and Manual takes over.
    if (GetSelectedNetworkCode(0).empty()) TntRadioButton3->setChecked(true);
  }
  if (NetworkRefreshRunning) {
    ++NetworkRefreshIndex;
    RefreshGSMNetworksTimer->start();
  }
}

void TGsmPage::HandleModuleCr2(QObject*, const tduomenys& Data) {
  // A reply that does not parse leaves the RAT buttons as they are.
  const std::optional<RadioTechnology> technology = ParseModuleCr2(Data);
  if (!technology) return;
  switch (*technology) {
    case RadioTechnology::G2:
      TntRadioButton18->setChecked(true);
      break;
    case RadioTechnology::G4:
      TntRadioButton27->setChecked(true);
      break;
    case RadioTechnology::Auto:
      TntRadioButton19->setChecked(true);
      break;
  }
}

void TGsmPage::TntButton5Click() {
  // Without a connected link nothing starts: no scan, no timers and no progress window.
  if (!host_.Link() || !host_.Link()->FConnected) return;
  host_.Link()->StartNetworkScan();
  Pause(CommandPauseMs);
  NetworkRefreshIndex = 0;
  // Both phases are armed, names first, and the index starts at entry 0 for the first tick.
  NetworkNamesPhase = NetworkPriorityPhase = NetworkRefreshRunning = true;
  NetworkRefreshAdvance = false;
  // The timeout starts together with the first step, so a reply that never comes ends the refresh
  // through GSMRefreshTimeOutTimerTimer.
  GSMRefreshTimeOutTimer->start();
  RefreshGSMNetworksTimer->start();
  if (Form5) {
    Form5->Label1->setText(PhraseOr(RefreshingPhrase, QStringLiteral("Refreshing GSM networks")));
    Form5->show();
  }
}

void TGsmPage::RefreshGSMNetworksTimerTimer() {
  // Stopped at once, so that a reply handler's start() gives exactly one more step.
  RefreshGSMNetworksTimer->stop();
  // A step left over from a refresh that has ended asks for nothing more.
  if (!NetworkRefreshRunning || !host_.Link()) return;
  if (NetworkNamesPhase) {
    // Each tick sends one request and returns; the reply handler schedules the next tick. Past the
    // last entry, the same tick moves on to the priority phase with the index reset to 0.
    if (NetworkRefreshIndex <= LastNetworkEntry) {
      host_.Link()->RequestNetworkName(static_cast<uint8_t>(NetworkRefreshIndex));
      Pause(CommandPauseMs);
      return;
    }
    NetworkNamesPhase = false;
    NetworkRefreshIndex = 0;
  }
  if (NetworkPriorityPhase) {
    if (HasNetworkPriorityList()) {
      // Slot replies arrive at HandleNetworkPriority, which advances the index and restarts this
      // timer.
      if (NetworkRefreshIndex <= LastPrioritySlot) {
        host_.Link()->RequestNetworkPriority(static_cast<uint8_t>(NetworkRefreshIndex));
        Pause(CommandPauseMs);
        return;
      }
      NetworkPriorityPhase = false;
    } else {
      // Left before asking: the reply may start the next step inside the pause.
      NetworkPriorityPhase = false;
      host_.Link()->RequestSelectedNetwork();
      Pause(CommandPauseMs);
      return;
    }
  }
  // Reached only after both phases are done. The timeout is stopped so that it cannot end the
  // refresh a second time.
  NetworkRefreshRunning = false;
  GSMRefreshTimeOutTimer->stop();
  EndNetworkRefresh();
}

void TGsmPage::EndNetworkRefresh() {
  // Shared by a normal finish and by the timeout: the progress window closes and monitoring is
  // turned back on.
  if (Form5) Form5->close();
  if (host_.Link()) host_.Link()->SetMonitoring(true);
}

void TGsmPage::GSMRefreshTimeOutTimerTimer() {
  // Aborts the refresh: all three timers stop and every flag is cleared, so a late reply finds
  // NetworkRefreshRunning false and starts no further step.
  GSMRefreshTimeOutTimer->stop();
  RefreshGSMNetworksTimer->stop();
  GetNetworkAfterTimeOutTimer->stop();
  NetworkRefreshIndex = 0;
  NetworkRefreshRunning = NetworkNamesPhase = NetworkRefreshAdvance = NetworkPriorityPhase = false;
  EndNetworkRefresh();
}

void TGsmPage::StopTimers() {
  // Only the timers stop; the refresh flags and the progress window are left as they are.
  for (QTimer* timer : {RefreshGSMNetworksTimer, GSMRefreshTimeOutTimer, GetNetworkAfterTimeOutTimer}) timer->stop();
}

void TGsmPage::GetNetworkAfterTimeOutTimerTimer() {
  GetNetworkAfterTimeOutTimer->stop();
  // Restarts the step timer without changing the index, so the same entry is asked again.
  if (NetworkRefreshRunning) RefreshGSMNetworksTimer->start();
}

NetworkWritePlan TGsmPage::BuildNetworkWritePlan() const {
  // Without a link the selected-network command counts as known; with one, the firmware gate
  // decides.
  const bool selectedKnown =
      !host_.Link() || host_.Link()->FirmwareAtLeast(SelectedNetworkKind, SelectedNetworkFirmware, "");
  return PlanNetworkWrite(HasNetworkPriorityList(), selectedKnown, TntRadioButton3->isChecked(),
                          VSTGSMNodes->CheckedCodes());
}

uint32_t TGsmPage::BuildModuleCr2() const {
  // 2G is tested first, then 4G; anything else, including no button checked, writes Auto.
  if (TntRadioButton18->isChecked()) return ModuleCr2Word(RadioTechnology::G2);
  if (TntRadioButton27->isChecked()) return ModuleCr2Word(RadioTechnology::G4);
  return ModuleCr2Word(RadioTechnology::Auto);
}

void TGsmPage::WriteNetworkChoice() {
  const NetworkWritePlan plan = BuildNetworkWritePlan();
  // One write per planned code, each followed by a pause. For a priority list the position i
  // becomes the slot number.
  for (size_t i = 0; i < plan.Codes.size(); ++i) {
    // The link is checked before each write; once it is gone, the remaining codes are not written.
    if (!host_.Link()) return;
    if (plan.Kind == NetworkWritePlan::Command::PriorityList)
      host_.Link()->WriteNetworkPriority(static_cast<uint8_t>(i), plan.Codes[i]);
    else
      host_.Link()->WriteSelectedNetwork(plan.Codes[i]);
    Pause(CommandPauseMs);
  }
}

void TGsmPage::WriteRadioTechnology() {
  // Modules that fail the kind-2 gate are sent nothing here, and no pause follows.
  if (host_.Link() &&
      host_.Link()->FirmwareAtLeast(RadioTechnologyKind, RadioTechnologyFirmware, RadioTechnologyLetter))
    host_.Link()->WriteModuleCr2(BuildModuleCr2());
}

void TGsmPage::ResetNetworkChoice() { TntRadioButton3->setChecked(true); }

void TGsmPage::ResetRadioTechnology() { TntRadioButton19->setChecked(true); }
