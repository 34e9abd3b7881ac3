#pragma once
// Settings that a Save could not send because the module left during it. They stay on the
// pages; when the same module (the same USB serial number) comes back, the window offers
// to send them before a read puts the module's own settings over them. Another module
// gets no such offer: what is on the pages was meant for the first one. A module without
// a serial number cannot be told from another, so it is never offered them.
#include <string>
#include <vector>

class TUnsentSettings {
 public:
  // The module of Serial left during a Save; Pages: the pages not sent, or not for certain.
  void SaveInterrupted(const std::string& Serial, std::vector<int> Pages);
  // A module was attached: another module than the interrupted one drops the offer.
  void Attached(const std::string& Serial);
  // Whether to ask, before the next read, if the unsent settings are to be written now.
  bool Offered() const { return pending_; }
  // Whether the module of the Save cut short will be known again when it comes back.
  bool Recognisable() const;
  const std::vector<int>& Pages() const { return pages_; }
  // The user answered, either way, or the settings were sent: no more asking.
  void Answered();

 private:
  std::string serial_;
  std::vector<int> pages_;
  bool pending_ = false;
};
