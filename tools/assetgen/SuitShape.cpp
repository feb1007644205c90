/*
 * Builds each suit as a cairo path in a unit box, which SuitPath moves, scales and perhaps flips
 * into place. FillSuit wraps that path in a fresh fill. Spades and clubs are several overlapping
 * closed pieces, so they need the winding rule and pieces that all run the same way round.
 */
#include "tools/assetgen/SuitShape.h"

#include <cmath>

namespace quenby::assets {
namespace {

// Outlines in a unit box centred on the origin, y down.
void Heart(cairo_t* cr) {
  cairo_move_to(cr, 0, 0.47);
  cairo_curve_to(cr, -0.13, 0.29, -0.5, 0.1, -0.5, -0.19);
  cairo_curve_to(cr, -0.5, -0.39, -0.36, -0.5, -0.245, -0.5);
  cairo_curve_to(cr, -0.12, -0.5, -0.03, -0.42, 0, -0.3);
  cairo_curve_to(cr, 0.03, -0.42, 0.12, -0.5, 0.245, -0.5);
  cairo_curve_to(cr, 0.36, -0.5, 0.5, -0.39, 0.5, -0.19);
  cairo_curve_to(cr, 0.5, 0.1, 0.13, 0.29, 0, 0.47);
  cairo_close_path(cr);
}

void Stem(cairo_t* cr, double top) {
  cairo_move_to(cr, -0.035, top);
  cairo_curve_to(cr, -0.04, 0.36, -0.1, 0.45, -0.2, 0.5);
  cairo_line_to(cr, 0.2, 0.5);
  cairo_curve_to(cr, 0.1, 0.45, 0.04, 0.36, 0.035, top);
  cairo_close_path(cr);
}

void Spade(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.5);
  cairo_curve_to(cr, -0.1, -0.33, -0.47, -0.13, -0.47, 0.1);
  cairo_curve_to(cr, -0.47, 0.27, -0.35, 0.36, -0.24, 0.36);
  cairo_curve_to(cr, -0.14, 0.36, -0.07, 0.31, -0.035, 0.25);
  cairo_line_to(cr, 0.035, 0.25);
  cairo_curve_to(cr, 0.07, 0.31, 0.14, 0.36, 0.24, 0.36);
  cairo_curve_to(cr, 0.35, 0.36, 0.47, 0.27, 0.47, 0.1);
  cairo_curve_to(cr, 0.47, -0.13, 0.1, -0.33, 0, -0.5);
  cairo_close_path(cr);
  Stem(cr, 0.2);
}

// A new sub-path keeps cairo from drawing a line from the last point to the arc's start.
void Circle(cairo_t* cr, double x, double y, double r) {
  // Counter-clockwise on screen, like the stem, so the overlaps add up.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, x, y, r, 0, -2 * M_PI);
  cairo_close_path(cr);
}

void Club(cairo_t* cr) {
  Circle(cr, 0, -0.265, 0.225);
  Circle(cr, -0.255, 0.09, 0.225);
  Circle(cr, 0.255, 0.09, 0.225);
  // Plugs the gap between the lobes: the origin is 0.265 from the top lobe's centre, outside its
  // 0.225 radius.
  Circle(cr, 0, 0.0, 0.14);
  Stem(cr, 0.05);
}

void Diamond(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.5);
  cairo_curve_to(cr, 0.11, -0.31, 0.25, -0.15, 0.39, 0);
  cairo_curve_to(cr, 0.25, 0.15, 0.11, 0.31, 0, 0.5);
  cairo_curve_to(cr, -0.11, 0.31, -0.25, 0.15, -0.39, 0);
  cairo_curve_to(cr, -0.25, -0.15, -0.11, -0.31, 0, -0.5);
  cairo_close_path(cr);
}

}  // namespace

// Tests the raw value, without the wrap SuitPath applies, so pass 0 to 3.
bool IsRedSuit(int suit) { return suit == 1 || suit == 3; }

void SuitPath(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size, flipped ? -size : size);
  switch (suit & 3) {
    case 0: Spade(cr); break;
    case 1: Heart(cr); break;
    case 2: Club(cr); break;
    default: Diamond(cr); break;
  }
  // Path points are already transformed when added, so restoring the matrix leaves the outline in
  // place.
  cairo_restore(cr);
}

void FillSuit(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped) {
  // Drops any leftover path, which would otherwise be filled too. The winding rule stays set on
  // the context afterwards.
  cairo_new_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SuitPath(cr, suit, cx, cy, size, flipped);
  cairo_fill(cr);
}

}  // namespace quenby::assets
