// The GSM Networks page: automatic or chosen networks, the refresh of the module's
// network list and the radio technology of kind-2 modules.
#include "GsmNetworks.h"
#include "Kalbos.h"
#include "Main.h"
#include "MainPageControls.h"
#include "MessageBox.h"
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
// Indices of phrases looked up through PhraseText and PhraseOr.
constexpr int RefreshingPhrase = 52;
constexpr int UnknownNetworkPhrase = 53;
constexpr int ForbiddenPhrase = 54;
// Wait passed to Pause after each command sent to the module.
constexpr int CommandPauseMs = 5;
// The highest index asked for in each phase. The refresh compares with <=, so it asks for every
// index from 0 to the count minus 1.
constexpr int LastNetworkEntry = NetworkEntryCount - 1;
constexpr int LastPrioritySlot = NetworkPrioritySlotCount - 1;
// The priority list: kind 1 from firmware 2013.
constexpr uint8_t PriorityListKind = 1;
constexpr int PriorityListFirmware = 2013;
// One selected network: from kind 1 firmware 1033.
constexpr uint8_t SelectedNetworkKind = 1;
constexpr int SelectedNetworkFirmware = 1033;
// The radio technology: kind 2 from firmware 141c.
constexpr uint8_t RadioTechnologyKind = 2;
constexpr int RadioTechnologyFirmware = 141;
constexpr const char* RadioTechnologyLetter = "c";

using page_controls::Named;

QRadioButton* MakeRadio(QWidget* Parent, const char* Name, const char* Caption) {
  return Named(new QRadioButton(QString::fromLatin1(Caption), Parent), Name, "TTntRadioButton");
}

// Draws radio-button nodes with a round indicator in place of the check box.
class NetworkNodeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base paint draws the item as usual, including any check box. For radio-button nodes, the
  // indicator rectangle is then filled with the highlight or base colour to hide that box, and a
  // round indicator is drawn on top.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(GsmNetworkModel::CheckTypeRole).toInt() != static_cast<int>(NodeCheckType::RadioButton)) return;
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    // When the option carries no widget, the application style is used instead.
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton radio;
    radio.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
    // The focus flag is removed from the indicator; its on or off state follows the item's check
    // state.
    radio.state = item.state & ~QStyle::State_HasFocus;
    radio.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    const bool selected = item.state & QStyle::State_Selected;
    painter->fillRect(radio.rect, selected ? item.palette.highlight() : item.palette.base());
    style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, painter, widget);
  }
};
}  // namespace

void TForm1::BuildGsmPage() {
  auto* page = new QHBoxLayout(TntTabSheet6);
  TntGroupBox14 = Named(new QGroupBox(QStringLiteral("GSM network"), TntTabSheet6), "TntGroupBox14", "TTntGroupBox");
  auto* choice = new QVBoxLayout(TntGroupBox14);
  auto* mode = new QHBoxLayout;
  TntRadioButton3 = MakeRadio(TntGroupBox14, "TntRadioButton3", "Auto");
  TntRadioButton4 = MakeRadio(TntGroupBox14, "TntRadioButton4", "Manual");
  mode->addWidget(TntRadioButton3);
  mode->addWidget(TntRadioButton4);
  mode->addStretch(1);
  choice->addLayout(mode);

  // The model asks the form for each node's text, so the "forbidden" mark comes from the
  // translated phrase table.
  VSTGSMNodes = new GsmNetworkModel(this);
  VSTGSMNodes->setObjectName(QStringLiteral("VSTGSMNodes"));
  VSTGSMNodes->TextOf = [this](const GsmNetworkNode& node) { return VSTGSMGetText(node); };
  VSTGSM = Named(new QListView(TntGroupBox14), "VSTGSM", "TVirtualStringTree");
  VSTGSM->setModel(VSTGSMNodes);
  VSTGSM->setItemDelegate(new NetworkNodeDelegate(VSTGSM));
  // With no edit triggers, network names cannot be edited in place.
  VSTGSM->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VSTGSM->setMinimumSize(300, 200);
  choice->addWidget(VSTGSM, 1);

  auto* refresh = new QHBoxLayout;
  TntButton5 = Named(new QPushButton(QStringLiteral("Refresh GSM Network list"), TntGroupBox14), "TntButton5",
                     "TTntButton");
  refresh->addWidget(TntButton5);
  refresh->addStretch(1);
  choice->addLayout(refresh);

  TntGroupBox23 = Named(new QGroupBox(QStringLiteral("RAT"), TntTabSheet6), "TntGroupBox23", "TTntGroupBox");
  auto* rat = new QVBoxLayout(TntGroupBox23);
  TntRadioButton18 = MakeRadio(TntGroupBox23, "TntRadioButton18", "2G");
  TntRadioButton19 = MakeRadio(TntGroupBox23, "TntRadioButton19", "Auto");
  TntRadioButton27 = MakeRadio(TntGroupBox23, "TntRadioButton27", "4G");
  for (QRadioButton* b : {TntRadioButton18, TntRadioButton19, TntRadioButton27}) rat->addWidget(b);
  rat->addStretch(1);
  // "Auto" is the default radio technology, and its box starts hidden.
  TntRadioButton19->setChecked(true);
  TntGroupBox23->hide();

  auto* column = new QVBoxLayout;
  column->addWidget(TntGroupBox23);
  column->addStretch(1);
  page->addWidget(TntGroupBox14, 1);
  page->addLayout(column);
  page->addStretch(1);

  // Only the button turning on runs the handler, so each switch calls TntRadioButton3Click once
  // with the newly checked button.
  for (QRadioButton* b : {TntRadioButton3, TntRadioButton4})
    connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
      if (on) TntRadioButton3Click(b);
    });
  connect(TntButton5, &QPushButton::clicked, this, &TForm1::TntButton5Click);
  connect(VSTGSMNodes, &QAbstractItemModel::dataChanged, this, &TForm1::VSTGSMChange);
  connect(VSTGSM->selectionModel(), &QItemSelectionModel::currentChanged, this, &TForm1::VSTGSMFocusChanged);
  // The three timers must already exist here, since connect takes their pointers.
  connect(RefreshGSMNetworksTimer, &QTimer::timeout, this, &TForm1::RefreshGSMNetworksTimerTimer);
  connect(GSMRefreshTimeOutTimer, &QTimer::timeout, this, &TForm1::GSMRefreshTimeOutTimerTimer);
  connect(GetNetworkAfterTimeOutTimer, &QTimer::timeout, this, &TForm1::GetNetworkAfterTimeOutTimerTimer);
}

void TForm1::WireGsmEvents() {
  // Each callback from DeviceLink is sent to its handler; none of the handlers uses the sender.
  DeviceLink->OnNetworkNames = [this](QObject* sender, const tduomenys& data) { HandleNetworkNames(sender, data); };
  DeviceLink->OnSelectedNetwork = [this](QObject* sender, const tduomenys& data) {
    HandleSelectedNetwork(sender, data);
  };
  DeviceLink->OnNetworkPriority = [this](QObject* sender, const tduomenys& data) {
    HandleNetworkPriority(sender, data);
  };
  DeviceLink->OnModuleCr2 = [this](QObject* sender, const tduomenys& data) { HandleModuleCr2(sender, data); };
}

QString TForm1::VSTGSMGetText(const GsmNetworkNode& Node) const {
  // For example, a marked node named "Net" shows as "Net(" + phrase 54 + ")". There is no space
  // before the bracket, unlike the " (" used for unknown codes.
  if (Node.Status != MarkedNetworkStatus) return Node.Name;
  return Node.Name + QLatin1Char('(') + PhraseText(ForbiddenPhrase) + QLatin1Char(')');
}

int TForm1::VSTGSMGetNodeDataSize() const { return GsmNetworkModel::NodeDataSize; }

void TForm1::VSTGSMChange() { VSTGSM->viewport()->update(); }

void TForm1::VSTGSMFocusChanged() { VSTGSM->viewport()->update(); }

// Auto disables the list; any other sender, in practice Manual, enables it.
void TForm1::TntRadioButton3Click(QObject* Sender) { VSTGSM->setEnabled(Sender != TntRadioButton3); }

bool TForm1::HasNetworkPriorityList() const {
  // The result is false when there is no link, when the link is not connected, for module kind 2,
  // or below kind 1 firmware 2013.
  return DeviceLink && DeviceLink->FConnected && DeviceLink->FModuleKind != 2 &&
         DeviceLink->FirmwareAtLeast(PriorityListKind, PriorityListFirmware, "");
}

std::string TForm1::GetSelectedNetworkCode(int N) const { return VSTGSMNodes->SelectedCode(N); }

void TForm1::HandleNetworkNames(QObject*, const tduomenys& Data) {
  const std::optional<NetworkEntry> entry = ParseNetworkEntry(Data);
  if (!entry) return;
  // Entry 0 starts a fresh list, so each scan rebuilds it from the top.
  if (entry->Index == 0) VSTGSMNodes->Clear();
  // Hidden entries and entries without a network still count as replies and move the refresh on;
  // they just add no node.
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
  // Replies that arrive outside a refresh only update the list.
  if (!NetworkRefreshRunning) return;
  // Once set, the flag stays on for the rest of the refresh; it is cleared only by TntButton5Click
  // and by the timeout.
  if (entry->HoldsNetwork) NetworkRefreshAdvance = true;
  ScheduleNextNetworkName();
}

// Until the scan has listed a network the module is still searching: ask again later.
void TForm1::ScheduleNextNetworkName() {
  // With the flag set, the next index is asked for. Without it the index stays the same; for
  // example, entry 0 is asked for again once GetNetworkAfterTimeOutTimer has fired.
  if (NetworkRefreshAdvance) {
    ++NetworkRefreshIndex;
    RefreshGSMNetworksTimer->start();
  } else {
    GetNetworkAfterTimeOutTimer->start();
  }
}

void TForm1::AddNetworkFromSelection(const std::string& Code, NodeCheckType CheckType) {
  // A code missing from the scan gets a placeholder node named "unknown (code)". Either way the
  // node is checked and Manual is turned on, which enables the list.
  int row = VSTGSMNodes->FindCode(Code);
  if (row < 0) {
    GsmNetworkNode node;
    node.Name = PhraseText(UnknownNetworkPhrase) + QStringLiteral(" (") + QString::fromLatin1(Code) + QLatin1Char(')');
    node.Code = Code;
    node.CheckType = CheckType;
    row = VSTGSMNodes->Append(node);
  }
  VSTGSMNodes->SetChecked(row, true);
  TntRadioButton4->setChecked(true);
}

void TForm1::HandleSelectedNetwork(QObject*, const tduomenys& Data) {
  // With a priority list, the selected-network reply changes nothing in the list, but it still
  // moves the refresh on.
  if (!HasNetworkPriorityList()) {
    const std::string code = SelectedNetworkCode(Data);
    if (code.empty())
      TntRadioButton3->setChecked(true);
    else
      AddNetworkFromSelection(code, NodeCheckType::RadioButton);
  }
  // Both phases are already false here, so the next tick ends the refresh.
  if (NetworkRefreshRunning) RefreshGSMNetworksTimer->start();
}

void TForm1::HandleNetworkPriority(QObject*, const tduomenys& Data) {
  const std::string code = PriorityNetworkCode(Data);
  // An empty code is an empty slot and adds nothing.
  if (!code.empty())
    AddNetworkFromSelection(code, HasNetworkPriorityList() ? NodeCheckType::CheckBox : NodeCheckType::RadioButton);
  // If, after this reply, no network is checked in the first position, Auto is chosen.
  if (GetSelectedNetworkCode(0).empty()) TntRadioButton3->setChecked(true);
  if (NetworkRefreshRunning) {
    ++NetworkRefreshIndex;
    RefreshGSMNetworksTimer->start();
  }
}

void TForm1::HandleModuleCr2(QObject*, const tduomenys& Data) {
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

void TForm1::TntButton5Click() {
  // Nothing happens while disconnected. Otherwise the scan starts, the refresh state is reset, the
  // timeout timer bounds the whole refresh, and Form5 shows progress.
  if (!DeviceLink || !DeviceLink->FConnected) return;
  DeviceLink->StartNetworkScan();
  Pause(CommandPauseMs);
  NetworkRefreshIndex = 0;
  NetworkNamesPhase = NetworkPriorityPhase = NetworkRefreshRunning = true;
  NetworkRefreshAdvance = false;
  GSMRefreshTimeOutTimer->start();
  RefreshGSMNetworksTimer->start();
  if (Form5) {
    Form5->Label1->setText(PhraseOr(RefreshingPhrase, QStringLiteral("Refreshing GSM networks")));
    Form5->show();
  }
}

void TForm1::RefreshGSMNetworksTimerTimer() {
  // The timer is stopped first, so each tick sends at most one request. The reply handler, or the
  // retry timer, starts the next tick.
  RefreshGSMNetworksTimer->stop();
  // A step left over from a refresh that has ended asks for nothing more.
  if (!NetworkRefreshRunning || !DeviceLink) return;
  if (NetworkNamesPhase) {
    if (NetworkRefreshIndex <= LastNetworkEntry) {
      DeviceLink->RequestNetworkName(static_cast<uint8_t>(NetworkRefreshIndex));
      Pause(CommandPauseMs);
      return;
    }
    NetworkNamesPhase = false;
    // The index is reset so that the priority slots start at 0.
    NetworkRefreshIndex = 0;
  }
  if (NetworkPriorityPhase) {
    if (HasNetworkPriorityList()) {
      if (NetworkRefreshIndex <= LastPrioritySlot) {
        DeviceLink->RequestNetworkPriority(static_cast<uint8_t>(NetworkRefreshIndex));
        Pause(CommandPauseMs);
        return;
      }
      NetworkPriorityPhase = false;
    } else {
      // Left before asking: the reply may start the next step inside the pause.
      NetworkPriorityPhase = false;
      DeviceLink->RequestSelectedNetwork();
      Pause(CommandPauseMs);
      return;
    }
  }
  // Both phases are done: the timeout timer is stopped and the refresh ends.
  NetworkRefreshRunning = false;
  GSMRefreshTimeOutTimer->stop();
  EndNetworkRefresh();
}

void TForm1::EndNetworkRefresh() {
  if (Form5) Form5->close();
  // Closes the progress form and turns monitoring back on; the normal end and the timeout both
  // come here.
  if (DeviceLink) DeviceLink->SetMonitoring(true);
}

void TForm1::GSMRefreshTimeOutTimerTimer() {
  // The timeout stops all three timers and clears every flag, so a late reply only updates the
  // list and a late tick returns at once.
  GSMRefreshTimeOutTimer->stop();
  RefreshGSMNetworksTimer->stop();
  GetNetworkAfterTimeOutTimer->stop();
  NetworkRefreshIndex = 0;
  NetworkRefreshRunning = NetworkNamesPhase = NetworkRefreshAdvance = NetworkPriorityPhase = false;
  EndNetworkRefresh();
}

void TForm1::GetNetworkAfterTimeOutTimerTimer() {
  GetNetworkAfterTimeOutTimer->stop();
  // The refresh moves on only if it has not already ended or timed out.
  if (NetworkRefreshRunning) RefreshGSMNetworksTimer->start();
}

NetworkWritePlan TForm1::BuildNetworkWritePlan() const {
  // With no link, the selected-network command is treated as supported.
  const bool selectedKnown = !DeviceLink || DeviceLink->FirmwareAtLeast(SelectedNetworkKind, SelectedNetworkFirmware, "");
  return PlanNetworkWrite(HasNetworkPriorityList(), selectedKnown, TntRadioButton3->isChecked(),
                          VSTGSMNodes->CheckedCodes());
}

uint32_t TForm1::BuildModuleCr2() const {
  // Returns 2G or 4G when that button is checked; otherwise, including when no button is checked,
  // returns Auto.
  if (TntRadioButton18->isChecked()) return ModuleCr2Word(RadioTechnology::G2);
  if (TntRadioButton27->isChecked()) return ModuleCr2Word(RadioTechnology::G4);
  return ModuleCr2Word(RadioTechnology::Auto);
}

void TForm1::WriteNetworkChoice() {
  const NetworkWritePlan plan = BuildNetworkWritePlan();
  // A priority list writes code i into slot i; otherwise each code is sent as the selected
  // network. The loop stops partway if the link goes away.
  for (size_t i = 0; i < plan.Codes.size(); ++i) {
    if (!DeviceLink) return;
    if (plan.Kind == NetworkWritePlan::Command::PriorityList)
      DeviceLink->WriteNetworkPriority(static_cast<uint8_t>(i), plan.Codes[i]);
    else
      DeviceLink->WriteSelectedNetwork(plan.Codes[i]);
    Pause(CommandPauseMs);
  }
}

void TForm1::WriteRadioTechnology() {
  // The value is written only for kind 2 modules at firmware 141c or later.
  if (DeviceLink && DeviceLink->FirmwareAtLeast(RadioTechnologyKind, RadioTechnologyFirmware, RadioTechnologyLetter))
    DeviceLink->WriteModuleCr2(BuildModuleCr2());
}
