#pragma once
// The device link's fixed intervals; tests shorten them.

struct TLinkTiming {
  int WatchdogMs = 5000;          // read-all watchdog after the latest request
  int DevicePollMs = 1000;        // enumeration compare where udev cannot be watched
  int InstallPollMs = 100;        // between two looks at the udev event queue
  int InstallWaitMaxMs = 10000;   // longest wait for the udev event queue to empty
  int OpenRetryMs = 2000;         // next try at a module found but not opened
  int SimStatusIntervalMs = 1000; // simulated module in the program: status report period
};

TLinkTiming& LinkTiming();
