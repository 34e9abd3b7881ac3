#pragma once
// The deciphered text of a period log: telling it from the random bytes of another
// passphrase, and reading its lines around damaged stretches.
#include "PeriodLogDamage.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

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

// The text is judged on the first LogTextDecisionBytes enciphered bytes of a file,
// wherever they lie, window by window of LogTextWindowBytes.
inline constexpr qsizetype LogTextWindowBytes = 4096;
inline constexpr qsizetype LogTextDecisionBytes = 64 * 1024;

// Whether Window, some bytes of a deciphered text, reads as text; AtEnd: it ends where
// the text ends. Random bytes hold a control byte other than TAB, CR and LF in about one
// byte of eight and CR LF pairs almost never; a saved log holds almost no control bytes
// and a CR LF at every line end, and its high bytes are letters of a code page, as likely
// as in random bytes. The odds are weighed byte by byte, so a few damaged bytes do not
// refuse a window; random bytes pass less than once in a million even for a file of one
// short line, and never for a window of a hundred bytes or more. A text of a few bytes
// (a single blank line, a line cut before its end) cannot be told from random bytes and is
// refused.
bool LooksLikeLogText(std::string_view Window, bool AtEnd);

// Where the log text lies in Start, the first enciphered bytes of a file, deciphered
// (Whole: all of it): the first window that reads as text, or else the first whole line
// between line ends that random bytes give less than once in a million such starts; npos
// when there is none: the bytes of another passphrase. LineStarts (in order): where pieces
// of Start that lay after filler begin, each as good as a line end before it.
size_t FindLogText(std::string_view Start, bool Whole, const std::vector<size_t>& LineStarts = {});

// What the text found at TextAt in Start tells of the whole log, learned from its first
// lines that hold no control byte and weigh as text: those of its first window, and
// more until there are sixteen.
struct TLogTextFacts {
  // Lone CR or LF line ends are the rule (another writer's file): they outnumber CR LF
  // ends among those lines.
  bool LoneEnds = false;
  // Seven in eight of the text's lines or more hold no high byte, so a high byte is worth
  // a closer look; in a text of a few lines, all but one (which may be a damaged one).
  bool Ascii = true;
  // Nine in ten of the text's lines or more are record lines (a time stamp, a TAB, a record
  // in upper-case hexadecimal digits): in such a log every line the writer gives is one,
  // and random bytes never make one.
  bool RecordLines = false;
  TTextByteOdds Odds;
};
TLogTextFacts LogTextFacts(std::string_view Start, size_t TextAt);

// The damaged stretches of a file known from its raw bytes.
struct TLogDamage {
  std::vector<TByteStretch> Repeating;  // to the byte
  std::vector<TByteStretch> OtherData;  // edges told from the bytes' odds
};

struct TLogLines {
  TLoadedStrings Loaded;
  // Stretches around lines that hold damage (or many control bytes) whose raw bytes are
  // worth a look for other data, in order, apart.
  std::vector<TByteStretch> Suspect;
};

// The lines of a deciphered text. Lines end at CR LF; where lone CR or LF ends are the
// rule, at those too. Every byte after a damaged one still deciphers right, so a damaged
// line is left out and the reading goes on at the next line end. A line is damaged when
// it runs through a damaged stretch (a CR right before a repeating one, or an LF right
// after one, still ends its line), holds a NUL or a CR or LF that ends no line, holds a
// stretch of bytes that weigh as random bytes beyond doubt, or, in a log of record lines,
// is no record line and holds a control or high byte, or has a time stamp shaped unlike
// every other; a text that does not end with a line end leaves its last line out. After a
// damaged line whose damage may reach further, and for a first line holding bytes the text
// holds seldom, a line is whole only if it begins as the log's whole lines begin. After a
// repeating stretch, which ends to the byte, a line shaped as the whole lines near it and
// starting right where it ends is whole. A text with nothing damaged is never judged by
// the shapes of its lines: a whole file reads whole.
TLogLines ReadLogLines(std::string_view Text, const TLogTextFacts& Facts, const TLogDamage& Damage);
