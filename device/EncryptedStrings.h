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
// Lines end at CR LF, at a lone CR or at a lone LF; text after the last end is a line too.
std::vector<std::string> TextToStrings(const QByteArray& Text);

// Enciphers or deciphers (the same operation) Source into Destination. False only for
// a source too large to hold.
bool Rc4EncryptStream(const QByteArray& Source, QByteArray& Destination, const std::string& Passphrase);
bool DecryptLogStream(const QByteArray& Source, QByteArray& Destination, const std::string& Passphrase);

// Deciphers a file's bytes into lines. The format holds no check of its own, but every
// file it writes ends with CR LF and no line holds a NUL; deciphered text that breaks
// either rule was written with another passphrase or is damaged (caught with certainty
// 1 - 1/65536 or better), and gives False with ErrorText set and Lines unchanged.
bool StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase,
                               std::vector<std::string>& Lines, QString* ErrorText = nullptr);

// Writes the lines to FileName (its folder created when missing), replacing the file
// only once the new one is whole. False with ErrorText set when it could not be written.
bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, QString* ErrorText = nullptr);

// Replaces Lines with the file's lines. False, with Lines unchanged and ErrorText set,
// when the file is missing or unreadable, or was written with another passphrase or is
// damaged. An empty file gives no lines.
bool LoadEncryptedStrings(const QString& FileName, const std::string& Passphrase, std::vector<std::string>& Lines,
                          QString* ErrorText = nullptr);
