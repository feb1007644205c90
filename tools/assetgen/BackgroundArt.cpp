/*
 * Paints full-canvas table backgrounds, either as a near-white felt written pixel by pixel or as
 * one of six cairo scenes. A scene is stacked from an opaque gradient, at most one faint pattern,
 * and a vignette that darkens the pattern too. Sizes come from the canvas, so one design serves
 * portrait and landscape. Random textures use fixed seeds, so runs repeat as long as the order of
 * the random draws is kept.
 */
#include "tools/assetgen/BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quenby::assets {
namespace {

// Smooth value noise on a coarse grid, sampled bilinearly.
class ValueNoise {
 public:
  // Fills the grid row by row with values from 0 up to but not including 1. Both dimensions must
  // be at least 2, because At() reads a cell's right and lower neighbours.
  ValueNoise(int cols, int rows, unsigned seed) : cols_(cols), rows_(rows), v_(size_t(cols * rows)) {
    Noise n(seed);
    for (float& f : v_) f = float(n.Unit());
  }
  // u, v in 0..1.
  double At(double u, double v) const {
    double x = u * (cols_ - 1), y = v * (rows_ - 1);
    // Clamping to the last cell rather than the last point keeps x0 + 1 inside the grid: with 10
    // columns and u = 1, x is 9, x0 becomes 8 and fx is 1, which yields the last column.
    int x0 = std::clamp(int(x), 0, cols_ - 2), y0 = std::clamp(int(y), 0, rows_ - 2);
    double fx = x - x0, fy = y - y0;
    // Smoothstep flattens the slope at both ends of a cell, so grid lines do not show as creases;
    // 0.25 becomes 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto g = [&](int i, int j) { return v_[size_t(j * cols_ + i)]; };
    double a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx;
    double b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
  }

 private:
  int cols_, rows_;
  std::vector<float> v_;
};

void Vignette(cairo_t* cr, double w, double h, double strength) {
  // r is the distance from the centre to a corner. The middle stays clear out to 0.35 r, and as
  // full strength lies at 1.05 r, the corners get about 93% of it.
  double r = std::hypot(w, h) / 2;
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, r * 0.35, w / 2, h / 2, r * 1.05);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void RadialFill(cairo_t* cr, double w, double h, Rgb inner, Rgb outer, double cyFrac) {
  double r = std::hypot(w, h) * 0.6;
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * cyFrac, 0, w / 2, h * cyFrac, r);
  cairo_pattern_add_color_stop_rgb(p, 0, inner.r, inner.g, inner.b);
  cairo_pattern_add_color_stop_rgb(p, 1, outer.r, outer.g, outer.b);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void LinearFill(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

// Soft round lights scattered with a fixed seed.
void Bokeh(cairo_t* cr, double w, double h, Rgb c, int count, unsigned seed, double maxAlpha) {
  Noise n(seed);
  double unit = std::min(w, h);
  for (int i = 0; i < count; ++i) {
    double x = n.Unit() * w, y = n.Unit() * h, r = unit * (0.04 + 0.12 * n.Unit());
    double a = maxAlpha * (0.3 + 0.7 * n.Unit());
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, a * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

void SoftWaves(cairo_t* cr, double w, double h, Rgb c, double alpha) {
  double unit = std::min(w, h);
  cairo_set_line_width(cr, unit * 0.004);
  SetColor(cr, c, alpha);
  for (int k = 0; k < 40; ++k) {
    double base = h * (k / 40.0);
    for (double x = 0; x <= w; x += 6) {
      double y = base + unit * 0.05 * std::sin(x / unit * 5.0 + k * 0.35) + unit * 0.02 * std::sin(x / unit * 11.0);
      if (x == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
  }
}

void DiamondGrid(cairo_t* cr, double w, double h, Rgb c, double alpha) {
  double s = std::min(w, h) / 9;
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, 1.5);
  // Lines lean by 0.7 h to either side on the way down, so starting a full h beyond both edges
  // fills the lower corners as well.
  for (double d = -h; d < w + h; d += s) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + h * 0.7, h);
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d - h * 0.7, h);
  }
  // One stroke for the whole grid paints each crossing once; separate strokes would add up their
  // alpha there and leave stronger knots.
  cairo_stroke(cr);
}

void HexOutline(cairo_t* cr, double w, double h, Rgb c, double alpha) {
  double r = std::min(w, h) / 14;
  // Pointed-top hexagons of radius r pack with centres sqrt(3) r apart, rows 1.5 r apart and odd
  // rows moved half a step. The 0.92 below shrinks each one, so neighbours keep a gap instead of
  // sharing an edge.
  double dx = r * std::sqrt(3.0), dy = r * 1.5;
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, 1.4);
  int row = 0;
  for (double y = -r; y < h + r; y += dy, ++row) {
    for (double x = (row & 1) ? dx / 2 : 0; x < w + dx; x += dx) {
      for (int i = 0; i < 6; ++i) {
        double a = M_PI / 6 + i * M_PI / 3;
        double px = x + r * 0.92 * std::cos(a), py = y + r * 0.92 * std::sin(a);
        if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
      }
      cairo_close_path(cr);
    }
  }
  cairo_stroke(cr);
}

}  // namespace

void DrawFeltBackground(Canvas& canvas) {
  // A light neutral felt: tinting multiplies it by a colour, so it stays close
  // to white and carries only a soft fibre texture and a gentle vignette.
  int w = canvas.width(), h = canvas.height();
  // Pending cairo drawing has to reach memory before the pixels are touched directly; the matching
  // mark_dirty below tells cairo that they changed.
  cairo_surface_flush(canvas.surface());
  unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  int stride = cairo_image_surface_get_stride(canvas.surface());
  // The grids have 9 x 16, 45 x 80 and 360 x 640 cells, which are square on a 9:16 picture.
  ValueNoise coarse(10, 17, 11), medium(46, 81, 23), fine(361, 641, 37);
  Noise grain(41);
  double cx = w / 2.0, cy = h / 2.0, rmax = std::hypot(cx, cy);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    double v = (y + 0.5) / h;
    for (int x = 0; x < w; ++x) {
      double u = (x + 0.5) / w;
      double t = 0.5 * coarse.At(u, v) + 0.3 * medium.At(u, v) + 0.2 * fine.At(u, v);
      double d = std::hypot(x - cx, y - cy) / rmax;
      // With t between 0 and 1 and d reaching 1 at the corner, shade runs from about 0.735 to
      // 0.995, or grey 187 to 254, so the clamp below is only a guard.
      double shade = 0.93 + 0.1 * (t - 0.5) - 0.13 * d * d + (grain.Unit() - 0.5) * 0.03;
      int c = std::clamp(int(std::lround(shade * 255)), 0, 255);
      row[x] = 0xFF000000u | uint32_t(c) << 16 | uint32_t(c) << 8 | uint32_t(c);
    }
  }
  cairo_surface_mark_dirty(canvas.surface());
}

void DrawPictureBackground(Canvas& canvas, int index) {
  cairo_t* cr = canvas.cr();
  double w = canvas.width(), h = canvas.height();
  switch (index) {
    case 5:  // green baize under a lamp
      RadialFill(cr, w, h, Hex(0x2F8A4E), Hex(0x0F3D22), 0.42);
      Vignette(cr, w, h, 0.45);
      break;
    case 6:  // night blue with soft lights
      LinearFill(cr, 0, 0, 0, h, Hex(0x183A6E), Hex(0x0A1630));
      Bokeh(cr, w, h, Hex(0x8FB8FF), 26, 6, 0.14);
      Vignette(cr, w, h, 0.35);
      break;
    case 7:  // wine red with a faint diamond weave
      RadialFill(cr, w, h, Hex(0x8A2436), Hex(0x3A0A14), 0.45);
      DiamondGrid(cr, w, h, Hex(0xFFD6A0), 0.06);
      Vignette(cr, w, h, 0.4);
      break;
    case 8:  // sea teal with slow waves
      LinearFill(cr, 0, 0, w, h, Hex(0x1E7A80), Hex(0x0C2E4A));
      SoftWaves(cr, w, h, Hex(0xCFF6F2), 0.07);
      Vignette(cr, w, h, 0.3);
      break;
    case 9:  // dusk: violet to amber
      LinearFill(cr, 0, 0, 0, h, Hex(0x3A2A6A), Hex(0xC0624A));
      Bokeh(cr, w, h, Hex(0xFFD8A8), 18, 9, 0.12);
      Vignette(cr, w, h, 0.35);
      break;
    // Takes index 10 and also any value outside 5 to 10.
    default:  // charcoal with a gold honeycomb
      RadialFill(cr, w, h, Hex(0x3A3D44), Hex(0x141518), 0.45);
      HexOutline(cr, w, h, Hex(0xE2C070), 0.07);
      Vignette(cr, w, h, 0.4);
      break;
  }
}

}  // namespace quenby::assets
