#include "WriteAllOrder.h"

std::vector<WriteAllRow> WriteAllRowsFor(const FirmwareGateCheck& Passes) {
  std::vector<WriteAllRow> rows;
  for (const WriteAllRow& row : WriteAllOrder)
    if (row.Gate.Ungated() || Passes(row.Gate)) rows.push_back(row);
  return rows;
}
