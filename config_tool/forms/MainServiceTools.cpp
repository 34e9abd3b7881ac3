// Service and production tools: the modem identity in the status bar, the SN/IMEI list,
// the production test preparation, the production test numbers and the debug command box.
#include "AdvStatusBar.h"
#include "AppSettings.h"
#include "Indicators.h"
#include "Kalbos.h"
#include "LogFlags.h"
#include "Main.h"
#include "MainPageControls.h"
#include "MessageBox.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "ServiceTools.h"
#include "TranslatableWidgets.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace {
const std::string Section = "Settings";
constexpr int ModemIdentityPanel = 3;
constexpr int HistoryRowHeight = 17;
constexpr int HistoryVisibleRows = 6;
const QColor LedOffColor(0x1E, 0x50, 0x1E);
const QColor ImeiValidColor(0x00, 0xFF, 0x00);
const QColor ImeiInvalidColor(0xFF, 0x00, 0x00);
const QString PreparationDoneText = QStringLiteral("Paruosimas testavimui baigtas");

// Where each identity kind of the log decoder is kept.
constexpr std::array<std::string TFlags::*, 3> ModemIdentityFields = {
    &TFlags::ModemIdentity0, &TFlags::ModemIdentity1, &TFlags::ModemIdentity2};

using page_controls::Named;

QString Wide(const std::string& Text) { return AnsiToWideByRow(Text, CurrentCodePageRow); }
std::string Narrow(const QString& Text) { return WideToAnsiByRow(Text, CurrentCodePageRow); }

QString ProgramFile(const QString& Name) { return ProgramFolder() + u'/' + Name; }

void ShowError(const QString& Text) { ShowMessageBox(Text, dlg::Kind::Error, dlg::Ok); }
}  // namespace

void TForm1::BuildServicePage() {
  Panel1 = Named(new QFrame(TntTabSheet1), "Panel1", "TPanel");
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(0, 0, 0, 0);

  TntGroupBox2 = Named(new QGroupBox(QStringLiteral("Save SN and IMEI to file"), Panel1), "TntGroupBox2", "TTntGroupBox");
  auto* grid = new QGridLayout(TntGroupBox2);
  grid->setHorizontalSpacing(6);
  TntCheckBox3 = Named(new QCheckBox(TntGroupBox2), "TntCheckBox3", "TTntCheckBox");
  TntEdit2 = Named(new RuxLabeledEdit(TntGroupBox2), "TntEdit2", "TLabeledEdit");
  TntEdit2->editLabel()->setText(QStringLiteral("FileName:"));
  TntEdit2->setMinimumWidth(150);
  grid->addItem(new QSpacerItem(0, TntEdit2->editLabel()->sizeHint().height()), 0, 0);
  grid->addWidget(TntCheckBox3, 1, 0);
  grid->addWidget(TntEdit2, 1, 1, 1, 2);
  int line = 2;
  for (const auto& [name, caption] : {std::pair{"Led40", "RUX2 info saved"}, std::pair{"Led41", "IMEI arrived"}}) {
    grid->addWidget(AddLed(name), line, 0);
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(caption), TntGroupBox2), "TLabel");
    label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(name));
    grid->addWidget(label, line++, 1, 1, 2);
  }
  TntComboBox1 = Named(new QComboBox(TntGroupBox2), "TntComboBox1", "TTntComboBox");
  TntComboBox1->hide();
  grid->addWidget(TntComboBox1, line++, 1, 1, 2);
  grid->setRowStretch(line, 1);
  row->addWidget(TntGroupBox2);

  auto* debug = new QVBoxLayout;
  auto* command = new QHBoxLayout;
  Edit29 = Named(new QLineEdit(Panel1), "Edit29", "TEdit");
  Edit29->setMinimumWidth(160);
  Button16 = Named(new QPushButton(QStringLiteral("Send CMD"), Panel1), "Button16", "TButton");
  command->addWidget(Edit29, 1);
  command->addWidget(Button16);
  debug->addLayout(command);
  StringGrid10 = Named(new QTableWidget(static_cast<int>(DebugCommandRows), 1, Panel1), "StringGrid10", "TStringGrid");
  StringGrid10->horizontalHeader()->hide();
  StringGrid10->verticalHeader()->hide();
  StringGrid10->horizontalHeader()->setStretchLastSection(true);
  StringGrid10->verticalHeader()->setMinimumSectionSize(HistoryRowHeight);
  StringGrid10->verticalHeader()->setDefaultSectionSize(HistoryRowHeight);
  StringGrid10->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid10->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid10->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid10->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid10->setFixedHeight(HistoryRowHeight * HistoryVisibleRows + 2 * StringGrid10->frameWidth());
  for (int r = 0; r < StringGrid10->rowCount(); ++r) StringGrid10->setItem(r, 0, new QTableWidgetItem);
  debug->addWidget(StringGrid10);
  debug->addStretch(1);
  row->addLayout(debug, 1);

  BuildVoiceControls(row);

  // The page's last item: the communication log goes in above it.
  if (auto* page = qobject_cast<QVBoxLayout*>(TntTabSheet1->layout())) page->addWidget(Panel1);

  connect(Button16, &QPushButton::clicked, this, &TForm1::Button16Click);
  connect(Edit29, &QLineEdit::returnPressed, Button16, &QPushButton::click);
  connect(StringGrid10, &QTableWidget::cellDoubleClicked, this, &TForm1::StringGrid10DblClick);
  connect(SaveIMEI, &QTimer::timeout, this, &TForm1::SaveIMEITimer);
  connect(PrepTest, &QTimer::timeout, this, &TForm1::PrepTestTimer);
}

void TForm1::WireServiceEvents() {
  DeviceLink->OnModemData = [this](QObject* sender, const std::string& text) { HandleModemData(sender, text); };
  DeviceLink->OnVoiceString = [this](QObject* sender, const tduomenys& data) { ApplyVoiceString(sender, data); };
}

void TForm1::ShowModemIdentity(const std::string& Text) {
  ModemIdentityText = Text;
  AdvStatusBar1->SetPanelText(ModemIdentityPanel, Wide(Text));
}

void TForm1::HandleModemData(QObject*, const std::string& Text) {
  ShowModemIdentity(TrimModemText(Text));
  if (DeviceLink && DeviceLink->FConnected && !RestrictedMode) SaveIMEI->start();
}

void TForm1::SaveIMEITimer() {
  SaveIMEI->stop();
  if (!DeviceLink) return;
  SaveSnImeiToFile(DeviceLink->FProductName, DeviceLink->FSerialNumber, ModemIdentityText);
}

void TForm1::SaveSnImeiToFile(const std::string& Name, const std::string& SerialNumber, const std::string& Imei) {
  if (RestrictedMode || !TntCheckBox3->isChecked()) return;
  if (TntEdit2->text().isEmpty()) {
    ShowError(QStringLiteral("File name field is blank"));
    return;
  }
  const QString path = ProgramFile(TntEdit2->text() + QStringLiteral(".txt"));
  QString error;
  if (!EnsureSnImeiFile(path, &error)) {
    ShowError(error);
    return;
  }
  TVrUserLed* imeiLed = Led("Led41");
  imeiLed->SetColors(ImeiIsValid(Imei) ? ImeiValidColor : ImeiInvalidColor, LedOffColor);
  imeiLed->SetActive(true);

  const SnImeiFileResult result = AddToSnImeiFile(path, {Name, SerialNumber, Imei});
  if (result.What != SnImeiFileResult::Status::Saved) {
    ShowError(result.ErrorText);
    return;
  }
  if (result.Outcome != SnImeiOutcome::NotAdded) Led("Led40")->SetActive(true);
}

void TForm1::SetModemIdentity(int Kind, const std::string& Text) {
  if (Kind < 0 || Kind >= static_cast<int>(ModemIdentityFields.size())) return;
  ModuleFlags.*ModemIdentityFields[static_cast<size_t>(Kind)] = Text;
  if (Kind == 2 && ModemIdentityText.empty())
    ShowModemIdentity(ModuleFlags.ModemIdentity0 + " " + ModuleFlags.ModemIdentity1 + " " + ModuleFlags.ModemIdentity2);
}

void TForm1::LoadProductionPhoneNumbers() {
  TntComboBox1->clear();
  for (const std::string& number : ReadProductionNumbers([](const std::string& key) { return ReadIniString(Section, key, ""); }))
    TntComboBox1->addItem(Wide(number));
  if (TntComboBox1->count() > 0) TntComboBox1->setCurrentIndex(0);
  TntComboBox1->show();
}

void TForm1::SaveProductionPhoneNumbers() {
  std::vector<std::string> items;
  for (int i = 0; i < TntComboBox1->count(); ++i) items.push_back(Narrow(TntComboBox1->itemText(i)));
  for (const auto& [key, number] : ProductionNumbersToWrite(items))
    if (!WriteIniString(Section, key, number)) {
      ShowError(QStringLiteral("Cannot write %1").arg(SettingsIniPath()));
      return;
    }
}

std::string TForm1::ProductionTestNumber() const { return Narrow(TntComboBox1->currentText()); }

bool TForm1::PreparationCanGoOn() const {
  return DeviceLink && DeviceLink->FConnected && !DeviceLink->FClosing && !closed_;
}

bool TForm1::WaitWhileModuleAttached(const std::function<bool()>& Busy) {
  while (PreparationCanGoOn() && Busy()) {
    QApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(1);
  }
  return PreparationCanGoOn();
}

void TForm1::PrepTestTimer() {
  PrepTest->stop();
  if (WaitWhileModuleAttached([this] { return DeviceLink->FBusy; })) WaitForDeviceInstall();
  if (PreparationCanGoOn())
    PrepareForTesting();
  else if (!closed_)
    setEnabled(true);
}

void TForm1::PrepareForTesting() {
  // Testing is Button14's click handler.
  emit Button14->clicked();
  const bool done = WaitWhileModuleAttached([this] { return DeviceLink->FReadingAll || TestPrepBusy; });
  if (closed_) return;
  setEnabled(true);
  if (!done) {
    // The module left before its read-back ended: nothing to report, and the next
    // module starts afresh.
    TestPrepBusy = false;
    return;
  }
  AppDialogs().message(dlg::Kind::Information, QStringLiteral("Information"), PreparationDoneText, dlg::Ok);
}

void TForm1::Button16Click() {
  const std::string command = Narrow(Edit29->text());
  RememberDebugCommand(command);
  if (!DeviceLink) return;
  DeviceLink->SendModemCommand(StrToBytes(command));
  Pause(5);
  if (DeviceLink) DeviceLink->SetMonitoring(true);
}

void TForm1::RememberDebugCommand(const std::string& Command) {
  if (!DebugCommands.Remember(Command)) return;
  ShowDebugCommands();
  QString error;
  if (!SaveDebugCommandFile(ProgramFile(QString::fromLatin1(DebugCommandFileName)), DebugCommands, &error))
    ShowError(error);
}

void TForm1::LoadDebugCommands() {
  QString error;
  if (!LoadDebugCommandFile(ProgramFile(QString::fromLatin1(DebugCommandFileName)), DebugCommands, &error))
    ShowError(error);
  ShowDebugCommands();
}

void TForm1::ShowDebugCommands() {
  for (size_t r = 0; r < DebugCommandRows; ++r)
    StringGrid10->item(static_cast<int>(r), 0)->setText(Wide(DebugCommands.Row(r)));
}

void TForm1::StringGrid10DblClick() {
  const int row = StringGrid10->currentRow();
  if (row < 0 || row >= static_cast<int>(DebugCommandRows)) return;
  const std::string& command = DebugCommands.Row(static_cast<size_t>(row));
  if (!command.empty()) Edit29->setText(Wide(command));
}
