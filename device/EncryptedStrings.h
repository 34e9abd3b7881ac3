#pragma once
// Period-log files: a list of single-byte text lines, each followed by CR LF, enciphered
// with RC4 (Rc4.h, blocks of 8192 bytes) keyed by the 20-byte SHA-1 digest of a
// passphrase. No header, no length, no checksum: a file is as long as its text.
#include "PeriodLogDamage.h"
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

// What reading a period-log file gave.
enum class TLoadStatus {
  Ok,               // every line of the file
  Empty,            // a file of no bytes: no lines
  WrongPassphrase,  // enciphered, but none of it deciphers to text with this passphrase: no lines
  NotPeriodLog,     // nothing in it looks enciphered (plain text, zeros, ...): no lines
  Damaged,          // deciphers right, but some stretches are damaged or it ends inside a line
  Missing,          // no such file: no lines
  TooLarge,         // far too large to be a period log: no lines
  CannotOpen,       // the platform could not read it (Reason says why): no lines
};

struct TLoadedStrings {
  std::vector<std::string> Lines;  // with Damaged: every whole line outside the damaged stretches
  TLoadStatus Status = TLoadStatus::Ok;
  QString Reason;  // with CannotOpen: the platform's reason; never names the file
  // With Damaged: the stretches of the file left out, in order, each from the start of a
  // damaged line to its end (runs of damaged lines make one stretch); the last one runs
  // to the end of the file when the text ends inside a line.
  std::vector<TByteStretch> LeftOut{};
  bool EndsInsideLine = false;
};

// Damage is found in a file's raw bytes where it lies (PeriodLogDamage.h): filler never
// deciphers to text, and every byte after it still deciphers right. The enciphered bytes
// are then judged as text window by window: the first window that reads as text decides,
// so random bytes at the start are read past too. When none of the first
// LogTextDecisionBytes of them reads as text, the file is of another passphrase and is
// refused after reading those bytes (and the filler between them), however large the
// file. A file holding nothing enciphered is no period log; a sparse file's holes are
// never read.
inline constexpr qsizetype LogTextWindowBytes = 4096;
inline constexpr qsizetype LogTextDecisionBytes = 64 * 1024;
// Whether Window, some bytes of a deciphered text, reads as text; AtEnd: it ends where
// the text ends. Random bytes hold a control byte other than TAB, CR and LF in about one
// byte of eight, printable ASCII in fewer than half, and CR LF pairs almost never; a saved
// log holds almost no control bytes and a CR LF at every line end. The odds are weighed
// byte by byte, so a few damaged bytes do not refuse a window; random bytes pass less
// than once in a million even for a file of one short line, and practically never for a
// window of a hundred bytes or more. A text of a few bytes (a single blank line, a line
// cut before its end) cannot be told from random bytes and is refused.
bool LooksLikeLogText(std::string_view Window, bool AtEnd);
// The offset of the first window of Start (the first bytes of a deciphered text; Whole:
// all of it) that reads as text, npos when none does. Windows are LogTextWindowBytes
// long and follow each other; the last one is moved back to end where Start ends, so
// that only a text shorter than a window is judged from fewer bytes.
size_t FirstLogTextWindow(std::string_view Start, bool Whole);

// The lines of a deciphered text. Lines end at CR LF; in a text where lone CR or LF
// ends are the rule (other writers' files), at CR LF, a lone CR or a lone LF. A line
// holding a NUL, or in a CR LF text a lone CR or LF, is damaged: it is left out and the
// reading goes on at the next line end, as every byte after a damaged one still
// deciphers right. A text that does not end with a line end leaves its last line out.
// A damaged line end joins the lines on both sides of it into one damaged line. In a
// file, so does damaged filler, except that a line shaped as the file's whole lines and
// starting right where the filler ends is whole.
TLoadedStrings StringsFromText(const QByteArray& Text);
// Deciphers a file's bytes and reads their lines, judged as LoadEncryptedStrings judges
// a file.
TLoadedStrings StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase);

// Writes the lines to FileName (its folder created when missing), replacing the file
// only once the new one is whole. False with Failure set when it could not be written.
bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, TSaveFailure* Failure = nullptr);

// Reads and deciphers the file. Its first enciphered bytes are found and judged first: a
// file of another passphrase or a file that is no period log is refused without being
// read whole.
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

// The one message for a file that did not read whole, naming it once; empty when Ok.
QString LoadedStringsMessage(const QString& FileName, const TLoadedStrings& Loaded,
                             const TLoadMessageTexts& Texts = {});
