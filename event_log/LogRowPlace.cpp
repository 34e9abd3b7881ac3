/*
 * Maps store rows and a remembered table place to visible positions under the current filter. Both
 * functions read only the store's ascending visible list, through FirstVisibleFrom, RowOfVisible
 * and VisiblePosOf.
 */
#include "LogRowPlace.h"

#include <algorithm>

std::optional<size_t> NearestVisiblePos(const TLogRowStore& Store, size_t Row) {
  const size_t count = Store.VisibleCount();
  if (count == 0) return std::nullopt;
  const size_t next = Store.FirstVisibleFrom(Row);
  if (next == 0) return next;
  const size_t before = next - 1;
  if (next == count) return before;
  const size_t after = Store.RowOfVisible(next) - Row;
  // Ties go to the later row: with rows 4 and 8 shown and Row 6, the test 2 < 2 fails, so row 8.
  return Row - Store.RowOfVisible(before) < after ? before : next;
}

std::optional<size_t> TopAfterFilter(const TLogRowStore& Store, const TTablePlace& Place) {
  if (Place.FocusedRow)
    if (const std::optional<size_t> focused = Store.VisiblePosOf(*Place.FocusedRow))
      return *focused - std::min(*focused, Place.FocusedBelowTop);
  const size_t count = Store.VisibleCount();
  if (count == 0) return std::nullopt;
  return std::min(Store.FirstVisibleFrom(Place.TopRow), count - 1);
}
