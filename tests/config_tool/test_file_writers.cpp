// Every file RUX6Loader writes, under a file-size limit (a full disk): the whole file or
// a reported failure with the old file whole.
#include "WriterUnderSizeLimit.h"

#include "CompsEntry.h"
#include "DebugCommands.h"
#include "EncryptedStrings.h"
#include "IniFile.h"
#include "RUXx_LogDecompressor.h"
#include "ServiceTools.h"

#include <string>
#include <vector>

namespace {

// Ends every line with CR LF, the last one too; an empty list gives an empty string.
std::string CrLfLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) text += line + "\r\n";
  return text;
}

// A comps table with a version line and two languages, each holding a form caption, one label and
// one phrase; it seeds the comps.txt case.
const std::string Table = CrLfLines({"@FileVersion\t2.00", "%English\t0\t0", "=Form1\tRUX6 Loader",
                                     "&Label1\tTLabel\tPort\t", "$One", "%Lithuanian\t186\t1", "=Form1\tRUX6 Loader",
                                     "&Label1\tTLabel\tPortas\t", "$Vienas"});

// Each case names a file, its contents before the write and a writer that returns whether it
// saved, filling error with the reported failure.
TEST(FileWriters, EachWritesTheWholeFileOrReportsFailureAndKeepsTheOldFile) {
  // At 1200 bytes, this text alone passes the 1024-byte limit, so every writer below must fail
  // partway through.
  const std::string big(1200, 'x');
  const FileWriterCase cases[] = {
      {"Settings.ini", "[Settings]\r\nposX=10\r\n",
       [&](const QString& path, QString& error) {
         IniFile ini(path);
         ini.WriteString("Settings", "PhoneNumber", big);
         TSaveFailure failure;
         const bool saved = ini.Save(&failure);
         error = SaveFailureLogText(failure);
         return saved;
       }},
      {"comps.txt", QByteArray::fromStdString(Table),
       [&](const QString& path, QString& error) {
         const AddEntryResult result = AddEntry(path, {std::string(MESSAGE), {}, {}, QString::fromStdString(big), {}});
         // The entry's own message wins; only without one is the save failure's text reported.
         error = result.Message.isEmpty() ? SaveFailureLogText(result.SaveFailure) : result.Message;
         return result.Status == AddEntryStatus::Written;
       }},
      {"Modules.txt", "/* Name\t\t\tSN\t\tIMEI */\r\nRUX6G\t0001\t350000000000001\t\r\n",
       [&](const QString& path, QString& error) {
         const SnImeiFileResult result = AddToSnImeiFile(path, {big, "0002", "350000000000002"});
         error = SaveFailureLogText(result.SaveFailure);
         return result.What == SnImeiFileResult::Status::Saved;
       }},
      {DebugCommandFileName, "AT\r\n",
       [&](const QString& path, QString& error) {
         TDebugCommandHistory history;
         history.Remember(big);
         TSaveFailure failure;
         const bool saved = SaveDebugCommandFile(path, history, &failure);
         error = SaveFailureLogText(failure);
         return saved;
       }},
      {"module.rlc", QByteArray("\x02\x01\x07", 3),
       [&](const QString& path, QString& error) {
         // Forty packets of 4 header bytes and 30 payload bytes, each payload filled with its
         // packet number.
         tLogDecompressor log;
         for (int n = 0; n < 40; ++n) {
           tduomenys packet = {0, 0, 31, 0x05};
           packet.resize(4 + 30, static_cast<uint8_t>(n));
           log.AddRecord(packet);
         }
         TSaveFailure failure;
         const bool saved = log.SaveToFile(path, &error, &failure);
         // SaveToFile may set its own error text; the save failure's text is used only when it
         // leaves error empty.
         if (error.isEmpty()) error = SaveFailureLogText(failure);
         return saved;
       }},
      {"2024_3_5 9_7 - 2024_3_5 9_8.rxl", "",
       [&](const QString& path, QString& error) {
         TSaveFailure failure;
         // One line: a timestamp followed by the 1200-byte text.
         const bool saved = SaveEncryptedStrings(path, "TQW5Miren", {"05.03.2024 09:07:01 <<" + big}, &failure);
         error = SaveFailureLogText(failure);
         return saved;
       }},
  };
  // Each writer runs with files capped at 1024 bytes.
  for (const FileWriterCase& c : cases) ExpectWholeFileOrReportedFailure(c, 1024);
}

}  // namespace
