#pragma once
// When the main window asks for the USB password and when it reads. The module's password
// state is only known from a report it sent: after attaching and after each login the next
// step waits (bounded) for a report newer than that moment, so a module that answers a few
// milliseconds late is asked once, not twice, and a locked one is never read.
#include <cstdint>

class TPasswordFlow {
 public:
  enum class Step {
    Wait,  // look again a little later
    Ask,   // show the password box
    Read,  // read all settings
    Stop,  // the user declined: neither ask nor read
  };

  // Reports counts input reports handled by the link; NowMs is a monotonic clock.
  void Attached(uint64_t Reports, int64_t NowMs);
  void LoggedIn(uint64_t Reports, int64_t NowMs);
  // The user cancelled the box: no more asking until AskAgain or the next attach.
  void Declined() { declined_ = true; }
  void AskAgain() { declined_ = false; }

  // What to do now, given the link's report count and password bit.
  Step Next(uint64_t Reports, bool PasswordRequired, int64_t NowMs);
  // The last login was answered with the password bit still set.
  bool LastLoginRefused() const { return refused_; }
  bool DeclinedByUser() const { return declined_; }

  // A locked module may say nothing until it is asked, and ignores the read's requests:
  // its lock shows only in a report after the read has failed. ReadStarted notes the
  // count when a read begins; ReadFailed starts the (bounded) wait for the module's word.
  enum class AfterRead {
    Nothing,    // no failed read is waiting for the module's word
    Waiting,    // no report since the read began; look again a little later
    Locked,     // a report shows the lock: ask for the password (once)
    NotLocked,  // the module reported without the lock: the read failed for another reason
    NoWord,     // nothing came within the limit; a later report may still show the lock
  };
  void ReadStarted(uint64_t Reports);
  void ReadFailed(int64_t NowMs);
  AfterRead AfterFailedRead(uint64_t Reports, bool PasswordRequired, int64_t NowMs);

  int WaitLimitMs = 1000;  // a module that sends nothing is taken as it last was

 private:
  enum class Awaiting { Nothing, AnyReport, Unlock };
  void Await(Awaiting What, uint64_t Reports, int64_t NowMs);
  bool StillWaiting(uint64_t Reports, bool PasswordRequired, int64_t NowMs) const;

  Awaiting awaiting_ = Awaiting::Nothing;
  uint64_t fromReports_ = 0;
  int64_t sinceMs_ = 0;
  bool declined_ = false;
  bool refused_ = false;
  uint64_t readFromReports_ = 0;
  bool readFailed_ = false;
  int64_t readFailedMs_ = 0;
};
