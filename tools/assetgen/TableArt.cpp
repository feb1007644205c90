#include "tools/assetgen/TableArt.h"

#include <cmath>

#include "tools/assetgen/AssetCatalog.h"
#include "tools/assetgen/SuitShape.h"

namespace quenby::assets {
namespace {

const Rgb kGlowGold = Hex(0xFFC93C);
const Rgb kWhite = Hex(0xFFFFFF);

}  // namespace

void DrawHintGlow(Canvas& canvas, int kind) {
  cairo_t* cr = canvas.cr();
  PixelSize big = CardFacePixels(1);
  double u = kPixelsPerUnit;
  double cw = big.width, ch = big.height;
  double x = (canvas.width() - cw) / 2, y = (canvas.height() - ch) / 2;
  double radius = 5.5 * u;
  double strength = kind == 0 ? 1.0 : 0.55;
  // A soft halo: wide faint strokes under narrower brighter ones.
  double reach = std::min(x, y) - 1;
  int steps = 18;
  for (int i = steps; i >= 1; --i) {
    double t = double(i) / steps;
    double width = 2 * reach * t;
    double a = strength * 0.15 * std::pow(1 - t, 1.6);
    RoundedRect(cr, x, y, cw, ch, radius);
    SetColor(cr, kGlowGold, a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  }
  // The bright edge right on the card outline.
  RoundedRect(cr, x, y, cw, ch, radius);
  SetColor(cr, Mix(kGlowGold, kWhite, 0.35), 0.95 * strength);
  cairo_set_line_width(cr, 2.2 * u);
  cairo_stroke(cr);
  // Keep the card itself clear.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  RoundedRect(cr, x + 0.8 * u, y + 0.8 * u, cw - 1.6 * u, ch - 1.6 * u, radius - 0.8 * u);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawPlace(Canvas& canvas, int kind) {
  cairo_t* cr = canvas.cr();
  double w = canvas.width(), h = canvas.height(), u = kPixelsPerUnit;
  RoundedRect(cr, 1.0 * u, 1.0 * u, w - 2 * u, h - 2 * u, 4 * u);
  SetColor(cr, kWhite, 0.12);
  cairo_fill_preserve(cr);
  SetColor(cr, kWhite, 0.5);
  cairo_set_line_width(cr, 1.2 * u);
  cairo_stroke(cr);
  double cx = w / 2, cy = h / 2;
  // The stock's place (kind 1) is a plain empty place: an empty stock deals nothing.
  if (kind == 2) {
    // The removed runs: the four suits in a diamond.
    SetColor(cr, kWhite, 0.5);
    double d = 10 * u, s = 11 * u;
    FillSuit(cr, 0, cx, cy - d, s);
    FillSuit(cr, 1, cx + d, cy, s);
    FillSuit(cr, 2, cx, cy + d, s);
    FillSuit(cr, 3, cx - d, cy, s);
  }
}

}  // namespace quenby::assets
