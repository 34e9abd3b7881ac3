#include "Dialogs.h"
#include "EncryptedStrings.h"
#include "FileSizeLimit.h"
#include "Rc4.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Stretches = std::vector<TByteStretch>;

const std::string DefaultPassphrase = "TQW5Miren";

QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

std::string_view View(const QByteArray& Data) { return {Data.constData(), static_cast<size_t>(Data.size())}; }

std::span<const uint8_t> Span(const QByteArray& Data) {
  return {reinterpret_cast<const uint8_t*>(Data.constData()), static_cast<size_t>(Data.size())};
}

QByteArray Apply(const QByteArray& Key, QByteArray Data, size_t BlockSize = Rc4LogBlockSize) {
  Rc4 cipher(Span(Key));
  cipher.ApplyBlocks({reinterpret_cast<uint8_t*>(Data.data()), static_cast<size_t>(Data.size())}, BlockSize);
  return Data;
}

QByteArray Cipher(const QByteArray& Plain, const std::string& Passphrase = DefaultPassphrase) {
  QByteArray out;
  EXPECT_TRUE(Rc4EncryptStream(Plain, out, Passphrase));
  return out;
}

// Key streams of RFC 6229 at offsets inside and beyond the first 256 bytes.
TEST(Rc4, KeyStreamMatchesPublishedVectors) {
  struct Case {
    const char* key;
    int offset;
    const char* stream;
  } cases[] = {
      {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
      {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
      {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
      {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
      {"0102030405", 1520, "3294f744d8f9790507e70f62e5bbceea"},
      {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
      {"0102030405060708090a0b0c0d0e0f1011121314", 0, "f644d3aa1f242c35f51b71d4faf55383"},
      {"0102030405060708090a0b0c0d0e0f1011121314", 256, "80f27f1cf1702bd27c4b3e995ceb95d8"},
      {"0102030405060708090a0b0c0d0e0f1011121314", 4080, "e2bd078d5e578d90e50d53b65364776c"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 16, "cfa45c9f7e714b54bdfa80027cb14380"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 4096, "f3e4c0a2e02d1d01f7f0a74618af2b48"},
  };
  for (const auto& c : cases) {
    QByteArray stream = Apply(Hex(c.key), QByteArray(c.offset + 16, '\0')).mid(c.offset);
    EXPECT_EQ(stream.toHex(), QByteArray(c.stream)) << c.key << " @" << c.offset;
  }
}

// Skipping blocks leaves the permutation where deciphering them would: the key stream of
// a later block is the same either way.
TEST(Rc4, SkippedBlocksGiveTheSameLaterKeyStream) {
  const QByteArray key = LogKeyFromPassphrase(DefaultPassphrase);
  const QByteArray whole = Apply(key, QByteArray(5 * 8192 + 100, '\0'));
  for (const size_t skipped : {size_t(0), size_t(1), size_t(5)}) {
    Rc4 cipher(Span(key));
    cipher.SkipBlocks(skipped);
    QByteArray later(100, '\0');
    cipher.ApplyBlock({reinterpret_cast<uint8_t*>(later.data()), 100});
    EXPECT_EQ(later, whole.mid(static_cast<qsizetype>(skipped) * 8192, 100)) << skipped;
  }
}

TEST(Rc4, EnciphersTheClassicTexts) {
  struct Case {
    const char *key, *plain, *cipher;
  } cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
  };
  for (const auto& c : cases) {
    QByteArray cipher = Apply(QByteArray(c.key), QByteArray(c.plain));
    EXPECT_EQ(cipher.toHex(), QByteArray(c.cipher)) << c.key;
    EXPECT_EQ(Apply(QByteArray(c.key), cipher), QByteArray(c.plain)) << c.key;
  }
}

TEST(LogCipher, KeyIsTheSha1DigestOfThePassphrase) {
  EXPECT_EQ(LogKeyFromPassphrase(DefaultPassphrase).toHex(), QByteArray("ca552fb4304e29a2a266cb77343235e88b341e59"));
  EXPECT_EQ(Cipher("Hello\r\n").toHex(), QByteArray("007a1b2e64cf15"));
}

// Counters restart at every 8192-byte block while the permutation carries on, so a
// text up to 8192 bytes is plain RC4 and the 8193rd byte is not.
TEST(LogCipher, BlocksRestartTheCountersButNotThePermutation) {
  const QByteArray key = LogKeyFromPassphrase(DefaultPassphrase);
  const QByteArray blocked = Cipher(QByteArray(8200, '\0'));
  const QByteArray continuous = Apply(key, QByteArray(8200, '\0'), 8200);
  EXPECT_EQ(blocked.left(8192), continuous.left(8192));
  EXPECT_EQ(blocked.mid(8184).toHex(), QByteArray("c5968884d08c72e6fee1675aaae4cc81"));
  EXPECT_EQ(continuous.mid(8192).toHex(), QByteArray("e03fa47f8aba65fc"));

  QByteArray pattern(20000, '\0');
  for (int n = 0; n < pattern.size(); ++n) pattern[n] = static_cast<char>(n * 7);
  const QByteArray three = Cipher(pattern);
  EXPECT_EQ(QCryptographicHash::hash(three, QCryptographicHash::Sha1).toHex(),
            QByteArray("6ed57d0f77893285b7a80920e9612b4235b37073"));
  QByteArray back;
  ASSERT_TRUE(DecryptLogStream(three, back, DefaultPassphrase));
  EXPECT_EQ(back, pattern);
  EXPECT_EQ(Cipher(pattern.left(8193)).at(8192), '\xfe');
}

// Lines end at CR LF (where lone CR or LF ends are the rule, at those too); a line that
// holds a NUL or a stray CR or LF is left out, its bytes are told, and the reading goes on.
TEST(LogText, EveryReadableLineComesBackAndTheBytesLeftOutAreTold) {
  using S = TLoadStatus;
  struct Case {
    QByteArray text;
    S status;
    Lines lines;
    Stretches leftOut;
  } cases[] = {
      {"9:07:01 a\r\nb\r\n", S::Ok, {"9:07:01 a", "b"}, {}},
      {"05.03.2024 09:07:01\r\n\r\n", S::Ok, {"05.03.2024 09:07:01", ""}, {}},
      {QByteArray("05.03.2024 10:00:00\tx\xff\x1a\r\n"), S::Ok, {"05.03.2024 10:00:00\tx\xff\x1a"}, {}},
      {"9:07:01 a\r\nb\r\nc", S::Damaged, {"9:07:01 a", "b"}, {{14, 15}}},  // cut inside a line
      {"9:07:01 a\r\nb\r", S::Damaged, {"9:07:01 a"}, {{11, 13}}},         // cut between CR and LF
      {QByteArray("9:07:01 a\r\nb\0c\r\nd\r\ne\r\n", 22), S::Damaged, {"9:07:01 a", "d", "e"}, {{11, 16}}},
      {"9:07:01 a\r\nb\rc\r\nd\r\ne\r\n", S::Damaged, {"9:07:01 a", "d", "e"}, {{11, 16}}},  // lone CR
      // After a damaged line, whose damage may run on past its line end, a line that begins
      // unlike the others is no line of the log.
      {QByteArray("9:07:01 a\r\n9:07:02 b\0c\r\nd\r\n9:07:04 e\r\n", 38), S::Damaged, {"9:07:01 a", "9:07:04 e"},
       {{11, 27}}},
      {"9:07:01 a\r\nb\nc\r\nd\r\ne\r\n", S::Damaged, {"9:07:01 a", "d", "e"}, {{11, 16}}},  // lone LF
      {QByteArray("9:07\0:01 a\r\nb\r\nc\r\n", 18), S::Damaged, {"b", "c"}, {{0, 12}}},  // the first line
      {QByteArray("a\r\n\0\0\r\nb\r\n\n\r\nc\r\n", 16), S::Damaged, {"a", "b", "c"}, {{3, 7}, {10, 13}}},
      {QByteArray("a\r\n\0\r\n\n\r\nc\r\n", 12), S::Damaged, {"a", "c"}, {{3, 9}}},  // adjoining
      {"05.03.2024 09:07:01\t0C1FA0", S::Damaged, {}, {{0, 26}}},  // cut inside the only line
      {"9:07:01 a\nb\rc\r\n", S::Ok, {"9:07:01 a", "b", "c"}, {}},  // another writer's line ends
      {"05.03.2024 09:07:01 a\n05.03.2024 09:07:02 b", S::Damaged, {"05.03.2024 09:07:01 a"}, {{22, 43}}},
      {QByteArray("05.03.2024 09:07:01 a\nb\0\n05.03.2024 09:07:02 c\n", 47), S::Damaged,
       {"05.03.2024 09:07:01 a", "05.03.2024 09:07:02 c"}, {{22, 25}}},
  };
  for (const auto& c : cases) {
    const TLoadedStrings loaded = StringsFromText(c.text);
    EXPECT_EQ(loaded.Status, c.status) << c.text.toHex().toStdString();
    EXPECT_EQ(loaded.Lines, c.lines) << c.text.toHex().toStdString();
    EXPECT_EQ(loaded.LeftOut, c.leftOut) << c.text.toHex().toStdString();
    EXPECT_TRUE(loaded.Reason.isEmpty()) << c.text.toHex().toStdString();
  }
  EXPECT_EQ(StringsToText({"a", "", "b\r\nc"}), QByteArray("a\r\n\r\nb\r\nc\r\n"));
}

// Whatever the first line the writer gives holds, a text is read: the text as a whole
// tells it from the random bytes of another passphrase.
TEST(LogText, AnyFirstLineTheWriterGivesIsRead) {
  const Lines rest = {"05.03.2024 09:07:02\t0C1FA0", "05.03.2024 09:07:03\t46202020"};
  for (const std::string& first : {std::string("\t0C1FA0"), std::string(), std::string("14.30.05 <<OK "),
                                   std::string("05.03.2024 14.30.05\t46"),
                                   std::string("05.03.2024 09:07:01 <<\xc0\xc1\xc2 \xe0")}) {
    Lines lines = rest;
    lines.insert(lines.begin(), first);
    const TLoadedStrings loaded = StringsFromEncryptedBytes(Cipher(StringsToText(lines)), DefaultPassphrase);
    EXPECT_EQ(loaded.Status, TLoadStatus::Ok) << first;
    EXPECT_EQ(loaded.Lines, lines) << first;
    // Alone in a file, as the writer's shapes of a line; a lone blank line is too short to tell.
    if (first.empty()) continue;
    for (const Lines& alone : {Lines{first}, Lines{first, ""}}) {
      const TLoadedStrings single = StringsFromEncryptedBytes(Cipher(StringsToText(alone)), DefaultPassphrase);
      EXPECT_EQ(single.Lines, alone) << first;
    }
  }
  EXPECT_EQ(StringsFromText("").Status, TLoadStatus::Empty);
}

// The text of a "_comm" period log of Count records, as the event-log window keeps it.
Lines CommLines(int Count) {
  Lines lines;
  for (int n = 0; n < Count; ++n)
    lines.push_back("05.03.2024 09:" + std::to_string(10 + n % 50) + ":01\t0C1FA0" + std::string(n % 40, '7'));
  return lines;
}

// How damage reaches lines: changed bytes inside the text cost the lines on both sides of
// a line end they touch; filler in the file is found to the byte, so it costs only the
// lines it overlaps, and not the line whose CR lies before it.
enum class Reach { Text, Filler };

bool Clear(qsizetype Start, qsizetype End, qsizetype From, qsizetype To, Reach How) {
  if (How == Reach::Filler) return End - 1 <= From || Start >= To;
  return End <= From || Start - 2 >= To;
}

// The lines [From, To) leaves whole.
Lines LinesOutside(const Lines& All, qsizetype From, qsizetype To, Reach How = Reach::Text) {
  Lines kept;
  qsizetype start = 0;
  for (const std::string& line : All) {
    const qsizetype end = start + static_cast<qsizetype>(line.size()) + 2;
    if (Clear(start, end, From, To, How)) kept.push_back(line);
    start = end;
  }
  return kept;
}

// The bytes of the lines that [From, To) touches, each with its CR LF.
TByteStretch TouchedBytes(const Lines& All, qsizetype From, qsizetype To, Reach How = Reach::Text) {
  TByteStretch touched{-1, -1};
  qsizetype start = 0;
  for (const std::string& line : All) {
    const qsizetype end = start + static_cast<qsizetype>(line.size()) + 2;
    if (!Clear(start, end, From, To, How)) {
      if (touched.From < 0) touched.From = start;
      touched.To = end;
    }
    start = end;
  }
  return touched;
}

// A file cut anywhere gives back every whole line before the cut; only a cut that lands
// on a line end cannot be told from a shorter file.
TEST(LogFileDamage, ACutFileGivesItsWholeLines) {
  for (const int count : {40, 700}) {  // one block, several blocks
    const Lines lines = CommLines(count);
    const QByteArray text = StringsToText(lines);
    const QByteArray cipher = Cipher(text);
    std::vector<qsizetype> cuts = {cipher.size() - 1, cipher.size() - 2, 8191, 8192, 8193, 3 * 8192 + 5};
    for (qsizetype at = 37; at < cipher.size(); at += 331) cuts.push_back(at);
    for (const qsizetype cut : cuts) {
      if (cut >= cipher.size()) continue;
      const TLoadedStrings loaded = StringsFromEncryptedBytes(cipher.left(cut), DefaultPassphrase);
      const Lines expected = LinesOutside(lines, cut, text.size());
      const bool atLineEnd = text.mid(cut - 2, 2) == "\r\n";
      EXPECT_EQ(loaded.Status, atLineEnd ? TLoadStatus::Ok : TLoadStatus::Damaged) << count << " cut at " << cut;
      EXPECT_EQ(loaded.Lines, expected) << count << " cut at " << cut;
      EXPECT_EQ(loaded.EndsInsideLine, !atLineEnd) << count << " cut at " << cut;
    }
  }
}

// Every byte after damaged bytes still deciphers right: a changed byte that deciphers to
// a NUL, CR or LF, or a run of zeroed bytes, costs the lines it touches and no other.
TEST(LogFileDamage, DamageCostsOnlyTheLinesItTouches) {
  const Lines lines = CommLines(700);
  const QByteArray text = StringsToText(lines);
  const QByteArray clean = Cipher(text);
  struct Case {
    qsizetype at;
    char becomes;  // the deciphered byte after the change
  } flips[] = {{30, '\0'}, {100, '\0'}, {8191, '\n'}, {8192, '\r'}, {8200, '\0'}, {20000, '\n'}, {clean.size() - 3, '\0'}};
  for (const auto& f : flips) {
    QByteArray damaged = clean;
    damaged[f.at] = static_cast<char>(damaged[f.at] ^ text[f.at] ^ f.becomes);
    const TLoadedStrings loaded = StringsFromEncryptedBytes(damaged, DefaultPassphrase);
    EXPECT_EQ(loaded.Status, TLoadStatus::Damaged) << f.at;
    EXPECT_EQ(loaded.Lines, LinesOutside(lines, f.at, f.at + 1)) << f.at;
    EXPECT_EQ(loaded.LeftOut, Stretches{TouchedBytes(lines, f.at, f.at + 1)}) << f.at;
  }
  for (const qsizetype at : {qsizetype(100), qsizetype(8192), qsizetype(15000), clean.size() - 600}) {
    QByteArray zeroed = clean;
    zeroed.replace(at, 512, QByteArray(512, '\0'));
    const TLoadedStrings loaded = StringsFromEncryptedBytes(zeroed, DefaultPassphrase);
    EXPECT_EQ(loaded.Status, TLoadStatus::Damaged) << at;
    const Lines expected = LinesOutside(lines, at, at + 512, Reach::Filler);
    EXPECT_EQ(loaded.Lines, expected) << at;
    EXPECT_EQ(loaded.LeftOut, Stretches{TouchedBytes(lines, at, at + 512, Reach::Filler)}) << at;  // one stretch
  }
}

// A file whose first kilobytes are damaged is judged by the first window after them that
// reads as text: every line after the damage comes back, and the message tells the bytes
// left out and the whole lines read.
TEST(LogFileDamage, ADamagedStartStillGivesEveryLineAfterIt) {
  const Lines lines = CommLines(700);
  const QByteArray text = StringsToText(lines);
  const QByteArray clean = Cipher(text);
  for (const qsizetype zeroed : {qsizetype(64), qsizetype(1024), qsizetype(2048), qsizetype(2500), qsizetype(4096),
                                qsizetype(8192), 5 * LogTextWindowBytes + 100}) {
    QByteArray damaged = clean;
    damaged.replace(0, zeroed, QByteArray(zeroed, '\0'));
    const TLoadedStrings loaded = StringsFromEncryptedBytes(damaged, DefaultPassphrase);
    EXPECT_EQ(loaded.Status, TLoadStatus::Damaged) << zeroed;
    EXPECT_EQ(loaded.Lines, LinesOutside(lines, 0, zeroed, Reach::Filler)) << zeroed;
    const TByteStretch touched = TouchedBytes(lines, 0, zeroed, Reach::Filler);
    EXPECT_EQ(loaded.LeftOut, Stretches{touched}) << zeroed;
    const QString message = LoadedStringsMessage("a_comm.rxl", loaded);
    EXPECT_EQ(message, QStringLiteral("a_comm.rxl\nThe file is damaged at its start. Whole lines read: %1\n"
                                      "Left out (byte positions in the file): 1-%2")
                           .arg(loaded.Lines.size())
                           .arg(touched.To))
        << zeroed;
  }
}

// The message's figures against known damage: whole lines read, and the stretches left
// out by their byte positions from 1.
TEST(LogFileDamage, TheMessageTellsTheWholeLinesReadAndTheBytesLeftOut) {
  const Lines lines = CommLines(700);
  const QByteArray text = StringsToText(lines);
  qsizetype line11End = 0;  // the CR LF of line 11
  for (int n = 0; n < 11; ++n) line11End += static_cast<qsizetype>(lines[n].size()) + 2;
  struct Case {
    qsizetype at, count;
    char becomes;
    size_t linesLost;
  } cases[] = {
      {1000, 512, '\0', 0},           // a zeroed stretch: as many lines as it touches
      {line11End - 2, 1, 'x', 2},     // line 11's CR: lines 11 and 12 run together
      {line11End - 1, 1, 'x', 2},     // line 11's LF: likewise
      {20000, 8192, '\0', 0},
  };
  for (const auto& c : cases) {
    QByteArray damaged = Cipher(text);
    for (qsizetype n = c.at; n < c.at + c.count; ++n)
      damaged[n] = c.becomes == '\0' ? '\0' : static_cast<char>(damaged[n] ^ text[n] ^ c.becomes);
    const TLoadedStrings loaded = StringsFromEncryptedBytes(damaged, DefaultPassphrase);
    const Reach how = c.becomes == '\0' ? Reach::Filler : Reach::Text;
    const TByteStretch touched = TouchedBytes(lines, c.at, c.at + c.count, how);
    const size_t lost = lines.size() - LinesOutside(lines, c.at, c.at + c.count, how).size();
    if (c.linesLost) {
      EXPECT_EQ(lost, c.linesLost) << c.at;
    }
    EXPECT_EQ(loaded.Lines.size(), lines.size() - lost) << c.at;
    EXPECT_EQ(LoadedStringsMessage("a.rxl", loaded),
              QStringLiteral("a.rxl\nThe file is damaged. Whole lines read: %1\n"
                             "Left out (byte positions in the file): %2-%3")
                  .arg(lines.size() - lost)
                  .arg(touched.From + 1)
                  .arg(touched.To))
        << c.at;
  }
  // Two damaged places and a cut: each stretch in file order, the last to the file's end.
  QByteArray damaged = Cipher(text).chopped(5);
  damaged[100] = static_cast<char>(damaged[100] ^ text[100]);  // a NUL
  damaged[5000] = static_cast<char>(damaged[5000] ^ text[5000]);
  const TLoadedStrings loaded = StringsFromEncryptedBytes(damaged, DefaultPassphrase);
  const TByteStretch first = TouchedBytes(lines, 100, 101), second = TouchedBytes(lines, 5000, 5001);
  const qsizetype lastStart = text.size() - static_cast<qsizetype>(lines.back().size()) - 2;
  EXPECT_EQ(loaded.LeftOut, (Stretches{first, second, {lastStart, damaged.size()}}));
  EXPECT_EQ(LoadedStringsMessage("a.rxl", loaded),
            QStringLiteral("a.rxl\nThe file is damaged. Whole lines read: 697\n"
                           "Left out (byte positions in the file): %1-%2, %3-%4, %5-%6\n"
                           "The file ends inside its last line.")
                .arg(first.From + 1)
                .arg(first.To)
                .arg(second.From + 1)
                .arg(second.To)
                .arg(lastStart + 1)
                .arg(damaged.size()));
}

// Random bytes are refused: the short file and the long one of 3000 other passphrases.
TEST(LogFileDamage, AnotherPassphraseIsRefused) {
  const QByteArray shortText = StringsToText({"05.03.2024 09:07:01 <<OK "});
  const QByteArray longText = StringsToText(CommLines(300));  // beyond the bytes that decide
  for (int n = 0; n < 3000; ++n) {
    const std::string other = "other " + std::to_string(n);
    for (const QByteArray* text : {&shortText, &longText}) {
      const TLoadedStrings loaded = StringsFromEncryptedBytes(Cipher(*text, other), DefaultPassphrase);
      ASSERT_EQ(loaded.Status, TLoadStatus::WrongPassphrase) << other << " " << text->size();
      ASSERT_TRUE(loaded.Lines.empty()) << other;
    }
  }
  for (const char* other : {"TQW5MIREN", "TQW5Mire", ""}) {
    const TLoadedStrings loaded = StringsFromEncryptedBytes(Cipher(longText, other), DefaultPassphrase);
    EXPECT_EQ(loaded.Status, TLoadStatus::WrongPassphrase) << other;
  }
}

class EncryptedFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(EncryptedFile, RoundTripKeepsEveryLineAndSplitsEmbeddedLineBreaks) {
  const Lines saved = {"05.03.2024 09:07:01 <<OK ", "MC55iCR:12 MC55iSR00 MC55iFlags8F TCPSR0102\r\n>>AT",
                       "", std::string("\x80\xfe\x01\tx", 5), std::string(9000, 'z')};
  const QString file = path("Logs/deep/2024_3_5 9_7 - 2024_3_5 14_30.rxl");
  TSaveFailure failure;
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, saved, &failure)) << failure.Reason.toStdString();
  EXPECT_EQ(ReadFileBytes(file).size(), StringsToText(saved).size());  // no header, no padding

  const TLoadedStrings loaded = LoadEncryptedStrings(file, DefaultPassphrase);
  EXPECT_EQ(loaded.Status, TLoadStatus::Ok) << loaded.Reason.toStdString();
  const Lines expected = {saved[0], "MC55iCR:12 MC55iSR00 MC55iFlags8F TCPSR0102", ">>AT", "", saved[3], saved[4]};
  EXPECT_EQ(loaded.Lines, expected);
}

TEST_F(EncryptedFile, SavingReplacesAnOlderFile) {
  const QString file = path("x.rxl");
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, Lines(50, "first period")));
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, {"Hello"}));
  EXPECT_EQ(ReadFileBytes(file).toHex(), QByteArray("007a1b2e64cf15"));
}

TEST_F(EncryptedFile, EmptyListGivesAnEmptyFileThatSaysItHoldsNoLines) {
  const QString file = path("empty.rxl");
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, {}));
  EXPECT_EQ(QFile(file).size(), 0);
  const TLoadedStrings loaded = LoadEncryptedStrings(file, DefaultPassphrase);
  EXPECT_EQ(loaded.Status, TLoadStatus::Empty);
  EXPECT_TRUE(loaded.Lines.empty());
  EXPECT_TRUE(LoadedStringsMessage(file, loaded).contains("holds no lines"));
}

// The first 64 KiB decide: a file of the largest size taken, holding no period log, is
// refused from its start (read whole, it would take seconds and twice its size).
TEST_F(EncryptedFile, AHugeFileOfAnotherPassphraseIsRefusedFromItsStart) {
  const QString file = path("huge.rxl");
  {
    QFile huge(file);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(Cipher(StringsToText(CommLines(10)), "another"));
    ASSERT_TRUE(huge.resize(qint64(1) << 30));  // sparse: the rest reads as zeros
  }
  const TLoadedStrings loaded = LoadEncryptedStrings(file, DefaultPassphrase);
  EXPECT_EQ(loaded.Status, TLoadStatus::WrongPassphrase);
  EXPECT_TRUE(loaded.Lines.empty());
  {
    QFile larger(file);
    ASSERT_TRUE(larger.resize((qint64(1) << 30) + 1));
  }
  EXPECT_EQ(LoadEncryptedStrings(file, DefaultPassphrase).Status, TLoadStatus::TooLarge);
}

// Read from a file, a damaged start costs only the lines it touches, also when the text
// that decides lies past the first window.
TEST_F(EncryptedFile, AFileWithItsFirstKilobytesZeroedGivesEveryLineAfterThem) {
  const Lines lines = CommLines(700);
  const QByteArray clean = Cipher(StringsToText(lines));
  for (const qsizetype kib : {1, 2, 4, 8}) {
    QByteArray damaged = clean;
    damaged.replace(0, kib * 1024, QByteArray(kib * 1024, '\0'));
    WriteFileBytes(path("start.rxl"), damaged);
    const TLoadedStrings loaded = LoadEncryptedStrings(path("start.rxl"), DefaultPassphrase);
    EXPECT_EQ(loaded.Status, TLoadStatus::Damaged) << kib;
    EXPECT_EQ(loaded.Lines, LinesOutside(lines, 0, kib * 1024, Reach::Filler)) << kib;
  }
}

// A long file whose start is whole but whose later bytes are damaged is read past them.
TEST_F(EncryptedFile, ALongFileIsReadPastItsProbe) {
  const Lines lines = CommLines(2000);
  QByteArray cipher = Cipher(StringsToText(lines));
  cipher.replace(30000, 300, QByteArray(300, '\0'));
  WriteFileBytes(path("long.rxl"), cipher);
  const TLoadedStrings loaded = LoadEncryptedStrings(path("long.rxl"), DefaultPassphrase);
  EXPECT_EQ(loaded.Status, TLoadStatus::Damaged);
  EXPECT_EQ(loaded.Lines, LinesOutside(lines, 30000, 30300, Reach::Filler));
}

// Live records as the window saves them: a time stamp, then 61 bytes in hexadecimal.
Lines LiveRecordLines(int Count) {
  Lines lines;
  for (int n = 0; n < Count; ++n) {
    std::string record = "0C1FA0";
    while (record.size() < 122) record += "0123456789ABCDEF"[(record.size() + n) % 16];
    lines.push_back("05.03.2024 09:" + std::to_string(10 + n % 50) + ":01\t" + record);
  }
  return lines;
}

QByteArray Zeroed(QByteArray Bytes, qsizetype Count) { return Bytes.replace(0, Count, QByteArray(Count, '\0')); }

// Damage reaching past the bytes that decide first: the samples further on find where the
// log reads again, and every whole line after the damage comes back, from a file as from
// memory, with a message that says the start is damaged.
TEST_F(EncryptedFile, AStartDamagedPastTheFirstBytesStillGivesEveryLineAfterIt) {
  struct Case {
    int lines;
    qsizetype zeroed;
  } cases[] = {{700, 66 * 1024}, {700, 90 * 1024}, {8000, 700 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zeroed);
    const Lines lines = LiveRecordLines(c.lines);
    const QByteArray damaged = Zeroed(Cipher(StringsToText(lines)), c.zeroed);
    WriteFileBytes(path("zeroed_comm.rxl"), damaged);
    const TByteStretch touched = TouchedBytes(lines, 0, c.zeroed, Reach::Filler);
    for (const TLoadedStrings& loaded : {LoadEncryptedStrings(path("zeroed_comm.rxl"), DefaultPassphrase),
                                         StringsFromEncryptedBytes(damaged, DefaultPassphrase)}) {
      EXPECT_EQ(loaded.Status, TLoadStatus::Damaged);
      EXPECT_EQ(loaded.Lines, LinesOutside(lines, 0, c.zeroed, Reach::Filler));
      EXPECT_EQ(loaded.LeftOut, Stretches{touched});
      EXPECT_EQ(LoadedStringsMessage("a_comm.rxl", loaded),
                QStringLiteral("a_comm.rxl\nThe file is damaged at its start. Whole lines read: %1\n"
                               "Left out (byte positions in the file): 1-%2")
                    .arg(loaded.Lines.size())
                    .arg(touched.To));
    }
  }
}

// Files not read past their start say what they are: enciphered bytes that do not read
// with this passphrase (whole, or zeroed at the start as above), or nothing enciphered
// found. A sparse file of the largest size taken is judged from its samples, never read whole.
TEST_F(EncryptedFile, FilesThatGiveNoLinesSayWhetherTheyAreOfAnotherPassphraseOrNoPeriodLog) {
  const QByteArray text = StringsToText(LiveRecordLines(700));
  using S = TLoadStatus;
  struct Case {
    const char* name;
    QByteArray bytes;
    S status;
    const char* says;
  } cases[] = {
      {"other.rxl", Cipher(text, "another"), S::WrongPassphrase, "saved with another log passphrase"},
      {"other_zeroed.rxl", Zeroed(Cipher(text, "another"), 66 * 1024), S::WrongPassphrase,
       "saved with another log passphrase"},
      {"plain.txt", text, S::NotPeriodLog, "not a period log: nothing enciphered was found in it"},
      {"zeros.rxl", QByteArray(300 * 1024, '\0'), S::NotPeriodLog, "not a period log"},
      {"short_other.rxl", Cipher("x\r\n", "another"), S::WrongPassphrase, "another log passphrase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path(c.name), c.bytes);
    for (const TLoadedStrings& loaded :
         {LoadEncryptedStrings(path(c.name), DefaultPassphrase), StringsFromEncryptedBytes(c.bytes, DefaultPassphrase)}) {
      EXPECT_EQ(loaded.Status, c.status);
      EXPECT_TRUE(loaded.Lines.empty());
      EXPECT_TRUE(LoadedStringsMessage(c.name, loaded).contains(QLatin1String(c.says)));
    }
  }
  // A sparse file's holes are never read: one of zeros alone is no period log at once;
  // one holding enciphered bytes far on is judged by them (the timed refusals are a
  // benchmark's).
  const qint64 far = qint64(8) << 20;
  const QByteArray longLog = Cipher(StringsToText(LiveRecordLines(static_cast<int>(far / 144) + 100)));
  struct Sparse {
    qint64 enciphered;
    QByteArray bytes;
    S status;
  } sparse[] = {{-1, {}, S::NotPeriodLog},
                {far, Cipher(text, "another"), S::WrongPassphrase},
                {far, longLog.mid(far), S::Damaged}};  // a long log zeroed but for its last lines
  for (const Sparse& c : sparse) {
    SCOPED_TRACE(c.enciphered);
    {
      QFile huge(path("sparse.rxl"));
      ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
      ASSERT_TRUE(huge.resize(qint64(1) << 30));
      if (c.enciphered > 0) {
        ASSERT_TRUE(huge.seek(c.enciphered));
        huge.write(c.bytes);
      }
    }
    EXPECT_EQ(LoadEncryptedStrings(path("sparse.rxl"), DefaultPassphrase).Status, c.status);
  }
}

// Filler is found where it lies: eight bytes or more repeating a pattern of up to four to
// the byte, other data by windows of its bytes; enciphered bytes of any passphrase never.
TEST(LogFileDamage, FillerIsFoundWhereItLiesAndEncipheredBytesNever) {
  const QByteArray text = StringsToText(LiveRecordLines(8000));
  for (const char* passphrase : {"TQW5Miren", "another", ""})
    EXPECT_TRUE(FillerStretches(View(Cipher(text, passphrase)), 0).empty()) << passphrase;
  const QByteArray cipher = Cipher(text.left(4096));
  struct Case {
    qsizetype at;
    QByteArray filler;
    Stretches found;
  } cases[] = {
      {100, QByteArray(8, '\0'), {{100, 108}}},
      {100, QByteArray(7, '\0'), {}},
      {1000, QByteArray(300, '\xff'), {{1000, 1300}}},
      {0, QByteArray(64, '\x5a'), {{0, 64}}},
      {4000, QByteArray(96, '\0'), {{4000, 4096}}},
      {200, QByteArray::fromHex("a55a").repeated(4), {{200, 208}}},  // an alternating pair
      {300, QByteArray("\x01\x02\x03").repeated(5), {{300, 315}}},
      {400, QByteArray("\xde\xad\xbe\xef").repeated(2), {{400, 408}}},
      {400, QByteArray("\xde\xad\xbe\xef\xde\xad\xbe"), {}},  // not quite twice
  };
  for (const Case& c : cases) {
    QByteArray damaged = cipher;
    damaged.replace(c.at, c.filler.size(), c.filler);
    const Stretches found = FillerStretches(View(damaged), 0);
    // Enciphered bytes that go on with the pattern beside it may join it.
    ASSERT_EQ(found.size(), c.found.size()) << c.at;
    for (size_t n = 0; n < found.size(); ++n) {
      EXPECT_LE(found[n].From, c.found[n].From) << c.at;
      EXPECT_GE(found[n].From, c.found[n].From - 2) << c.at;
      EXPECT_GE(found[n].To, c.found[n].To) << c.at;
      EXPECT_LE(found[n].To, c.found[n].To + 2) << c.at;
    }
  }
  // Other data is found by the windows it fills: the stretch found lies within a window of
  // its edges.
  for (const qsizetype at : {qsizetype(640), qsizetype(650), qsizetype(1001)}) {
    QByteArray damaged = cipher;
    damaged.replace(at, 150, text.mid(50, 150));
    const Stretches found = FillerStretches(View(damaged), 0);
    ASSERT_EQ(found.size(), 1u) << at;
    EXPECT_GE(found[0].From, at - FillerChunkBytes) << at;
    EXPECT_LE(found[0].From, at + FillerChunkBytes) << at;
    EXPECT_GE(found[0].To, at + 150 - FillerChunkBytes) << at;
    EXPECT_LE(found[0].To, at + 150 + FillerChunkBytes) << at;
  }
  // Places count from the chunk the bytes lie at.
  EXPECT_EQ(FillerStretches(View(QByteArray(10, '\0')), 640), (Stretches{{640, 650}}));
}

// The edges of other data are found from both sides of it: raw bytes like its own and
// deciphered bytes like no text inside, the other way round outside; to a byte or two.
TEST(LogFileDamage, OtherDataIsFoundToAByteOrTwoWithTheDecipheredBytes) {
  const QByteArray text = StringsToText(LiveRecordLines(40));
  QByteArray program;
  for (int n = 0; n < 600; ++n) program += static_cast<char>(n % 7 == 0 ? 0 : (n * 13) % 64);
  for (const QByteArray& filler : {text.mid(50, 300), program.left(300), text.mid(30, 90)})
    for (const qsizetype at : {qsizetype(640), qsizetype(1001), qsizetype(2047)}) {
      QByteArray damaged = Cipher(text);
      damaged.replace(at, filler.size(), filler);
      QByteArray deciphered;
      DecryptLogStream(damaged, deciphered, DefaultPassphrase);
      const Stretches repeating = RepeatingStretches(View(damaged), 0);
      const Stretches refined = RefinedOtherData(View(damaged), View(deciphered), 0,
                                                 OtherDataStretches(View(damaged), 0, repeating), repeating,
                                                 TTextByteOdds(View(text)));
      ASSERT_EQ(refined.size(), 1u) << at;
      EXPECT_NEAR(static_cast<double>(refined[0].From), static_cast<double>(at), 2) << at;
      EXPECT_NEAR(static_cast<double>(refined[0].To), static_cast<double>(at + filler.size()), 2) << at;
    }
}

TEST_F(EncryptedFile, UnwritablePlaceFailsWithAReasonAndKeepsTheOldFile) {
  WriteFileBytes(path("plain"), "not a folder");
  TSaveFailure failure;
  EXPECT_FALSE(SaveEncryptedStrings(path("plain/Logs/a.rxl"), DefaultPassphrase, {"x"}, &failure));
  EXPECT_EQ(failure.Step, TSaveStep::CreateFolder);
  EXPECT_EQ(failure.Path, QDir::toNativeSeparators(path("plain/Logs")));
  EXPECT_FALSE(failure.Reason.isEmpty());

  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.rxl"));
  failure = {};
  EXPECT_FALSE(SaveEncryptedStrings(path("taken.rxl"), DefaultPassphrase, {"x"}, &failure));
  EXPECT_EQ(failure.Step, TSaveStep::Write);
  EXPECT_EQ(failure.Path, QDir::toNativeSeparators(path("taken.rxl")));
  EXPECT_EQ(ReadFileBytes(path("plain")), QByteArray("not a folder"));
}

// A full disk (here a file-size limit) fails with the platform's reason and leaves the
// older file whole; it never commits a file cut short.
TEST_F(EncryptedFile, ASaveThatDoesNotFitFailsWithTheReasonAndKeepsTheOldFile) {
  const QString file = path("Logs/2024_3_5 9_7 - 2024_3_5 9_8.rxl");
  const Lines older = CommLines(3);
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, older));
  const QByteArray olderBytes = ReadFileBytes(file);
  Lines period;
  for (int n = 0; n < 120; ++n) period.push_back("05.03.2024 09:07:01 <<+CSQ: 17,0 line " + std::to_string(n));
  ASSERT_GT(StringsToText(period).size(), 4096);
  TSaveFailure failure;
  {
    FileSizeLimit limit(4096);
    EXPECT_FALSE(SaveEncryptedStrings(file, DefaultPassphrase, period, &failure));
  }
  EXPECT_EQ(ReadFileBytes(file), olderBytes);
  EXPECT_EQ(failure.Path, QDir::toNativeSeparators(file));
  EXPECT_EQ(failure.Reason, "File too large");
  EXPECT_EQ(QDir(dir.filePath("Logs")).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
}

// Files that do not read whole say why in one message that names them once, as a box
// shows a path.
TEST_F(EncryptedFile, FilesThatDoNotReadWholeSayWhyNamingTheFileOnce) {
  const QByteArray text = StringsToText({"05.03.2024 09:07:01\t0C1FA0", "05.03.2024 09:07:02\t46202020"});
  WriteFileBytes(path("good.rxl"), Cipher(text));
  WriteFileBytes(path("empty.rxl"), {});
  WriteFileBytes(path("truncated.rxl"), Cipher(text).chopped(3));
  WriteFileBytes(path("other.rxl"), Cipher(text, "another passphrase"));
  WriteFileBytes(path("noise.rxl"), QByteArray(300, '\x5a'));
  QByteArray holed = Cipher(text);
  holed[30] = static_cast<char>(holed[30] ^ text[30]);  // deciphers to NUL in line 2
  WriteFileBytes(path("holed.rxl"), holed);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.rxl"));
  using S = TLoadStatus;
  struct Case {
    const char* file;
    std::string passphrase;
    S status;
    size_t lines;
    const char* says;
  } cases[] = {
      {"good.rxl", DefaultPassphrase, S::Ok, 2, ""},
      {"good.rxl", "TQW5MIREN", S::WrongPassphrase, 0, "another log passphrase"},
      {"empty.rxl", DefaultPassphrase, S::Empty, 0, "holds no lines"},
      {"other.rxl", DefaultPassphrase, S::WrongPassphrase, 0, "another log passphrase"},
      {"noise.rxl", DefaultPassphrase, S::NotPeriodLog, 0, "not a period log"},
      {"truncated.rxl", DefaultPassphrase, S::Damaged, 1,
       "Whole lines read: 1\nLeft out (byte positions in the file): 29-55\nThe file ends inside"},
      {"holed.rxl", DefaultPassphrase, S::Damaged, 1, "Whole lines read: 1\nLeft out (byte positions in the file): 29-58"},
      {"missing.rxl", DefaultPassphrase, S::Missing, 0, "does not exist"},
      {"folder.rxl", DefaultPassphrase, S::CannotOpen, 0, "could not be read"},
  };
  for (const auto& c : cases) {
    const QString file = path(c.file);
    const TLoadedStrings loaded = LoadEncryptedStrings(file, c.passphrase);
    EXPECT_EQ(loaded.Status, c.status) << c.file;
    EXPECT_EQ(loaded.Lines.size(), c.lines) << c.file;
    const QString message = LoadedStringsMessage(file, loaded);
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.says))) << c.file << ": " << message.toStdString();
    EXPECT_EQ(message.count(UnbrokenPath(file)), c.status == S::Ok ? 0 : 1) << message.toStdString();
    EXPECT_FALSE(message.contains(QString::fromStdString(c.passphrase))) << c.file;
  }
}

}  // namespace
