#include "tools/assetgen/CardFaceArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/SuitShape.h"

namespace quenby::assets {
namespace {

const Rgb kRed = Hex(0xB0102C);
const Rgb kBlack = Hex(0x1E2228);
// The four-colour set: clubs green and diamonds blue beside black and red.
const Rgb kClubGreen = Hex(0x137A3C);
const Rgb kDiamondBlue = Hex(0x1A55B0);
const Rgb kGold = Hex(0xD9A93A);
const Rgb kPaperTop = Hex(0xFFFDF8);
const Rgb kPaperBottom = Hex(0xF6F1E6);
const Rgb kBorder = Hex(0x9A9282);

// Geometry of one style, in layout units.
struct FaceLayout {
  double w, h, radius;
  double rankHeight, rankMaxWidth, indexX, indexTop, suitSize, gap;
  bool stacked;  // classic corners: rank over suit, repeated upside down bottom-right
  double bodyL, bodyR, bodyT, bodyB, pipSize, aceSize;
  double frameL, frameR, frameT, frameB;
};

FaceLayout LayoutFor(int style) {
  switch (style) {
    case 1:
    case 3:
      return {92, 132, 5.5, 22, 21, 5, 4.5, 19, 1.6, false,
              24, 68, 48, 116, 17, 48, 11, 81, 34, 126};
    case 2:
      return {66, 95, 4, 11.5, 11.5, 3.2, 4, 8, 2, true,
              22.5, 43.5, 15, 80, 10, 28, 15.5, 50.5, 9, 86};
    default:
      return {66, 95, 4, 15.5, 14.5, 3.2, 3.2, 13, 1.2, false,
              17.5, 48.5, 34, 84, 12.5, 34, 7.5, 58.5, 23.5, 90.5};
  }
}

std::string RankText(int number) {
  switch (number) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return std::to_string(number);
  }
}

// Fills `text` so that a capital letter is `capHeight` tall with its top at
// `top`, no wider than maxWidth; anchor 0 = left edge at x, 1 = right edge, 0.5 centre.
// Letters that reach below the line (the hook of J, the tail of Q) end at
// `inkBottom` at the latest: the whole text is drawn smaller when they would not.
// Returns the drawn width.
double DrawText(cairo_t* cr, const std::string& text, const char* family, double x, double top,
                double capHeight, double maxWidth, double anchor, bool upsideDown = false,
                double inkBottom = 1e9) {
  cairo_save(cr);
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t cap;
  cairo_text_extents(cr, "K", &cap);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  double s = capHeight / cap.height;
  const double below = std::max(0.0, ext.y_bearing + ext.height);  // ink under the line
  if (top + (cap.height + below) * s > inkBottom) {
    s = (inkBottom - top) / (cap.height + below);
    capHeight = cap.height * s;
  }
  double sx = s;
  if (ext.width * sx > maxWidth) sx = maxWidth / ext.width;
  double drawnWidth = ext.width * sx;
  double left = x - anchor * drawnWidth;
  if (upsideDown) {
    // Rotate about the box centre.
    double cx = left + drawnWidth / 2, cy = top + capHeight / 2;
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI);
    cairo_translate(cr, -cx, -cy);
  }
  cairo_translate(cr, left - ext.x_bearing * sx, top + capHeight);
  cairo_scale(cr, sx, s);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, text.c_str());
  cairo_fill(cr);
  cairo_restore(cr);
  return drawnWidth;
}

// Serif indices, like the court letters: the J keeps a clear hook and a top serif
// (a sans J reads as I once its foot is cut off), the Q a tail. The two-figure 10
// is condensed to fit the corner.
const char* RankFamily(int number) { return number == 10 ? "DejaVu Serif Condensed" : "DejaVu Serif"; }

// Columns overlap so that only the top 20 units of a 95-unit card may show; the
// band index must end inside that, a little clear of its edge.
double VisibleBand(const FaceLayout& L) { return L.h * 20.0 / 95.0 - 0.04 * L.rankHeight; }

void DrawPaper(cairo_t* cr, const FaceLayout& L, double px) {
  double inset = 0.5 / px;  // half a pixel keeps the hairline crisp
  RoundedRect(cr, inset, inset, L.w - 2 * inset, L.h - 2 * inset, L.radius);
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, L.h);
  cairo_pattern_add_color_stop_rgb(grad, 0, kPaperTop.r, kPaperTop.g, kPaperTop.b);
  cairo_pattern_add_color_stop_rgb(grad, 1, kPaperBottom.r, kPaperBottom.g, kPaperBottom.b);
  cairo_set_source(cr, grad);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(grad);
  SetColor(cr, kBorder);
  cairo_set_line_width(cr, 1.0 / px);
  cairo_stroke(cr);
}

// The index of the top band: rank then suit at the left, mirrored at the right.
void DrawBandIndex(cairo_t* cr, const FaceLayout& L, int suit, int number) {
  std::string rank = RankText(number);
  const char* family = RankFamily(number);
  double suitCy = L.indexTop + L.rankHeight / 2;
  const double bottom = VisibleBand(L);
  double wl = DrawText(cr, rank, family, L.indexX, L.indexTop, L.rankHeight, L.rankMaxWidth, 0, false, bottom);
  FillSuit(cr, suit, L.indexX + wl + L.gap + L.suitSize * 0.42, suitCy, L.suitSize);
  double wr = DrawText(cr, rank, family, L.w - L.indexX, L.indexTop, L.rankHeight, L.rankMaxWidth, 1, false, bottom);
  FillSuit(cr, suit, L.w - L.indexX - wr - L.gap - L.suitSize * 0.42, suitCy, L.suitSize);
}

// Classic corners: rank over suit at top-left, the same turned round at bottom-right.
void DrawStackedIndex(cairo_t* cr, const FaceLayout& L, int suit, int number) {
  std::string rank = RankText(number);
  const char* family = RankFamily(number);
  double cx = L.indexX + L.rankMaxWidth / 2;
  // A hook or tail stays clear of the suit below.
  const double bottom = L.indexTop + L.rankHeight + L.gap * 0.5;
  DrawText(cr, rank, family, cx, L.indexTop, L.rankHeight, L.rankMaxWidth, 0.5, false, bottom);
  double suitCy = L.indexTop + L.rankHeight + L.gap + L.suitSize / 2;
  FillSuit(cr, suit, cx, suitCy, L.suitSize);
  cairo_save(cr);
  cairo_translate(cr, L.w, L.h);
  cairo_rotate(cr, M_PI);
  DrawText(cr, rank, family, cx, L.indexTop, L.rankHeight, L.rankMaxWidth, 0.5, false, bottom);
  FillSuit(cr, suit, cx, suitCy, L.suitSize);
  cairo_restore(cr);
}

struct Pip { double u, v; };

// Classic pip places: u 0 left column, 0.5 centre, 1 right; v 0 top row .. 1 bottom.
int PipLayout(int number, Pip* out) {
  const double t = 1.0 / 3, tt = 2.0 / 3;
  int n = 0;
  auto add = [&](double u, double v) { out[n++] = {u, v}; };
  switch (number) {
    case 2: add(0.5, 0); add(0.5, 1); break;
    case 3: add(0.5, 0); add(0.5, 0.5); add(0.5, 1); break;
    case 4: add(0, 0); add(1, 0); add(0, 1); add(1, 1); break;
    case 5: add(0, 0); add(1, 0); add(0.5, 0.5); add(0, 1); add(1, 1); break;
    case 6: for (double v : {0.0, 0.5, 1.0}) { add(0, v); add(1, v); } break;
    case 7: for (double v : {0.0, 0.5, 1.0}) { add(0, v); add(1, v); } add(0.5, 0.25); break;
    case 8:
      for (double v : {0.0, 0.5, 1.0}) { add(0, v); add(1, v); }
      add(0.5, 0.25); add(0.5, 0.75);
      break;
    case 9:
      for (double v : {0.0, t, tt, 1.0}) { add(0, v); add(1, v); }
      add(0.5, 0.5);
      break;
    case 10:
      for (double v : {0.0, t, tt, 1.0}) { add(0, v); add(1, v); }
      add(0.5, 1.0 / 6); add(0.5, 5.0 / 6);
      break;
    default: break;
  }
  return n;
}

void DrawPips(cairo_t* cr, const FaceLayout& L, int suit, int number) {
  Pip pips[10];
  int n = PipLayout(number, pips);
  for (int i = 0; i < n; ++i) {
    double x = L.bodyL + (L.bodyR - L.bodyL) * pips[i].u;
    double y = L.bodyT + (L.bodyB - L.bodyT) * pips[i].v;
    FillSuit(cr, suit, x, y, L.pipSize, pips[i].v > 0.5);
  }
}

void DrawAce(cairo_t* cr, const FaceLayout& L, int suit, Rgb ink) {
  double cx = L.w / 2;
  double cy = (L.frameT + L.frameB) / 2;
  // A fine ring of dots frames the large suit.
  double ring = L.aceSize * 0.78;
  SetColor(cr, Mix(ink, kPaperTop, 0.55));
  for (int i = 0; i < 36; ++i) {
    double a = i * 2 * M_PI / 36;
    cairo_new_path(cr);
    cairo_arc(cr, cx + ring * std::cos(a), cy + ring * std::sin(a), L.aceSize * 0.022, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, ring * 0.9, 0, 2 * M_PI);
  cairo_set_line_width(cr, L.aceSize * 0.012);
  cairo_stroke(cr);
  SetColor(cr, ink);
  FillSuit(cr, suit, cx, cy, L.aceSize);
  // A thin paper line inside the big suit gives it an engraved edge (the club's lobes
  // and the spade's joined parts would show their seams, so they go without).
  if (suit == 0 || suit == 2) return;
  cairo_new_path(cr);
  SuitPath(cr, suit, cx, cy, L.aceSize * 0.86);
  SetColor(cr, kPaperTop, 0.5);
  cairo_set_line_width(cr, L.aceSize * 0.012);
  cairo_stroke(cr);
}

// Emblems of the court cards, drawn in a box of `size` centred on (cx, cy).
void CrownPath(cairo_t* cr, double cx, double cy, double s) {
  double l = cx - s / 2, r = cx + s / 2, top = cy - s * 0.36, base = cy + s * 0.3;
  cairo_move_to(cr, l, base);
  cairo_line_to(cr, l - s * 0.02, top + s * 0.12);
  cairo_line_to(cr, l + s * 0.25, cy - s * 0.02);
  cairo_line_to(cr, cx, top);
  cairo_line_to(cr, r - s * 0.25, cy - s * 0.02);
  cairo_line_to(cr, r + s * 0.02, top + s * 0.12);
  cairo_line_to(cr, r, base);
  cairo_close_path(cr);
}

void DiademPath(cairo_t* cr, double cx, double cy, double s) {
  double l = cx - s / 2, r = cx + s / 2, base = cy + s * 0.28;
  cairo_move_to(cr, l, base);
  for (int i = 0; i <= 8; ++i) {
    double x = l + s * i / 8.0;
    double hump = std::sin(M_PI * i / 8.0);
    double y = (i % 2 == 0) ? cy - s * (0.08 + 0.3 * hump) : cy + s * (0.06 - 0.04 * hump);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, r, base);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double s, int points, double inner) {
  for (int i = 0; i < points * 2; ++i) {
    double a = -M_PI / 2 + i * M_PI / points;
    double rad = (i % 2 == 0) ? s / 2 : s / 2 * inner;
    double x = cx + rad * std::cos(a), y = cy + rad * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void DrawEmblem(cairo_t* cr, int number, double cx, double cy, double s, Rgb ink) {
  cairo_new_path(cr);
  if (number == 13) CrownPath(cr, cx, cy, s);
  else if (number == 12) DiademPath(cr, cx, cy, s);
  else StarPath(cr, cx, cy, s * 0.78, 4, 0.38);  // the star is taller than the crowns
  SetColor(cr, kGold);
  cairo_fill_preserve(cr);
  SetColor(cr, ink);
  cairo_set_line_width(cr, s * 0.06);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Jewels.
  SetColor(cr, ink);
  if (number == 13) {
    for (double dx : {-0.5, 0.0, 0.5}) {
      double top = dx == 0.0 ? cy - s * 0.36 : cy - s * 0.24;
      cairo_new_path(cr);
      cairo_arc(cr, cx + dx * s * 1.02, top, s * 0.075, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_rectangle(cr, cx - s * 0.5, cy + s * 0.12, s, s * 0.06);
    cairo_fill(cr);
  } else if (number == 12) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - s * 0.02, s * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
  } else {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s * 0.07, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void DrawCourt(cairo_t* cr, const FaceLayout& L, int suit, int number, Rgb ink) {
  double fw = L.frameR - L.frameL, fh = L.frameB - L.frameT;
  double r = fw * 0.06;
  Rgb tint = Mix(kPaperTop, ink, 0.1);
  // Tinted panel with a faint lattice.
  RoundedRect(cr, L.frameL, L.frameT, fw, fh, r);
  SetColor(cr, tint);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  SetColor(cr, ink, 0.07);
  cairo_set_line_width(cr, fw * 0.012);
  double step = fw / 7;
  for (double d = -fh; d < fw + fh; d += step) {
    cairo_move_to(cr, L.frameL + d, L.frameT);
    cairo_line_to(cr, L.frameL + d - fh, L.frameB);
    cairo_move_to(cr, L.frameL + d - fh, L.frameT);
    cairo_line_to(cr, L.frameL + d, L.frameB);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  // Double frame: a firm outer line and a fine inner one.
  SetColor(cr, ink);
  cairo_set_line_width(cr, fw * 0.022);
  RoundedRect(cr, L.frameL, L.frameT, fw, fh, r);
  cairo_stroke(cr);
  double in = fw * 0.05;
  cairo_set_line_width(cr, fw * 0.009);
  RoundedRect(cr, L.frameL + in, L.frameT + in, fw - 2 * in, fh - 2 * in, r * 0.6);
  cairo_stroke(cr);
  // Small suits in the frame corners.
  double cs = fw * 0.13, ci = in + cs * 0.75;
  FillSuit(cr, suit, L.frameL + ci, L.frameT + ci, cs);
  FillSuit(cr, suit, L.frameR - ci, L.frameT + ci, cs);
  FillSuit(cr, suit, L.frameL + ci, L.frameB - ci, cs, true);
  FillSuit(cr, suit, L.frameR - ci, L.frameB - ci, cs, true);
  // Emblem over the letter, the suit under it.
  double cx = (L.frameL + L.frameR) / 2;
  double emblem = fw * 0.42;
  DrawEmblem(cr, number, cx, L.frameT + fh * 0.2, emblem, ink);
  SetColor(cr, ink);
  // J and Q reach below the line, so the letter sits high enough to clear the suit.
  double letterH = fh * 0.32;
  DrawText(cr, RankText(number), "DejaVu Serif", cx, L.frameT + fh * 0.33, letterH, fw * 0.7, 0.5);
  FillSuit(cr, suit, cx, L.frameT + fh * 0.86, fw * 0.2);
}

}  // namespace

Rgb SuitInk(int suit) { return IsRedSuit(suit) ? kRed : kBlack; }

void DrawCardFace(Canvas& canvas, int style, int suit, int number) {
  cairo_t* cr = canvas.cr();
  FaceLayout L = LayoutFor(style);
  double px = canvas.width() / L.w;  // pixels per unit
  cairo_save(cr);
  cairo_scale(cr, px, canvas.height() / L.h);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  DrawPaper(cr, L, px);
  Rgb ink = SuitInk(suit);
  if (style == 3 && suit == 2) ink = kClubGreen;
  if (style == 3 && suit == 3) ink = kDiamondBlue;
  SetColor(cr, ink);
  if (L.stacked) DrawStackedIndex(cr, L, suit, number);
  else DrawBandIndex(cr, L, suit, number);
  SetColor(cr, ink);
  if (number == 1) DrawAce(cr, L, suit, ink);
  else if (number >= 11) DrawCourt(cr, L, suit, number, ink);
  else DrawPips(cr, L, suit, number);
  cairo_restore(cr);
}

}  // namespace quenby::assets
