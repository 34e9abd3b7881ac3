#pragma once
// One row of the event log as the decoder hands it over, and the interface that
// receives rows: the event-log window, tests, the fuzz target and the benchmark.
#include "mytypes.h"

#include <QString>

#include <cstdint>
#include <string>

// 0x00BBGGRR, as the platform's colour references.
using TColor = uint32_t;

constexpr TColor ErrorColor = 0x0000FF;
constexpr TColor TechColor = 0xC488FF;
constexpr TColor DataRowColor = 0xC0C0C0;

// Category of the hexadecimal "DATA" rows; other rows carry their record type or a
// category the group chooses.
constexpr uint16_t DataRowCategory = 254;

// Texts are Unicode from here on: the decoder widens the single-byte texts it builds
// once, through the language's code-page row; decoded SMS texts are Unicode already.
struct TLogRow {
  QString Short;
  QString Data;
  TColor Color = 0;
  uint16_t Category = 0;
};

class TLogRowSink {
 public:
  virtual ~TLogRowSink() = default;
  // DateText is empty for live records: the window stamps the row with the current time.
  virtual void AddLogRow(const QString& Short, const QString& Data, TColor Color, uint16_t Category,
                         const std::string& DateText) = 0;
  // Every non-empty record ends here; the window keeps the live ones in its live-record list.
  virtual void CommLogAdd(bool Live, const tduomenys& Record) {}
};
