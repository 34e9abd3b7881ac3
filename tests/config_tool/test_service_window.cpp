// The main window's service and production tools against the simulated module: the
// modem identity and SN/IMEI list, the production test preparation and numbers, and
// the debug command box.
#include "AdvStatusBar.h"
#include "Indicators.h"
#include "LanguageSwitchFixture.h"
#include "ServiceTools.h"
#include "TranslatableWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
// Settings text that the tests write for service mode. Some tests append more lines after it, so
// it ends in a line break.
const std::string ServiceMode = "Code=48061\n";
const std::string ProductionMode = "Code=790385\n";
constexpr int EnglishLanguage = 0;
constexpr int LithuanianLanguage = 1;
constexpr int RussianLanguage = 2;
const QString PreparationDone = QStringLiteral("Paruosimas testavimui baigtas");
// Upper bound for WaitUntil while the window talks to the simulated module.
constexpr int LongWaitMs = 20000;

// Payloads of the modem commands ($4C) the module received, as texts.
std::vector<std::string> ModemCommandTexts(const SimulatedModule& Module) {
  std::vector<std::string> texts;
  // A report counts as a modem command when byte 1 is 0x4C. Its text starts at byte 2 and ends at
  // the first NUL, which leaves out the zero padding.
  for (const tduomenys& report : Module.Outputs())
    if (report.size() > 2 && report[1] == 0x4C) {
      std::string text(report.begin() + 2, report.end());
      texts.push_back(text.substr(0, text.find('\0')));
    }
  return texts;
}

class ServiceTools : public MainWindowTest {
 protected:
  // The list file is the name typed in TntEdit2 with .txt added, inside the home folder. "modules"
  // from TurnListOn therefore maps to this path.
  QString ListPath() const { return home.filePath("modules.txt"); }

  QByteArray FileBytes(const QString& Path) const {
    QFile file(Path);
    // "<missing>" is returned when the file cannot be opened, so a missing file differs from any
    // expected contents, even an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  void TurnListOn(const QString& Name = QStringLiteral("modules")) {
    form->LogPage()->TntCheckBox3->setChecked(true);
    form->LogPage()->TntEdit2->setText(Name);
  }

  TVrUserLed* InfoSavedLed() const { return form->Led("Led40"); }
  TVrUserLed* ImeiLed() const { return form->Led("Led41"); }

  // Whether the lit LED shows green rather than red.
  static bool ShowsGreen(TVrUserLed* Led) {
    // Samples the grabbed LED two pixels right of and below its centre and compares the green
    // channel with the red.
    const QColor c = Led->grab().toImage().pixelColor(Led->width() / 2 + 2, Led->height() / 2 + 2);
    return c.green() > c.red();
  }

  std::vector<std::string> ModemCommands() const { return ModemCommandTexts(*module); }

  bool PreparationReported() const { return dialogs.messageTexts().contains(PreparationDone); }
};

TEST_F(ServiceTools, NewModuleIsListedOnceAndLightsBothLeds) {
  WriteSettings(ServiceMode);
  Start();
  TurnListOn();
  // Both conditions are needed: the module read must be complete and the list LED must be lit,
  // since the list is written after the read.
  ASSERT_TRUE(WaitUntil([&] { return ReadDone() && InfoSavedLed()->Active(); }, LongWaitMs));
  // Panel 3 shows the modem identity text. The same whole text is what the list stores in its IMEI
  // field.
  EXPECT_EQ(form->AdvStatusBar1->PanelText(3), "SIM MODEM REV 01.100 IMEI 356000000000001");
  EXPECT_TRUE(ImeiLed()->Active());
  EXPECT_TRUE(ShowsGreen(ImeiLed()));
  const QByteArray listed = "/* Name\t\t\tSN\t\tIMEI */\r\nRUX6G v.141c\tSIM000001\tSIM MODEM REV 01.100 IMEI 356000000000001\t\r\n";
  EXPECT_EQ(FileBytes(ListPath()), listed);

  // The same module read again: nothing added, the list LED lit again.
  InfoSavedLed()->SetActive(false);
  form->TntButton7Click();
  // The second read finds the serial number already listed. That still lights the list LED, while
  // the file stays byte for byte the same.
  ASSERT_TRUE(WaitUntil([&] { return ReadDone() && InfoSavedLed()->Active(); }, LongWaitMs));
  EXPECT_EQ(FileBytes(ListPath()), listed);
}

TEST_F(ServiceTools, EmptyImeiLightsRedAndAddsNothing) {
  WriteSettings(ServiceMode);
  // Record 0x93 is set to a lone CR LF, which trims to an empty identity and so an invalid IMEI.
  Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetRecordText(0x93, 0, "\r\n"); });
  TurnListOn();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone() && ImeiLed()->Active(); }, LongWaitMs));
  EXPECT_FALSE(ShowsGreen(ImeiLed()));
  EXPECT_FALSE(InfoSavedLed()->Active());
  // The list is still created with its header before the record is refused, but no record is
  // added.
  EXPECT_EQ(FileBytes(ListPath()), "/* Name\t\t\tSN\t\tIMEI */\r\n");
  EXPECT_EQ(form->ModemIdentityText, "");
}

TEST_F(ServiceTools, ListedSerialNumberLightsTheListLedEvenWithoutImei) {
  WriteSettings(ServiceMode);
  Start(false);
  TurnListOn();
  QFile list(ListPath());
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("A\tSN1\tI1\t\r\n");
  list.close();
  // Called directly with an empty IMEI. The listed serial number lights the list LED, while the
  // IMEI LED lights red.
  form->LogPage()->SaveSnImeiToFile("A", "SN1", "");
  EXPECT_TRUE(InfoSavedLed()->Active());
  EXPECT_TRUE(ImeiLed()->Active());
  EXPECT_FALSE(ShowsGreen(ImeiLed()));
  EXPECT_EQ(FileBytes(ListPath()), "A\tSN1\tI1\t\r\n");
}

TEST_F(ServiceTools, ListIsKeptOnlyWhenAskedFor) {
  struct Case {
    const char* name;
    std::string settings;
    bool checked;
    QString fileName;
    QStringList messages;
  } cases[] = {
      {"user mode", "", true, "modules", {}},
      {"saving off", ServiceMode, false, "modules", {}},
      {"no file name", ServiceMode, true, "", {"File name field is blank"}},
  };
  // Without a service code in the settings, with the box unticked, or with an empty file name,
  // nothing is written and neither LED lights. Only the empty name shows a message.
  for (const Case& c : cases) {
    WriteSettings(c.settings);
    Start(false);
    form->LogPage()->TntCheckBox3->setChecked(c.checked);
    form->LogPage()->TntEdit2->setText(c.fileName);
    dialogs.shown.clear();
    form->LogPage()->SaveSnImeiToFile("RUX6G", "SN1", "356000000000001");
    EXPECT_EQ(dialogs.messageTexts(), c.messages) << c.name;
    EXPECT_FALSE(QFile::exists(ListPath())) << c.name;
    EXPECT_FALSE(InfoSavedLed()->Active() || ImeiLed()->Active()) << c.name;
    // Both are dropped at the end of each case so that the next Start builds a new window from
    // that case's settings.
    busy.reset();
    form.reset();
  }
}

TEST_F(ServiceTools, UnreadableListIsReportedAndLeftWhole) {
  WriteSettings(ServiceMode);
  Start(false);
  TurnListOn();
  const QByteArray binary("A\tSN1\0\tI1\t\r\n", 11);
  QFile list(ListPath());
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(binary);
  list.close();
  form->LogPage()->SaveSnImeiToFile("B", "SN2", "359");
  // A list with a NUL byte gives exactly one Error dialog about loading it. The file is left whole
  // and the list LED stays off.
  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  EXPECT_TRUE(dialogs.messageTexts()[0].startsWith("ERROR: while loading "));
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
  EXPECT_EQ(FileBytes(ListPath()), binary);
  EXPECT_FALSE(InfoSavedLed()->Active());
}

TEST_F(ServiceTools, ModemIdentityFromTheLogDecoder) {
  Start(false);
  form->SetModemIdentity(0, "QUECTEL");
  form->SetModemIdentity(1, "EG91");
  // Only indexes 0 to 2 are stored, and index 3 is ignored.
  form->SetModemIdentity(3, "ignored");
  // The panel stays empty until index 2 arrives.
  EXPECT_EQ(form->AdvStatusBar1->PanelText(3), "");
  form->SetModemIdentity(2, "356000000000001");
  EXPECT_EQ(ModuleFlags.ModemIdentity0, "QUECTEL");
  EXPECT_EQ(ModuleFlags.ModemIdentity1, "EG91");
  EXPECT_EQ(ModuleFlags.ModemIdentity2, "356000000000001");
  // On index 2 the three parts are joined with single spaces into panel 3.
  EXPECT_EQ(form->AdvStatusBar1->PanelText(3), "QUECTEL EG91 356000000000001");

  // Once the panel holds a text, the identity is only stored.
  form->SetModemIdentity(2, "356000000000002");
  EXPECT_EQ(ModuleFlags.ModemIdentity2, "356000000000002");
  EXPECT_EQ(form->AdvStatusBar1->PanelText(3), "QUECTEL EG91 356000000000001");
}

// PhoneNumber1 has ten characters and PhoneNumber3 is "x", so only PhoneNumber2 reaches the list.
TEST_F(ServiceTools, ProductionNumbersLoadedAtStartAndSavedAtClose) {
  WriteSettings(ProductionMode + "PhoneNumber1=3706000000\nPhoneNumber2=37060000002\nPhoneNumber3=x\n");
  Start(false);
  ASSERT_EQ(form->LogPage()->TntComboBox1->count(), 1);
  EXPECT_EQ(form->LogPage()->TntComboBox1->currentText(), "37060000002");
  EXPECT_FALSE(form->LogPage()->TntComboBox1->isHidden());
  EXPECT_EQ(form->LogPage()->ProductionTestNumber(), "37060000002");

  form->LogPage()->TntComboBox1->addItem(QStringLiteral("37060000009"));
  form->close();
  // At close the combo box items are written by position: item 0 to PhoneNumber1 and item 1 to
  // PhoneNumber2.
  EXPECT_EQ(Setting("PhoneNumber1"), "37060000002");
  EXPECT_EQ(Setting("PhoneNumber2"), "37060000009");
  // With no third item, PhoneNumber3 is not written and keeps its old value.
  EXPECT_EQ(Setting("PhoneNumber3"), "x");
}

TEST_F(ServiceTools, NumberListStaysHiddenOutsideProduction) {
  WriteSettings(ServiceMode + "PhoneNumber1=37060000001\n");
  Start(false);
  // Outside production mode the number list is hidden and the numbers in the settings are not
  // loaded.
  EXPECT_TRUE(form->LogPage()->TntComboBox1->isHidden());
  EXPECT_EQ(form->LogPage()->TntComboBox1->count(), 0);
}

TEST_F(ServiceTools, ProductionPreparationTestsEveryModuleOnce) {
  WriteSettings(ProductionMode + "PhoneNumber1=37060000001\n");
  Start();
  // A 20 ms interval makes the preparation timer fire quickly.
  form->PrepTest->setInterval(20);
  int clicks = 0;
  // Counts each click on Button14 that the preparation makes.
  QObject::connect(form->LogPage()->Button14, &QPushButton::clicked, form.get(), [&] { ++clicks; });
  ASSERT_TRUE(WaitUntil([&] { return PreparationReported(); }, LongWaitMs));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(dialogs.shown.back().kind, dlg::Kind::Information);
  EXPECT_EQ(dialogs.shown.back().buttons, dlg::Ok);
  // When preparation ends, the window is enabled again and both busy states are clear.
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->TestPrepBusy);
  EXPECT_FALSE(form->DeviceLink->FReadingAll);
  // User 1 as the module stored it: index, flags $43, the number.
  const tduomenys user1 = module->Record(0x8B, 0);
  ASSERT_GE(user1.size(), 13u);
  EXPECT_EQ(user1[1], 0x43);
  // Bytes 2 to 12 hold the eleven-character number.
  EXPECT_EQ(std::string(user1.begin() + 2, user1.begin() + 13), "37060000001");

  // After a further 200 ms there is still one click and one report, so the same module is not
  // prepared twice.
  Settle(200);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(dialogs.messageTexts().count(PreparationDone), 1);
}

TEST_F(ServiceTools, ProductionPreparationWaitsWhileTheModuleIsBusy) {
  WriteSettings(ProductionMode + "PhoneNumber1=37060000001\n");
  Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetBusyBit(true); });
  form->PrepTest->setInterval(20);
  int clicks = 0;
  QObject::connect(form->LogPage()->Button14, &QPushButton::clicked, form.get(), [&] { ++clicks; });
  // The preparation waits inside its own event loop, which may already run inside any wait of the
  // test's: a polling timer frees the module once the window shows that it is waiting.
  int clicksWhileBusy = -1;
  QTimer release;
  release.setInterval(20);
  QObject::connect(&release, &QTimer::timeout, form.get(), [&] {
    // The module is freed only once the window is disabled and the link shows the module busy,
    // that is, once the preparation is really waiting.
    if (!form->DeviceLink || !form->DeviceLink->FBusy || form->isEnabled()) return;
    release.stop();
    clicksWhileBusy = clicks;
    module->SetBusyBit(false);
    // The status report tells the window right away that the busy bit is clear.
    module->SendStatusReport();
  });
  release.start();
  ASSERT_TRUE(WaitUntil([&] { return PreparationReported(); }, LongWaitMs));
  EXPECT_EQ(clicksWhileBusy, 0) << "nothing is clicked while the module is busy";
  EXPECT_EQ(clicks, 1);
}

TEST_F(ServiceTools, UnpluggedDuringPreparationEndsWithoutReport) {
  WriteSettings(ProductionMode + "PhoneNumber1=37060000001\n");
  Start();
  form->PrepTest->setInterval(20);
  // After Testing has sent its write, before the read-back.
  QObject::connect(form->LogPage()->Button14, &QPushButton::clicked, form.get(), [&] { module->Unplug(); });
  // The wait ends when the link has dropped and the window is enabled again, so the preparation
  // was cut short and not left hanging.
  ASSERT_TRUE(WaitUntil([&] { return form->DeviceLink && !form->DeviceLink->FConnected && form->isEnabled(); },
                        LongWaitMs));
  Settle(200);
  // The extra 200 ms would let a late report appear if the cut-short preparation still sent one.
  EXPECT_FALSE(PreparationReported());
  EXPECT_FALSE(form->TestPrepBusy);
}

TEST_F(ServiceTools, SendCmdAndEnterSendAndRememberMostRecentFirst) {
  WriteSettings(ServiceMode);
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }, LongWaitMs));
  // Outputs from the read are cleared so that only the commands sent below are counted.
  module->ClearOutputs();
  const struct {
    const char* command;
    bool byEnter;
  } sends[] = {{"AT", false}, {"AT", true}, {"ATI", true}};
  for (const auto& send : sends) {
    form->LogPage()->Edit29->setText(QString::fromLatin1(send.command));
    if (send.byEnter)
      QTest::keyClick(form->LogPage()->Edit29, Qt::Key_Return);
    else
      form->LogPage()->Button16->click();
  }
  // Every send goes to the module, the repeated "AT" too; only the history removes repeats.
  EXPECT_EQ(ModemCommands(), (std::vector<std::string>{"AT", "AT", "ATI"}));
  const std::vector<uint8_t> codes = CommandCodes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), 0x41);
  // The history shows the most recent first, with "AT" once.
  EXPECT_EQ(form->LogPage()->StringGrid10->item(0, 0)->text(), "ATI");
  EXPECT_EQ(form->LogPage()->StringGrid10->item(1, 0)->text(), "AT");
  EXPECT_EQ(form->LogPage()->StringGrid10->item(2, 0)->text(), "");

  const std::vector<std::string> lines =
      SplitTextLines(FileBytes(home.filePath("DebugSmsCommands.txt")).toStdString());
  // Each send saves the history file, which always holds thirty lines.
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0], "ATI");
  EXPECT_EQ(lines[1], "AT");
}

TEST_F(ServiceTools, SendCmdWithoutModuleOnlyRemembers) {
  WriteSettings(ServiceMode);
  Start(false);
  form->LogPage()->Edit29->setText(QStringLiteral("AT+CSQ"));
  form->LogPage()->Button16Click();
  form->LogPage()->Edit29->clear();
  // An empty edit sends and remembers nothing, so row 1 stays empty.
  form->LogPage()->Button16Click();
  EXPECT_EQ(form->LogPage()->StringGrid10->item(0, 0)->text(), "AT+CSQ");
  EXPECT_EQ(form->LogPage()->StringGrid10->item(1, 0)->text(), "");
  // Even without a module the command is remembered and the file is saved.
  EXPECT_TRUE(QFile::exists(home.filePath("DebugSmsCommands.txt")));
}

TEST_F(ServiceTools, HistoryFileFillsTheGridAtStart) {
  QFile file(home.filePath("DebugSmsCommands.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Forty lines are written, but only the first thirty reach the history.
  for (int n = 0; n < 40; ++n) file.write(QByteArray("CMD") + QByteArray::number(n) + "\r\n");
  file.close();
  WriteSettings(ServiceMode);
  Start(false);
  EXPECT_EQ(form->LogPage()->StringGrid10->item(0, 0)->text(), "CMD0");
  EXPECT_EQ(form->LogPage()->StringGrid10->item(29, 0)->text(), "CMD29");
  EXPECT_EQ(form->LogPage()->DebugCommands.Row(29), "CMD29");
}

TEST_F(ServiceTools, DoubleClickedRowGoesIntoTheCommandEdit) {
  WriteSettings(ServiceMode);
  Start(false);
  form->LogPage()->RememberDebugCommand("AT+COPS?");
  form->LogPage()->Edit29->setText(QStringLiteral("typed"));
  form->LogPage()->StringGrid10->setCurrentCell(1, 0);
  // Row 1 is empty, so double-clicking it leaves the typed text in the edit.
  form->LogPage()->StringGrid10DblClick();
  EXPECT_EQ(form->LogPage()->Edit29->text(), "typed");
  form->LogPage()->StringGrid10->setCurrentCell(0, 0);
  form->LogPage()->StringGrid10DblClick();
  EXPECT_EQ(form->LogPage()->Edit29->text(), "AT+COPS?");
}

// The debug command box and its history under languages of other code pages.
class ServiceToolsInLanguages : public LanguageSwitchTest {
 protected:
  QLineEdit* CommandEdit() const { return form->LogPage()->Edit29; }
  QString HistoryRow(int Row) const { return form->LogPage()->StringGrid10->item(Row, 0)->text(); }

  // Key by key, as a keyboard types.
  void Type(const QString& Text) {
    for (QChar c : Text)
      QTest::sendKeyEvent(QTest::Click, CommandEdit(), static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), {});
  }
};

// Typed under Russian, the command holds a letter Lithuanian's code page lacks: Send then
// names it and sends nothing, not a '?' in its place; back in Russian it goes out with
// the byte it was typed as.
TEST_F(ServiceToolsInLanguages, ACommandIsNeverSentWithALetterTheLanguageCannotHold) {
  WriteSettings(ServiceMode);
  StartLoaded(true);
  Choose(RussianLanguage);
  Type(QString::fromUtf8("AT+CSQ ж"));
  ASSERT_EQ(CommandEdit()->text(), QString::fromUtf8("AT+CSQ ж"));
  Choose(LithuanianLanguage);
  Type(QString::fromUtf8("ж"));
  ASSERT_EQ(CommandEdit()->text(), QString::fromUtf8("AT+CSQ ж"));  // typing it now is refused

  module->ClearOutputs();
  dialogs.shown.clear();
  form->LogPage()->Button16->click();
  EXPECT_TRUE(ModemCommandTexts(*module).empty());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The error names the letter that cannot be held, and the edit keeps the command.
  EXPECT_TRUE(dialogs.shown[0].text.endsWith(QString::fromUtf8(" ж"))) << dialogs.shown[0].text.toStdString();
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
  EXPECT_EQ(CommandEdit()->text(), QString::fromUtf8("AT+CSQ ж"));  // kept, to be mended
  // A refused command is neither remembered nor saved.
  EXPECT_EQ(HistoryRow(0), "");
  EXPECT_FALSE(QFile::exists(home.filePath("DebugSmsCommands.txt")));

  Choose(RussianLanguage);
  dialogs.shown.clear();
  form->LogPage()->Button16->click();
  // Under Russian the letter goes out as the single byte 0xE6.
  EXPECT_EQ(ModemCommandTexts(*module), std::vector<std::string>{"AT+CSQ \xE6"});
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(HistoryRow(0), QString::fromUtf8("AT+CSQ ж"));
}

// The history keeps the bytes sent and shows them in the letters of the language in
// force: the saved language at start, which comes after the file is read, and each
// language chosen later. The byte $E6 is ж in 1251, ę in 1257 and ć in 1250.
TEST_F(ServiceToolsInLanguages, HistoryReadsInTheLettersOfTheLanguageInForce) {
  QFile file(home.filePath("DebugSmsCommands.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("AT+CSQ \xE6\r\n");
  file.close();
  // The saved language is Russian, applied after the file has been read.
  WriteSettings(ServiceMode + "Language=" + InRow("Русский", CyrillicRow) + "\n");
  StartLoaded();
  EXPECT_EQ(HistoryRow(0), QString::fromUtf8("AT+CSQ ж"));

  const struct {
    int language;
    const char* shown;  // UTF-8
  } cases[] = {{LithuanianLanguage, "AT+CSQ ę"}, {EnglishLanguage, "AT+CSQ ć"}, {RussianLanguage, "AT+CSQ ж"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Choose(c.language);
    EXPECT_EQ(HistoryRow(0), QString::fromUtf8(c.shown));
    // Changing language changes only how the row is shown. The stored bytes stay the same.
    EXPECT_EQ(form->LogPage()->DebugCommands.Row(0), "AT+CSQ \xE6");
  }
  form->LogPage()->StringGrid10->setCurrentCell(0, 0);
  form->LogPage()->StringGrid10DblClick();
  // After the loop Russian is in force, so a double-click puts the Cyrillic reading of the row
  // into the edit.
  EXPECT_EQ(CommandEdit()->text(), QString::fromUtf8("AT+CSQ ж"));
}
}  // namespace
