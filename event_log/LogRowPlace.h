#pragma once
// The user's place in the event-log table across a filter change: the rows the table
// keeps hold of (the focused row, the start of a shift-click) and the part of the table
// in view.
#include "LogRowStore.h"

#include <cstddef>
#include <optional>

// Visible position of store row Row or, when the filter hides it, of the shown row
// nearest to it (the later of two as near); nullopt when no row is shown.
std::optional<size_t> NearestVisiblePos(const TLogRowStore& Store, size_t Row);

// The part of the table in view, by store index.
struct TTablePlace {
  size_t TopRow = 0;
  std::optional<size_t> FocusedRow;  // when on screen
  size_t FocusedBelowTop = 0;        // rows between the top and the focused row
};

// Visible position to bring to the top after a filter change: the focused row keeps
// its place on screen while it is shown; otherwise the top row, or the first shown row
// after it (the last one when none follows), stays on top. nullopt when none is shown.
std::optional<size_t> TopAfterFilter(const TLogRowStore& Store, const TTablePlace& Place);
