#include "PasswordFlow.h"

void TPasswordFlow::Attached(uint64_t Reports, int64_t NowMs) {
  declined_ = false;
  refused_ = false;
  readFailed_ = false;
  Await(Awaiting::AnyReport, Reports, NowMs);
}

// A report already on its way when the login went out may still show the module locked,
// so only an unlocked report ends the wait early.
void TPasswordFlow::LoggedIn(uint64_t Reports, int64_t NowMs) { Await(Awaiting::Unlock, Reports, NowMs); }

void TPasswordFlow::Await(Awaiting What, uint64_t Reports, int64_t NowMs) {
  awaiting_ = What;
  fromReports_ = Reports;
  sinceMs_ = NowMs;
}

bool TPasswordFlow::StillWaiting(uint64_t Reports, bool PasswordRequired, int64_t NowMs) const {
  if (NowMs - sinceMs_ >= WaitLimitMs) return false;
  const bool fresh = Reports > fromReports_;
  switch (awaiting_) {
    case Awaiting::AnyReport: return !fresh;
    case Awaiting::Unlock: return !(fresh && !PasswordRequired);
    case Awaiting::Nothing: break;
  }
  return false;
}

TPasswordFlow::Step TPasswordFlow::Next(uint64_t Reports, bool PasswordRequired, int64_t NowMs) {
  if (awaiting_ != Awaiting::Nothing) {
    if (StillWaiting(Reports, PasswordRequired, NowMs)) return Step::Wait;
    if (awaiting_ == Awaiting::Unlock) refused_ = PasswordRequired;
    awaiting_ = Awaiting::Nothing;
  }
  if (!PasswordRequired) return Step::Read;
  return declined_ ? Step::Stop : Step::Ask;
}

void TPasswordFlow::ReadStarted(uint64_t Reports) {
  readFromReports_ = Reports;
  readFailed_ = false;
}

void TPasswordFlow::ReadFailed(int64_t NowMs) {
  if (readFailed_) return;  // the wait runs from the first sight of the failure
  readFailed_ = true;
  readFailedMs_ = NowMs;
}

// Any report since the read began tells: the read's own replies carry the bit as well as
// the status report that follows the failure.
TPasswordFlow::AfterRead TPasswordFlow::AfterFailedRead(uint64_t Reports, bool PasswordRequired, int64_t NowMs) {
  if (!readFailed_) return AfterRead::Nothing;
  if (Reports > readFromReports_) {
    readFailed_ = false;
    if (!PasswordRequired) return AfterRead::NotLocked;
    declined_ = false;  // a lock seen only now was never declined
    return AfterRead::Locked;
  }
  return NowMs - readFailedMs_ < WaitLimitMs ? AfterRead::Waiting : AfterRead::NoWord;
}
