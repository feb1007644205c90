/*
 * Draws small interface pictures with cairo, each picked by name from a table of painters.
 * DrawIcon looks the name up, saves the cairo state, runs the painter and restores the state, so
 * scales, colours and line settings do not leak to the caller. Painters come in two kinds: glyphs
 * that work in a 96 x 96 box and need BoxScale first, and buttons, discs and bars that read the
 * canvas size and work in its own units. Shapes are layered back to front, so the order of the
 * fills matters.
 */
#include "tools/assetgen/IconArt.h"

#include <cmath>
#include <functional>
#include <map>

#include "tools/assetgen/SuitShape.h"

namespace quenby::assets {
namespace {

const Rgb kWhite = Hex(0xFFFFFF);
const Rgb kGold = Hex(0xF2C14E);
const Rgb kGoldDark = Hex(0xB8860B);
const Rgb kBlue = Hex(0x1E6FD9);

// Square glyphs are drawn in a 96 x 96 box scaled to the canvas.
void BoxScale(Canvas& c) { cairo_scale(c.cr(), c.width() / 96.0, c.height() / 96.0); }

// Walks 32 points round the centre, four per tooth and 11.25 degrees apart: points 0 and 1 lie on
// the outer radius 40, points 2 and 3 on the inner radius 31. The walk starts straight up, at (48,
// 8).
void Gear(cairo_t* cr) {
  const int teeth = 8;
  double ro = 40, ri = 31;
  for (int i = 0; i < teeth * 4; ++i) {
    double a = i * 2 * M_PI / (teeth * 4) - M_PI / 2;
    double r = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
    double x = 48 + r * std::cos(a), y = 48 + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  // Without a new sub-path, the arc would be joined to the rim by a line from the current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 48, 48, 13, 0, 2 * M_PI);
  // Rim and hole run in the same direction, so the winding rule would fill the hole; even-odd
  // leaves it open. The default rule is put back afterwards for later fills.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Calendar(cairo_t* cr) {
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 6);
  RoundedRect(cr, 14, 20, 68, 62, 9);
  cairo_stroke(cr);
  cairo_rectangle(cr, 14, 22, 68, 14);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 32, 12); cairo_line_to(cr, 32, 26);
  cairo_move_to(cr, 64, 12); cairo_line_to(cr, 64, 26);
  cairo_stroke(cr);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      // Day squares start at x 24, 37.5, 51 and 64.5, so the last ends at 72.5, inside the frame
      // whose stroke begins at 79.
      cairo_rectangle(cr, 24 + c * 13.5, 46 + r * 14, 8, 8);
      cairo_fill(cr);
    }
}

void NewGame(cairo_t* cr) {
  // Two fanned cards, the front one with a spade.
  cairo_save(cr);
  cairo_translate(cr, 48, 52);
  // Negative angles turn anticlockwise here, as y grows downwards: the back card leans left by
  // about 16 degrees and the front one right by about 8. Each card has its own save and restore,
  // so the turns do not add up.
  cairo_rotate(cr, -0.28);
  SetColor(cr, kWhite, 0.55);
  RoundedRect(cr, -26, -34, 44, 62, 6);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 52, 50);
  cairo_rotate(cr, 0.14);
  SetColor(cr, kWhite);
  RoundedRect(cr, -20, -32, 44, 62, 6);
  cairo_fill(cr);
  // CLEAR erases whatever the suit shape covers, the back card included, so the spade is a
  // transparent hole and its colour does not matter. The restore below ends this mode; otherwise
  // later drawing would erase too.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  FillSuit(cr, 0, 2, -1, 26);
  cairo_restore(cr);
}

void Bulb(cairo_t* cr) {
  SetColor(cr, kWhite);
  cairo_new_path(cr);
  // Angles grow clockwise from the right, so this runs from about 140 degrees over the top to
  // about 400, leaving a gap at the bottom that the two neck points close.
  cairo_arc(cr, 48, 40, 22, M_PI * 0.78, M_PI * 2.22);
  cairo_line_to(cr, 58, 66);
  cairo_line_to(cr, 38, 66);
  cairo_close_path(cr);
  cairo_fill(cr);
  RoundedRect(cr, 37, 70, 22, 6, 3);
  cairo_fill(cr);
  RoundedRect(cr, 40, 79, 16, 6, 3);
  cairo_fill(cr);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The rays are mirrored about straight up (-90 degrees). They run from radius 30 to 38, clear of
  // the glass at 22, and each move_to starts a separate piece, so one stroke draws all four.
  for (double a : {-150.0, -115.0, -65.0, -30.0}) {
    double r = a * M_PI / 180;
    cairo_move_to(cr, 48 + 30 * std::cos(r), 40 + 30 * std::sin(r));
    cairo_line_to(cr, 48 + 38 * std::cos(r), 40 + 38 * std::sin(r));
  }
  cairo_stroke(cr);
}

void Undo(cairo_t* cr) {
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 38);
  cairo_line_to(cr, 56, 38);
  // The half circle begins at (56, 38), where the shaft ends, and finishes at (56, 74), where the
  // lower line starts, so the three parts form one unbroken stroke.
  cairo_arc(cr, 56, 56, 18, -M_PI / 2, M_PI / 2);
  cairo_line_to(cr, 36, 74);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 12, 38);
  // The back edge of the head is at x 34 while the shaft starts at 30, so the overlap hides the
  // join.
  cairo_line_to(cr, 34, 20);
  cairo_line_to(cr, 34, 56);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void MoreGames(cairo_t* cr) {
  SetColor(cr, kWhite);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      // Tiles start at 16 and 51 and are 29 wide, which leaves a gap of 6 between them and an
      // equal margin of 16 on both sides (51 + 29 = 80).
      RoundedRect(cr, 16 + c * 35, 16 + r * 35, 29, 29, 7);
      cairo_fill(cr);
    }
}

// The outline is six curves that end where they began, at (48, 12). The five paint wells are added
// to the same path as separate circles, and the even-odd fill cuts them out, so the background
// shows through.
void Palette(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 48, 12);
  cairo_curve_to(cr, 72, 12, 86, 28, 86, 46);
  cairo_curve_to(cr, 86, 60, 74, 62, 66, 60);
  cairo_curve_to(cr, 58, 58, 54, 64, 58, 72);
  cairo_curve_to(cr, 62, 80, 56, 86, 46, 86);
  cairo_curve_to(cr, 24, 86, 10, 68, 10, 48);
  cairo_curve_to(cr, 10, 28, 26, 12, 48, 12);
  cairo_close_path(cr);
  double holes[5][2] = {{30, 38}, {46, 27}, {64, 32}, {28, 58}, {40, 70}};
  for (auto& hxy : holes) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, hxy[0], hxy[1], 6, 0, 2 * M_PI);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Sets a two-colour linear gradient as the source for the next fill; it draws nothing itself. The
// end points are read in the current coordinates, so any scaling must come first. Beyond the end
// points cairo carries on the end colours.
void Shaded(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb light, Rgb dark) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  // Gives up only this function's reference; the context holds its own while the gradient is the
  // source.
  cairo_pattern_destroy(p);
}

// Adds a five-pointed star to the path, one point straight up, and leaves filling to the caller.
// Even steps use the radius r and odd steps r * inner: with r 21 and inner 0.45 the notches sit at
// 9.45.
void StarPath(cairo_t* cr, double cx, double cy, double r, double inner) {
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5;
    double rr = (i % 2 == 0) ? r : r * inner;
    if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void Coin(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_arc(cr, 48, 48, 42, 0, 2 * M_PI);
  Shaded(cr, 20, 10, 76, 86, Hex(0xFFE08A), kGoldDark);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 48, 48, 33, 0, 2 * M_PI);
  // The end points are swapped against the rim's gradient, so the face is light where the rim is
  // dark. That contrast makes the inner disc look sunk into a raised rim, which is 42 - 33 = 9
  // wide.
  Shaded(cr, 76, 86, 20, 10, Hex(0xFFE08A), Hex(0xD9A030));
  cairo_fill(cr);
  cairo_new_path(cr);
  StarPath(cr, 48, 49, 21, 0.45);
  SetColor(cr, Hex(0xFFF3C4));
  // Keeps the path so that the same star can be outlined; a plain fill would clear it and the
  // stroke would draw nothing.
  cairo_fill_preserve(cr);
  SetColor(cr, kGoldDark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void Crown(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 14, 74);
  cairo_line_to(cr, 10, 30);
  cairo_line_to(cr, 32, 50);
  cairo_line_to(cr, 48, 20);
  cairo_line_to(cr, 64, 50);
  cairo_line_to(cr, 86, 30);
  cairo_line_to(cr, 82, 74);
  cairo_close_path(cr);
  Shaded(cr, 0, 20, 0, 76, Hex(0xFFE38C), Hex(0xD99A22));
  cairo_fill_preserve(cr);
  SetColor(cr, kGoldDark);
  cairo_set_line_width(cr, 3);
  // Round joins keep the outline from shooting out in long mitres at the sharp tips. The line
  // width and join stay set for the band's outline below.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  RoundedRect(cr, 14, 74, 68, 10, 3);
  SetColor(cr, Hex(0xD99A22));
  cairo_fill_preserve(cr);
  SetColor(cr, kGoldDark);
  cairo_stroke(cr);
  // Each ball is centred 3 above its tip: the middle tip is at (48, 20) and its ball at (48, 17).
  // They are drawn last, so they cover the outline there.
  const double balls[3][2] = {{10, 27}, {48, 17}, {86, 27}};
  for (auto& b : balls) {
    cairo_new_path(cr);
    cairo_arc(cr, b[0], b[1], 5, 0, 2 * M_PI);
    SetColor(cr, Hex(0xE0463C));
    cairo_fill(cr);
  }
}

void CheckBadge(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_arc(cr, 48, 48, 40, 0, 2 * M_PI);
  Shaded(cr, 0, 8, 0, 88, Hex(0x4CD07A), Hex(0x1E9A4A));
  cairo_fill(cr);
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 28, 50);
  cairo_line_to(cr, 42, 64);
  cairo_line_to(cr, 68, 34);
  cairo_stroke(cr);
}

// A trophy cup; level 0 is the unreached grey cup.
void Cup(cairo_t* cr, int level) {
  struct Metal { unsigned light, dark, edge; };
  const Metal metals[4] = {{0xB4BAC2, 0x7C838D, 0x656C76},
                           {0xF0B27A, 0xA8642A, 0x7A4418},
                           {0xF4F7FA, 0xA9B3BF, 0x7F8996},
                           {0xFFE69A, 0xD49A1E, 0x9C6C08}};
  // The mask keeps the index within the four metals. It affects the colours only; the number of
  // small stars below follows the unmasked level.
  Metal m = metals[level & 3];
  Rgb light = Hex(m.light), dark = Hex(m.dark), edge = Hex(m.edge);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Handles.
  cairo_set_line_width(cr, 6);
  SetColor(cr, dark);
  cairo_new_path(cr);
  cairo_arc(cr, 24, 34, 11, M_PI * 0.5, M_PI * 1.5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The right handle must bulge to the right, so it runs anticlockwise from 90 to -90 degrees.
  // Plain cairo_arc would raise the end angle by a full turn and draw the left half instead.
  cairo_arc_negative(cr, 72, 34, 11, M_PI * 0.5, -M_PI * 0.5);
  cairo_stroke(cr);
  // Bowl.
  cairo_new_path(cr);
  cairo_move_to(cr, 22, 18);
  cairo_line_to(cr, 74, 18);
  cairo_curve_to(cr, 74, 44, 64, 58, 48, 60);
  cairo_curve_to(cr, 32, 58, 22, 44, 22, 18);
  cairo_close_path(cr);
  // The two y values are equal, so the shade runs from left to right. Bowl, stem and base each use
  // their own x range, so every part goes through the full change from light to dark.
  Shaded(cr, 22, 0, 74, 0, light, dark);
  cairo_fill_preserve(cr);
  SetColor(cr, edge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Stem and base.
  cairo_new_path(cr);
  cairo_move_to(cr, 43, 59);
  cairo_line_to(cr, 53, 59);
  cairo_line_to(cr, 56, 72);
  cairo_line_to(cr, 40, 72);
  cairo_close_path(cr);
  Shaded(cr, 40, 0, 56, 0, light, dark);
  cairo_fill(cr);
  RoundedRect(cr, 28, 72, 40, 12, 3);
  Shaded(cr, 28, 0, 68, 0, light, dark);
  cairo_fill_preserve(cr);
  SetColor(cr, edge);
  // Reuses the line width of 2 set for the bowl; changing that one changes the base outline too.
  cairo_stroke(cr);
  // A star on the bowl, one ring of small stars per level.
  cairo_new_path(cr);
  StarPath(cr, 48, 34, 10, 0.45);
  SetColor(cr, level == 0 ? Hex(0xEEF0F3) : Hex(0xFFFFFF), 0.9);
  cairo_fill(cr);
  for (int i = 0; i < level; ++i) {
    cairo_new_path(cr);
    // Spreads the small stars evenly about x 48, on the base: level 3 puts them at 38, 48 and 58,
    // level 2 at 43 and 53, level 1 at 48, and level 0 draws none.
    StarPath(cr, 48 + (i - (level - 1) / 2.0) * 10, 78, 3.6, 0.45);
    SetColor(cr, kWhite, 0.95);
    cairo_fill(cr);
  }
}

void Disc(Canvas& c, Rgb light, Rgb dark) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  cairo_new_path(cr);
  // The radius comes from the width alone, so the canvas should be at least as high as it is wide.
  // The inset of 2 leaves room for half of the 3-wide outline, which ends 0.5 inside the edge.
  cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
  // The inner circle is off centre, up and to the left, so the light spot sits there and the disc
  // looks domed.
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.4, h * 0.35, 2, w / 2, h / 2, w / 2);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kWhite, 0.8);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void Tile(Canvas& c, Rgb light, Rgb dark) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  RoundedRect(cr, 2, 2, w - 4, h - 4, 16);
  Shaded(cr, 0, 0, 0, h, light, dark);
  cairo_fill(cr);
}

// The track is h - 4 high with corner radius h / 2 - 2, exactly half of that, so its ends are full
// half circles. The knob shares the centre of one end and is 4 smaller in radius: on a 100 x 60
// canvas r is 28, the knob radius 24, and its centre x is 70 when on and 30 when off.
void Toggle(Canvas& c, bool on) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), r = h / 2 - 2;
  RoundedRect(cr, 2, 2, w - 4, h - 4, r);
  SetColor(cr, on ? Hex(0x34C759) : Hex(0xC3C8CE));
  cairo_fill(cr);
  double kx = on ? w - 2 - r : 2 + r;
  cairo_new_path(cr);
  // The shadow is the knob's own circle moved down by 1, drawn first so that only a thin edge
  // shows below.
  cairo_arc(cr, kx, h / 2 + 1, r - 4, 0, 2 * M_PI);
  SetColor(cr, Hex(0x000000), 0.18);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, kx, h / 2, r - 4, 0, 2 * M_PI);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

// One segment of a three-part selector: side -1 left, 0 middle, 1 right.
void Segment(Canvas& c, int side, bool filled) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), r = 16, lw = 3;
  // A stroke spreads half its width to each side of the path, so the path is inset by 1.5 to keep
  // the whole 3-wide border on the canvas.
  double x0 = lw / 2, y0 = lw / 2, x1 = w - lw / 2, y1 = h - lw / 2;
  // Only the outer side of an end segment is rounded; the middle one has both radii 0 and stays a
  // plain rectangle, so the three fit side by side.
  double rl = side < 0 ? r : 0, rr = side > 0 ? r : 0;
  cairo_new_path(cr);
  cairo_move_to(cr, x0 + rl, y0);
  cairo_line_to(cr, x1 - rr, y0);
  // The path goes clockwise from the top left, and each corner is either a quarter arc or a plain
  // point.
  if (rr > 0) cairo_arc(cr, x1 - rr, y0 + rr, rr, -M_PI / 2, 0); else cairo_line_to(cr, x1, y0);
  cairo_line_to(cr, x1, y1 - rr);
  if (rr > 0) cairo_arc(cr, x1 - rr, y1 - rr, rr, 0, M_PI / 2); else cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x0 + rl, y1);
  if (rl > 0) cairo_arc(cr, x0 + rl, y1 - rl, rl, M_PI / 2, M_PI); else cairo_line_to(cr, x0, y1);
  cairo_line_to(cr, x0, y0 + rl);
  if (rl > 0) cairo_arc(cr, x0 + rl, y0 + rl, rl, M_PI, 1.5 * M_PI); else cairo_line_to(cr, x0, y0);
  cairo_close_path(cr);
  SetColor(cr, filled ? kBlue : kWhite);
  cairo_fill_preserve(cr);
  SetColor(cr, kBlue);
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
}

void PillButton(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  // Shadow, body and gloss are stacked in that order. With h 60 the shadow spans y 8 to 58, the
  // body 4 to 52, and the gloss starts at 7 and is about 20 high. The corner radii are half of
  // each height, which keeps all three pill-shaped.
  RoundedRect(cr, 4, 8, w - 8, h - 10, (h - 10) / 2);
  SetColor(cr, Hex(0x000000), 0.2);
  cairo_fill(cr);
  RoundedRect(cr, 4, 4, w - 8, h - 12, (h - 12) / 2);
  Shaded(cr, 0, 4, 0, h - 8, Hex(0x45A0FF), Hex(0x1C62C8));
  cairo_fill(cr);
  RoundedRect(cr, 10, 7, w - 20, (h - 12) * 0.42, (h - 12) * 0.21);
  SetColor(cr, kWhite, 0.14);
  cairo_fill(cr);
}

void BottomBar(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  // Both stops are translucent and the opacity grows from 0.45 at the top to 0.7 at the bottom, so
  // what lies behind the bar still shows through.
  cairo_pattern_add_color_stop_rgba(p, 0, 0.04, 0.06, 0.1, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.03, 0.05, 0.7);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 0, 0, w, 2);
  SetColor(cr, kWhite, 0.18);
  cairo_fill(cr);
}

void Gem(cairo_t* cr) {
  // A cut stone: table, crown facets and a pointed pavilion.
  const double outline[][2] = {{26, 22}, {70, 22}, {86, 40}, {48, 82}, {10, 40}};
  cairo_new_path(cr);
  for (int i = 0; i < 5; ++i) {
    if (i == 0) cairo_move_to(cr, outline[i][0], outline[i][1]);
    else cairo_line_to(cr, outline[i][0], outline[i][1]);
  }
  cairo_close_path(cr);
  Shaded(cr, 10, 22, 86, 82, Hex(0x7FE3FF), Hex(0x1769C2));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x0E4C8F));
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  SetColor(cr, kWhite, 0.55);
  cairo_set_line_width(cr, 1.6);
  // The facet lines meet the outline at its widest level, y 40, and at the lower point (48, 82).
  // They are gathered into one path and stroked once, so the translucent white does not build up
  // where they cross.
  cairo_move_to(cr, 10, 40); cairo_line_to(cr, 86, 40);
  cairo_move_to(cr, 36, 22); cairo_line_to(cr, 30, 40); cairo_line_to(cr, 48, 82);
  cairo_move_to(cr, 60, 22); cairo_line_to(cr, 66, 40); cairo_line_to(cr, 48, 82);
  cairo_move_to(cr, 30, 40); cairo_line_to(cr, 48, 22); cairo_line_to(cr, 66, 40);
  cairo_stroke(cr);
  // Lightens the upper left facet alone, on the side where the body gradient is already lightest.
  cairo_move_to(cr, 26, 22); cairo_line_to(cr, 36, 22); cairo_line_to(cr, 30, 40); cairo_line_to(cr, 10, 40);
  cairo_close_path(cr);
  SetColor(cr, kWhite, 0.35);
  cairo_fill(cr);
}

// A four-pointed glint with a soft halo, white so that it can be tinted.
void Glint(cairo_t* cr) {
  cairo_pattern_t* p = cairo_pattern_create_radial(48, 48, 0, 48, 48, 44);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  // Painting fills the whole canvas, but the halo reaches alpha 0 at radius 44 and stays there
  // beyond it, so the corners remain clear.
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
  cairo_move_to(cr, 48, 2);
  // The control points lie close to the centre, which pulls each side inwards and leaves four thin
  // points.
  cairo_curve_to(cr, 51, 40, 56, 45, 94, 48);
  cairo_curve_to(cr, 56, 51, 51, 56, 48, 94);
  cairo_curve_to(cr, 45, 56, 40, 51, 2, 48);
  cairo_curve_to(cr, 40, 45, 45, 40, 48, 2);
  cairo_close_path(cr);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

// A round soft light, white so that it can be tinted.
void Spark(cairo_t* cr) {
  cairo_pattern_t* p = cairo_pattern_create_radial(48, 48, 0, 48, 48, 46);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.25, 1, 1, 1, 0.85);
  // The extra stops shape the fall-off: a nearly solid core up to a quarter of the radius, then a
  // quick drop to 0.25 at 0.6 and a faint edge.
  cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

using Painter = std::function<void(Canvas&)>;

// Built on the first call and kept for the rest of the run. A new glyph drawn in the 96 box must
// call BoxScale in its entry; one that reads the canvas size must not, or its measures would be
// scaled a second time.
const std::map<std::string, Painter>& Painters() {
  static const std::map<std::string, Painter> painters = {
      {"icon_setting", [](Canvas& c) { BoxScale(c); Gear(c.cr()); }},
      {"icon_daily", [](Canvas& c) { BoxScale(c); Calendar(c.cr()); }},
      {"icon_newgame", [](Canvas& c) { BoxScale(c); NewGame(c.cr()); }},
      {"icon_hint", [](Canvas& c) { BoxScale(c); Bulb(c.cr()); }},
      {"icon_undo", [](Canvas& c) { BoxScale(c); Undo(c.cr()); }},
      {"icon_moregame", [](Canvas& c) { BoxScale(c); MoreGames(c.cr()); }},
      {"icon_theme", [](Canvas& c) { BoxScale(c); Palette(c.cr()); }},
      {"icon_coin", [](Canvas& c) { BoxScale(c); Coin(c.cr()); }},
      {"bg_bottombar", BottomBar},
      {"effect_star", [](Canvas& c) { BoxScale(c); Glint(c.cr()); }},
      {"effect_spark", [](Canvas& c) { BoxScale(c); Spark(c.cr()); }},
      {"gem", [](Canvas& c) { BoxScale(c); Gem(c.cr()); }},
      // The unreached cup is drawn faded so that it never reads as silver.
      {"cup0", [](Canvas& c) {
         BoxScale(c);
         // The cup is drawn into a temporary layer and faded as a whole. Fading each fill
         // separately would let the overlapping parts show through one another.
         cairo_push_group(c.cr());
         Cup(c.cr(), 0);
         cairo_pop_group_to_source(c.cr());
         cairo_paint_with_alpha(c.cr(), 0.6);
       }},
      {"cup1", [](Canvas& c) { BoxScale(c); Cup(c.cr(), 1); }},
      {"cup2", [](Canvas& c) { BoxScale(c); Cup(c.cr(), 2); }},
      {"cup3", [](Canvas& c) { BoxScale(c); Cup(c.cr(), 3); }},
      {"bg_cup_red", [](Canvas& c) { Disc(c, Hex(0xF06A5E), Hex(0xB82E2E)); }},
      {"bg_cup_grey", [](Canvas& c) { Disc(c, Hex(0xC4C9D0), Hex(0x858C96)); }},
      {"bg_month_green", [](Canvas& c) { Tile(c, Hex(0x5CC774), Hex(0x2E9448)); }},
      {"bg_month_blue", [](Canvas& c) { Tile(c, Hex(0x5A97E8), Hex(0x2A62B8)); }},
      {"crown", [](Canvas& c) { BoxScale(c); Crown(c.cr()); }},
      {"icon_complete2", [](Canvas& c) { BoxScale(c); CheckBadge(c.cr()); }},
      {"btn_on", [](Canvas& c) { Toggle(c, true); }},
      {"btn_off", [](Canvas& c) { Toggle(c, false); }},
      {"btn_left_blue", [](Canvas& c) { Segment(c, -1, true); }},
      {"btn_left_white", [](Canvas& c) { Segment(c, -1, false); }},
      {"btn_middle_blue", [](Canvas& c) { Segment(c, 0, true); }},
      {"btn_middle_white", [](Canvas& c) { Segment(c, 0, false); }},
      {"btn_right_blue", [](Canvas& c) { Segment(c, 1, true); }},
      {"btn_right_white", [](Canvas& c) { Segment(c, 1, false); }},
      {"btn_blue", PillButton},
  };
  return painters;
}

}  // namespace

// An unknown name returns before anything is drawn. The saved state does not include the current
// path, so a painter should finish by filling or stroking what it has built.
bool DrawIcon(Canvas& canvas, const std::string& name) {
  auto it = Painters().find(name);
  if (it == Painters().end()) return false;
  cairo_save(canvas.cr());
  it->second(canvas);
  cairo_restore(canvas.cr());
  return true;
}

}  // namespace quenby::assets
