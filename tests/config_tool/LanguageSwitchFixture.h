#pragma once
// The main window with a translation table of four languages written in their own code
// pages: English, Lietuvių (Baltic, long captions), Русский (Cyrillic) and Suomi, whose
// channel-1 use list has only two items and whose module character set is 3.
#include "MainWindowFixture.h"
#include "SystemCodePage.h"

#include "asciiTOunicode.h"

#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QPushButton>

#include <map>
#include <string>
#include <vector>

constexpr int BalticRow = 0;
constexpr int CyrillicRow = 2;

// Text of a code page, written here in UTF-8.
inline std::string InRow(const char* Utf8, int Row) { return WideToAnsiByRow(QString::fromUtf8(Utf8), Row); }

struct SwitchLanguage {
  std::string head;  // the % line
  std::string caption;
  std::vector<std::string> components;  // & lines without the &
  std::map<int, std::string> phrases;
};

inline std::vector<SwitchLanguage> SwitchLanguages() {
  const int b = BalticRow;
  const int c = CyrillicRow;
  return {
      {"English\t0\t0",
       "Loader test",
       {"CheckBox9\tTCheckBox\tPeriodic test\t", "TntLabel34\tTTntLabel\tSmartphone:\t",
        "ComboBox4\tTComboBox\tNot used\tUsed\tUsed, PSTN backup", "TntCheckBox12\tTTntCheckBox\tUse Encryption Key\t"},
       {{26, "No module"}, {34, "Error"}, {35, "Information"}, {36, "Confirmation"}, {37, "Warning"},
        {38, "Yes"}, {39, "No"}, {40, "Cancel"}}},
      {InRow("Lietuvių\t186\t2", b),
       InRow("Įkroviklis", b),
       {InRow("CheckBox9\tTCheckBox\tPeriodinis testas kas tiek dienų\t", b),
        InRow("TntLabel34\tTTntLabel\tIšmanusis telefonas:\t", b),
        InRow("ComboBox4\tTComboBox\tNenaudojamas\tNaudojamas\tNaudojamas, PSTN rezervas", b),
        InRow("TntCheckBox12\tTTntCheckBox\tNaudoti šifravimo raktą ilgu pavadinimu\t", b)},
       {{26, InRow("Nėra modulio", b)}, {34, "Klaida"}, {35, "Informacija"}, {36, "Patvirtinimas"},
        {37, InRow("Įspėjimas", b)}, {38, "Taip"}, {39, "Ne"}, {40, InRow("Atšaukti", b)}}},
      {InRow("Русский\t204\t1", c),
       InRow("Загрузчик", c),
       {InRow("CheckBox9\tTCheckBox\tПериодический тест\t", c), InRow("TntLabel34\tTTntLabel\tСмартфон:\t", c),
        InRow("ComboBox4\tTComboBox\tНе используется\tИспользуется\tРезерв PSTN", c)},
       {{26, InRow("Нет модуля", c)}, {34, InRow("Ошибка", c)}, {38, InRow("Да", c)}, {39, InRow("Нет", c)},
        {40, InRow("Отмена", c)}}},
      {"Suomi\t0\t3", "Lataaja", {"ComboBox4\tTComboBox\tEi\tKyll\xE4"}, {{26, "Ei moduulia"}}},
  };
}

inline std::string SwitchTable() {
  std::string table = "@FileVersion\t2.00\r\n";
  for (const SwitchLanguage& l : SwitchLanguages()) {
    table += "%" + l.head + "\r\n=Form1\t" + l.caption + "\r\n";
    for (const std::string& component : l.components) table += "&" + component + "\r\n";
    for (int n = 1; n <= 45; ++n)
      table += "$" + (l.phrases.count(n) ? l.phrases.at(n) : "Phrase " + std::to_string(n)) + "\r\n";
  }
  return table;
}

class LanguageSwitchTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    UseTable(SwitchTable());
  }

  void UseTable(const std::string& Table) {
    QFile file(home.filePath("data/RUX6 Loader/comps.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(Table));
  }

  // The window after the table's load, which selects the saved language.
  void StartLoaded(bool WithModule = false, const std::string& Product = DefaultSimulatedProduct) {
    Start(WithModule, Product);
    ASSERT_TRUE(WaitUntil([this] { return !form->Timer3->isActive(); }));
    if (WithModule) {
      ASSERT_TRUE(WaitUntil([this] { return ReadDone(); }));
    }
  }

  // Picks language Index in the list as a user does.
  void Choose(int Index) {
    form->ComboBox6->setCurrentIndex(Index);
    form->ComboBox6Change(true);
  }

  QStringList ItemsOf(const QComboBox* Box) const {
    QStringList items;
    for (int i = 0; i < Box->count(); ++i) items << Box->itemText(i);
    return items;
  }
};

// A module read at once and saved from the window, with the machine's code page put back after.
class ModuleTextsTest : public LanguageSwitchTest {
 protected:
  void TearDown() override {
    LanguageSwitchTest::TearDown();
    SetSystemCodePage(DefaultSystemCodePage(QLocale::system()));
  }

  void StartRead(std::function<void(SimulatedModule&)> Prepare = {}) {
    LinkTiming().WatchdogMs = 150;
    Start(true, DefaultSimulatedProduct, std::move(Prepare));
    ASSERT_TRUE(WaitUntil([this] { return ReadDone() && !form->Timer3->isActive(); }));
    ASSERT_TRUE(WaitUntil([this] { return !form->DeviceLink->FWatchdogTimer->isActive(); }));
    Settle(20);
  }

  void Save() {
    module->ClearOutputs();
    form->Button1->click();
    ASSERT_TRUE(WaitUntil([this] { return ReadDone() && !form->TestPrepBusy; }));
  }
};
