#pragma once
// Period-log files: a list of single-byte text lines, each followed by CR LF, enciphered
// with RC4 (Rc4.h, blocks of 8192 bytes) keyed by the 20-byte SHA-1 digest of a
// passphrase. No header, no length, no checksum: a file is as long as its text.
#include "PeriodLogText.h"
#include "SafeSave.h"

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

// The lines of a deciphered text (PeriodLogText.h), judged as LoadEncryptedStrings judges a
// file's; no damage is known but what the text shows.
TLoadedStrings StringsFromText(const QByteArray& Text);
// Deciphers a file's bytes and reads their lines, judged as LoadEncryptedStrings judges
// a file.
TLoadedStrings StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase);

// Writes the lines to FileName (its folder created when missing), replacing the file
// only once the new one is whole. False with Failure set when it could not be written.
bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, TSaveFailure* Failure = nullptr);

// Reads and deciphers the file. Damage is found in its raw bytes where it lies
// (PeriodLogDamage.h): filler never deciphers to text, and every byte after it still
// deciphers right. Stretches that repeat a pattern are found everywhere, to the byte;
// other data around the lines that show damage. The text is judged on the first
// LogTextDecisionBytes of enciphered bytes, wherever they lie: when none of them reads as
// text, the file is another passphrase's and is refused without being read whole; a file
// holding nothing enciphered is no period log. A sparse file's holes are never read.
TLoadedStrings LoadEncryptedStrings(const QString& FileName, const std::string& Passphrase);

// The texts of the message about a file that did not read whole, in the user's language.
struct TLoadMessageTexts {
  QString HoldsNoLines = QStringLiteral("The file holds no lines.");
  QString OtherPassphrase =
      QStringLiteral("The file was saved with another log passphrase, or it is not a period log.");
  QString CannotRead = QStringLiteral("The file could not be read:");
  QString DoesNotExist = QStringLiteral("The file does not exist.");
  QString TooLarge = QStringLiteral("The file is too large to be a period log.");
  QString NotPeriodLog = QStringLiteral("The file is not a period log: nothing enciphered was found in it.");
  QString WholeLinesRead = QStringLiteral("The file is damaged. Whole lines read:");
  QString DamagedAtStart = QStringLiteral("The file is damaged at its start. Whole lines read:");
  QString LeftOutBytes = QStringLiteral("Left out (byte positions in the file):");
  QString EndsInsideLine = QStringLiteral("The file ends inside its last line.");
};

// The one message for a file that did not read whole, naming it once as a box shows a
// path (UnbrokenPath); empty when Ok.
QString LoadedStringsMessage(const QString& FileName, const TLoadedStrings& Loaded,
                             const TLoadMessageTexts& Texts = {});
