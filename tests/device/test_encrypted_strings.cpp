#include "EncryptedStrings.h"
#include "Rc4.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string DefaultPassphrase = "TQW5Miren";

QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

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

TEST(LogText, LinesEndAtCrLfLoneCrOrLoneLf) {
  struct Case {
    QByteArray text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"\n\n", {"", ""}},
      {"last", {"last"}},
      {QByteArray("t\tx\xff\x1a\r\n"), {"t\tx\xff\x1a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToStrings(c.text), c.lines) << c.text.toHex().toStdString();
  EXPECT_EQ(StringsToText({"a", "", "b\r\nc"}), QByteArray("a\r\n\r\nb\r\nc\r\n"));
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
  QString error;
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, saved, &error)) << error.toStdString();
  EXPECT_EQ(ReadFileBytes(file).size(), StringsToText(saved).size());  // no header, no padding

  Lines loaded = {"old"};
  ASSERT_TRUE(LoadEncryptedStrings(file, DefaultPassphrase, loaded, &error)) << error.toStdString();
  const Lines expected = {saved[0], "MC55iCR:12 MC55iSR00 MC55iFlags8F TCPSR0102", ">>AT", "", saved[3], saved[4]};
  EXPECT_EQ(loaded, expected);
}

TEST_F(EncryptedFile, SavingReplacesAnOlderFile) {
  const QString file = path("x.rxl");
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, Lines(50, "first period")));
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, {"Hello"}));
  EXPECT_EQ(ReadFileBytes(file).toHex(), QByteArray("007a1b2e64cf15"));
}

TEST_F(EncryptedFile, EmptyListGivesAnEmptyFileThatLoadsAsNoLines) {
  const QString file = path("empty.rxl");
  ASSERT_TRUE(SaveEncryptedStrings(file, DefaultPassphrase, {}));
  EXPECT_EQ(QFile(file).size(), 0);
  Lines loaded = {"old"};
  EXPECT_TRUE(LoadEncryptedStrings(file, DefaultPassphrase, loaded));
  EXPECT_TRUE(loaded.empty());
}

TEST_F(EncryptedFile, UnwritablePlaceFailsWithAReasonAndKeepsTheOldFile) {
  WriteFileBytes(path("plain"), "not a folder");
  QString error;
  EXPECT_FALSE(SaveEncryptedStrings(path("plain/Logs/a.rxl"), DefaultPassphrase, {"x"}, &error));
  EXPECT_TRUE(error.contains("plain")) << error.toStdString();

  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.rxl"));
  error.clear();
  EXPECT_FALSE(SaveEncryptedStrings(path("taken.rxl"), DefaultPassphrase, {"x"}, &error));
  EXPECT_TRUE(error.contains("taken.rxl")) << error.toStdString();
  EXPECT_EQ(ReadFileBytes(path("plain")), QByteArray("not a folder"));
}

// Files that cannot be read as a saved log fail with a reason and leave the list alone.
TEST_F(EncryptedFile, UnreadableFilesFailAndLoseNothing) {
  const QByteArray text = StringsToText({"05.03.2024 09:07:01\t0C1FA0", "05.03.2024 09:07:02\t46202020"});
  WriteFileBytes(path("good.rxl"), Cipher(text));
  WriteFileBytes(path("truncated.rxl"), Cipher(text).chopped(3));
  WriteFileBytes(path("other.rxl"), Cipher(text, "another passphrase"));
  WriteFileBytes(path("noise.rxl"), QByteArray(300, '\x5a'));
  struct Case {
    const char* file;
    std::string passphrase;
    const char* reason;
  } cases[] = {
      {"good.rxl", "TQW5MIREN", "passphrase"},
      {"other.rxl", DefaultPassphrase, "passphrase"},
      {"truncated.rxl", DefaultPassphrase, "damaged"},
      {"noise.rxl", DefaultPassphrase, "damaged"},
      {"missing.rxl", DefaultPassphrase, "does not exist"},
  };
  for (const auto& c : cases) {
    Lines lines = {"kept"};
    QString error;
    EXPECT_FALSE(LoadEncryptedStrings(path(c.file), c.passphrase, lines, &error)) << c.file;
    EXPECT_EQ(lines, Lines{"kept"}) << c.file;
    EXPECT_TRUE(error.contains(c.reason)) << c.file << ": " << error.toStdString();
    EXPECT_FALSE(error.contains(QString::fromStdString(c.passphrase))) << c.file;
  }
  Lines lines;
  EXPECT_TRUE(LoadEncryptedStrings(path("good.rxl"), DefaultPassphrase, lines));
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
