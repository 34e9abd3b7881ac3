#include "WriteAllOrder.h"

std::vector<WriteAllRow> WriteAllRowsFor(const FirmwareGateCheck& Passes) {
  std::vector<WriteAllRow> rows;
  for (const WriteAllRow& row : WriteAllOrder)
    if (IsUngated(row.Gate) || Passes(row.Gate)) rows.push_back(row);
  return rows;
}
