// Which hits the results list shows: a page of owner-drawn rows whose first
// hit is the scroll bar's position, so that a search with very many hits
// needs no list item per hit.
#pragma once

#include <optional>

#include "win32/Types.h"

struct WhereUsedPaging {
  // The selected hit (-1 for none) and the first hit shown.
  struct Place {
    int selected = -1;
    int first = 0;
    bool operator==(const Place&) const = default;
  };

  // The position after a scroll bar request (SB_ code, and the thumb's
  // position for the thumb codes) with this many hits and rows per page; -1
  // when the request changes nothing.
  static int Scroll(UINT code, int thumb, int position, int hits, int perPage);

  // The place after a key pressed in the list: Up and Down move the
  // selection by a hit, Page Up and Page Down by a page, Home and End to the
  // first and the last hit, Space to the hit in the row that holds the list's
  // focus (focusRow, -1 for none); the page follows the selection so that it
  // stays in view. Empty for a key that is not the list's.
  static std::optional<Place> Key(UINT key, int focusRow, Place place, int hits, int perPage);
};
