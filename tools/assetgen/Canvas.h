#pragma once
// An ARGB picture with its cairo drawing context, freed together.
#include <cairo.h>

#include <memory>
#include <string>

namespace quenby::assets {

struct Rgb {
  double r, g, b;
};

// Colour from 0xRRGGBB.
Rgb Hex(unsigned rgb);
Rgb Mix(Rgb a, Rgb b, double t);
void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);

class Canvas {
 public:
  Canvas(int width, int height);
  cairo_t* cr() const { return cr_.get(); }
  cairo_surface_t* surface() const { return surface_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // Writes the picture; false (and a message on stderr) on failure.
  bool SavePng(const std::string& path) const;

 private:
  struct SurfaceFree { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
  struct ContextFree { void operator()(cairo_t* c) const { cairo_destroy(c); } };
  int width_;
  int height_;
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface_;
  std::unique_ptr<cairo_t, ContextFree> cr_;
};

// Path helpers.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Small deterministic random source for textures and noise.
class Noise {
 public:
  explicit Noise(unsigned seed) : state_(seed * 2654435761u + 1u) {}
  unsigned Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }

 private:
  unsigned state_;
};

}  // namespace quenby::assets
