// The Remote server page: a second server the module may report to, kept in three
// records that the module may hold erased.
#include "RemotePage.h"

#include "GprsPageWidgets.h"
#include "MainPageControls.h"
#include "ModuleTextEdits.h"
#include "PageHost.h"
#include "PageRecordOrigins.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "RemoteServerRecords.h"
#include "TranslatableWidgets.h"

#include "SystemCodePage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {
using namespace page_controls;

// Waited after each store, even when there is no link to write to.
constexpr int StorePauseMs = 10;
constexpr int GroupFullHeight = 267;
// Leaves only the enable checkbox row visible, which sits at y = 16.
constexpr int GroupCollapsedHeight = 42;
// Character limits given to the edits' setMaxLength; the key limit also sizes the key edit in
// Build.
constexpr int AddressMaxLength = 43;
constexpr int PortMaxLength = 5;
constexpr int PingMaxLength = 5;
constexpr int KeyMaxLength = 32;

// The account default and the key are converted through the system code page, not the module
// charset used on the Messages page.
QString FromModule(const std::string& Text) { return FromSystemCodePage(Text); }
std::string ToModule(const QString& Text) { return ToSystemCodePage(Text); }

// Runs the page's key filter on every character typed into the key edit.
class KeyFilter : public QObject {
 public:
  // The filter is parented to the edit, so it is deleted together with the edit.
  KeyFilter(TRemotePage* Page, QLineEdit* Edit) : QObject(Edit), page_(Page), edit_(Edit) {}

  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    // Only key presses that type a character are filtered; navigation and editing keys pass
    // through untouched.
    if (!TypesCharacter(*key)) return false;
    const QChar typed = key->text().at(0);
    QChar passed = typed;
    page_->TntEdit15KeyPress(passed);
    // An unchanged character is left for Qt to insert. A replaced one is inserted here and the
    // original press is swallowed, and a null result swallows the press without inserting
    // anything.
    if (passed == typed) return false;
    if (!passed.isNull()) edit_->insert(QString(passed));
    return true;
  }

 private:
  TRemotePage* page_;
  QLineEdit* edit_;
};
}  // namespace

TRemotePage::TRemotePage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("tntbsht1"));
  SetTableClass(this, "TTntTabSheet");
}

void TRemotePage::Build() {
  auto* page = new QVBoxLayout(this);
  TntGroupBox25 = MakeGroupBox(this, "TntGroupBox25", "");
  QGroupBox* g = TntGroupBox25;
  // Starts at full height; TntCheckBox65Click reads this height back through the Tag property.
  g->setFixedHeight(GroupFullHeight);
  page->addWidget(g, 0, Qt::AlignLeft | Qt::AlignTop);
  page->addStretch(1);

  TntCheckBox65 = MakeCheckBox(g, "TntCheckBox65", "TTntCheckBox", "Enable remote server");
  auto* addressLabel = MakeLabel(g, "LabelRemoteAddress", "Address:");
  Edit28 = Named(new QLineEdit(g), "Edit28", "TEdit");
  Edit28->setMaxLength(AddressMaxLength);
  auto* colon = MakeLabel(g, "LabelRemoteColon", ":");
  auto* portLabel = MakeLabel(g, "LabelRemotePort", "Port:");
  TntEdit15 = Named(new QLineEdit(g), "TntEdit15", "TTntEdit");
  TntEdit15->setMaxLength(PortMaxLength);
  TntCheckBox66 = MakeCheckBox(g, "TntCheckBox66", "TTntCheckBox", "Report events");
  TntCheckBox67 = MakeCheckBox(g, "TntCheckBox67", "TTntCheckBox", "Persistent connection with a server");
  auto* pingLabel = MakeLabel(g, "LabelRemotePing", "Server PING period:");
  SpinEdit5 = Named(new QSpinBox(g), "SpinEdit5", "TSpinEdit");
  SpinEdit5->setRange(RemotePingMin, RemotePingMax);
  SpinEdit5->setValue(RemoteDefaultPingPeriod);
  auto* pingUnit = MakeLabel(g, "LabelRemotePingUnit", "min.");
  auto* accountLabel = MakeLabel(g, "LabelRemoteAccount", "Line prefix account:");
  TntEdit14 = Named(new QLineEdit(QStringLiteral("0"), g), "TntEdit14", "TTntEdit");
  TntEdit14->setMaxLength(static_cast<int>(RemoteAccountLength));
  TntCheckBox68 = MakeCheckBox(g, "TntCheckBox68", "TTntCheckBox", "Use encryption");
  auto* keyLabel = MakeLabel(g, "LabelRemoteKey", "Key:");
  Edit27 = Named(new QLineEdit(g), "Edit27", "TEdit");
  Edit27->setMaxLength(KeyMaxLength);
  Edit27->setEchoMode(QLineEdit::Password);
  Edit27->installEventFilter(new KeyFilter(this, Edit27));
  // Each of the four edits refuses characters that the system code page cannot hold.
  RefuseCharactersOutsideSystemCodePage({Edit28, TntEdit15, TntEdit14, Edit27});

  // A fixed layout: the group cuts off everything below its first row when it collapses.
  constexpr int left = 12, gap = 8, rowStep = 30;
  // Every field row uses the taller of the edit and spin box heights, so labels and fields line
  // up.
  const int editHeight = std::max(Edit28->sizeHint().height(), SpinEdit5->sizeHint().height());
  int right = 0;
  // Sets the geometry, keeps the rightmost edge seen so far for the group's width, and returns the
  // x just past the widget so placements can be chained.
  auto place = [&right](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(x, y, width, height);
    right = std::max(right, x + width);
    return x + width;
  };
  auto placeText = [&place](QWidget* w, int x, int y, int height) { return place(w, x, y, w->sizeHint().width(), height); };
  // All fields start after the widest of the three labels plus a gap, so they form one column.
  const int fieldLeft =
      left + std::max({pingLabel->sizeHint().width(), accountLabel->sizeHint().width(), addressLabel->sizeHint().width()}) + gap;

  int y = 16;
  placeText(TntCheckBox65, left, y, TntCheckBox65->sizeHint().height());
  y += rowStep + 6;
  placeText(addressLabel, left, y, editHeight);
  // Edit28 is 250 pixels wide at fieldLeft; the colon follows 4 pixels after it and the port label
  // 4 pixels after the colon.
  int x = placeText(colon, place(Edit28, fieldLeft, y, 250, editHeight) + 4, y, editHeight) + 4;
  x = placeText(portLabel, x, y, editHeight) + 4;
  place(TntEdit15, x, y, 64, editHeight);
  y += rowStep + 4;
  placeText(TntCheckBox66, left, y, TntCheckBox66->sizeHint().height());
  y += rowStep - 4;
  placeText(TntCheckBox67, left, y, TntCheckBox67->sizeHint().height());
  y += rowStep + 2;
  placeText(pingLabel, left, y, editHeight);
  placeText(pingUnit, place(SpinEdit5, fieldLeft, y, 90, editHeight) + 6, y, editHeight);
  y += rowStep + 2;
  placeText(accountLabel, left, y, editHeight);
  place(TntEdit14, fieldLeft, y, 90, editHeight);
  y += rowStep + 8;
  placeText(TntCheckBox68, left, y, editHeight);
  // The key label starts at fieldLeft, or past the encryption checkbox if the checkbox is wider.
  x = std::max(fieldLeft, left + TntCheckBox68->sizeHint().width() + gap);
  x = placeText(keyLabel, x, y, editHeight) + 4;
  const QChar bullet(static_cast<char16_t>(Edit27->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, Edit27)));
  // Wide enough for KeyMaxLength + 1 masking characters plus 12 pixels of padding, so a
  // full-length masked key fits; never narrower than 280.
  const int keyWidth = Edit27->fontMetrics().horizontalAdvance(QString(KeyMaxLength + 1, bullet)) + 12;
  place(Edit27, x, y, std::max(keyWidth, 280), editHeight);
  // The left margin is repeated on the right.
  g->setFixedWidth(right + left);

  connect(TntCheckBox65, &QCheckBox::toggled, this, &TRemotePage::TntCheckBox65Click);
  connect(TntCheckBox68, &QCheckBox::toggled, this, &TRemotePage::TntCheckBox68Click);
  TntCheckBox66->setChecked(true);
  // toggled only fires on a change, so both handlers are run once here to set the initial collapse
  // and key-enable state.
  TntCheckBox65Click();
  TntCheckBox68Click();
}

void TRemotePage::ConnectLink(TRUX2& Link) {
  Link.OnRemoteServSettings = [this](QObject* s, const tduomenys& d) { HandleRemoteServSettings(s, d); };
  Link.OnRemoteServConnString = [this](QObject* s, const tduomenys& d) { HandleRemoteServConnString(s, d); };
  Link.OnRemoteServEncryptionKey = [this](QObject* s, const tduomenys& d) {
    HandleRemoteServEncryptionKey(s, d);
  };
}

void TRemotePage::HandleRemoteServSettings(QObject*, const tduomenys& Data) {
  InvokeDataHandler(Data, &TRemotePage::ApplyRemoteServSettings);
}

void TRemotePage::HandleRemoteServConnString(QObject*, const tduomenys& Data) {
  InvokeDataHandler(Data, &TRemotePage::ApplyRemoteServConnString);
}

void TRemotePage::HandleRemoteServEncryptionKey(QObject*, const tduomenys& Data) {
  InvokeDataHandler(Data, &TRemotePage::ApplyRemoteServEncryptionKey);
}

// Calls Routine on this page with Data.
void TRemotePage::InvokeDataHandler(const tduomenys& Data, void (TRemotePage::*Routine)(const tduomenys&)) {
  (this->*Routine)(Data);
}

void TRemotePage::ApplyRemoteServSettings(const tduomenys& Record) {
  const auto record = ParseRemoteServSettings(Record);
  // A record that does not parse is dropped without being noted as given.
  if (!record) return;
  // The record counts as given even when it is erased.
  host_.RecordOrigins().NoteGiven(WriteAllStep::RemoteServSettings);
  if (record->Erased) {
    SetRemoteServerDefaults();
    return;
  }
  const RemoteServerSettings& s = record->Values;
  TntCheckBox65->setChecked(s.Enabled);
  // Called directly because setChecked emits toggled only when the state actually changes.
  TntCheckBox65Click();
  TntCheckBox67->setChecked(s.Persistent);
  TntCheckBox66->setChecked(s.ReportEvents);
  TntCheckBox68->setChecked(s.UseEncryption);
  TntCheckBox68Click();
  // Goes through ShowPingPeriod so the spin box's valueChanged is not taken for a user edit.
  ShowPingPeriod(s.PingPeriod);
  ShowModuleBytes(TntEdit14, s.Account);
}

void TRemotePage::SetRemoteServerDefaults() {
  const RemoteServerSettings defaults;
  TntCheckBox65->setChecked(defaults.Enabled);
  TntCheckBox65Click();
  TntCheckBox67->setChecked(defaults.Persistent);
  TntCheckBox66->setChecked(defaults.ReportEvents);
  TntCheckBox68->setChecked(defaults.UseEncryption);
  TntCheckBox68Click();
  // Unlike the erased address record, erased settings also reset the key edit to the default key.
  Edit27->setText(QString::fromLatin1(RemoteServerDefaultKey()));
  ShowPingPeriod(defaults.PingPeriod);
  TntEdit14->setText(FromModule(defaults.Account));
}

void TRemotePage::ApplyRemoteServConnString(const tduomenys& Record) {
  const auto record = ParseRemoteServConnString(Record);
  if (!record) return;
  host_.RecordOrigins().NoteGiven(WriteAllStep::RemoteServConnString);
  if (record->Erased) {
    ClearRemoteServerAddress();
    return;
  }
  ShowModuleBytes(Edit28, record->Values.Address);
  ShowModuleBytes(TntEdit15, record->Values.Port);
}

void TRemotePage::ClearRemoteServerAddress() {
  Edit28->clear();
  TntEdit15->clear();
}

void TRemotePage::ApplyRemoteServEncryptionKey(const tduomenys& Record) {
  const auto key = ParseRemoteServEncryptionKey(Record);
  if (!key) return;
  host_.RecordOrigins().NoteGiven(WriteAllStep::RemoteServEncryptionKey);
  // The key is shown as Latin-1, while StoreRemoteServEncryptionKey writes it back through the
  // system code page.
  Edit27->setText(QString::fromLatin1(*key));
}

bool TRemotePage::RemoteServerReadFromModule() const {
  const PageRecordOrigins& origins = host_.RecordOrigins();
  return origins.Given(WriteAllStep::RemoteServSettings) && origins.Given(WriteAllStep::RemoteServConnString) &&
         origins.Given(WriteAllStep::RemoteServEncryptionKey);
}

void TRemotePage::ResetToDefaults() {
  // Records read from this module are kept; a partial set is replaced with defaults and the
  // address is cleared.
  if (RemoteServerReadFromModule()) return;
  ForgetAnotherModulesRecords();
  host_.RecordOrigins().NoteSetOnPage(WriteAllStep::RemoteServSettings);
}

void TRemotePage::TntCheckBox65Click() {
  QGroupBox* g = TntGroupBox25;
  // Tag keeps the largest height seen. The first call gives max(0, 267) = 267; after collapsing to
  // 42, max(267, 42) = 267 restores the full height.
  const int fullHeight = std::max(g->property("Tag").toInt(), g->height());
  g->setProperty("Tag", fullHeight);
  g->setFixedHeight(TntCheckBox65->isChecked() ? fullHeight : GroupCollapsedHeight);
}

void TRemotePage::TntCheckBox68Click() { Edit27->setEnabled(TntCheckBox68->isChecked()); }

void TRemotePage::TntEdit15KeyPress(QChar& Key) {
  // Any non-ASCII character reaches RemoteKeyChar as a zero byte.
  const char typed = Key.unicode() < 0x80 ? static_cast<char>(Key.unicode()) : '\0';
  Key = QChar::fromLatin1(RemoteKeyChar(typed));
}

void TRemotePage::StoreRemoteServSettings() {
  RemoteServerSettings s;
  s.Enabled = TntCheckBox65->isChecked();
  s.Persistent = TntCheckBox67->isChecked();
  s.ReportEvents = TntCheckBox66->isChecked();
  s.UseEncryption = TntCheckBox68->isChecked();
  s.PingPeriod = SpinEdit5->value();
  s.Account = ModuleBytesOf(TntEdit14);
  // With no link, only the pause is taken.
  if (TRUX2* link = host_.Link()) link->WriteRemoteServSettings(BuildRemoteServSettings(s));
  Pause(StorePauseMs);
}

void TRemotePage::StoreRemoteServConnString() {
  const RemoteServerAddress address{ModuleBytesOf(Edit28), ModuleBytesOf(TntEdit15)};
  if (TRUX2* link = host_.Link()) link->WriteRemoteServConnString(BuildRemoteServConnString(address));
  Pause(StorePauseMs);
}

void TRemotePage::StoreRemoteServEncryptionKey() {
  const tduomenys key = BuildRemoteServEncryptionKey(ToModule(Edit27->text()));
  if (TRUX2* link = host_.Link()) link->WriteRemoteServEncryptionKey(key);
  Pause(StorePauseMs);
}

// The page is written whole: a change of any control sets all three records.
void TRemotePage::WatchRecordEdits() {
  auto noteSet = [this] { NoteSetOnPage(); };
  // textEdited and clicked fire only for user actions, not for setText or setChecked, so showing a
  // record does not count as an edit.
  for (QLineEdit* edit : {TntEdit14, Edit28, TntEdit15, Edit27}) connect(edit, &QLineEdit::textEdited, this, noteSet);
  for (QCheckBox* box : {TntCheckBox65, TntCheckBox66, TntCheckBox67, TntCheckBox68})
    connect(box, &QCheckBox::clicked, this, noteSet);
  // valueChanged also fires on programmatic changes, hence the showingRecord_ guard that
  // ShowPingPeriod sets.
  connect(SpinEdit5, &QSpinBox::valueChanged, this, [this] {
    if (!showingRecord_) NoteSetOnPage();
  });
}

void TRemotePage::NoteSetOnPage() { host_.RecordOrigins().NoteSetOnPage(WriteAllStep::RemoteServSettings); }

void TRemotePage::ForgetAnotherModulesRecords() {
  SetRemoteServerDefaults();
  ClearRemoteServerAddress();
}

void TRemotePage::ShowPingPeriod(int Minutes) {
  // The flag must be set before setValue, because valueChanged is emitted inside that call.
  showingRecord_ = true;
  SpinEdit5->setValue(Minutes);
  showingRecord_ = false;
}
