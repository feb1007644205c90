// quenby_appicon SVG_FILE PNG_FILE
// quenby_appicon --web DIR
// Draws the program's icon: for the desktop the same vector drawing written as
// a scalable SVG and as a 256-pixel PNG; for the web page's manifest the PNGs
// icon-192/512.png (the rounded tile) and icon-maskable-192/512.png (felt to
// the edges, the cards inside the middle 80 % that every mask shape keeps).
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/SuitShape.h"

namespace {

using quenby::assets::FillSuit;
using quenby::assets::RoundedRect;

// One card, tilted by `angle` radians around the icon's lower middle.
void Card(cairo_t* cr, double size, double angle, int suit, bool red) {
  const double w = size * 0.42, h = size * 0.58;
  cairo_save(cr);
  cairo_translate(cr, size * 0.5, size * 0.78);
  cairo_rotate(cr, angle);
  cairo_translate(cr, -w / 2, -h);
  RoundedRect(cr, 0, 0, w, h, size * 0.04);
  cairo_set_source_rgb(cr, 0.99, 0.98, 0.95);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, size * 0.008);
  cairo_stroke(cr);
  if (red)
    cairo_set_source_rgb(cr, 0.78, 0.12, 0.15);
  else
    cairo_set_source_rgb(cr, 0.10, 0.10, 0.12);
  FillSuit(cr, suit, w / 2, h * 0.5, h * 0.42);
  cairo_restore(cr);
}

// Fills the current path with the green felt of a square of `size` units.
void FillFelt(cairo_t* cr, double size) {
  cairo_pattern_t* felt = cairo_pattern_create_linear(0, 0, 0, size);
  cairo_pattern_add_color_stop_rgb(felt, 0, 0.16, 0.52, 0.33);
  cairo_pattern_add_color_stop_rgb(felt, 1, 0.06, 0.33, 0.20);
  cairo_set_source(cr, felt);
  cairo_fill(cr);
  cairo_pattern_destroy(felt);
}

void FanOfCards(cairo_t* cr, double size) {
  Card(cr, size, -0.38, 1, true);
  Card(cr, size, 0.38, 3, true);
  Card(cr, size, 0.0, 0, false);
}

// The icon on a square of `size` units: a green rounded tile with three fanned cards.
void DrawIcon(cairo_t* cr, double size) {
  RoundedRect(cr, size * 0.04, size * 0.04, size * 0.92, size * 0.92, size * 0.18);
  FillFelt(cr, size);
  FanOfCards(cr, size);
}

// The same for a mask of any shape: felt to the edges, the fan shrunk into the
// safe circle around the middle.
void DrawMaskableIcon(cairo_t* cr, double size) {
  cairo_rectangle(cr, 0, 0, size, size);
  FillFelt(cr, size);
  const double scale = 0.75;
  cairo_save(cr);
  cairo_translate(cr, size * (1 - scale) / 2, size * (1 - scale) / 2 + size * 0.03);
  cairo_scale(cr, scale, scale);
  FanOfCards(cr, size);
  cairo_restore(cr);
}

int WriteWebIcons(const std::string& dir) {
  for (int size : {192, 512}) {
    for (bool maskable : {false, true}) {
      quenby::assets::Canvas png(size, size);
      if (maskable)
        DrawMaskableIcon(png.cr(), size);
      else
        DrawIcon(png.cr(), size);
      const std::string name = dir + (maskable ? "/icon-maskable-" : "/icon-") + std::to_string(size) + ".png";
      if (!png.SavePng(name)) return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--web") return WriteWebIcons(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SVG_FILE PNG_FILE | --web DIR\n", argv[0]);
    return 2;
  }
  cairo_surface_t* svg = cairo_svg_surface_create(argv[1], 256, 256);
  cairo_t* cr = cairo_create(svg);
  DrawIcon(cr, 256);
  cairo_destroy(cr);
  cairo_surface_finish(svg);
  const bool svgOk = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(svg);
  if (!svgOk) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  quenby::assets::Canvas png(256, 256);
  DrawIcon(png.cr(), 256);
  return png.SavePng(argv[2]) ? 0 : 1;
}
