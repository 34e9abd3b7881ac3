// The settings pages adapted to the attached module's kind and firmware: what modules
// of each kind and firmware get after the read of all settings, and that the page
// handlers leave alone what a module lacks.
#include "MainWindowFixture.h"

#include "GprsPageWidgets.h"
#include "UserPhones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>

namespace {

tduomenys Word32(uint32_t w) {
  return {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 8),
          static_cast<uint8_t>(w)};
}

tduomenys UserRecord(uint8_t idx, uint8_t cr, const std::string& number) {
  tduomenys record{idx, cr};
  for (size_t i = 0; i < UserNumberLength; ++i) record.push_back(i < number.size() ? number[i] : ' ');
  return record;
}

// Both channels used, protocol E2, TCP server on: every channel option a page handler
// may enable is then enabled unless the module lacks it. The heartbeat identifier is on.
constexpr uint32_t ChannelsUsedWord = 0x2911;

void SeedChannelsUsed(SimulatedModule& m) {
  m.SetRecord(0x84, 0, Word32(ChannelsUsedWord));
  m.SetRecord(0x95, 0, {0x86, 0x02});
}

// The options the gate (0, 2001) takes away: disabled ones and hidden panels.
constexpr const char* Disabled2001[] = {"TntCheckBox4", "TntCheckBox5", "TntCheckBox6", "TntCheckBox7",
                                        "TntCheckBox8", "TntEdit3",     "SMSEdit20",    "SMSEdit21",
                                        "TntCheckBox9", "TntCheckBox10", "TntCheckBox11", "TntComboBox2",
                                        "TntComboBox3", "TntCheckBox14", "TntEdit10"};
constexpr const char* Hidden2001[] = {"TntPanel2", "CH1_Panel3"};
constexpr const char* Painted2001[] = {"TntEdit3", "SMSEdit20", "SMSEdit21"};

class FirmwareGates : public MainWindowTest {
 protected:
  void Attach(const std::string& product, std::function<void(SimulatedModule&)> Prepare = SeedChannelsUsed) {
    Start(true, product, std::move(Prepare));
    ASSERT_TRUE(WaitUntil([&] { return ReadDone(); })) << product;
    ASSERT_FALSE(form->DeviceLink->FReadAllFailed) << product;
    // The language load sets the channel-1 use words; a test that sets its own comes after it.
    ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
  }

  // Unplugs the module now attached and plugs in another, then reads it.
  SimulatedModule& Replug(const std::string& product, const std::function<void(SimulatedModule&)>& Prepare) {
    module->Unplug();
    EXPECT_TRUE(WaitUntil([&] { return !form->DeviceLink->FConnected; }));
    SimulatedModule& next = bus->AddModule(product, "SIM-" + product);
    Prepare(next);
    module = &next;
    bus->ModulePlugged();
    EXPECT_TRUE(WaitUntil([&] { return form->DeviceLink->FConnected && form->DeviceLink->FProductName == product; }));
    EXPECT_TRUE(WaitUntil([&] { return ReadDone(); })) << product;
    return next;
  }

  QWidget* Control(const char* name) const {
    auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  int Mark(const char* name) const { return Control(name)->property(kTagProperty).toInt(); }
  bool Shown(const char* name) const { return !Control(name)->isHidden(); }
  QColor Base(const char* name) const { return Control(name)->palette().color(QPalette::Base); }

  static QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
  }

  // The options of the gate (0, 2001) as a module that has them, or lacks them, leaves them.
  void ExpectExtendedOptions(bool Available, const std::string& Context) {
    for (const char* name : Disabled2001) {
      EXPECT_EQ(Control(name)->isEnabled(), Available) << name << " " << Context;
      EXPECT_EQ(Mark(name), Available ? 0 : 1) << name << " " << Context;
    }
    for (const char* name : Hidden2001) {
      EXPECT_EQ(Shown(name), Available) << name << " " << Context;
      EXPECT_EQ(Mark(name), Available ? 0 : 1) << name << " " << Context;
    }
    for (const char* name : Painted2001)
      EXPECT_EQ(Base(name), ColourOf(Available ? ControlColour::Window : ControlColour::Menu)) << name << " " << Context;
  }
};

TEST_F(FirmwareGates, EachModuleGetsWhatItsKindAndFirmwareKnow) {
  const QStringList twoProtocols{"E2", "CSV IP"};
  const QStringList withFibro{"E2", "CSV IP", "Fibro"};
  const QStringList allProtocols{"E2", "CSV IP", "Fibro", "SIA"};
  struct Case {
    const char* product;
    bool notice;
    bool limitedTroubleMarked;
    QStringList protocols;
    bool controlViaGprs;
    bool extendedOptions;
    int channelUseChoices;
    bool radioTechnology;
  } cases[] = {
      {"RUX2 v.1134", true, true, twoProtocols, false, false, 2, false},
      {"RUX2 v.1135", true, false, twoProtocols, false, false, 2, false},
      {"RUX2 v.2000", false, false, twoProtocols, false, false, 2, false},
      {"RUX2 v.2001", false, false, twoProtocols, false, true, 2, false},
      {"RUX2 v.2020", false, false, withFibro, false, true, 2, false},
      {"RUX2 v.2040", false, false, withFibro, false, true, 3, false},
      {"RUX6 v.1036", false, false, withFibro, false, true, 3, false},
      {"RUX6 v.1037", false, false, allProtocols, true, true, 3, false},
      {"RUX6G v.141b", false, false, allProtocols, true, true, 3, false},
      {"RUX6G v.141c", false, false, allProtocols, true, true, 3, true},
      {"RUX6G v.142", false, false, allProtocols, true, true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    Attach(c.product);
    TForm1& f = *form;
    EXPECT_EQ(Shown("TntLabel8"), c.notice);

    // The shown user has no "Trouble SMS": "Limited trouble SMS" follows it unless marked.
    ASSERT_FALSE(f.UsersPage()->CheckBox17->isChecked());
    EXPECT_EQ(Mark("TntCheckBox2"), c.limitedTroubleMarked ? 1 : 0);
    EXPECT_EQ(f.UsersPage()->TntCheckBox2->isEnabled(), c.limitedTroubleMarked);

    EXPECT_EQ(Items(f.GprsPage()->ComboBox1), c.protocols);
    EXPECT_EQ(Items(f.GprsPage()->ComboBox3), c.protocols);
    EXPECT_EQ(f.GprsPage()->ComboBox1->currentText(), "E2");
    EXPECT_EQ(Shown("TntGroupBox20"), c.controlViaGprs);
    ExpectExtendedOptions(c.extendedOptions, c.product);
    EXPECT_EQ(f.GprsPage()->ComboBox4->count(), c.channelUseChoices);
    EXPECT_EQ(f.GprsPage()->ComboBox4->itemText(0), "Not used");
    EXPECT_EQ(f.GprsPage()->ComboBox4->currentIndex(), 1);
    EXPECT_EQ(Shown("TntGroupBox23"), c.radioTechnology);

    busy.reset();
    form.reset();
  }
}

TEST_F(FirmwareGates, ANewerModuleGetsBackWhatAnOlderOneLacked) {
  // The kind 2 module's first user has no number, so its "SMS Backup" bit shows nothing.
  Attach("RUX6G v.141c", [](SimulatedModule& m) {
    SeedChannelsUsed(m);
    m.SetRecord(0x8B, 0, UserRecord(0, 0x00, ""));
    m.SetRecord(0x96, 0, {0, 0x10});
  });
  ExpectExtendedOptions(true, "kind 2");
  ASSERT_FALSE(form->UsersPage()->TntCheckBox10->isChecked());

  // An older module knows no additional user flags: the bit read before now ticks
  // "SMS Backup", and nothing else on the Users page follows it.
  Replug("RUX2 v.1200", [](SimulatedModule& m) {
    SeedChannelsUsed(m);
    m.SetRecord(0x8B, 0, UserRecord(0, 0x04, "37060000001"));
  });
  ExpectExtendedOptions(false, "kind 0, 1200");
  EXPECT_TRUE(form->UsersPage()->TntCheckBox10->isChecked());
  EXPECT_TRUE(form->UsersPage()->CheckBox7->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{form->UsersPage()->CheckBox7, form->UsersPage()->CheckBox15,
                                                    form->UsersPage()->CheckBox9, form->UsersPage()->SpinEdit1})
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_TRUE(form->UsersPage()->TntCheckBox11->isHidden());
  EXPECT_FALSE(form->TntLabel8->isHidden());
  EXPECT_EQ(form->GprsPage()->ComboBox4->count(), 2);
  EXPECT_TRUE(form->GsmPage()->TntGroupBox23->isHidden());

  Replug("RUX2 v.2001", [](SimulatedModule& m) {
    SeedChannelsUsed(m);
    m.SetRecord(0x8B, 0, UserRecord(0, 0x04, "37060000001"));
    m.SetRecord(0x96, 0, {0, 0x00});
  });
  ExpectExtendedOptions(true, "kind 0, 2001");
  EXPECT_FALSE(form->UsersPage()->TntCheckBox10->isChecked());
}

TEST_F(FirmwareGates, HandlersLeaveAloneWhatTheModuleLacks) {
  Attach("RUX2 v.1134");
  TForm1& f = *form;
  f.PC1->setCurrentWidget(f.GprsPage());

  // Channel choices that would enable the transport lists and show the backup button.
  for (int use : {0, 1}) {
    f.GprsPage()->ComboBox4->setCurrentIndex(use);
    f.GprsPage()->ComboBox4Change();
    f.GprsPage()->ComboBox2->setCurrentIndex(use);
    f.GprsPage()->ComboBox2Change();
  }
  // Heartbeat identifier and TCP server port on.
  f.GprsPage()->TntCheckBox8->setChecked(false);
  f.GprsPage()->TntCheckBox8->setChecked(true);
  f.GprsPage()->TntCheckBox8Click();
  f.UsersPage()->TntCheckBox14->setChecked(true);
  f.UsersPage()->TntCheckBox14Click();
  // "Limited trouble SMS" stays enabled whatever "Trouble SMS" says.
  f.UsersPage()->CheckBox17->setChecked(true);
  f.UsersPage()->CheckBox17->setChecked(false);
  EXPECT_TRUE(f.UsersPage()->TntCheckBox2->isEnabled());
  // "SMS Backup" ticked and cleared changes nothing on a module that lacks it.
  f.UsersPage()->TntCheckBox10->setChecked(true);
  f.UsersPage()->TntCheckBox10Click();
  f.UsersPage()->TntCheckBox10->setChecked(false);
  f.UsersPage()->TntCheckBox10Click();
  EXPECT_FALSE(f.UsersPage()->CheckBox7->isHidden());
  // A user record with every additional flag set.
  f.UsersPage()->UserPhones[1] = {"37060000002", 0xFF, 0xFF};
  f.UsersPage()->ShowUserRecord(1);
  f.UsersPage()->ShowUserRecord(0);
  ExpectExtendedOptions(false, "after the handlers");

  // "Set default" runs the handlers of every page once more.
  f.ResetFormToDefaults();
  ExpectExtendedOptions(false, "after the defaults");
  EXPECT_TRUE(f.UsersPage()->TntCheckBox2->isEnabled());
}

TEST_F(FirmwareGates, OnlyModulesThatHaveItGetTheThirdChannelUseChoiceInTheLanguagesWords) {
  Attach("RUX2 v.1134");
  form->ChannelUseItems = {"Nenaudojamas", "Naudojamas", "Su PSTN atsarga"};
  auto thirdChoiceChosen = [](SimulatedModule& m) {
    SeedChannelsUsed(m);
    m.SetRecord(0x84, 0, Word32(ChannelsUsedWord | 0x1000));
  };
  Replug("RUX2 v.2040", thirdChoiceChosen);
  EXPECT_EQ(Items(form->GprsPage()->ComboBox4), (QStringList{"Nenaudojamas", "Naudojamas", "Su PSTN atsarga"}));
  EXPECT_EQ(form->GprsPage()->ComboBox4->currentIndex(), 2);

  // The same word on a module without it chooses nothing.
  Replug("RUX2 v.2039", thirdChoiceChosen);
  EXPECT_EQ(Items(form->GprsPage()->ComboBox4), (QStringList{"Nenaudojamas", "Naudojamas"}));
  EXPECT_EQ(form->GprsPage()->ComboBox4->currentIndex(), -1);

  // A language without a third word gives an empty third choice.
  form->ChannelUseItems[2].clear();
  Replug("RUX6 v.1000", SeedChannelsUsed);
  EXPECT_EQ(Items(form->GprsPage()->ComboBox4), (QStringList{"Nenaudojamas", "Naudojamas", ""}));
}

TEST_F(FirmwareGates, ChannelUseListLeftWithoutASelectionWhenItsChoicesChange) {
  Attach("RUX2 v.2040", [](SimulatedModule& m) {
    SeedChannelsUsed(m);
    m.SetRecord(0x84, 0, Word32(ChannelsUsedWord | 0x1000));
  });
  TForm1& f = *form;
  ASSERT_EQ(f.GprsPage()->ComboBox4->currentIndex(), 2);
  // Removing the chosen third choice must not leave "Used" chosen in its place.
  f.ApplyFirmwareFeatures(2039, 0);
  EXPECT_EQ(f.GprsPage()->ComboBox4->count(), 2);
  EXPECT_EQ(f.GprsPage()->ComboBox4->currentIndex(), -1);
  // Refilled: no selection put back, whatever was chosen before.
  f.GprsPage()->ComboBox4->setCurrentIndex(1);
  f.ApplyFirmwareFeatures(2040, 0);
  EXPECT_EQ(f.GprsPage()->ComboBox4->count(), 3);
  EXPECT_EQ(f.GprsPage()->ComboBox4->currentIndex(), -1);
  // Removing another choice's neighbour keeps that choice.
  f.GprsPage()->ComboBox4->setCurrentIndex(1);
  f.ApplyFirmwareFeatures(2039, 0);
  EXPECT_EQ(f.GprsPage()->ComboBox4->currentIndex(), 1);
}

TEST_F(FirmwareGates, WithNoModuleAttachedEverythingIsOffered) {
  Start(false);
  TForm1& f = *form;
  f.ApplyFirmwareFeatures(1134, 0);
  EXPECT_TRUE(f.TntLabel8->isHidden());
  EXPECT_EQ(Mark("TntCheckBox2"), 0);
  EXPECT_EQ(Items(f.GprsPage()->ComboBox1), (QStringList{"E2", "CSV IP", "Fibro", "SIA"}));
  EXPECT_EQ(f.GprsPage()->ComboBox1->currentIndex(), -1);
  EXPECT_FALSE(f.AdditionalPage()->TntGroupBox20->isHidden());
  EXPECT_FALSE(f.GsmPage()->TntGroupBox23->isHidden());
  EXPECT_EQ(f.GprsPage()->ComboBox4->count(), 3);
  for (const char* name : Disabled2001) EXPECT_EQ(Mark(name), 0) << name;
  for (const char* name : Hidden2001) EXPECT_EQ(Mark(name), 0) << name;
}

}  // namespace
