/*
 * Filters the fixed write-all table by firmware gate and lists the pages that the remaining rows
 * still touch.
 */
#include "WriteAllOrder.h"

#include <algorithm>

std::vector<WriteAllRow> WriteAllRowsFor(const FirmwareGateCheck& Passes) {
  std::vector<WriteAllRow> rows;
  for (const WriteAllRow& row : WriteAllOrder)
    if (IsUngated(row.Gate) || Passes(row.Gate)) rows.push_back(row);
  return rows;
}

std::vector<int> PagesOfRows(const std::vector<WriteAllRow>& Rows, size_t From) {
  std::vector<int> pages;
  // Each row from From onward maps to its step's page; sort then unique leaves each page once, in
  // ascending order.
  for (size_t n = From; n < Rows.size(); ++n) pages.push_back(WriteAllStepPage[static_cast<size_t>(Rows[n].Step)]);
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return pages;
}
