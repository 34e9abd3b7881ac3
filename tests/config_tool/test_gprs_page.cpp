// The GPRS Reporting page of the main window: filled from the simulated module's
// store, its controls depending on one another, and the values it builds for Save.
#include "MainWindowFixture.h"

#include "GprsPageWidgets.h"
#include "GprsSettings.h"
#include "TranslatableWidgets.h"
#include "UnitEil.h"
#include "SystemCodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

using GprsPage = MainWindowTest;

// Packs a 32-bit word into four record bytes, most significant first, so 0x03002B23 becomes 03 00
// 2B 23.
tduomenys Word32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}

// Builds a key record: the key index byte, then 16 bytes rising by Step from First. Index 0 with
// step 0x11 gives 00 11 22 … FF, which the page shows as 00112233445566778899AABBCCDDEEFF.
tduomenys KeyRecord(uint8_t Idx, uint8_t First, uint8_t Step) {
  tduomenys r{Idx};
  // The cast to uint8_t wraps past 0xFF, but the seeded records end exactly at 0xFF, so no byte
  // wraps there.
  for (int i = 0; i < 16; ++i) r.push_back(static_cast<uint8_t>(First + i * Step));
  return r;
}

// The Base palette colour tells the two looks apart: the Menu colour marks a field that cannot be
// edited now, the Window colour one that can. The tests check the colour as well as the widget
// state.
bool PaintedMenu(const QWidget* w) { return w->palette().color(QPalette::Base) == ColourOf(ControlColour::Menu); }
bool PaintedWindow(const QWidget* w) { return w->palette().color(QPalette::Base) == ColourOf(ControlColour::Window); }

// Traced through the read test: bits 0-3 hold protocol code 3, shown as item 2 "Fibro". Bit 11
// alone of bits 11-12 gives channel 1 use 1. Bits 8 and 9 together give channel 2 "As reserve".
// Bits 4-7 hold code 2, shown as item 1 "CSV IP". Bit 13 turns the TCP server on.
constexpr uint32_t SeededTcpWord = 0x03002B23;     // ch1 used, Fibro, UDP, key; ch2 reserve, CSV IP, own account; server
// Bits 8-23 hold the heartbeat period, 0x12C = 300. The low byte 0x6C sets bit 2 (heartbeat check)
// and bit 6 (SIM PIN), and bits 3-5 = 5 stand for 6 hours. Bit 24 is the statistics flag.
constexpr uint32_t SeededModuleWord = 0x01012C6C;  // heartbeat 300 s, restart 6 h, SIM PIN, statistics

struct SeededText {
  uint8_t code;
  const char* text;
  // The write-back check uses the same width, because the module stores each text blank-padded to
  // it; "4321" comes back as eight bytes.
  size_t width;  // of the module's field, padded with blanks
};
// Codes 0x80 and 0x85 hold address:port texts, each split over two edits. 0x88 is the reserve
// account shown in Edit6, and 0x94 is the SIM PIN shown in TntEdit1.
constexpr SeededText SeededTexts[] = {
    {0x80, "gprs.example.com:5000", 50}, {0x85, "10.0.0.2:6000", 50}, {0x86, "velmora.example", 50},
    {0x81, "apn.test", 50},              {0x82, "apnuser", 32},       {0x83, "apnsecret", 32},
    {0x88, "12BC", 4},                   {0x94, "4321", 8},
};

// resize pads with blanks, and it would also cut a text longer than Width down to Width.
tduomenys BlankPadded(const std::string& Text, size_t Width) {
  tduomenys r(Text.begin(), Text.end());
  r.resize(Width, ' ');
  return r;
}

// Seeds every record the page reads: the texts, both control words, both channel keys, the
// heartbeat word 0x8ABC (bit 15 on, identifier ABC) and the TCP server port 0x1F90 = 8080.
void SeedGprsRecords(SimulatedModule& m) {
  for (const SeededText& t : SeededTexts) m.SetRecordText(t.code, 0, t.text);
  m.SetRecord(0x84, 0, Word32(SeededTcpWord));
  m.SetRecord(0x8A, 0, Word32(SeededModuleWord));
  m.SetRecord(0x95, 0, {0x8A, 0xBC});
  m.SetRecord(0x97, 0, KeyRecord(0, 0x00, 0x11));
  m.SetRecord(0x97, 1, KeyRecord(1, 0xF0, 0x01));
  m.SetRecord(0x8F, 0, {0x1F, 0x90});
}

// Reads the seeded records through the real window and checks each control. It then wipes the
// records, writes the page back, and expects the module to hold the same bytes again.
TEST_F(GprsPage, FilledFromTheModuleAndWrittenBackUnchanged) {
  Start(true, DefaultSimulatedProduct, SeedGprsRecords);
  // Every check below needs the whole read to have finished first.
  ASSERT_TRUE(WaitUntil([this] { return ReadDone(); }));
  TForm1& f = *form;

  EXPECT_EQ(f.GprsPage()->TntEdit4->text(), "gprs.example.com");
  EXPECT_EQ(f.GprsPage()->TntEdit5->text(), "5000");
  EXPECT_EQ(f.GprsPage()->TntEdit6->text(), "10.0.0.2");
  EXPECT_EQ(f.GprsPage()->TntEdit7->text(), "6000");
  EXPECT_EQ(f.GprsPage()->Edit7->text(), "velmora.example");
  EXPECT_EQ(f.GprsPage()->Edit2->text(), "apn.test");
  EXPECT_EQ(f.GprsPage()->Edit3->text(), "apnuser");
  EXPECT_EQ(f.GprsPage()->Edit4->text(), "apnsecret");
  EXPECT_EQ(f.GprsPage()->Edit6->text(), "12BC");
  EXPECT_EQ(f.GprsPage()->TntEdit1->text(), "4321");

  // Index 1 comes from bit 11 of the seeded word, with bit 12 clear.
  EXPECT_EQ(f.GprsPage()->ComboBox4->currentIndex(), 1);
  EXPECT_EQ(f.GprsPage()->ComboBox1->currentText(), "Fibro");
  EXPECT_FALSE(f.GprsPage()->CH1_Panel2->isHidden());
  EXPECT_EQ(f.GprsPage()->TntComboBox2->currentText(), "UDP");
  EXPECT_TRUE(f.GprsPage()->TntCheckBox12->isChecked());
  EXPECT_FALSE(f.GprsPage()->TntEdit8->isHidden());
  EXPECT_TRUE(f.GprsPage()->TntEdit4->isEnabled());
  EXPECT_EQ(f.GprsPage()->ComboBox2->currentIndex(), 2);
  EXPECT_EQ(f.GprsPage()->ComboBox3->currentText(), "CSV IP");
  // Channel 2's key panel is hidden because channel 2 uses CSV IP, not Fibro.
  EXPECT_TRUE(f.GprsPage()->CH2_Panel2->isHidden());
  EXPECT_EQ(f.GprsPage()->TntComboBox3->currentText(), "TCP");
  // Bit 10 is clear in the seeded word, so channel 2 reports to its own account and Edit6 is
  // enabled.
  EXPECT_TRUE(f.GprsPage()->TntRadioButton2->isChecked());
  EXPECT_TRUE(f.GprsPage()->Edit6->isEnabled());
  EXPECT_TRUE(f.UsersPage()->TntCheckBox14->isChecked());
  EXPECT_EQ(f.UsersPage()->TntEdit10->text(), "8080");
  EXPECT_TRUE(f.UsersPage()->TntEdit10->isEnabled());

  EXPECT_TRUE(f.GprsPage()->CheckBox13->isChecked());
  EXPECT_EQ(f.GprsPage()->SpinEdit3->value(), 300);
  EXPECT_TRUE(f.GprsPage()->SpinEdit3->isEnabled());
  EXPECT_EQ(f.GprsPage()->SpinEdit4->value(), 6);
  EXPECT_TRUE(f.GprsPage()->TntCheckBox1->isChecked());
  EXPECT_FALSE(f.GprsPage()->TntEdit1->isReadOnly());
  // The rejected-PIN warning stays hidden because bit 7 is clear in the seeded module word.
  EXPECT_TRUE(f.GprsPage()->TntLabel3->isHidden());
  EXPECT_TRUE(f.GprsPage()->TntCheckBox9->isChecked());
  EXPECT_TRUE(f.GprsPage()->TntCheckBox8->isChecked());
  EXPECT_EQ(f.GprsPage()->TntEdit3->text(), "ABC");
  EXPECT_EQ(f.GprsPage()->TntEdit8->text(), "00112233445566778899AABBCCDDEEFF");
  EXPECT_EQ(f.GprsPage()->TntEdit9->text(), "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF");

  // Rebuilding the words from the controls must give the seeded values bit for bit, so no field is
  // lost between read and build.
  EXPECT_EQ(f.GprsPage()->BuildTCPCR(), SeededTcpWord);
  EXPECT_EQ(f.GprsPage()->BuildRUX2CR(), SeededModuleWord);
  EXPECT_TRUE(f.GprsPage()->BuildHeartBeatEnabled());
  EXPECT_EQ(f.GprsPage()->BuildHeartBeatEventId(), 0xABC);
  EXPECT_EQ(f.UsersPage()->BuildTCPServerPort(), 8080);

  // Every write command of the page stores in the module exactly what it read.
  TRUX2& link = *f.DeviceLink;
  // Snapshots the byte records before wiping them, so the comparison below does not depend on how
  // the module encodes them.
  const std::map<std::pair<uint8_t, uint8_t>, tduomenys> before = {
      {{0x84, 0}, module->Record(0x84, 0)}, {{0x8A, 0}, module->Record(0x8A, 0)}, {{0x95, 0}, module->Record(0x95, 0)},
      {{0x97, 0}, module->Record(0x97, 0)}, {{0x97, 1}, module->Record(0x97, 1)}, {{0x8F, 0}, module->Record(0x8F, 0)}};
  // Records are emptied first, so a write command that sends nothing leaves an empty record and
  // fails the comparison.
  for (const SeededText& t : SeededTexts) module->SetRecordText(t.code, 0, "");
  for (const auto& [key, record] : before) module->SetRecord(key.first, key.second, {});
  link.WriteTCPCR(f.GprsPage()->BuildTCPCR());
  link.WriteRUX2CR(f.GprsPage()->BuildRUX2CR());
  // The heartbeat write takes the enabled flag and the identifier separately; together they
  // rebuild 0x8ABC.
  link.WriteHeartBeatEventId(f.GprsPage()->BuildHeartBeatEnabled(), f.GprsPage()->BuildHeartBeatEventId());
  link.WriteAES128Key(0, f.GprsPage()->BuildAES128Key(0));
  link.WriteAES128Key(1, f.GprsPage()->BuildAES128Key(1));
  link.WriteTCPServerPort(f.UsersPage()->BuildTCPServerPort());
  link.WriteConnectionString(f.GprsPage()->BuildConnectionString());
  link.WriteConnectionString2(f.GprsPage()->BuildConnectionString2());
  link.WriteConnectionString3(f.GprsPage()->BuildConnectionString3());
  link.WriteAPN(f.GprsPage()->BuildAPN());
  link.WriteUserName(f.GprsPage()->BuildUserName());
  link.WritePassword(f.GprsPage()->BuildPassword());
  link.WriteReserveAccount(f.GprsPage()->BuildReserveAccount());
  link.WriteSIMpin(f.GprsPage()->BuildSIMpin());
  // Gives the link time to deliver the queued writes before the records are compared.
  Settle(50);
  for (const auto& [key, record] : before)
    EXPECT_EQ(module->Record(key.first, key.second), record) << std::hex << int(key.first) << "/" << int(key.second);
  // Texts come back blank-padded to their field width, not as the bare strings that were seeded.
  for (const SeededText& t : SeededTexts) EXPECT_EQ(module->Record(t.code, 0), BlankPadded(t.text, t.width)) << t.text;
}

// Feeds each text straight to the channel 1 and channel 2 handlers, then checks how the address
// and port are split and joined again.
TEST_F(GprsPage, ChannelAddressAndPortFromItsText) {
  Start(false);
  struct Case {
    // written is what the page builds for Save: a port dropped on reading is dropped from the
    // written string too.
    std::string text, address, port, written;
  } cases[] = {
      {"host.example:5000", "host.example", "5000", "host.example:5000"},
      {"host.example:500000", "host.example", "", "host.example"},
      {"host.example", "host.example", "", "host.example"},
      {"host.example:1:2", "host.example", "", "host.example"},
      // Longer than the edit takes from typing, still shown and written whole.
      {std::string(50, 'a'), std::string(50, 'a'), "", std::string(50, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The handlers are called directly, with a null first argument, instead of through the link.
    form->GprsPage()->HandleConnectionString(nullptr, c.text);
    EXPECT_EQ(form->GprsPage()->TntEdit4->text().toStdString(), c.address);
    EXPECT_EQ(form->GprsPage()->TntEdit5->text().toStdString(), c.port);
    EXPECT_EQ(form->GprsPage()->BuildConnectionString(), c.written);
    form->GprsPage()->HandleConnectionString2(nullptr, c.text);
    EXPECT_EQ(form->GprsPage()->TntEdit6->text().toStdString(), c.address);
    // Only channel 2's address and joined string are checked here, not its port edit.
    EXPECT_EQ(form->GprsPage()->BuildConnectionString2(), c.written);
  }
}

// A byte above 0x7F must pass through the system code page both ways. It is shown as a real
// character rather than '?', and built back into the same byte for the module.
TEST_F(GprsPage, ModuleTextsPassThroughTheSystemCodePage) {
  Start(false);
  form->GprsPage()->HandleAPN(nullptr, "apn\xE0");
  EXPECT_EQ(form->GprsPage()->Edit2->text(), FromSystemCodePage("apn\xE0"));
  EXPECT_NE(form->GprsPage()->Edit2->text().at(3), QChar(u'?'));
  EXPECT_EQ(form->GprsPage()->BuildAPN(), "apn\xE0");
  EXPECT_TRUE(form->GprsPage()->Edit2->isEnabled());
}

// Word 0x700 sets use bits 8 and 9 plus bit 10. The page shows "As reserve" and writes both bits,
// 0x300; "Used" writes only 0x100, and "Not used" writes neither.
TEST_F(GprsPage, ChannelTwoReserveWritesBothUseBits) {
  Start(false);
  form->GprsPage()->HandleTCPCR(nullptr, 0x00000700);
  EXPECT_EQ(form->GprsPage()->ComboBox2->currentIndex(), 2);
  EXPECT_EQ(form->GprsPage()->BuildTCPCR() & 0x300u, 0x300u);
  form->GprsPage()->ComboBox2->setCurrentIndex(1);
  form->GprsPage()->ComboBox2Change();
  EXPECT_EQ(form->GprsPage()->BuildTCPCR() & 0x300u, 0x100u);
  // No change handler is called here: the built word follows the combo's current index alone.
  form->GprsPage()->ComboBox2->setCurrentIndex(0);
  EXPECT_EQ(form->GprsPage()->BuildTCPCR() & 0x300u, 0u);
}

// An unused channel 2 disables each of its controls and paints them in the Menu colour. Regular
// use enables them again, but the account edit also needs the own-account radio button.
TEST_F(GprsPage, ChannelTwoUseDrivesItsControls) {
  Start(false);
  // Bit 10 means the same account as channel 1, so Edit6 stays disabled even once the channel is
  // used.
  form->GprsPage()->HandleTCPCR(nullptr, 0x00000400);  // not used, same account
  for (QWidget* w : std::initializer_list<QWidget*>{form->GprsPage()->TntEdit6, form->GprsPage()->TntEdit7, form->GprsPage()->ComboBox3, form->GprsPage()->TntEdit9,
                                                    form->GprsPage()->TntComboBox3, form->GprsPage()->Edit6}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(PaintedMenu(w)) << w->objectName().toStdString();
  }
  EXPECT_FALSE(form->GprsPage()->TntRadioButton1->isEnabled());
  EXPECT_FALSE(form->GprsPage()->TntCheckBox13->isEnabled());

  form->GprsPage()->HandleTCPCR(nullptr, 0x00000500);  // as regular, same account
  EXPECT_TRUE(form->GprsPage()->TntEdit6->isEnabled());
  EXPECT_TRUE(PaintedWindow(form->GprsPage()->TntEdit6));
  EXPECT_TRUE(form->GprsPage()->TntRadioButton2->isEnabled());
  EXPECT_FALSE(form->GprsPage()->Edit6->isEnabled());
  form->GprsPage()->TntRadioButton2->click();
  EXPECT_TRUE(form->GprsPage()->Edit6->isEnabled());
  EXPECT_TRUE(PaintedWindow(form->GprsPage()->Edit6));
  form->GprsPage()->TntRadioButton1->click();
  EXPECT_FALSE(form->GprsPage()->Edit6->isEnabled());

  // A transport choice the module lacks is left as the gate set it.
  form->GprsPage()->TntComboBox3->setProperty(kTagProperty, 1);
  form->GprsPage()->TntComboBox3->setEnabled(false);
  // This word would enable the transport choice, but the handler must leave the gate-marked combo
  // disabled.
  form->GprsPage()->HandleTCPCR(nullptr, 0x00000500);
  EXPECT_FALSE(form->GprsPage()->TntComboBox3->isEnabled());
}

// The use list is rebuilt with three entries so that a third choice exists. 0x1800 selects it and
// shows CH1_Panel6; 0x800 selects "Used" and hides the panel.
TEST_F(GprsPage, ThirdChannelOneChoiceOnlyWhereTheListHasIt) {
  Start(false);
  form->GprsPage()->ComboBox4->clear();
  form->GprsPage()->ComboBox4->addItems({"Not used", "Used", "Used, PSTN backup"});
  form->GprsPage()->HandleTCPCR(nullptr, 0x00001800);
  EXPECT_EQ(form->GprsPage()->ComboBox4->currentIndex(), 2);
  EXPECT_FALSE(form->GprsPage()->CH1_Panel6->isHidden());
  EXPECT_EQ(form->GprsPage()->BuildTCPCR() & 0x1800u, 0x1800u);
  form->GprsPage()->HandleTCPCR(nullptr, 0x00000800);
  EXPECT_TRUE(form->GprsPage()->CH1_Panel6->isHidden());
  EXPECT_EQ(form->GprsPage()->BuildTCPCR() & 0x1800u, 0x0800u);

  // With the third entry removed, 0x1800 matches no item. The combo is left at -1 and the built
  // word carries neither use bit.
  form->GprsPage()->ComboBox4->removeItem(2);
  form->GprsPage()->HandleTCPCR(nullptr, 0x00001800);
  EXPECT_EQ(form->GprsPage()->ComboBox4->currentIndex(), -1);
  EXPECT_EQ(form->GprsPage()->BuildTCPCR() & 0x1800u, 0u);
}

// The SMS-backup warning TntLabel26 appears only while channel 1 is unused and CH1_Panel4 is
// visible. Channel 1's controls are then disabled and painted in the Menu colour.
TEST_F(GprsPage, UnusedChannelOneWarnsOfSmsBackupNumbers) {
  Start(false);
  // The panel is shown first because the warning depends on it; the last case of this part hides
  // it again to check that.
  form->GprsPage()->CH1_Panel4->show();
  form->GprsPage()->ComboBox4->setCurrentIndex(0);
  form->GprsPage()->ComboBox4Change();
  EXPECT_FALSE(form->GprsPage()->TntLabel26->isHidden());
  EXPECT_TRUE(form->GprsPage()->CH1_Panel3->isHidden());
  EXPECT_FALSE(form->GprsPage()->TntEdit4->isEnabled());
  EXPECT_TRUE(PaintedMenu(form->GprsPage()->TntEdit4));
  EXPECT_FALSE(form->GprsPage()->TntCheckBox12->isEnabled());

  form->GprsPage()->ComboBox4->setCurrentIndex(1);
  form->GprsPage()->ComboBox4Change();
  EXPECT_TRUE(form->GprsPage()->TntLabel26->isHidden());
  EXPECT_FALSE(form->GprsPage()->CH1_Panel3->isHidden());
  EXPECT_TRUE(form->GprsPage()->TntEdit4->isEnabled());
  EXPECT_TRUE(PaintedWindow(form->GprsPage()->TntEdit4));

  form->GprsPage()->CH1_Panel4->hide();
  form->GprsPage()->ComboBox4->setCurrentIndex(0);
  form->GprsPage()->ComboBox4Change();
  EXPECT_TRUE(form->GprsPage()->TntLabel26->isHidden());

  // The Users page's warning: an SMS backup user backs up nothing while channel 1 is unused.
  form->UsersPage()->TntCheckBox10->setChecked(true);
  // With both Users page boxes checked, channel 1's use is the only condition left for TntLabel25.
  form->UsersPage()->CheckBox16->setChecked(true);
  form->GprsPage()->ComboBox4->setCurrentIndex(0);
  form->GprsPage()->ComboBox4Change();
  EXPECT_FALSE(form->UsersPage()->TntLabel25->isHidden());
  form->GprsPage()->ComboBox4->setCurrentIndex(1);
  form->GprsPage()->ComboBox4Change();
  EXPECT_TRUE(form->UsersPage()->TntLabel25->isHidden());

  // The button's panel stays hidden where the module lacks SMS backup.
  form->GprsPage()->CH1_Panel3->setProperty(kTagProperty, 1);
  // The gate mark keeps CH1_Panel3 hidden even though a used channel 1 would otherwise show it.
  form->GprsPage()->ComboBox4->setCurrentIndex(1);
  form->GprsPage()->ComboBox4Change();
  EXPECT_TRUE(form->GprsPage()->CH1_Panel3->isHidden());
}

// 0x803 selects channel 1 used with Fibro, which shows the key panel. Switching to item 1 hides
// it, and switching back to item 2 restores it.
TEST_F(GprsPage, FibroShowsTheKeyWhichIsWrittenEvenWhenHidden) {
  Start(false);
  form->GprsPage()->HandleTCPCR(nullptr, 0x00000803);
  EXPECT_FALSE(form->GprsPage()->CH1_Panel2->isHidden());
  form->GprsPage()->ComboBox1->setCurrentIndex(1);
  form->GprsPage()->ComboBox1Change();
  EXPECT_TRUE(form->GprsPage()->CH1_Panel2->isHidden());
  form->GprsPage()->ComboBox1->setCurrentIndex(2);
  form->GprsPage()->ComboBox1Change();

  // The key is typed before its switch is turned off, to show that the text is kept and still
  // built while its edit is hidden.
  form->GprsPage()->TntEdit8->setText("0102");
  form->GprsPage()->TntCheckBox12->setChecked(true);
  EXPECT_FALSE(form->GprsPage()->TntEdit8->isHidden());
  EXPECT_FALSE(form->GprsPage()->TntLabel21->isHidden());
  form->GprsPage()->TntCheckBox12->setChecked(false);
  EXPECT_TRUE(form->GprsPage()->TntEdit8->isHidden());
  EXPECT_TRUE(form->GprsPage()->TntLabel21->isHidden());
  EXPECT_EQ(form->GprsPage()->TntEdit8->text(), "0102");
  // Two typed bytes are padded with 14 zero bytes to a 16-byte key.
  EXPECT_EQ(form->GprsPage()->BuildAES128Key(0), std::string("\x01\x02", 2) + std::string(14, '\0'));
}

TEST_F(GprsPage, KeysShownAsHexAndShortKeysPadded) {
  Start(false);
  // A three-byte key is shown as its six hex digits followed by 26 zeros, filling 32 digits.
  form->GprsPage()->HandleAES128Key(nullptr, 1, std::string("\x00\xAB\x7F", 3));
  EXPECT_EQ(form->GprsPage()->TntEdit9->text(), "00AB7F" + QString(26, '0'));
  // A text key is shown as the hex codes of its characters, so '0' shows as 30 and 'a' as 61.
  form->GprsPage()->HandleAES128Key(nullptr, 0, "0123456789abcdef");
  EXPECT_EQ(form->GprsPage()->TntEdit8->text(), "30313233343536373839616263646566");
  form->GprsPage()->TntEdit8->setText("ABC");
  // An odd digit count fills the low half of the last byte with zero: "ABC" becomes AB C0, then 14
  // zero bytes.
  EXPECT_EQ(form->GprsPage()->BuildAES128Key(0), std::string("\xAB\xC0", 2) + std::string(14, '\0'));
  form->GprsPage()->TntEdit9->clear();
  EXPECT_EQ(form->GprsPage()->BuildAES128Key(1), std::string(16, '\0'));
  // A non-hex pair makes the build throw RuxError, whose message names the bad pair; the test
  // fails if nothing is thrown.
  form->GprsPage()->TntEdit9->setText("12ZZ");
  try {
    (void)form->GprsPage()->BuildAES128Key(1);
    FAIL() << "no error";
  } catch (const RuxError& e) {
    EXPECT_STREQ(e.what(), "Ne HEX ZZ");
  }
}

TEST_F(GprsPage, SecretsAreMasked) {
  Start(false);
  // The APN password, SIM PIN and both keys are masked; the APN itself stays in clear as the
  // contrast.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(form->GprsPage()->Edit4), form->GprsPage()->TntEdit1, form->GprsPage()->TntEdit8, form->GprsPage()->TntEdit9})
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << edit->objectName().toStdString();
  EXPECT_EQ(form->GprsPage()->Edit2->echoMode(), QLineEdit::Normal);
}

TEST_F(GprsPage, HeartBeatWordFillsTheCheckAndIdentifier) {
  Start(false);
  // Bit 15 of 0x8602 checks the heartbeat box. The low 12 bits are shown as three hex digits,
  // "602", and the identifier edit is enabled in the Window colour.
  form->GprsPage()->HandleHeartBeatEventId(nullptr, 0x8602);
  EXPECT_TRUE(form->GprsPage()->TntCheckBox8->isChecked());
  EXPECT_EQ(form->GprsPage()->TntEdit3->text(), "602");
  EXPECT_TRUE(form->GprsPage()->TntEdit3->isEnabled());
  EXPECT_TRUE(PaintedWindow(form->GprsPage()->TntEdit3));
  // With bit 15 clear the identifier is still shown, but its edit is disabled and painted in the
  // Menu colour.
  form->GprsPage()->HandleHeartBeatEventId(nullptr, 0x0ABC);
  EXPECT_FALSE(form->GprsPage()->TntCheckBox8->isChecked());
  EXPECT_EQ(form->GprsPage()->TntEdit3->text(), "ABC");
  EXPECT_FALSE(form->GprsPage()->TntEdit3->isEnabled());
  EXPECT_TRUE(PaintedMenu(form->GprsPage()->TntEdit3));

  form->GprsPage()->TntEdit3->setText("60");
  form->GprsPage()->TntCheckBox8->setChecked(true);
  EXPECT_TRUE(form->GprsPage()->BuildHeartBeatEnabled());
  // Digits fill from the most significant position, so "60" builds 0x600, and an empty edit builds
  // 0.
  EXPECT_EQ(form->GprsPage()->BuildHeartBeatEventId(), 0x600);
  form->GprsPage()->TntEdit3->clear();
  EXPECT_EQ(form->GprsPage()->BuildHeartBeatEventId(), 0);

  // Unsupported by the module: the identifier is never enabled.
  form->GprsPage()->TntEdit3->setProperty(kTagProperty, 1);
  // Once gate-marked, the edit is no longer enabled by a word with bit 15 set.
  form->GprsPage()->TntEdit3->setEnabled(false);
  form->GprsPage()->HandleHeartBeatEventId(nullptr, 0x8602);
  EXPECT_FALSE(form->GprsPage()->TntEdit3->isEnabled());
}

TEST_F(GprsPage, RejectedPinWarnsUntilTheNextRead) {
  Start(false);
  // Bit 7 is the module's report that the PIN was refused. It shows the warning, paints the SIM
  // PIN caption red and starts the blink timer, and it is never written back.
  form->GprsPage()->HandleRUX2CR(nullptr, 0x00000080);
  EXPECT_FALSE(form->GprsPage()->TntLabel3->isHidden());
  EXPECT_EQ(form->GprsPage()->TntCheckBox1->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_TRUE(form->Timer_Blink->isActive());
  EXPECT_EQ(form->GprsPage()->BuildRUX2CR() & 0x80u, 0u);
  // The timer is stopped here so that the next read must be what leaves it stopped.
  form->Timer_Blink->stop();
  form->GprsPage()->HandleRUX2CR(nullptr, 0x00000000);
  EXPECT_TRUE(form->GprsPage()->TntLabel3->isHidden());
  EXPECT_EQ(form->GprsPage()->TntCheckBox1->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_FALSE(form->Timer_Blink->isActive());
}

// With bit 6 clear the PIN edit stays enabled but read-only, in the Menu colour, and its text is
// still built for Save.
TEST_F(GprsPage, UnusedSimPinIsReadOnlyAndStillWritten) {
  Start(false);
  form->GprsPage()->HandleSIMpin(nullptr, "1234");
  form->GprsPage()->HandleRUX2CR(nullptr, 0x00000000);
  EXPECT_TRUE(form->GprsPage()->TntEdit1->isEnabled());
  EXPECT_TRUE(form->GprsPage()->TntEdit1->isReadOnly());
  EXPECT_TRUE(PaintedMenu(form->GprsPage()->TntEdit1));
  EXPECT_EQ(form->GprsPage()->BuildSIMpin(), "1234");
  // A field padded with zeros ends at the first one.
  form->GprsPage()->HandleSIMpin(nullptr, std::string("4321\0\0\0\0", 8));
  EXPECT_EQ(form->GprsPage()->TntEdit1->text(), "4321");
  // Setting bit 6 makes the edit writable and paints it in the Window colour.
  form->GprsPage()->HandleRUX2CR(nullptr, 0x00000040);
  EXPECT_FALSE(form->GprsPage()->TntEdit1->isReadOnly());
  EXPECT_TRUE(PaintedWindow(form->GprsPage()->TntEdit1));
}

TEST_F(GprsPage, SpinEditsKeepModuleValuesInRange) {
  Start(false);
  // 0x00FFFF38 has period 0xFFFF, above 65000, so 65000 is shown. Its bits 3-5 are 7, shown as 8
  // hours, and bit 2 is clear. The last case gives 0x258 = 600 and 2 + 1 = 3 hours.
  struct Case {
    uint32_t word;
    int period, hours;
    bool checkEnabled;
  } cases[] = {
      {0x00000004, 1, 1, true},        // a period of 0 shows 1
      {0x00FFFF38, 65000, 8, false},   // above the range shows 65000
      {0x00025800 | 0x04 | 0x10, 600, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    form->GprsPage()->HandleRUX2CR(nullptr, c.word);
    EXPECT_EQ(form->GprsPage()->SpinEdit3->value(), c.period);
    EXPECT_EQ(form->GprsPage()->SpinEdit4->value(), c.hours);
    // The period spin is enabled only while the heartbeat check, bit 2, is set.
    EXPECT_EQ(form->GprsPage()->SpinEdit3->isEnabled(), c.checkEnabled);
    EXPECT_EQ(PaintedMenu(form->GprsPage()->SpinEdit3), !c.checkEnabled);
    // The built word carries the clamped values the spins show, not the raw ones that were read.
    const ModuleControlView written = ReadModuleControlWord(form->GprsPage()->BuildRUX2CR());
    EXPECT_EQ(written.HeartBeatPeriod, c.period);
    EXPECT_EQ(written.RestartHours, c.hours);
  }
}

// Types through the real key filters, so refused characters never reach the text.
TEST_F(GprsPage, KeyFiltersRefuseWhatTheFieldCannotHold) {
  Start(false);
  // Channel 2 and the keys are switched on first, so that these edits are enabled and take the
  // typed keys.
  form->GprsPage()->HandleTCPCR(nullptr, 0x02000103 | 0x800 | 0x30);  // both channels used, Fibro, keys on, own account
  form->GprsPage()->TntRadioButton2->setChecked(true);
  form->GprsPage()->TntCheckBox13->setChecked(true);

  QTest::keyClicks(form->GprsPage()->TntEdit5, "1a2-3 ");
  EXPECT_EQ(form->GprsPage()->TntEdit5->text(), "123");
  QTest::keyClicks(form->GprsPage()->TntEdit8, "a1g f");
  // The hex filter turns lower-case letters into upper case and drops g and the blank.
  EXPECT_EQ(form->GprsPage()->TntEdit8->text(), "A1F");
  QTest::keyClick(form->GprsPage()->TntEdit8, Qt::Key_Backspace);
  EXPECT_EQ(form->GprsPage()->TntEdit8->text(), "A1");
  QTest::keyClicks(form->GprsPage()->TntEdit9, "0x0c");
  EXPECT_EQ(form->GprsPage()->TntEdit9->text(), "00C");
  // The account filter takes digits and upper-case B to F only, so A and b are dropped.
  QTest::keyClicks(form->GprsPage()->Edit6, "1A2b3C");
  EXPECT_EQ(form->GprsPage()->Edit6->text(), "123C");
  form->GprsPage()->TntEdit3->clear();
  // Checking the heartbeat box enables the identifier edit; its hex filter then drops z.
  form->GprsPage()->TntCheckBox8->setChecked(true);
  QTest::keyClicks(form->GprsPage()->TntEdit3, "6z02");
  EXPECT_EQ(form->GprsPage()->TntEdit3->text(), "602");
}

// Bit 13 turns the TCP server on and enables the port edit. A typed number above 65535 is replaced
// by 65535 and left selected, so the next key overwrites it.
TEST_F(GprsPage, TcpServerPortFollowsItsSwitchAndIsClamped) {
  Start(false);
  form->UsersPage()->HandleTCPServerPort(nullptr, 443);
  EXPECT_EQ(form->UsersPage()->TntEdit10->text(), "443");
  form->GprsPage()->HandleTCPCR(nullptr, 0x00002000);
  EXPECT_TRUE(form->UsersPage()->TntEdit10->isEnabled());
  EXPECT_TRUE(PaintedWindow(form->UsersPage()->TntEdit10));
  form->UsersPage()->TntEdit10->clear();
  QTest::keyClicks(form->UsersPage()->TntEdit10, "70000");
  EXPECT_EQ(form->UsersPage()->TntEdit10->text(), "65535");
  EXPECT_EQ(form->UsersPage()->TntEdit10->selectedText(), "65535");
  EXPECT_EQ(form->UsersPage()->BuildTCPServerPort(), 65535);

  form->UsersPage()->TntCheckBox14->setChecked(false);
  EXPECT_FALSE(form->UsersPage()->TntEdit10->isEnabled());
  EXPECT_TRUE(PaintedMenu(form->UsersPage()->TntEdit10));
  form->UsersPage()->TntEdit10->setProperty(kTagProperty, 1);
  // With the gate mark set, checking the server box again leaves the port edit disabled.
  form->UsersPage()->TntCheckBox14->setChecked(true);
  EXPECT_FALSE(form->UsersPage()->TntEdit10->isEnabled());
}

// The button switches the tabs to index 2, the Users page, and starts the blink timer. Ticking by
// hand checks that the blinking caption is never cut.
TEST_F(GprsPage, ManageSmsBackupOpensTheUsersPageAndBlinksSmsBackupUncut) {
  Start(false);
  form->GprsPage()->TntButton3->click();
  EXPECT_EQ(form->PC1->currentIndex(), 2);
  EXPECT_TRUE(form->Timer_Blink->isActive());
  form->Timer_Blink->stop();
  QCheckBox* box = form->UsersPage()->TntCheckBox10;
  // After six ticks, an even count, the caption is back in a normal font.
  for (int tick = 0; tick < 6; ++tick) {
    form->Timer_BlinkTimer();
    SCOPED_TRACE(tick);
    // The caption, bold or not, fits the box; the "!" stays beside it.
    EXPECT_GE(box->width(), box->sizeHint().width());
    // The warning label must sit 5 pixels right of the box's current width, whichever font the
    // tick left.
    EXPECT_EQ(form->UsersPage()->TntLabel25->x(), box->x() + box->width() + 5);
  }
  EXPECT_FALSE(box->font().bold());
}

// "RUX2 v.2010" is below Fibro's (0, 2020) gate, so channel 1's list holds only E2 and CSV IP, and
// nothing is selected.
TEST_F(GprsPage, ModuleBelow2020HasNoSecurityOptions) {
  Start(true, "RUX2 v.2010");
  ASSERT_TRUE(WaitUntil([this] { return ReadDone(); }));
  form->GprsPage()->FillProtocolLists();
  EXPECT_EQ(form->GprsPage()->ComboBox1->count(), 2);
  EXPECT_EQ(form->GprsPage()->ComboBox3->itemText(1), "CSV IP");
  EXPECT_EQ(form->GprsPage()->ComboBox1->currentIndex(), -1);
  // 0x22002000 sets both encryption bits and the server bit. The check boxes still show them, yet
  // the built word drops all three.
  form->GprsPage()->HandleTCPCR(nullptr, 0x22002000 | 0x800 | 0x100);
  EXPECT_TRUE(form->GprsPage()->TntCheckBox12->isChecked());
  EXPECT_TRUE(form->UsersPage()->TntCheckBox14->isChecked());
  EXPECT_EQ(form->GprsPage()->BuildTCPCR() & 0x22002000u, 0u);
}

// The default simulated product passes both the Fibro and SIA gates, so channel 2's list holds all
// four protocols.
TEST_F(GprsPage, ProtocolListsOfAModernModule) {
  Start(true);
  ASSERT_TRUE(WaitUntil([this] { return ReadDone(); }));
  form->GprsPage()->FillProtocolLists();
  ASSERT_EQ(form->GprsPage()->ComboBox3->count(), 4);
  EXPECT_EQ(form->GprsPage()->ComboBox3->itemText(2), "Fibro");
  EXPECT_EQ(form->GprsPage()->ComboBox3->itemText(3), "SIA");
  EXPECT_EQ(form->GprsPage()->ComboBox3->currentIndex(), -1);
}

// Each control keeps its object name, and kTableClassProperty holds the class name of its table
// entry; the lookup searches the whole window.
TEST_F(GprsPage, ControlsCarryTheirNamesAndTableClasses) {
  Start(false);
  struct Case {
    const char* name;
    const char* tableClass;
  } cases[] = {
      {"TntGroupBox5", "TTntGroupBox"}, {"TntGroupBox6", "TTntGroupBox"}, {"GroupBox2", "TGroupBox"},
      {"GroupBox13", "TGroupBox"},      {"ComboBox4", "TComboBox"},       {"ComboBox2", "TComboBox"},
      {"TntCheckBox12", "TTntCheckBox"}, {"TntButton3", "TTntButton"},    {"TntRadioButton1", "TTntRadioButton"},
      {"Edit2", "TLabeledEdit"},        {"CheckBox13", "TCheckBox"},      {"TntLabel27", "TTntLabel"},
      {"Label49", "TLabel"},            {"TntGroupBox8", "TTntGroupBox"}, {"TntLabel28", "TTntLabel"},
  };
  for (const Case& c : cases) {
    QObject* o = form->findChild<QObject*>(QString::fromLatin1(c.name));
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(o->property(kTableClassProperty).toString(), c.tableClass) << c.name;
  }
  // These frames only need to exist; TntPanel1 is hidden but still holds SpinEdit2.
  for (const char* panel : {"CH1_Panel1", "CH1_Panel6", "CH2_Panel3", "TntPanel1"})
    EXPECT_NE(form->findChild<QFrame*>(QString::fromLatin1(panel)), nullptr) << panel;
  EXPECT_TRUE(form->GprsPage()->TntPanel1->isHidden());
  EXPECT_TRUE(form->UsersPage()->TntGroupBox8->isHidden());
  // TntGroupBox8 is a direct child of the Users page, not of a frame inside it.
  EXPECT_EQ(form->UsersPage()->TntGroupBox8->parentWidget(), form->UsersPage());
  EXPECT_NE(form->GprsPage()->TntPanel1->findChild<QSpinBox*>(QStringLiteral("SpinEdit2")), nullptr);
}

}  // namespace

// Select all, undo and the other editing shortcuts reach every edit of the pages, the
// filtered ones included: typing over a selected port replaces it.
TEST_F(GprsPage, EditingShortcutsWorkInEveryEdit) {
  // Walks the line edits of every tab page and unlocks each one. It then checks select all, typing
  // over the selection, undo, and Home plus Delete.
  Start(false);
  int edits = 0;
  for (int i = 0; i < form->PC1->count(); ++i) {
    for (QLineEdit* edit : form->PC1->widget(i)->findChildren<QLineEdit*>()) {
      // Spin boxes keep an inner line edit named with "qt_"; skipping it leaves only the pages'
      // own edits counted.
      if (edit->objectName().startsWith("qt_")) continue;  // inside a spin box
      SCOPED_TRACE(edit->objectName().toStdString());
      ++edits;
      // Each edit is forced enabled and writable, whatever its state after Start, so the keys
      // reach it.
      edit->setEnabled(true);
      edit->setReadOnly(false);
      // "12" and "3" are digits, which the port, hex and account filters all accept, so no edit
      // refuses them.
      edit->setText("12");
      QTest::keySequence(edit, QKeySequence::SelectAll);
      EXPECT_EQ(edit->selectionLength(), 2);
      QTest::keyClicks(edit, "3");
      EXPECT_EQ(edit->text(), "3");
      // Masked edits keep no undo steps, as everywhere.
      if (edit->echoMode() == QLineEdit::Normal) {
        QTest::keySequence(edit, QKeySequence::Undo);
        EXPECT_EQ(edit->text(), "12");
      } else {
        // Restores the starting text, so the Home and Delete step sees "12" in both branches.
        edit->setText("12");
      }
      QTest::keyClick(edit, Qt::Key_Home);
      QTest::keyClick(edit, Qt::Key_Delete);
      EXPECT_EQ(edit->text(), "2");
    }
  }
  // The lower bound guards against the search finding no edits and passing without checking any.
  EXPECT_GT(edits, 20);
  // Characters the field cannot hold are still refused.
  form->GprsPage()->TntEdit5->setText("5000");
  QTest::keySequence(form->GprsPage()->TntEdit5, QKeySequence::SelectAll);
  QTest::keyClicks(form->GprsPage()->TntEdit5, "6x000");
  EXPECT_EQ(form->GprsPage()->TntEdit5->text(), "6000");
}
