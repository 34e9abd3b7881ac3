#pragma once
// Period-log files: a list of single-byte text lines, each followed by CR LF, enciphered
// with RC4 (Rc4.h, blocks of 8192 bytes) keyed by the 20-byte SHA-1 digest of a
// passphrase. No header, no length, no checksum: a file is as long as its text.
#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

// The 20-byte SHA-1 digest of the passphrase's single-byte text.
QByteArray LogKeyFromPassphrase(const std::string& Passphrase);

// The lines as text, each followed by CR LF (an item holding CR LF gives two lines).
QByteArray StringsToText(const std::vector<std::string>& Lines);

// Enciphers or deciphers (the same operation) Source into Destination. False only for
// a source too large to hold.
bool Rc4EncryptStream(const QByteArray& Source, QByteArray& Destination, const std::string& Passphrase);
bool DecryptLogStream(const QByteArray& Source, QByteArray& Destination, const std::string& Passphrase);

// What reading a period-log file gave.
enum class TLoadStatus {
  Ok,               // every line of the file
  Empty,            // a file of no bytes: no lines
  WrongPassphrase,  // its start does not decipher to text: no lines
  Damaged,          // deciphers right, but some lines are damaged or it ends inside a line
  CannotOpen,       // missing, unreadable or far too large: no lines
};

struct TLoadedStrings {
  std::vector<std::string> Lines;  // with Damaged: every whole line but the damaged ones
  TLoadStatus Status = TLoadStatus::Ok;
  QString Reason;  // what went wrong, when not Ok; never names the file
  // With Damaged: the numbers (from 1, damaged ones counted too) of the lines left out;
  // the last of them is the unfinished one when the text ends inside a line.
  std::vector<size_t> SkippedLines;
  bool EndsInsideLine = false;
};

// Bytes at the start of a deciphered text that tell text from the random bytes another
// passphrase gives.
inline constexpr qsizetype LogTextProbeBytes = 4096;
// Whether Start, the first bytes of a deciphered text (Whole: all of it), reads as text.
// Random bytes hold a control byte other than TAB, CR and LF in about one byte of eight,
// printable ASCII in fewer than half, and CR LF pairs almost never; a saved log holds
// almost no control bytes and a CR LF at every line end. The odds are weighed byte by
// byte, so a few damaged bytes do not refuse a file; random bytes pass less than once
// in a million even for a file of one short line, and practically never for one of a
// hundred bytes or more. A text of a few bytes (a single blank line, a line cut before
// its end) cannot be told from random bytes and is refused.
bool LooksLikeLogText(std::string_view Start, bool Whole);

// The lines of a deciphered text. Lines end at CR LF; in a text where lone CR or LF
// ends are the rule (other writers' files), at CR LF, a lone CR or a lone LF. A line
// holding a NUL, or in a CR LF text a lone CR or LF, is damaged: it is left out and the
// reading goes on at the next line end, as every byte after a damaged one still
// deciphers right. A text that does not end with a line end leaves its last line out.
TLoadedStrings StringsFromText(const QByteArray& Text);
// Deciphers a file's bytes, then StringsFromText.
TLoadedStrings StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase);

// Writes the lines to FileName (its folder created when missing), replacing the file
// only once the new one is whole. False with ErrorText set when it could not be written.
bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, QString* ErrorText = nullptr);

// Reads and deciphers the file (see StringsFromEncryptedBytes). Its first bytes are
// read and judged first: a file of another passphrase is refused without being read whole.
TLoadedStrings LoadEncryptedStrings(const QString& FileName, const std::string& Passphrase);

// The texts of the message about a file that did not read whole, in the user's language.
struct TLoadMessageTexts {
  QString HoldsNoLines = QStringLiteral("The file holds no lines.");
  QString OtherPassphrase =
      QStringLiteral("The file was saved with another log passphrase, or it is not a period log.");
  QString CannotRead = QStringLiteral("The file could not be read:");
  QString LinesLeftOut = QStringLiteral("The file is damaged. Lines left out:");
  QString AtLines = QStringLiteral("Line numbers:");
  QString EndsInsideLine = QStringLiteral("The file ends inside its last line.");
};

// The one message for a file that did not read whole, naming it once; empty when Ok.
QString LoadedStringsMessage(const QString& FileName, const TLoadedStrings& Loaded,
                             const TLoadMessageTexts& Texts = {});
