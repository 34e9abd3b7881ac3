#pragma once
// The main window on the simulated module with a translation table that has every phrase
// the Messages and GSM Networks pages use, in two languages: English (module character
// set 0) and Suomi (module character set 3, where module byte $8C is the letter Ä).
#include "MainWindowFixture.h"

#include <QFile>

#include <map>
#include <string>

inline const std::string LongDefaultPhrase = "Thirty characters of a phrase.";  // phrase 1
static_assert(sizeof("Thirty characters of a phrase.") - 1 == 30);

inline std::string MessagesGsmPhraseTable() {
  struct Language {
    std::string head, prefix;
    std::map<int, std::string> known;
  } languages[] = {
      {"%English\t0\t0", "",
       {{1, LongDefaultPhrase}, {41, "Reading settings"}, {52, "Refreshing networks"}, {53, "Unknown network"},
        {54, "forbidden"}}},
      {"%Suomi\t0\t3", "Fi ", {{2, "\xC4iti"}, {52, "Verkot"}, {53, "Tuntematon"}, {54, "kielletty"}}},
  };
  languages[0].known.merge(ShippedOwnMessagePhrases());
  std::string table;
  for (const Language& l : languages) {
    table += l.head + "\r\n=Form1\tLoader test\r\n";
    table += PhraseLines(l.known, HighestTestPhrase, l.prefix + "Default ");
  }
  return table;
}

class MessagesGsmTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QFile table(home.filePath("data/RUX6 Loader/comps.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(QByteArray::fromStdString(MessagesGsmPhraseTable()));
    table.close();
    std::string error;
    ASSERT_TRUE(LoadLanguageBytes(MessagesGsmPhraseTable(), "comps.txt", error)) << error;
    ASSERT_TRUE(SelectLanguage(0));
    LinkTiming().WatchdogMs = 150;
  }

  // The window attached to a module of Product, after the read of all settings, the load
  // of the translation table and the watchdog's last monitoring command.
  void StartRead(const std::string& Product, std::function<void(SimulatedModule&)> Prepare = {}) {
    Start(true, Product, std::move(Prepare));
    ASSERT_TRUE(WaitUntil([this] { return ReadDone() && !form->Timer3->isActive(); }));
    // The watchdog sends its monitoring command once more after the read; let it pass.
    ASSERT_TRUE(WaitUntil([this] { return !form->DeviceLink->FWatchdogTimer->isActive(); }));
    Settle(20);
  }

  // Output reports with this command code, oldest first.
  std::vector<tduomenys> Sent(uint8_t Code) const {
    std::vector<tduomenys> reports;
    for (const tduomenys& r : module->Outputs())
      if (r.size() > 1 && r[1] == Code) reports.push_back(r);
    return reports;
  }
};

// A $46 record: entry index, status, name and code.
inline tduomenys NetworkEntryRecord(uint8_t Index, uint8_t Status, const std::string& Name, const std::string& Code) {
  tduomenys record(29, 0);
  record[0] = Index;
  record[1] = Status;
  for (size_t i = 0; i < Name.size() && i < 20; ++i) record[2 + i] = static_cast<uint8_t>(Name[i]);
  for (size_t i = 0; i < Code.size() && i < 7; ++i) record[22 + i] = static_cast<uint8_t>(Code[i]);
  return record;
}

// A code field as the module keeps it: zero-padded to 7 bytes, after a leading byte.
inline tduomenys CodeRecord(uint8_t Lead, const std::string& Code) {
  tduomenys record(8, 0);
  record[0] = Lead;
  for (size_t i = 0; i < Code.size() && i < 7; ++i) record[1 + i] = static_cast<uint8_t>(Code[i]);
  return record;
}

inline tduomenys Word32(uint32_t Value) {
  return {static_cast<uint8_t>(Value >> 24), static_cast<uint8_t>(Value >> 16), static_cast<uint8_t>(Value >> 8),
          static_cast<uint8_t>(Value)};
}

// Bytes From .. From+Count-1 of a report as text.
inline std::string ReportText(const tduomenys& Report, size_t From, size_t Count) {
  return std::string(Report.begin() + static_cast<std::ptrdiff_t>(From),
                     Report.begin() + static_cast<std::ptrdiff_t>(From + Count));
}
