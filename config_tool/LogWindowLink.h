#pragma once
// What the main window asks of the event-log window: live module log records to decode,
// its activity LED, rows of its own, and the live-record log of the period. The
// event-log window implements it; the main window holds it from start-up.
#include "mytypes.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LogWindowLink {
 public:
  virtual ~LogWindowLink() = default;
  // Record: one module log record of 61 bytes. Live records carry an empty DateText and
  // are stamped with the current time.
  virtual void DecodeLogRecord(const tduomenys& Record, bool Live, const std::string& DateText) = 0;
  virtual void SetActiveLed(bool On) = 0;
  // Lines of the live-record log of the current period.
  virtual size_t LiveRecordLines() const = 0;

  // A row the main window adds itself (modem firmware-update lines); Color is 0x00BBGGRR,
  // an empty DateText stamps the row with the current time.
  virtual void AddLogRow(const QString& Short, const QString& Data, uint32_t Color, uint16_t Category,
                         const std::string& DateText) = 0;
  // Rows of the table; the main window deletes them all past its limit.
  virtual size_t RowCount() const = 0;
  virtual void ClearLogRows() = 0;
  // The live-record log: the main window ends it with the tool's "F" record (the letter F
  // followed by Text), saves its lines and empties it.
  virtual void AddCommLogText(const std::string& Text) = 0;
  virtual std::vector<std::string>& CommLog() = 0;
};
