// Whose records the settings pages hold: the module attached, or another one before it.
#include "Main.h"
#include "RUX2_SDK.h"

// A re-attach of the same module keeps what the user set for it. Records another module
// gave would be shown but never written to this one (unless this one gives them back when
// read): the page shows the defaults in their place.
void TForm1::AttachPageRecords() {
  if (!recordOrigins_.Attached(DeviceLink->FSerialNumber)) return;
  GprsPage()->ForgetAnotherModulesRecords();
  AdditionalPage()->ForgetAnotherModulesRecords();
  RemotePage()->ForgetAnotherModulesRecords();
}
