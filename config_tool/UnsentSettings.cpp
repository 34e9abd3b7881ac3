/*
 * Keeps one pending offer of unsent settings as a serial number, a page list and a three-way
 * state; attaching another module drops the offer, and Answered clears all of it.
 */
#include "UnsentSettings.h"

#include "ModuleIdentity.h"

#include <utility>

void TUnsentSettings::SaveInterrupted(const std::string& Serial, std::vector<int> Pages) {
  serial_ = Serial;
  pages_ = std::move(Pages);
  state_ = State::Offered;
}

void TUnsentSettings::Attached(const std::string& Serial) {
  // Only an open offer can be dropped; the same module again, or an attach while no offer or a
  // dropped one stands, changes nothing.
  if (state_ != State::Offered || SameModule(Serial, serial_)) return;
  state_ = State::Dropped;
  pages_.clear();
}

TUnsentSettings::Fate TUnsentSettings::FateWith(const std::optional<std::string>& AttachedSerial) const {
  if (state_ == State::None) return Fate::None;
  if (!SameModule(serial_, serial_)) return Fate::NotKnownAgain;
  // Replaced is checked before Dropped, so a dropped offer with another module attached still
  // reads Replaced.
  if (AttachedSerial && !SameModule(*AttachedSerial, serial_)) return Fate::Replaced;
  if (state_ == State::Dropped) return Fate::Dropped;
  return AttachedSerial ? Fate::AskNow : Fate::AskWhenBack;
}

void TUnsentSettings::Answered() {
  state_ = State::None;
  serial_.clear();
  pages_.clear();
}

bool OfferEndedBetween(TUnsentSettings::Fate Told, TUnsentSettings::Fate Now) {
  using Fate = TUnsentSettings::Fate;
  const bool offered = Told == Fate::AskWhenBack || Told == Fate::AskNow;
  return offered && (Now == Fate::Replaced || Now == Fate::Dropped);
}
