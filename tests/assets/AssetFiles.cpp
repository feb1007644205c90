/*
 * Reads generated files back so tests can examine them. Paths built by ResourcePath go either to
 * ReadBytes, whose bytes ReadPngSize and ParseWav then pick apart in memory, or to LoadPng, which
 * has cairo decode the file into Pixels for At to sample. A file that cannot be opened or does not
 * have the expected layout comes back as nullopt, so callers check the result before using it.
 */
#include "AssetFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quenby::assets::testing {
namespace {

uint32_t Be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
// Each byte is widened before its shift: a byte of 0x80 or more moved up 24 bits would not fit a
// signed int.
uint32_t Le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::string ResourcePath(const std::string& relative) { return std::string(QUENBY_RESOURCE_DIR) + "/" + relative; }

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::optional<PngSize> ReadPngSize(const std::string& bytes) {
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height (4),
  // so the reads below stay inside the string.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSig, 8) != 0) return std::nullopt;
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
  return PngSize{int(Be32(p + 16)), int(Be32(p + 20))};
}

void Pixels::At(int x, int y, int& r, int& g, int& b, int& a) const {
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  int stride = cairo_image_surface_get_stride(surface.get());
  // Rows are stride bytes apart, which may be more than width * 4. Cairo keeps a pixel as one
  // native-endian word with alpha in the top byte.
  uint32_t p = *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
  a = int(p >> 24);
  // Cairo stores colour multiplied by alpha: a stored 64 at alpha 128 gives 64 * 255 / 128 = 127.
  // Alpha 0 has no colour to recover and would divide by zero.
  auto un = [&](int c) { return a ? std::min(255, c * 255 / a) : 0; };
  r = un(int(p >> 16) & 255);
  g = un(int(p >> 8) & 255);
  b = un(int(p) & 255);
}

std::optional<Pixels> LoadPng(const std::string& path) {
  Pixels px;
  px.surface.reset(cairo_image_surface_create_from_png(path.c_str()));
  // Cairo reports a failed load through an error surface, not a null pointer, so the status has to
  // be asked.
  if (cairo_surface_status(px.surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  px.width = cairo_image_surface_get_width(px.surface.get());
  px.height = cairo_image_surface_get_height(px.surface.get());
  cairo_format_t f = cairo_image_surface_get_format(px.surface.get());
  // At reads four bytes per pixel, so formats with another pixel size are refused.
  if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return std::nullopt;
  return px;
}

double WavClip::Loudness() const {
  // A twentieth of a second, 2205 samples at 44100 Hz; a shorter clip is measured as one window.
  size_t win = size_t(sampleRate / 20);
  if (win == 0 || samples.size() < win) win = samples.size();
  double loudest = 0;
  // Windows overlap by half. The step is at least 1, since a one-sample window would otherwise
  // never advance, and an empty clip skips the loop and gives 0.
  for (size_t i = 0; i + win <= samples.size() && win > 0; i += std::max<size_t>(1, win / 2)) {
    double sum = 0;
    for (size_t j = i; j < i + win; ++j) sum += double(samples[j]) * samples[j];
    loudest = std::max(loudest, std::sqrt(sum / win) / 32767.0);
  }
  return loudest;
}

std::optional<WavClip> ParseWav(const std::string& bytes) {
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 44 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0 ||
      std::memcmp(p + 12, "fmt ", 4) != 0 || std::memcmp(p + 36, "data", 4) != 0)
    return std::nullopt;
  // The RIFF size counts what follows its own first 8 bytes.
  if (Le32(p + 4) != bytes.size() - 8) return std::nullopt;
  WavClip clip;
  clip.format = Le16(p + 20);
  clip.channels = Le16(p + 22);
  clip.sampleRate = int(Le32(p + 24));
  clip.bitsPerSample = Le16(p + 34);
  uint32_t dataBytes = Le32(p + 40);
  // The samples must fill the file exactly from byte 44, so a chunk after them is refused too, as
  // is half a sample.
  if (dataBytes != bytes.size() - 44 || dataBytes % 2 != 0) return std::nullopt;
  clip.samples.resize(dataBytes / 2);
  for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = int16_t(Le16(p + 44 + 2 * i));
  return clip;
}

}  // namespace quenby::assets::testing
