// Compact-log files (.rlc): writing, reading back, damaged files and the checked save.
#include "Dialogs.h"
#include "FileSizeLimit.h"
#include "RUXx_LogDecompressor.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Casts each value to char, so bytes above 127 keep their bit pattern in the array.
QByteArray Bytes(std::initializer_list<uint8_t> Values) {
  QByteArray out;
  for (uint8_t v : Values) out.append(char(v));
  return out;
}

// Three events with 0, 2 and 59 data bytes.
tLogDecompressor ThreeEvents() {
  // The long event's data repeats A to Z. Saved, it becomes records of 2, 4 and 61 bytes, 67 in
  // all, ending at offsets 2, 6 and 67.
  tLogDecompressor log;
  tduomenys longest(59);
  for (size_t i = 0; i < longest.size(); ++i) longest[i] = uint8_t('A' + i % 26);
  log.Events = {{5, {}}, {4, {0x09, 0x00}}, {33, longest}};
  log.EventCount = 3;
  return log;
}

// Each test writes into its own temporary folder, which is removed when the fixture goes.
class CompactLogFile : public ::testing::Test {
 protected:
  QString PathOf(const QString& Name) const { return dir.filePath(Name); }
  QTemporaryDir dir;
};

// The file is the records back to back with no header: a length byte (1 + data bytes), the id,
// then the data. Loading replaces the one event that was put there before. TotalBytes is 1 + 3 +
// 60, the sum of the length bytes.
TEST_F(CompactLogFile, SavedEventsReadBackAsTheSameEventsAndLines) {
  tLogDecompressor saved = ThreeEvents();
  const QString path = PathOf("three.rlc");
  QString error;
  ASSERT_TRUE(saved.SaveToFile(path, &error)) << error.toStdString();

  const QByteArray bytes = ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 2 + 4 + 61);
  EXPECT_EQ(bytes.left(6), Bytes({1, 5, 3, 4, 0x09, 0x00}));
  EXPECT_EQ(uint8_t(bytes[6]), 60);
  EXPECT_EQ(uint8_t(bytes[7]), 33);

  tLogDecompressor opened;
  opened.Events = {{1, {1, 2, 3, 4}}};
  ASSERT_TRUE(opened.LoadFromFile(path, &error)) << error.toStdString();
  ASSERT_EQ(opened.Events.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(opened.Events[i].Id, saved.Events[i].Id);
    EXPECT_EQ(opened.Events[i].Data, saved.Events[i].Data);
  }
  EXPECT_EQ(opened.EventCount, 3u);
  EXPECT_EQ(opened.TotalBytes, 1u + 3u + 60u);
  saved.DecodeAll();
  opened.DecodeAll();
  EXPECT_EQ(opened.Lines, saved.Lines);
}

// An empty file is a valid log: loading it succeeds and drops the preloaded events. Saving no
// events writes an empty file.
TEST_F(CompactLogFile, EmptyFileHoldsNoEvents) {
  tLogDecompressor log = ThreeEvents();
  const QString path = PathOf("empty.rlc");
  WriteFileBytes(path, {});
  EXPECT_TRUE(log.LoadFromFile(path));
  EXPECT_TRUE(log.Events.empty());
  EXPECT_EQ(log.EventCount, 0u);
  tLogDecompressor none;
  ASSERT_TRUE(none.SaveToFile(PathOf("none.rlc")));
  EXPECT_EQ(ReadFileBytes(PathOf("none.rlc")), QByteArray());
}

struct DamagedCase {
  const char* what;
  QByteArray content;
  size_t eventsKept;
  const char* message;
};

// Messages give the record's number counted from 1 and the offset of its length byte. For {2,5,0 |
// 3,6,1}, record 1 takes bytes 0 to 2, and record 2 at byte 3 has length 3, so it needs 4 bytes
// while 3 remain. Lengths must lie in 1 to 100.
TEST_F(CompactLogFile, DamagedFilesKeepTheEventsBeforeTheFaultAndSayWhere) {
  // Length 100 followed by 100 sevens: id 7 and 99 data bytes. It loads whole by itself, and in
  // the past-100 case it puts record 2 at byte 101.
  QByteArray longest(1, char(100));
  longest.append(QByteArray(100, char(7)));
  const DamagedCase cases[] = {
      {"last record cut short", Bytes({2, 5, 0, 3, 6, 1}), 1,
       "The file ends inside record 2 at byte 3: it needs 4 bytes, 3 are left. 1 event was read before it."},
      {"only a length byte", Bytes({5}), 0,
       "The file ends inside record 1 at byte 0: it needs 6 bytes, 1 are left. 0 events were read before it."},
      {"length byte 0", Bytes({1, 5, 1, 6, 0, 7, 7}), 2,
       "Record 3 at byte 4 has the length 0, outside 1 to 100. 2 events were read before it."},
      {"length byte past 100", longest + Bytes({101}) + QByteArray(101, 'x'), 1,
       "Record 2 at byte 101 has the length 101, outside 1 to 100. 1 event was read before it."},
  };
  for (const DamagedCase& c : cases) {
    tLogDecompressor log;
    QString error;
    EXPECT_FALSE(log.LoadFromBytes(c.content, &error)) << c.what;
    EXPECT_EQ(error.toStdString(), c.message) << c.what;
    EXPECT_EQ(log.Events.size(), c.eventsKept) << c.what;
    EXPECT_EQ(log.EventCount, c.eventsKept) << c.what;
  }

  tLogDecompressor log;
  ASSERT_TRUE(log.LoadFromBytes(longest));  // 100 is the longest record a file may hold
  EXPECT_EQ(log.Events[0].Data, tduomenys(99, 7));

  // LoadFromFile puts the path in front of the message, as UnbrokenPath renders it, and keeps the
  // events read before the fault.
  const QString path = PathOf("cut.rlc");
  WriteFileBytes(path, Bytes({2, 5, 0, 3, 6}));
  QString error;
  EXPECT_FALSE(log.LoadFromFile(path, &error));
  EXPECT_TRUE(error.startsWith(UnbrokenPath(path) + ": The file ends inside record 2"))
      << error.toStdString();
  ASSERT_EQ(log.Events.size(), 1u);
  EXPECT_EQ(log.Events[0].Id, 5);
}

// Every prefix of a good file loads successfully only at 0 or at a record end (2, 6 or 67), and
// keeps the whole records before the cut. For example, cut 5 fails and keeps 1 event.
TEST_F(CompactLogFile, EveryCutOfAGoodFileReadsItsWholeRecords) {
  tLogDecompressor saved = ThreeEvents();
  QByteArray whole;
  ASSERT_TRUE(saved.SaveToBytes(whole));
  const std::vector<int> recordEnds = {2, 6, 67};
  for (int cut = 0; cut <= whole.size(); ++cut) {
    tLogDecompressor log;
    const bool complete = cut == 0 || std::count(recordEnds.begin(), recordEnds.end(), cut) == 1;
    EXPECT_EQ(log.LoadFromBytes(whole.left(cut)), complete) << cut;
    const auto wholeRecords = std::count_if(recordEnds.begin(), recordEnds.end(), [&](int end) { return end <= cut; });
    EXPECT_EQ(log.Events.size(), size_t(wholeRecords)) << cut;
  }
}

// A missing file gives "Cannot open <path>: " and a reason, and the events loaded before are
// cleared.
TEST_F(CompactLogFile, UnreadableFileLeavesNoEvents) {
  tLogDecompressor log = ThreeEvents();
  QString error;
  EXPECT_FALSE(log.LoadFromFile(PathOf("absent.rlc"), &error));
  EXPECT_TRUE(error.startsWith("Cannot open " + UnbrokenPath(PathOf("absent.rlc")) + ": ")) << error.toStdString();
  EXPECT_TRUE(log.Events.empty());
  EXPECT_EQ(log.EventCount, 0u);
}

// The flags say what SaveChecked may do, and errors receives the flag that would have been needed.
// Without SaveCreateFolder no folder is made at all. With it, both missing levels are created and
// the 67 bytes written.
TEST_F(CompactLogFile, CheckedSaveRefusesWhatItsFlagsDoNotAllow) {
  tLogDecompressor log = ThreeEvents();
  const QString nested = PathOf("new/deeper/log.rlc");
  uint8_t errors = 0;
  QString error;
  EXPECT_FALSE(log.SaveChecked(nested, SaveOverwrite, errors, &error));
  EXPECT_EQ(errors, SaveCreateFolder);
  EXPECT_EQ(error, "The folder " + UnbrokenPath(PathOf("new/deeper")) + " does not exist.");
  EXPECT_FALSE(QFileInfo::exists(PathOf("new")));

  errors = 0;
  ASSERT_TRUE(log.SaveChecked(nested, SaveCreateFolder, errors, &error)) << error.toStdString();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(ReadFileBytes(nested).size(), 67);

  const QString existing = PathOf("existing.rlc");
  WriteFileBytes(existing, "old");
  // Without SaveOverwrite an existing file is refused and left holding "old".
  EXPECT_FALSE(log.SaveChecked(existing, SaveCreateFolder, errors, &error));
  EXPECT_EQ(errors, SaveOverwrite);
  EXPECT_EQ(error, "The file " + UnbrokenPath(existing) + " exists already.");
  EXPECT_EQ(ReadFileBytes(existing), QByteArray("old"));

  errors = 0;
  EXPECT_TRUE(log.SaveChecked(existing, SaveCreateFolder | SaveOverwrite, errors));
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(ReadFileBytes(existing).size(), 67);
}

// Saving onto a folder fails at the Write step. The message string stays empty, while the failure
// holds the step and the path in native separators; the folder survives.
TEST_F(CompactLogFile, FailedWriteIsReportedAndLeavesTheOldFile) {
  tLogDecompressor log = ThreeEvents();
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
  QString error;
  TSaveFailure failure;
  EXPECT_FALSE(log.SaveToFile(PathOf("taken"), &error, &failure));
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(failure.Step, TSaveStep::Write);
  EXPECT_EQ(failure.Path, QDir::toNativeSeparators(PathOf("taken")));
  EXPECT_TRUE(QFileInfo(PathOf("taken")).isDir());

  const QString existing = PathOf("existing.rlc");
  WriteFileBytes(existing, "old");
  {
    // Inside this scope files are capped at 10 bytes, so the 67-byte write fails part way.
    // Afterwards the target still reads "old": it is not cut before a write succeeds.
    FileSizeLimit limit(10);  // the disk fills up part way
    EXPECT_FALSE(log.SaveToFile(existing, &error, &failure));
  }
  EXPECT_EQ(failure.Reason, "File too large");
  EXPECT_EQ(ReadFileBytes(existing), QByteArray("old"));

  // 255 data bytes would need length 256, which no byte holds. The save is refused before anything
  // is written, and the event is named by its number counted from 1.
  log.Events.push_back({9, tduomenys(255, 1)});  // too long for a length byte
  EXPECT_FALSE(log.SaveToFile(existing, &error));
  EXPECT_EQ(error.toStdString(), "Event 4 holds 255 data bytes; a record holds at most 254.");
  EXPECT_EQ(ReadFileBytes(existing), QByteArray("old"));
}

}  // namespace
