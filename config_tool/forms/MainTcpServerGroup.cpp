// The never-shown "Control over TCP" group of the Users page: the TCP server option of
// the TCP control word and the server's port.
#include "GprsPageWidgets.h"
#include "GprsSettings.h"
#include "Main.h"
#include "MainPageControls.h"
#include "ModuleTextEdits.h"
#include "RUX2_SDK.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <initializer_list>
#include <optional>

namespace {
// A uint16_t port has at most five digits (65535).
constexpr int PortChars = 5;

// The window colour marks an edit that can be typed in, and the menu colour marks one that cannot,
// so the two look different.
void SetUsable(QWidget* Control, bool Usable) {
  Control->setEnabled(Usable);
  PaintControl(Control, Usable ? ControlColour::Window : ControlColour::Menu);
}
}  // namespace

// The group is built and wired but then hidden, so its edit is filled by HandleTCPServerPort and
// read by BuildTCPServerPort, not typed in by the user.
void TForm1::BuildTcpServerGroup() {
  using page_controls::Named;
  TntGroupBox8 = Named(new QGroupBox(QStringLiteral("Control over TCP"), UsersPage()), "TntGroupBox8", "TTntGroupBox");
  auto* tcp = new QHBoxLayout(TntGroupBox8);
  TntCheckBox14 = Named(new QCheckBox(QStringLiteral("Use TCP Server"), TntGroupBox8), "TntCheckBox14", "TTntCheckBox");
  TntLabel28 = Named(new QLabel(QStringLiteral("TCP Port:"), TntGroupBox8), "TntLabel28", "TTntLabel");
  TntEdit10 = Named(new QLineEdit(TntGroupBox8), "TntEdit10", "TTntEdit");
  TntEdit10->setMaxLength(PortChars);
  TntEdit10->setEnabled(false);
  PaintControl(TntEdit10, ControlColour::Menu);
  for (QWidget* w : std::initializer_list<QWidget*>{TntCheckBox14, TntLabel28, TntEdit10}) tcp->addWidget(w);
  TntGroupBox8->hide();

  connect(TntCheckBox14, &QCheckBox::toggled, this, [this] { TntCheckBox14Click(); });
  InstallKeyPress(TntEdit10, [this](char& Key) { Edit10KeyPress(Key); });
  InstallKeyUp(TntEdit10, [this] { TntEdit10KeyUp(); });
  // Run once so that the edit's enabled state and colour agree with the box's starting state.
  TntCheckBox14Click();
}

void TForm1::WireTcpServerEvents() {
  DeviceLink->OnTCPServerPort = [this](QObject* s, uint16_t w) { HandleTCPServerPort(s, w); };
}

void TForm1::HandleTCPServerPort(QObject*, uint16_t Port) { TntEdit10->setText(QString::number(Port)); }

// The edit is usable only while the box is checked and Marked does not hold for the edit.
void TForm1::TntCheckBox14Click() { SetUsable(TntEdit10, TntCheckBox14->isChecked() && !Marked(TntEdit10)); }

// After each key release, a replacement text from ClampedPortText takes the place of what was
// typed. The new text is selected so that the next key overwrites it.
void TForm1::TntEdit10KeyUp() {
  if (const std::optional<std::string> clamped = ClampedPortText(ModuleBytesOf(TntEdit10))) {
    TntEdit10->setText(QString::fromStdString(*clamped));
    TntEdit10->selectAll();
  }
}

// Key is replaced in place by DigitKeyFilter's result before the edit takes it.
void TForm1::Edit10KeyPress(char& Key) { Key = DigitKeyFilter(Key); }

// ModuleBytesOf gives the remembered module bytes while the text is unchanged, and otherwise the
// text in the system code page; TcpServerPortValue turns either into the port number.
uint16_t TForm1::BuildTCPServerPort() const { return TcpServerPortValue(ModuleBytesOf(TntEdit10)); }
