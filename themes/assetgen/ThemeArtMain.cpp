// Draws the packaged themes at build time and lays them out as the
// configuration host serves them:
//
//   quenby_theme_art --out DIR
//
// DIR/Android/ssf/themeconfig         the catalogue, characters reversed
// DIR/Android/ssf/themethumbs         zip of the thumbnails (thumb_<key>.png)
// DIR/Android/ssf/bg/<key>.jpg        portrait background, 720 x 1280
// DIR/Android/ssf/bg/<key>_h.jpg      landscape background, 1280 x 720
// DIR/Android/ssf/ab/cards_<key>      zip of "cardback" and Spade1..Diamond13
//
// Card pictures are drawn at the big face size (184 x 264, two pixels a layout
// unit) on the game's own face design, framed and marked in the theme's
// colours. Output is deterministic.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cairo.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "themes/ThemeConfig.h"
#include "tools/assetgen/CardFaceArt.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/SuitShape.h"

namespace fs = std::filesystem;
using quenby::assets::Canvas;
using quenby::assets::Hex;
using quenby::assets::Mix;
using quenby::assets::Rgb;
using quenby::assets::SetColor;

namespace {

enum class Motif { Petals, Waves, Leaves, Stars, Lattice, Dunes };

// What sets one theme apart. `key` names its files, its thumbnail and its catalogue entry. `top`
// and `bottom` make the gradient, `accent` colours the pattern and the card back's frames, and
// `ink` is used for the light rim of the card back.
struct ThemeArt {
  const char* key;
  const char* nameEn;
  const char* nameCn;
  int price;
  unsigned top, bottom, accent, ink;
  Motif motif;
};

// The position in this table becomes the theme's id, and the game keeps unlocks and the chosen
// theme by position. Add new themes at the end: moving a row would hand a player's unlocks to
// another theme. The id also goes into the background's seed.
const ThemeArt kThemes[] = {
    {"midnight", "Midnight Garden", "午夜花园", 0, 0x1B2A4A, 0x0B1324, 0xE8C46A, 0xF5E9C8, Motif::Petals},
    {"maple", "Autumn Maple", "秋日枫叶", 100, 0xB4512A, 0x4E1A10, 0xF6B04A, 0xFFF1DC, Motif::Leaves},
    {"ocean", "Ocean Breeze", "海风", 200, 0x1E88B6, 0x0B3A63, 0x8FE3F0, 0xE8FBFF, Motif::Waves},
    {"sakura", "Cherry Blossom", "樱花", 300, 0xE59BB5, 0x7A3656, 0xFFE3EC, 0xFFF6F9, Motif::Petals},
    {"emerald", "Emerald Velvet", "翡翠丝绒", 400, 0x1F7A55, 0x0A2E22, 0xD9C27A, 0xF1F7EE, Motif::Lattice},
    {"dusk", "Desert Dusk", "沙漠黄昏", 500, 0xC9875A, 0x3E2452, 0xFFD58A, 0xFFF4E0, Motif::Dunes},
};

constexpr int kFaceW = 184, kFaceH = 264;
constexpr int kThumbW = 300, kThumbH = 170;

void Rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
  quenby::assets::RoundedRect(cr, x, y, w, h, r);
}

void Gradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
  // The axis ends at 0.3 of the width, so the gradient leans a little: on a 720 x 1280 picture it
  // runs from (0, 0) to (216, 1280). The context holds its own reference to the pattern, which is
  // why it can be destroyed after the fill.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w * 0.3, h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void Vignette(cairo_t* cr, double w, double h, double strength) {
  // The radius is 0.6 of the diagonal and the darkening starts at 0.35 of that. A corner lies at
  // half the diagonal, which is (0.5 - 0.21) / (0.6 - 0.21), or about 74 percent of the way, so
  // with strength 0.45 it is darkened by about 0.33.
  const double r = std::hypot(w, h) * 0.6;
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, r * 0.35, w / 2, h / 2, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, strength);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Adds five petals, 72 degrees apart, to the current path and leaves the filling to the caller.
// This works because cairo_restore brings back the transformation but does not touch the path.
void Petal(cairo_t* cr, double x, double y, double s, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  for (int i = 0; i < 5; ++i) {
    cairo_save(cr);
    cairo_rotate(cr, i * 2 * M_PI / 5);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -s * 0.45, -s * 0.35, -s * 0.3, -s, 0, -s);
    cairo_curve_to(cr, s * 0.3, -s, s * 0.45, -s * 0.35, 0, 0);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// Adds a leaf to the path for the caller to fill. Its five tips are 0.55 radians apart and centred
// on straight up, a fan of 2.2 radians; after each tip the outline drops back to 0.45 of the
// radius before going on to the next.
void Leaf(cairo_t* cr, double x, double y, double s, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, -s);
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + (i - 2) * 0.55;
    cairo_line_to(cr, std::cos(a) * s, std::sin(a) * s);
    cairo_line_to(cr, std::cos(a + 0.28) * s * 0.45, std::sin(a + 0.28) * s * 0.45);
  }
  cairo_line_to(cr, 0, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void Star(cairo_t* cr, double x, double y, double s) {
  // Ten corners, 36 degrees apart, lie in turn on the full radius and on 0.42 of it; the first one
  // points up.
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? s * 0.42 : s;
    if (i == 0) cairo_move_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
    else cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

// The theme's pattern over a w x h area; `scale` 1 for a table background.
void DrawMotif(cairo_t* cr, const ThemeArt& t, double w, double h, double scale, unsigned seed) {
  // The picture follows from the seed and the order of the Unit calls. An added or removed call
  // shifts the numbers after it and changes the rest of the pattern.
  quenby::assets::Noise noise(seed);
  const Rgb accent = Hex(t.accent);
  switch (t.motif) {
    case Motif::Petals:
      // The count follows the area, with 6 as the base: a 720 x 1280 background gets 46 + 6 = 52
      // flowers, a 184 x 264 card back 2 + 6 = 8.
      for (int i = 0; i < static_cast<int>(46 * w * h / (720.0 * 1280.0)) + 6; ++i) {
        const double x = noise.Unit() * w, y = noise.Unit() * h, s = (14 + noise.Unit() * 30) * scale;
        Petal(cr, x, y, s, noise.Unit() * M_PI);
        SetColor(cr, accent, 0.08 + noise.Unit() * 0.14);
        cairo_fill(cr);
      }
      break;
    case Motif::Leaves:
      for (int i = 0; i < static_cast<int>(40 * w * h / (720.0 * 1280.0)) + 6; ++i) {
        const double x = noise.Unit() * w, y = noise.Unit() * h, s = (18 + noise.Unit() * 34) * scale;
        Leaf(cr, x, y, s, noise.Unit() * 2 * M_PI);
        SetColor(cr, Mix(accent, Hex(0xFF5A2A), noise.Unit()), 0.10 + noise.Unit() * 0.16);
        cairo_fill(cr);
      }
      break;
    case Motif::Waves:
      cairo_set_line_width(cr, 3 * scale);
      // The lines start above the area and run on below it, further than their swing of 14 *
      // scale, so no bare strip is left at the edges. The opacity varies between 0.02 and 0.18
      // from line to line.
      for (double y = -40 * scale; y < h + 40 * scale; y += 46 * scale) {
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= w; x += 8) cairo_line_to(cr, x, y + std::sin(x / (60 * scale) + y * 0.05) * 14 * scale);
        SetColor(cr, accent, 0.10 + 0.08 * std::sin(y * 0.02));
        cairo_stroke(cr);
      }
      break;
    case Motif::Stars:
      for (int i = 0; i < 60; ++i) {
        Star(cr, noise.Unit() * w, noise.Unit() * h, (4 + noise.Unit() * 10) * scale);
        SetColor(cr, accent, 0.2 + noise.Unit() * 0.3);
        cairo_fill(cr);
      }
      break;
    case Motif::Lattice: {
      const double step = 64 * scale;
      cairo_set_line_width(cr, 2 * scale);
      // The diagonals climb or fall over the full height, so they have to start at -h: the falling
      // line from there meets the left edge at the bottom. They are stroked as one path, so the
      // crossings do not come out stronger than the lines.
      for (double x = -h; x < w + h; x += step) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + h, h);
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h, 0);
      }
      SetColor(cr, accent, 0.12);
      cairo_stroke(cr);
      // Every other row of dots is moved by half a step. At scale 1 the row at y = 32 starts at x
      // = 32, and the row at y = 96 starts at x = 0.
      for (double y = step / 2; y < h; y += step)
        for (double x = std::fmod(y / step, 2) < 1 ? step / 2 : 0; x < w; x += step) {
          cairo_arc(cr, x, y, 4 * scale, 0, 2 * M_PI);
          SetColor(cr, accent, 0.25);
          cairo_fill(cr);
        }
      break;
    }
    case Motif::Dunes:
      for (int i = 0; i < 7; ++i) {
        // The seven dunes have their middle lines from 0.45 to 0.99 of the height. Each is filled
        // down to the lower edge at 0.16, so the layers add up and the colour grows denser towards
        // the bottom.
        const double base = h * (0.45 + i * 0.09);
        cairo_move_to(cr, 0, h);
        for (double x = 0; x <= w; x += 8)
          cairo_line_to(cr, x, base + std::sin(x / (170 * scale) + i * 1.7) * 26 * scale);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        SetColor(cr, Mix(accent, Hex(t.bottom), i / 7.0), 0.16);
        cairo_fill(cr);
      }
      for (int i = 0; i < 40; ++i) {
        // The centres of the stars stay in the upper 40 percent, above the middle line of the
        // first dune.
        Star(cr, noise.Unit() * w, noise.Unit() * h * 0.4, (2 + noise.Unit() * 4) * scale);
        SetColor(cr, Hex(0xFFFFFF), 0.25 + noise.Unit() * 0.3);
        cairo_fill(cr);
      }
      break;
  }
}

void DrawBackground(Canvas& c, const ThemeArt& t, unsigned seed) {
  cairo_t* cr = c.cr();
  Gradient(cr, c.width(), c.height(), Hex(t.top), Hex(t.bottom));
  DrawMotif(cr, t, c.width(), c.height(), 1, seed);
  Vignette(cr, c.width(), c.height(), 0.45);
}

void DrawBack(Canvas& c, const ThemeArt& t) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), r = w * 0.07;
  // A thin light rim: in a column only the top band of a face-down card
  // shows, and it should read as the theme's colour.
  Rounded(cr, 1, 1, w - 2, h - 2, r);
  SetColor(cr, Hex(t.ink));
  cairo_fill(cr);
  Rounded(cr, 4, 4, w - 8, h - 8, r * 0.85);
  // The clip holds the gradient and the pattern inside the rim. It is lifted by the matching
  // restore, before the frames and the medallion are drawn.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  Gradient(cr, w, h, Hex(t.top), Hex(t.bottom));
  cairo_new_path(cr);
  // Point-symmetric pattern: draw it on one half and turn it round.
  for (int half = 0; half < 2; ++half) {
    cairo_save(cr);
    if (half) {
      // Together these send (x, y) to (w - x, h - y); on a 184 x 264 card, (10, 20) lands at (174,
      // 244). The second pass thus repeats the upper half upside down in the lower one.
      cairo_translate(cr, w, h);
      cairo_rotate(cr, M_PI);
    }
    cairo_rectangle(cr, 0, 0, w, h / 2);
    cairo_clip(cr);
    // Both passes need the same seed, or the halves would not match. The motif is laid out for the
    // whole card and the clip cuts it at the middle.
    DrawMotif(cr, t, w, h, 0.45, 17);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  Rounded(cr, 11, 11, w - 22, h - 22, r * 0.6);
  SetColor(cr, Hex(t.accent));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Rounded(cr, 18, 18, w - 36, h - 36, r * 0.45);
  SetColor(cr, Hex(t.accent), 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Centre medallion.
  cairo_arc(cr, w / 2, h / 2, w * 0.2, 0, 2 * M_PI);
  SetColor(cr, Hex(t.bottom));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(t.accent));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Star(cr, w / 2, h / 2, w * 0.12);
  SetColor(cr, Hex(t.accent));
  cairo_fill(cr);
}

void DrawFace(Canvas& c, const ThemeArt& t, int suit, int number) {
  quenby::assets::DrawCardFace(c, 1, suit, number);
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  // The paper takes a breath of the theme's colour; the ink stays as it is.
  cairo_save(cr);
  // Multiplying tints white paper and leaves black ink black. The save and restore around it keep
  // the operator from reaching the frame and the star drawn afterwards.
  cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
  Rounded(cr, 0, 0, w, h, w * 0.06);
  SetColor(cr, Mix(Hex(0xFFFFFF), Hex(t.accent), 0.12));
  cairo_fill(cr);
  cairo_restore(cr);
  // A frame in the theme's colour and its mark in the lower corner.
  Rounded(cr, 5, 5, w - 10, h - 10, w * 0.055);
  SetColor(cr, Hex(t.top), 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Star(cr, w - 20, h - 20, 9);
  SetColor(cr, Hex(t.top));
  cairo_fill(cr);
}

void DrawThumb(Canvas& c, const ThemeArt& t, const Canvas& back, const Canvas& face1, const Canvas& face2) {
  cairo_t* cr = c.cr();
  // The rounded clip stays in force for everything below, so the pattern and the cards cannot
  // reach into the corners.
  Rounded(cr, 0, 0, c.width(), c.height(), 14);
  cairo_clip(cr);
  Gradient(cr, c.width(), c.height(), Hex(t.top), Hex(t.bottom));
  DrawMotif(cr, t, c.width(), c.height(), 0.4, 5);
  const Canvas* cards[3] = {&back, &face1, &face2};
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    // The cards sit at x = 92, 150 and 208 on the 300 x 170 thumbnail, the outer two 6 pixels
    // lower and tilted by 0.18 radians outwards. They are drawn from left to right, so each
    // overlaps the one before it.
    cairo_translate(cr, c.width() / 2.0 + (i - 1) * 58, c.height() / 2.0 + 10 + std::abs(i - 1) * 6);
    cairo_rotate(cr, (i - 1) * 0.18);
    cairo_scale(cr, 0.5, 0.5);
    // Moves the card's middle to the origin, so that the scaling and rotation above turn about its
    // centre and not its corner.
    cairo_translate(cr, -kFaceW / 2.0, -kFaceH / 2.0);
    cairo_set_source_surface(cr, cards[i]->surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
}

bool SaveJpeg(const Canvas& c, const fs::path& path) {
  // Cairo may still hold back drawing; the flush has to come before the pixels are read directly.
  cairo_surface_flush(c.surface());
  // The SDL surface borrows the canvas's pixels without copying them, so the canvas has to outlive
  // it. Freeing the surface leaves the pixels alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(c.surface()), c.width(),
                                                       c.height(), 32, cairo_image_surface_get_stride(c.surface()),
                                                       SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  const bool ok = IMG_SaveJPG(s, path.string().c_str(), 88) == 0;
  SDL_FreeSurface(s);
  if (!ok) std::fprintf(stderr, "quenby_theme_art: cannot write %s: %s\n", path.string().c_str(), SDL_GetError());
  return ok;
}

std::vector<unsigned char> PngBytes(const Canvas& c) {
  std::vector<unsigned char> out;
  // Cairo hands the PNG over in pieces; `closure` is the address of `out`, to which each piece is
  // appended.
  cairo_surface_write_to_png_stream(
      c.surface(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* v = static_cast<std::vector<unsigned char>*>(closure);
        v->insert(v->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

// A zip of named PNG pictures, stored without compression (they are compressed already).
bool WriteZip(const fs::path& path, const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files) {
  fs::remove(path);
  int error = 0;
  zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return false;
  for (const auto& [name, bytes] : files) {
    // With the last argument 0, libzip neither copies nor frees the bytes. They are read in
    // zip_close, so `files` has to stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    // After a successful add the archive owns the source. Only a failed add leaves it to be freed
    // here.
    const zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      if (src) zip_source_free(src);
      zip_discard(z);
      return false;
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    // A fixed time in place of the time of the build, so that the same pictures give the same
    // archive.
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), 315532800, 0);
  }
  // The archive is written only now, so a full disk or an unwritable folder shows in this result
  // and not in the calls above.
  return zip_close(z) == 0;
}

}  // namespace

// Returns 2 without an output folder, 1 when a picture or an archive cannot be written, and 0
// otherwise. Other arguments are ignored, and the last --out counts.
int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) out = argv[++i];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: %s --out DIR\n", argv[0]);
    return 2;
  }
  const fs::path ssf = fs::path(out) / "Android" / "ssf";
  fs::create_directories(ssf / "bg");
  fs::create_directories(ssf / "ab");
  // The position is the suit number passed to DrawFace and the name goes into the card's file
  // name, so the order has to agree with that of DrawCardFace.
  const char* suits[4] = {"Spade", "Heart", "Club", "Diamond"};
  themes::ThemeConfig config;
  // The game fetches the thumbnails again when this number differs from the one it has stored, so
  // change it whenever the thumbnails change.
  config.ThemeBgVersion = 1;
  config.ThemeBgName = "themethumbs";
  std::vector<std::pair<std::string, std::vector<unsigned char>>> thumbs;
  int id = 0;
  for (const ThemeArt& t : kThemes) {
    const std::string key = t.key;
    Canvas portrait(720, 1280), landscape(1280, 720);
    DrawBackground(portrait, t, 11 + id);
    DrawBackground(landscape, t, 11 + id);
    if (!SaveJpeg(portrait, ssf / "bg" / (key + ".jpg")) || !SaveJpeg(landscape, ssf / "bg" / (key + "_h.jpg")))
      return 1;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> cards;
    Canvas back(kFaceW, kFaceH);
    DrawBack(back, t);
    cards.emplace_back("cardback.png", PngBytes(back));
    // The thumbnail shows the back, the ace of spades and the king of hearts; these two canvases
    // are kept for it, while those in the loop below last for one card each.
    Canvas ace(kFaceW, kFaceH), king(kFaceW, kFaceH);
    DrawFace(ace, t, 0, 1);
    DrawFace(king, t, 1, 13);
    for (int suit = 0; suit < 4; ++suit)
      for (int number = 1; number <= 13; ++number) {
        Canvas face(kFaceW, kFaceH);
        DrawFace(face, t, suit, number);
        cards.emplace_back(std::string(suits[suit]) + std::to_string(number) + ".png", PngBytes(face));
      }
    const std::string bundle = "cards_" + key;
    if (!WriteZip(ssf / "ab" / bundle, cards)) {
      std::fprintf(stderr, "quenby_theme_art: cannot write %s\n", bundle.c_str());
      return 1;
    }
    Canvas thumb(kThumbW, kThumbH);
    DrawThumb(thumb, t, back, ace, king);
    thumbs.emplace_back("thumb_" + key + ".png", PngBytes(thumb));
    // id runs along with the position in the list, by which ThemeManager::Item finds a theme. The
    // bundle name is the same string as the file name written above, so the two cannot drift
    // apart.
    config.ThemeItemList.push_back({id, t.nameEn, t.nameCn, key, "thumb_" + key, t.price, bundle});
    ++id;
  }
  if (!WriteZip(ssf / config.ThemeBgName, thumbs)) return 1;
  // The catalogue comes last, after the files it names; a run that fails earlier returns without
  // writing it.
  std::ofstream(ssf / "themeconfig", std::ios::binary | std::ios::trunc) << themes::PackThemeConfig(config);
  std::printf("quenby_theme_art: %d themes in %s\n", id, out.c_str());
  return 0;
}
