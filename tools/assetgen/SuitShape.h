#pragma once
// Vector outlines of the four suits.
#include <cairo.h>

namespace quenby::assets {

// Suit values: 0 spade, 1 heart, 2 club, 3 diamond.
bool IsRedSuit(int suit);

// Adds the suit's outline to the current path, centred on (cx, cy), `size` units
// tall; `flipped` turns it upside down (the lower half of a card).
void SuitPath(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped = false);

// Fills the suit in the current source colour.
void FillSuit(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped = false);

}  // namespace quenby::assets
