#pragma once
// Small readers for the generated files: PNG header, decoded pixels, WAV clips.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quenby::assets::testing {

std::string ResourcePath(const std::string& relative);
std::optional<std::string> ReadBytes(const std::string& path);

struct PngSize { int width = 0; int height = 0; };
// Width and height from the PNG signature and IHDR chunk; nullopt if not a PNG.
std::optional<PngSize> ReadPngSize(const std::string& bytes);

struct Pixels {
  struct Free { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
  std::unique_ptr<cairo_surface_t, Free> surface;
  int width = 0, height = 0;
  // Un-premultiplied channels 0..255.
  void At(int x, int y, int& r, int& g, int& b, int& a) const;
};
std::optional<Pixels> LoadPng(const std::string& path);

struct WavClip {
  int channels = 0, sampleRate = 0, bitsPerSample = 0, format = 0;
  std::vector<int16_t> samples;
  double Seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
  // RMS (0..1) of the loudest 50 ms.
  double Loudness() const;
};
// nullopt when the header is not the plain PCM layout or the data chunk is short.
std::optional<WavClip> ParseWav(const std::string& bytes);

}  // namespace quenby::assets::testing
