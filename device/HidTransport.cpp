/*
 * Chooses the transport the program runs on: hidapi when RUX6_SIMULATED_MODULE is unset or empty,
 * otherwise a simulated module shaped by the environment. Problems in that shape are logged as
 * warnings, and the simulated module starts anyway.
 */
#include "HidTransport.h"

#include "HidapiTransport.h"
#include "LinkTiming.h"
#include "SimulatedModule.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>
#include <string>

tduomenys NormalizeInputReport(const uint8_t* Data, size_t Size) {
  tduomenys report(InputReportDataSize, 0);
  // A null Data with any Size yields 63 zero bytes; a 70-byte report keeps its first 63.
  if (Data) std::copy_n(Data, std::min(Size, InputReportDataSize), report.begin());
  return report;
}

std::unique_ptr<HidTransport> CreateTransportFromEnvironment() {
  const char* simulated = std::getenv("RUX6_SIMULATED_MODULE");
  if (!simulated || !*simulated) return std::make_unique<HidapiTransport>();
  const std::string product = std::string(simulated) == "1" ? DefaultSimulatedProduct : simulated;
  std::vector<std::string> problems;
  const SimModuleOptions options = SimOptionsFromEnvironment(
      product,
      [](const char* Name) {
        const char* value = std::getenv(Name);
        return std::string(value ? value : "");
      },
      &problems);
  for (const std::string& problem : problems) qWarning().noquote() << "Simulated module:" << QString::fromStdString(problem);
  auto transport = MakeSimulatedTransport(options);
  transport->SetStatusInterval(LinkTiming().SimStatusIntervalMs);
  return transport;
}
