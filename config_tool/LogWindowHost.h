#pragma once
// What the event-log window asks of the main window: saving the period logs, the modem
// identity it decodes, and word that it is going away. The main window implements it and
// outlives the event-log window.
#include <functional>
#include <string>

class LogWindowLink;

class LogWindowHost {
 public:
  virtual ~LogWindowHost() = default;
  // "Save log": the period's logs; ShowFile shows the saved file in the file manager.
  virtual void SaveSessionLogs(bool ShowFile) = 0;
  // A modem identity record: Kind 0, 1 or 2 (others are ignored), single-byte Text.
  virtual void SetModemIdentity(int Kind, const std::string& Text) = 0;
  // Window is being destroyed; the main window stops using it.
  virtual void LogWindowGone(LogWindowLink* Window) = 0;
  // Runs Show once the translation table has been loaded at start, so that a message
  // speaks the user's language; at once when it has been.
  virtual void WhenTextsLoaded(std::function<void()> Show) { Show(); }
};
