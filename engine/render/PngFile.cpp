#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void IgnoreWarning(png_structp, png_const_charp) {}

// A damaged file is no message on the terminal: the reason goes to SDL's error
// text (for whoever logs the failure) and libpng jumps back to Decode.
[[noreturn]] void Fail(png_structp png, png_const_charp why) {
  SDL_SetError("PNG: %s", why ? why : "damaged file");
  png_longjmp(png, 1);
}

// libpng reports a damaged file by longjmp to the setjmp in Decode: only plain
// data lives across it (the surface is freed by the caller of Decode).
bool Decode(std::FILE* f, SDL_Surface*& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Row pointers into `out`; volatile because it changes after the jump point.
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "picture too large");
  // Every layout ends as 8-bit B, G, R, A bytes: ARGB8888 in a little-endian word.
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  png_set_bgr(png);
#else
  png_set_swap_alpha(png);
#endif
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected row layout");
  out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) png_error(png, "no memory for the picture");
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  if (!rows) png_error(png, "no memory for the rows");
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = static_cast<png_bytep>(out->pixels) + static_cast<size_t>(y) * out->pitch;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

SDL_Surface* LoadPngSurface(const std::string& file) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) return nullptr;
  unsigned char signature[8];
  if (std::fread(signature, 1, sizeof signature, f.get()) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0)
    return nullptr;
  std::rewind(f.get());
  SDL_Surface* out = nullptr;
  if (!Decode(f.get(), out)) {
    if (out) SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

SDL_Surface* LoadPictureSurface(const std::string& file) {
  if (SDL_Surface* s = LoadPngSurface(file)) return s;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return s;
}

}  // namespace engine
