// The PNG reader the renderer and the start-up decoders use gives the same
// ARGB8888 pixels as SDL_image for every layout a PNG can have, reads the
// packaged pictures alike, and refuses what is not a whole PNG.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One PNG variant for WriteLayout to produce. Colour type and depth must be a pair that PNG
// allows, since libpng raises an error on others and WriteLayout then returns false.
struct Layout {
  const char* name;
  int colour;  // PNG_COLOR_TYPE_*
  int depth;
  // For a palette picture this gives each entry its own alpha; for grey and RGB it names one
  // colour that reads as transparent.
  bool transparentKey;  // a tRNS chunk
  bool interlaced;
};

// With 13 pixels a row, depths below 8 end partway through a byte: at 1 bit a row takes 13 bits,
// so 2 bytes with 3 bits unused.
constexpr int kW = 13, kH = 7;

// Writes a picture of the layout with varied samples; false when libpng refuses.
bool WriteLayout(const std::string& file, const Layout& l) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, which makes setjmp return nonzero. The calls
  // below therefore need no checks of their own, and this branch releases the structs and the
  // file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kW, kH, l.depth, l.colour, l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (l.colour == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[16];
    png_byte alpha[16];
    for (int i = 0; i < 16; ++i) {
      palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9), static_cast<png_byte>(i * 5)};
      alpha[i] = static_cast<png_byte>(i * 17);
    }
    // The palette has 2^depth entries but at most 16: 4 at depth 2, 16 at depth 4 and still 16 at
    // depth 8. The alpha table has the same length, running from 0 for entry 0 to 255 for entry
    // 15.
    png_set_PLTE(png, info, palette, 1 << std::min(l.depth, 4));
    if (l.transparentKey) png_set_tRNS(png, info, alpha, 1 << std::min(l.depth, 4), nullptr);
  } else if (l.transparentKey) {
    // The key is compared with the stored samples, and libpng uses only the members that fit the
    // colour type: gray for grey pictures, the other three for RGB.
    png_color_16 key{};
    key.red = 3;
    key.green = 5;
    key.blue = 7;
    key.gray = 1;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // Writes the chunks that precede the pixels, so header, palette and transparency must all be set
  // by now.
  png_write_info(png, info);
  const int channels = l.colour == PNG_COLOR_TYPE_RGB         ? 3
                       : l.colour == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : l.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                               : 1;
  const int bitsPerPixel = channels * l.depth;
  // Rounded up to whole bytes: 13 pixels at 2 bits are 26 bits, and (26 + 7) / 8 gives 4 bytes.
  const size_t rowBytes = (static_cast<size_t>(kW) * bitsPerPixel + 7) / 8;
  std::vector<std::vector<png_byte>> rows(kH, std::vector<png_byte>(rowBytes));
  for (int y = 0; y < kH; ++y)
    for (size_t i = 0; i < rowBytes; ++i) {
      // Row 0 reduces to i * 11, so its bytes start 0, 11, 22; the keyed grey test relies on the
      // first two.
      rows[y][i] = static_cast<png_byte>((y * 37 + i * 11) ^ (i * y));
      if (l.colour == PNG_COLOR_TYPE_PALETTE && l.depth == 8) rows[y][i] &= 15;  // within the 16 colours
    }
  // A few samples equal to the transparent key, so that it shows.
  if (l.transparentKey && l.colour == PNG_COLOR_TYPE_RGB && l.depth == 8) rows[2][0] = 3, rows[2][1] = 5, rows[2][2] = 7;
  // A 16-bit sample is stored high byte first, so grey 1 is the bytes 0, 1. At depth 8 both
  // assignments hit the same byte and the later one leaves 1.
  if (l.transparentKey && l.colour == PNG_COLOR_TYPE_GRAY && l.depth >= 8) rows[1][0] = 0, rows[1][l.depth / 8 - 1] = 1;
  std::vector<png_bytep> pointers;
  // These point into the rows' own storage, so rows must not be resized before the image is
  // written.
  for (auto& r : rows) pointers.push_back(r.data());
  // Takes whole rows for interlaced pictures too; libpng splits them into the Adam7 passes itself.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

// The ARGB8888 words of a surface, row by row.
std::vector<std::uint32_t> Words(SDL_Surface* s) {
  std::vector<std::uint32_t> out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    // Steps by pitch, in bytes, because a surface row may be padded beyond its w pixels; only w
    // words are copied.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

// What SDL_image makes of the file, converted as the renderer used to.
std::vector<std::uint32_t> ThroughSdlImage(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return {};
  // The conversion returns a new surface, so both are freed. Words reads 32 bits per pixel and
  // needs this format whatever the file's layout was.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  auto words = Words(s);
  SDL_FreeSurface(s);
  return words;
}

// A refused file gives an empty vector. The format is checked as well, because equal words mean
// equal colours only if both surfaces order their channels alike.
std::vector<std::uint32_t> ThroughOurs(const std::string& file) {
  SDL_Surface* s = LoadPngSurface(file);
  auto words = Words(s);
  if (s) {
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    SDL_FreeSurface(s);
  }
  return words;
}

class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("quenby-png-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PngFile, EveryLayoutReadsAsSdlImageReadsIt) {
  const Layout layouts[] = {
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
      {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
      {"rgb8 keyed", PNG_COLOR_TYPE_RGB, 8, true, false},
      {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey4", PNG_COLOR_TYPE_GRAY, 4, false, false},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"grey16", PNG_COLOR_TYPE_GRAY, 16, false, false},
      {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"palette2", PNG_COLOR_TYPE_PALETTE, 2, false, false},
      {"palette4 with alpha", PNG_COLOR_TYPE_PALETTE, 4, true, false},
      {"palette8 with alpha", PNG_COLOR_TYPE_PALETTE, 8, true, false},
      {"rgba8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true},
      {"palette8 interlaced", PNG_COLOR_TYPE_PALETTE, 8, false, true},
  };
  for (const Layout& l : layouts) {
    const std::string file = (dir_ / "p.png").string();
    ASSERT_TRUE(WriteLayout(file, l)) << l.name;
    const auto expected = ThroughSdlImage(file);
    // Without this check, two failed reads would compare as equal empty vectors.
    ASSERT_EQ(expected.size(), static_cast<size_t>(kW * kH)) << l.name;
    EXPECT_EQ(ThroughOurs(file), expected) << l.name;
  }
}

// SDL_image colours a keyed grey picture from a palette of its own; here it
// stays grey, and the key's samples become transparent.
TEST_F(PngFile, KeyedGreyStaysGreyWithItsKeyTransparent) {
  const std::string file = (dir_ / "p.png").string();
  ASSERT_TRUE(WriteLayout(file, {"grey8 keyed", PNG_COLOR_TYPE_GRAY, 8, true, false}));
  const auto words = ThroughOurs(file);
  ASSERT_EQ(words.size(), static_cast<size_t>(kW * kH));
  // Row 0 holds the samples 0 and 11 (0x0B). Neither is the key, so both stay opaque with the grey
  // repeated in all three channels.
  EXPECT_EQ(words[0], 0xFF000000u);
  EXPECT_EQ(words[1], 0xFF0B0B0Bu);
  // Index kW is the first pixel of row 1, where WriteLayout put the key's value.
  EXPECT_EQ(words[kW] >> 24, 0u) << "the key (grey 1) is transparent";
}

TEST_F(PngFile, PackagedPicturesReadAsSdlImageReadsThem) {
  int compared = 0;
  for (const char* folder : {"/Textures/GameScreen", "/Textures/GameScreen/GamePage_Verandole"}) {
    for (const auto& e : fs::directory_iterator(std::string(QUENBY_RESOURCE_DIR) + folder)) {
      // The limit of 12 is shared by both folders, so the first may use it up; at least 11
      // pictures must have been compared in the end.
      if (e.path().extension() != ".png" || compared >= 12) continue;
      const std::string file = e.path().string();
      EXPECT_EQ(ThroughOurs(file), ThroughSdlImage(file)) << file;
      ++compared;
    }
  }
  EXPECT_GT(compared, 10);
}

TEST_F(PngFile, RefusesWhatIsNotAWholePng) {
  const Layout rgba{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false};
  const std::string whole = (dir_ / "whole.png").string();
  ASSERT_TRUE(WriteLayout(whole, rgba));
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Bytes 0 to 7 of a PNG are its signature, and bytes 16 to 19 the width in the header chunk.
  // Filling those four with 0xff gives a width beyond what PNG allows and also breaks the chunk's
  // checksum.
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"text", "not a picture at all"},
      {"signature only", bytes.substr(0, 8)},
      {"cut in the pixels", bytes.substr(0, bytes.size() / 2)},
      {"header damaged", bytes.substr(0, 16) + std::string(4, '\xff') + bytes.substr(20)},
  };
  for (const Case& c : cases) {
    const std::string file = (dir_ / "bad.png").string();
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before the readers open it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
    SDL_Surface* s = LoadPngSurface(file);
    EXPECT_EQ(s, nullptr) << c.name;
    if (s) SDL_FreeSurface(s);
    SDL_Surface* any = LoadPictureSurface(file);
    EXPECT_EQ(any, nullptr) << c.name << ": no other reader takes it either";
    if (any) SDL_FreeSurface(any);
  }
  EXPECT_EQ(LoadPngSurface((dir_ / "missing.png").string()), nullptr);
  // The undamaged file does load through the same function, which shows that the refusals above
  // come from the damage.
  SDL_Surface* good = LoadPictureSurface(whole);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->w, kW);
  EXPECT_EQ(good->h, kH);
  SDL_FreeSurface(good);
}

}  // namespace
}  // namespace engine
