#pragma once
// Period-log files: a list of single-byte text lines, each followed by CR LF, enciphered
// with RC4 (Rc4.h, blocks of 8192 bytes) keyed by the 20-byte SHA-1 digest of a
// passphrase. No header, no length, no checksum: a file is as long as its text.
#include <QByteArray>
#include <QString>

#include <string>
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
  WrongPassphrase,  // its start does not decipher to log text: no lines
  Damaged,          // deciphers right but is cut or damaged further on
  CannotOpen,       // missing, unreadable or far too large: no lines
};

struct TLoadedStrings {
  std::vector<std::string> Lines;  // with Damaged: every whole line before the damage
  TLoadStatus Status = TLoadStatus::Ok;
  QString Reason;  // what went wrong, when not Ok; never names the file
};

// The lines of a deciphered text. The format holds no check of its own, but the first
// line of every period log holds its time of day (H:mm:ss), and no line holds a NUL. A
// first line without its time means another passphrase (random bytes pass about once in
// 10^10). Lines end at CR LF, or, in a text whose first line does not end so, also at a
// lone CR or LF; a NUL, a lone CR or LF in a CR LF text, or a text that does not end
// with a line end is damage. An empty text is Ok.
TLoadedStrings StringsFromText(const QByteArray& Text);
// Deciphers a file's bytes, then StringsFromText.
TLoadedStrings StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase);

// Writes the lines to FileName (its folder created when missing), replacing the file
// only once the new one is whole. False with ErrorText set when it could not be written.
bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, QString* ErrorText = nullptr);

// Reads and deciphers the file (see StringsFromEncryptedBytes).
TLoadedStrings LoadEncryptedStrings(const QString& FileName, const std::string& Passphrase);

// The one message for a file that did not read whole, naming it once; empty when Ok.
QString LoadedStringsMessage(const QString& FileName, const TLoadedStrings& Loaded);
