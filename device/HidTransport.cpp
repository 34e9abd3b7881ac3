#include "HidTransport.h"

#include <algorithm>

tduomenys NormalizeInputReport(const uint8_t* Data, size_t Size) {
  tduomenys report(InputReportDataSize, 0);
  if (Data) std::copy_n(Data, std::min(Size, InputReportDataSize), report.begin());
  return report;
}

std::unique_ptr<HidTransport> CreateTransportFromEnvironment() { return nullptr; }
