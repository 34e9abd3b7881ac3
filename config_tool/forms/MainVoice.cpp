// The voice-file language and upload date on the Log page's bottom panel.
#include "Kalbos.h"
#include "Main.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"
#include "UnitEil.h"
#include "VoiceRecords.h"
#include "asciiTOunicode.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// The wait after each voice request before the next step; the link is checked again after it.
constexpr int VoiceRequestPauseMs = 20;
constexpr int UploadDateMinWidth = 130;
// Red marks a module that reported no upload date, and green marks a date that was shown.
const QColor NoDateColor(0xFF, 0x00, 0x00);
const QColor DateColor(0x00, 0xFF, 0x00);

QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* Caption) {
  auto* label = SetTableClass(new QLabel(QString::fromLatin1(Caption), Parent), "TLabel");
  label->setObjectName(QString::fromLatin1(Name));
  return label;
}

// Only the Window role is changed, and it paints only because Label59 has auto-fill turned on.
void SetBackground(QLabel* Label, const QColor& Color) {
  QPalette palette = Label->palette();
  palette.setColor(QPalette::Window, Color);
  Label->setPalette(palette);
}

// The button face serves as the neutral background both before any reply and after each new
// request.
QColor ButtonFace(const QWidget* Widget) { return Widget->palette().color(QPalette::Button); }
}  // namespace

// The widgets belong to Panel1, while their column goes into Into.
void TForm1::BuildVoiceControls(QBoxLayout* Into) {
  QWidget* panel = Panel1;
  auto* column = new QVBoxLayout;
  Button20 = SetTableClass(new QPushButton(QStringLiteral("Get voice lang"), panel), "TButton");
  Button20->setObjectName(QStringLiteral("Button20"));
  Label58 = MakeLabel(panel, "Label58", "Voice language");
  Label59 = MakeLabel(panel, "Label59", "Voice upload date");
  Label59->setAutoFillBackground(true);
  Label59->setMinimumWidth(UploadDateMinWidth);
  SetBackground(Label59, ButtonFace(Label59));
  column->addWidget(Button20);
  column->addWidget(Label58);
  column->addWidget(Label59);
  column->addStretch(1);
  Into->addLayout(column);
  connect(Button20, &QPushButton::clicked, this, &TForm1::Button20Click);
}

// Both labels are reset before asking, so an answer left from an earlier request does not stay
// shown. Replies arrive later through ApplyVoiceString.
void TForm1::Button20Click() {
  voiceAsked_ = true;
  Label58->clear();
  Label59->setText(QStringLiteral(" "));
  SetBackground(Label59, ButtonFace(Label59));
  if (!DeviceLink) return;
  DeviceLink->RequestVoiceString(VoiceLanguageIndex);
  Pause(VoiceRequestPauseMs);
  // A pause runs the window, so the link may be gone when it ends; it is checked again before the
  // second request.
  if (!DeviceLink) return;
  DeviceLink->RequestVoiceString(VoiceUploadDateIndex);
  Pause(VoiceRequestPauseMs);
}

void TForm1::ApplyVoiceString(QObject*, const tduomenys& Data) {
  const TVoiceReply reply = DecodeVoiceRecord(Data);
  switch (reply.What) {
    case TVoiceReply::Kind::Language:
      Label58->setText(RemoveNulChars(AnsiToWideByRow(reply.Language, CurrentCodePageRow)));
      break;
    // Only the colour changes here, and the " " text set by Button20Click stays.
    case TVoiceReply::Kind::DateMissing:
      SetBackground(Label59, NoDateColor);
      break;
    case TVoiceReply::Kind::Date:
      Label59->setText(VoiceDateText(reply.UploadDate));
      SetBackground(Label59, DateColor);
      break;
    case TVoiceReply::Kind::Ignored:
      break;
  }
}
