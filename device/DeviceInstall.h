#pragma once
// Waiting for the system to finish setting up newly plugged devices (udev event queue).

// True when udev has no event waiting, or when udev cannot tell.
bool InstallQueueIsEmpty();
// Looks at the queue every InstallPollMs, pumping events in between, for at most
// InstallWaitMaxMs (LinkTiming). True when the queue emptied in time.
bool WaitForDeviceInstall();
