#pragma once
// What the main window asks of the event-log window: live module log records to decode,
// its activity LED, and how many live records the period holds. The event-log window
// implements it; the main window holds it from start-up.
#include "mytypes.h"

#include <cstddef>
#include <string>

class LogWindowLink {
 public:
  virtual ~LogWindowLink() = default;
  // Record: one module log record of 61 bytes. Live records carry an empty DateText and
  // are stamped with the current time.
  virtual void DecodeLogRecord(const tduomenys& Record, bool Live, const std::string& DateText) = 0;
  virtual void SetActiveLed(bool On) = 0;
  // Lines of the live-record log of the current period.
  virtual size_t LiveRecordLines() const = 0;
};
