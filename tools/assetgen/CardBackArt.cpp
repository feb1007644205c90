/*
 * Draws a card back in a 92 x 132 unit space scaled to the canvas: paper, glowing panel, clipped
 * pattern, frame lines and centre medallion, in that order. The index selects a colour pair and a
 * pattern function separately. The pattern functions share one signature, are laid out from the
 * panel centre and draw beyond its edges, relying on the clip set by the caller. Later layers
 * cover the pattern's cut edge and its middle.
 */
#include "tools/assetgen/CardBackArt.h"

#include <cmath>

namespace quenby::assets {
namespace {

constexpr double kW = 92, kH = 132;  // layout units of a big card

struct Colourway {
  unsigned base, accent;
};

const Colourway kColourways[] = {
    {0x1F3A6B, 0x4F78BA}, {0x8E1B2C, 0xCB4B5E}, {0x1F5A3A, 0x45935F}, {0x12616A, 0x3DA3AB},
    {0x4B2A6E, 0x8564AC}, {0xA2481A, 0xDD7E42}, {0x3A4654, 0x73829A}, {0x5E1A2E, 0x9E4260},
    {0x1E4FB0, 0x6E96E4}, {0x5A5E1E, 0x9EA44E}, {0x26262A, 0xC9A24A}, {0x6A2A5A, 0xB46EA4},
    {0x0E6B4F, 0x40C490}, {0x2B2F7A, 0x6E74D4}, {0x7A2E16, 0xC4643E}, {0x2E5A6E, 0x76ACC4},
    {0x5A1420, 0xD2A252}, {0x3E5A2A, 0x8CB464}, {0x0F3F8F, 0x43A4E4}, {0xA0344E, 0xEA8AA4},
    {0x113A2A, 0xC8A850}, {0x2E6EA8, 0xA0CCF0}, {0xA51E24, 0xE45E54}, {0x1E2024, 0xACB4C0},
};
constexpr int kColourwayCount = sizeof(kColourways) / sizeof(kColourways[0]);

const Rgb kCream = Hex(0xFBF8F1);

// Patterns fill the panel; every one is symmetric about the card centre so that
// a card turned half round looks the same.
void Lattice(cairo_t* cr, double l, double t, double w, double h, Rgb ink) {
  double cx = l + w / 2, cy = t + h / 2, s = 9;
  SetColor(cr, ink);
  cairo_set_line_width(cr, 1.1);
  for (int i = -20; i <= 20; ++i) {
    double o = i * s;
    cairo_move_to(cr, cx + o - h, cy - h);
    cairo_line_to(cr, cx + o + h, cy + h);
    cairo_move_to(cr, cx + o + h, cy - h);
    cairo_line_to(cr, cx + o - h, cy + h);
  }
  cairo_stroke(cr);
  for (int i = -12; i <= 12; ++i)
    for (int j = -12; j <= 12; ++j) {
      // Lines cross only at half steps whose i + j is even: i = j = 1 is the point 4.5, 4.5 from
      // the centre, where the lines with offsets 0 and 9 meet. The odd positions are cell middles.
      if ((i + j) % 2 != 0) continue;
      cairo_new_path(cr);
      cairo_arc(cr, cx + i * s / 2.0 * 1.0, cy + j * s / 2.0, 1.3, 0, 2 * M_PI);
      cairo_fill(cr);
    }
}

void Waves(cairo_t* cr, double l, double t, double w, double h, Rgb ink) {
  double cx = l + w / 2, cy = t + h / 2, step = 6.5, amp = 2.6, k = 2 * M_PI / 16;
  SetColor(cr, ink);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int row = -14; row <= 14; ++row) {
    double base = cy + row * step;
    for (double x = l - 4; x <= l + w + 4; x += 1) {
      // The sine is measured from the centre and rows alternate in sign. A half turn sends row 1
      // to row -1, which has the same sign, so the two waves match.
      double y = base + amp * std::sin(k * (x - cx)) * (row % 2 == 0 ? 1 : -1);
      if (x == l - 4) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
  }
}

// Adds a closed star to the current path, starting at the top tip and alternating outer and inner
// corners; the caller clears the path first and fills it afterwards.
void StarAt(cairo_t* cr, double x, double y, double r, int points, double inner) {
  for (int i = 0; i < points * 2; ++i) {
    double a = -M_PI / 2 + i * M_PI / points;
    double rr = (i % 2 == 0) ? r : r * inner;
    if (i == 0) cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    else cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void Stars(cairo_t* cr, double l, double t, double w, double h, Rgb ink) {
  double cx = l + w / 2, cy = t + h / 2, s = 11;
  SetColor(cr, ink);
  for (int j = -8; j <= 8; ++j)
    for (int i = -6; i <= 6; ++i) {
      double x = cx + i * s + ((j & 1) ? s / 2 : 0);
      double y = cy + j * s * 0.87;
      cairo_new_path(cr);
      StarAt(cr, x, y, 3.6, 4, 0.35);
      cairo_fill(cr);
    }
  SetColor(cr, ink, 0.6);
  for (int j = -8; j <= 8; ++j)
    for (int i = -6; i <= 6; ++i) {
      // The opposite shift to the stars puts each small dot midway between two star positions of
      // the same row.
      double x = cx + i * s + ((j & 1) ? 0 : s / 2);
      double y = cy + j * s * 0.87;
      cairo_new_path(cr);
      cairo_arc(cr, x, y, 1.0, 0, 2 * M_PI);
      cairo_fill(cr);
    }
}

void Chevrons(cairo_t* cr, double l, double t, double w, double h, Rgb ink) {
  double cx = l + w / 2, cy = t + h / 2, step = 8, rise = 7;
  SetColor(cr, ink);
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  for (int row = -12; row <= 12; ++row) {
    double y = cy + row * step;
    // Pointing up above the centre and down below it: half a turn maps one onto the other.
    double dir = row < 0 ? -1 : (row > 0 ? 1 : 0);
    // Half a turn maps the middle row onto itself, which a zigzag bent to one side cannot do, so
    // it is a straight line.
    if (row == 0) {
      cairo_move_to(cr, l - 2, y);
      cairo_line_to(cr, l + w + 2, y);
    } else {
      for (double x0 = cx - 8 * 12; x0 < cx + 8 * 12; x0 += 12) {
        if (x0 == cx - 8 * 12) cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x0 + 6, y + dir * -rise * 0.5);
        cairo_line_to(cr, x0 + 12, y);
      }
    }
    cairo_stroke(cr);
  }
}

void Dots(cairo_t* cr, double l, double t, double w, double h, Rgb ink) {
  double cx = l + w / 2, cy = t + h / 2, s = 6;
  double maxd = std::hypot(w / 2, h / 2);
  SetColor(cr, ink);
  for (int j = -14; j <= 14; ++j)
    for (int i = -10; i <= 10; ++i) {
      double x = cx + i * s + ((j & 1) ? s / 2 : 0), y = cy + j * s * 0.87;
      // Odd rows are shifted by 3, so dropping the last column leaves offsets from -57 to 57, the
      // same on both sides.
      if ((j & 1) && i == 10) continue;
      double d = std::hypot(x - cx, y - cy) / maxd;
      // The radius swings between 2.5 at the centre and 0.5, first reached at d = 0.3125.
      // Neighbours sit about 6 apart, so even the largest dots do not touch.
      double r = 0.5 + 2.0 * (0.5 + 0.5 * std::cos(d * 3.2 * M_PI));
      cairo_new_path(cr);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      cairo_fill(cr);
    }
}

void Rosettes(cairo_t* cr, double l, double t, double w, double h, Rgb ink) {
  double cx = l + w / 2, cy = t + h / 2, r = 7;
  SetColor(cr, ink);
  cairo_set_line_width(cr, 1.0);
  for (int j = -12; j <= 12; ++j)
    for (int i = -8; i <= 8; ++i) {
      // Circles of radius r at spacing r pass through the centres of their neighbours, and the
      // overlaps form petals; 0.866 is the row height of that triangular grid.
      double x = cx + i * r + ((j & 1) ? r / 2 : 0), y = cy + j * r * 0.866;
      cairo_new_path(cr);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      cairo_stroke(cr);
    }
}

void Checks(cairo_t* cr, double l, double t, double w, double h, Rgb ink) {
  double cx = l + w / 2, cy = t + h / 2, s = 7;
  for (int j = -26; j <= 26; ++j)
    for (int i = -26; i <= 26; ++i) {
      // Turns the grid by 45 degrees. With i + j odd, both offsets are odd multiples of 3.5, so
      // the checks stand tip to tip, and the 0.6 trims leave 1.2 between them.
      double x = cx + (i + j) * s / 2.0, y = cy + (j - i) * s / 2.0;
      if ((i + j) % 2 == 0) continue;
      SetColor(cr, ink, ((i - j) % 4 == 0) ? 1.0 : 0.55);
      cairo_new_path(cr);
      cairo_move_to(cr, x, y - s / 2 + 0.6);
      cairo_line_to(cr, x + s / 2 - 0.6, y);
      cairo_line_to(cr, x, y + s / 2 - 0.6);
      cairo_line_to(cr, x - s / 2 + 0.6, y);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
}

void Rhombi(cairo_t* cr, double l, double t, double w, double h, Rgb ink) {
  double cx = l + w / 2, cy = t + h / 2;
  SetColor(cr, ink);
  cairo_set_line_width(cr, 1.8);
  // The panel corner lies between outlines 16 and 17, so 21 of them cover it fully.
  for (int k = 1; k < 22; ++k) {
    double a = k * 5.2, b = a * 1.35;
    cairo_move_to(cr, cx, cy - b);
    cairo_line_to(cr, cx + a, cy);
    cairo_line_to(cr, cx, cy + b);
    cairo_line_to(cr, cx - a, cy);
    cairo_close_path(cr);
    cairo_stroke(cr);
  }
}

using PatternFn = void (*)(cairo_t*, double, double, double, double, Rgb);
// The order sets which index gets which pattern, and the length must match the 8 in DrawCardBack.
const PatternFn kPatterns[] = {Lattice, Waves, Stars, Chevrons, Dots, Rosettes, Checks, Rhombi};

}  // namespace

void DrawCardBack(Canvas& canvas, int index) {
  cairo_t* cr = canvas.cr();
  double px = canvas.width() / kW;
  cairo_save(cr);
  cairo_scale(cr, px, canvas.height() / kH);
  // Adding the count before the second remainder keeps the result from 0 to 23: 24 gives 0 and -1
  // gives 23.
  Colourway cw = kColourways[((index % kColourwayCount) + kColourwayCount) % kColourwayCount];
  Rgb base = Hex(cw.base), accent = Hex(cw.accent);
  double inset = 0.5 / px;
  // Paper with a hairline edge, like the faces.
  RoundedRect(cr, inset, inset, kW - 2 * inset, kH - 2 * inset, 5.5);
  SetColor(cr, kCream);
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x9A9282));
  cairo_set_line_width(cr, 1.0 / px);
  cairo_stroke(cr);
  // Coloured panel with a soft light from the centre.
  double m = 4.5, pl = m, pt = m, pw = kW - 2 * m, ph = kH - 2 * m;
  RoundedRect(cr, pl, pt, pw, ph, 3.5);
  cairo_pattern_t* glow = cairo_pattern_create_radial(kW / 2, kH / 2, 4, kW / 2, kH / 2, kH * 0.62);
  Rgb light = Mix(base, accent, 0.35);
  cairo_pattern_add_color_stop_rgb(glow, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(glow, 1, base.r, base.g, base.b);
  cairo_set_source(cr, glow);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glow);
  cairo_save(cr);
  cairo_clip(cr);
  // Patterns repeat every 8 and colours every 24, so 6, 14 and 22 are all lattices in different
  // colours.
  int kind = (index + 2) % 8;  // the default back (22) gets the classic lattice
  kPatterns[kind](cr, pl, pt, pw, ph, Mix(accent, kCream, 0.12));
  // Lifts the clip and undoes the line width, cap and join that a pattern may have set.
  cairo_restore(cr);
  // Frame: a band of the base colour with a fine cream line inside it.
  cairo_set_line_width(cr, 3.2);
  SetColor(cr, base);
  // A 3.2 line centred 1.6 in covers the outer 3.2 units of the panel, and with them the cut
  // pattern edge; the cream line at 3.6 with width 0.8 then starts exactly where the band ends.
  RoundedRect(cr, pl + 1.6, pt + 1.6, pw - 3.2, ph - 3.2, 2.4);
  cairo_stroke(cr);
  SetColor(cr, kCream, 0.9);
  cairo_set_line_width(cr, 0.8);
  RoundedRect(cr, pl + 3.6, pt + 3.6, pw - 7.2, ph - 7.2, 1.8);
  cairo_stroke(cr);
  SetColor(cr, accent, 0.9);
  cairo_set_line_width(cr, 0.5);
  RoundedRect(cr, pl + 0.4, pt + 0.4, pw - 0.8, ph - 0.8, 3.2);
  cairo_stroke(cr);
  // Centre medallion.
  double mx = kW / 2, my = kH / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, mx, my - 13);
  cairo_line_to(cr, mx + 9, my);
  cairo_line_to(cr, mx, my + 13);
  cairo_line_to(cr, mx - 9, my);
  cairo_close_path(cr);
  // The fill is opaque, so the pattern does not show through behind the star.
  SetColor(cr, base);
  cairo_fill_preserve(cr);
  SetColor(cr, kCream, 0.9);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_new_path(cr);
  StarAt(cr, mx, my, 5.2, 4, 0.32);
  SetColor(cr, accent);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace quenby::assets
