#pragma once
// What a settings page needs from the window that holds it. The main window implements
// it; a page reaches the module, the frame and the other pages only through these methods.
#include <QString>

#include <string_view>

struct MainTimings;
class PageRecordOrigins;
class TRUX2;
class TVrUserLed;

class PageHost {
 public:
  // The device link; nullptr before start-up and after closing.
  virtual TRUX2* Link() const = 0;
  // Which records the attached module gave and which the user set since: the write of all
  // settings sends only those.
  virtual PageRecordOrigins& RecordOrigins() = 0;
  virtual const MainTimings& Timings() const = 0;
  // Blinks the warning of the page shown (the PIN notice, the SMS backup option).
  virtual void StartBlink() = 0;
  // Shows the Users page with its SMS backup option blinking.
  virtual void ShowSmsBackupUsers() = 0;

  // Words of the module whose bits are shown on more than one page.
  // The SMS/PSTN word of the Users page carries the short call duration that the GPRS
  // Reporting page keeps.
  virtual int ShortCallDuration() const = 0;
  virtual void SetShortCallDuration(int Seconds) = 0;
  // The TCP control word of the GPRS Reporting page carries the TCP server option that the
  // Users page keeps.
  virtual bool TcpServerEnabled() const = 0;
  virtual void ShowTcpServerEnabled(bool Enabled) = 0;
  // The module control word of the GPRS Reporting page carries the USB password and KeyBus
  // upload options of the Additional settings page.
  virtual bool UsbPasswordUsed() const = 0;
  virtual bool KeybusUploadEnabled() const = 0;
  virtual void ShowModuleOptions(bool UsbPassword, bool KeybusUpload) = 0;

  // The SMS backup users of the Users page and channel 1 of the GPRS Reporting page: the
  // numbers are listed beside channel 1, and a warning shows while that channel is unused.
  virtual bool Channel1Unused() const = 0;
  virtual void ShowSmsBackupNumbers(const QString& Numbers) = 0;
  virtual void Channel1UseChanged() = 0;

  // The tool runs in user mode (no service tools; a user number may not be given twice).
  virtual bool Restricted() const = 0;
  // A new LED of that name, kept by the window with the status LEDs; Led finds it again.
  virtual TVrUserLed* AddLed(std::string_view Name) = 0;
  virtual TVrUserLed* Led(std::string_view Name) const = 0;

 protected:
  ~PageHost() = default;
};
