#pragma once
// The device link's fixed intervals; tests shorten them.

struct TLinkTiming {
  int WatchdogMs = 5000;          // read-all watchdog after the latest request
  int DevicePollMs = 1000;        // enumeration compare where udev cannot be watched
  int InstallPollMs = 100;        // between two looks at the udev event queue
  int InstallWaitMaxMs = 10000;   // longest wait for the udev event queue to empty
  int SimReplyDelayMs = 0;        // simulated module: delay of each input report
  int SimStatusIntervalMs = 1000; // simulated module in the program: status report period
};

TLinkTiming& LinkTiming();
