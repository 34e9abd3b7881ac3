#pragma once
// Intervals of the main window's timers and waits, in milliseconds. The defaults are the
// tool's own; tests shorten them.
struct MainTimings {
  int Timer1 = 200;  // status LEDs of the link, operator text
  int Timer2 = 1;    // password prompt or start of reading
  int PasswordStateWaitMs = 1000;  // longest wait for the module's report after attaching or a login
  int Timer3 = 100;  // language load after start
  int Timer4 = 100;  // read monitor
  int Timer5 = 100;  // device installation poll
  int PrepTest = 2000;
  int SaveIMEI = 100;
  int Timer_Blink = 500;
  int RefreshGSMNetworksTimer = 1;
  int GSMRefreshTimeOutTimer = 65000;
  int GetNetworkAfterTimeOutTimer = 1000;
  int ClosePause = 100;          // each of the three pauses while the window closes
  int BusyBarStep = 70;
};
