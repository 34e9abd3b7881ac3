#pragma once
// Settings that a Save could not send because the module left during it. They stay on the
// pages; when the same module (the same USB serial number) comes back, the window offers
// to send them before a read puts the module's own settings over them. Another module
// gets no such offer: what is on the pages was meant for the first one, and once another
// module is attached its own settings take the pages' place, so the offer ends there. A
// module without a serial number cannot be told from another, so it is never offered them.
#include <optional>
#include <string>
#include <vector>

class TUnsentSettings {
 public:
  // What becomes of the settings not sent, as things stand.
  enum class Fate {
    None,           // no Save was cut short, or the user has answered
    NotKnownAgain,  // the module gave no serial number: any module attached is read over them
    AskWhenBack,    // the same module, plugged in before any other, is asked about them
    AskNow,         // the same module is attached: it is asked about them before it is read
    Replaced,       // another module is attached: its own settings are read in their place
    Dropped,        // another module was attached: they are no longer offered to any module
  };

  // The module of Serial left during a Save; Pages: the pages not sent, or not for certain.
  void SaveInterrupted(const std::string& Serial, std::vector<int> Pages);
  // A module was attached: another module than the interrupted one ends the offer.
  void Attached(const std::string& Serial);
  // Their fate with the module of AttachedSerial attached, or with none attached.
  Fate FateWith(const std::optional<std::string>& AttachedSerial) const;
  // Whether to ask, before the next read, if the unsent settings are to be written now.
  bool Offered() const { return state_ == State::Offered; }
  const std::vector<int>& Pages() const { return pages_; }
  // The user answered, either way, or the settings were sent: no more asking.
  void Answered();

 private:
  enum class State { None, Offered, Dropped };
  std::string serial_;
  std::vector<int> pages_;
  State state_ = State::None;
};

// Whether the offer that Told promised has been ended since by another module, as Now says.
bool OfferEndedBetween(TUnsentSettings::Fate Told, TUnsentSettings::Fate Now);
