// Draws the cross-promotion pictures at build time: the built-in entries'
// icons and promotional pictures into the packaged resources, and the example
// catalogue's pictures for the test bundle. Also turns a catalogue text around
// (the form in which the server sends it).
//
//   quenby_promo_art --resources DIR --bundle DIR
//   quenby_promo_art --reverse IN OUT
//   quenby_promo_art --zip OUT DIR
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "promo/moregame/MoreGameItem.h"

namespace {

struct Art {
  const char* file;   // picture name without extension
  const char* title;  // drawn on the picture
  const char* mark;   // one or two letters on the icon
  // Gradient end colours as 0xRRGGBB; bottom also colours the text on the poster's button.
  unsigned top, bottom;
};

// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0x3A7BD5 gives 58, 123 and 213, each divided by
// 255.
void Rgb(cairo_t* cr, unsigned c, double a = 1) {
  cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, a);
}

// Only builds the path; the caller fills or strokes it. The four quarter arcs run clockwise from
// the top right corner, and cairo joins each arc to the one before with a straight line, which
// forms the sides.
void Rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without a new sub-path, a current point left by earlier drawing would be joined to the first
  // arc by a stray line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Background(cairo_t* cr, const Art& a, double w, double h, double radius) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, ((a.top >> 16) & 255) / 255.0, ((a.top >> 8) & 255) / 255.0, (a.top & 255) / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, ((a.bottom >> 16) & 255) / 255.0, ((a.bottom >> 8) & 255) / 255.0,
                                   (a.bottom & 255) / 255.0);
  Rounded(cr, 0, 0, w, h, radius);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this gives up only ours.
  cairo_pattern_destroy(g);
}

// A fanned trio of cards, the family mark of our card games.
void Cards(cairo_t* cr, double cx, double cy, double s) {
  // The outer cards move 0.28 s sideways, sit 0.05 s lower and tilt by 0.22 radians, about 12.6
  // degrees. The right one is drawn last and lies on top.
  for (int i = -1; i <= 1; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx + i * s * 0.28, cy + std::abs(i) * s * 0.05);
    cairo_rotate(cr, i * 0.22);
    Rounded(cr, -s * 0.32, -s * 0.45, s * 0.64, s * 0.9, s * 0.08);
    Rgb(cr, 0xFFFFFF);
    // Keeps the path, so the stroke below can outline the same card.
    cairo_fill_preserve(cr);
    Rgb(cr, 0x333333, 0.5);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// Centres the inked box of the text, not its advance width. The bearings lead from the text origin
// to the top left of the ink, so they are subtracted as well.
void Centered(cairo_t* cr, const char* text, double cx, double cy, double size, unsigned color, double maxWidth = 1e9) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Shrinks in proportion: text 500 wide at size 44 with a limit of 358.4 is set at about 31.5. It
  // is measured again because the first extents belong to the old size.
  if (e.width > maxWidth) {
    cairo_set_font_size(cr, size * maxWidth / e.width);
    cairo_text_extents(cr, text, &e);
  }
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  Rgb(cr, color);
  cairo_show_text(cr, text);
}

bool Save(cairo_surface_t* s, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  if (cairo_surface_write_to_png(s, path.string().c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "quenby_promo_art: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

bool Icon(const Art& a, const std::filesystem::path& path) {
  const int n = 192;
  // A new image surface starts fully transparent, so the corners outside the rounded background
  // stay see-through.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n);
  cairo_t* cr = cairo_create(s);
  Background(cr, a, n, n, 36);
  Cards(cr, n / 2.0, n * 0.44, n * 0.42);
  Centered(cr, a.mark, n / 2.0, n * 0.82, 40, 0xFFFFFF);
  cairo_destroy(cr);
  const bool ok = Save(s, path);
  cairo_surface_destroy(s);
  return ok;
}

bool Poster(const Art& a, const std::filesystem::path& path) {
  const int w = 640, h = 360;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  Background(cr, a, w, h, 28);
  Cards(cr, w * 0.2, h * 0.5, h * 0.5);
  Centered(cr, a.title, w * 0.66, h * 0.42, 44, 0xFFFFFF, w * 0.56);
  // The button runs from 320 to 524.8, so its middle is the 0.66 w on which both texts are
  // centred. Radius 28 is half its height, which gives it round ends.
  Rounded(cr, w * 0.5, h * 0.62, w * 0.32, 56, 28);
  Rgb(cr, 0xFFFFFF, 0.92);
  cairo_fill(cr);
  Centered(cr, "Play free", w * 0.66, h * 0.62 + 28, 28, a.bottom);
  cairo_destroy(cr);
  const bool ok = Save(s, path);
  cairo_surface_destroy(s);
  return ok;
}

// The built-in entries (packaged) and the example catalogue (test bundle).
const Art kBuiltIn[] = {
    {"tarnwell", "Tarnwell Cells", "TC", 0x3A7BD5, 0x1D3E7A},
    {"brackenfold", "Brackenfold", "BP", 0x7BB661, 0x2F6B2A},
};
const Art kExample[] = {
    {"hollowmere", "Hollowmere", "HM", 0xB0569E, 0x4E1F5C},
    {"cindervale", "Cindervale", "CV", 0xE07B39, 0x8A2E12},
    {"tarnwell", "Tarnwell Cells", "TC", 0x3A7BD5, 0x1D3E7A},
};

// A zip of the files in `dir` (sorted, stored without compression): the
// bundle the configuration host serves.
uint32_t Crc32(const std::string& data) {
  // Starts with all bits set and is inverted at the end, as the zip format's CRC-32 requires;
  // empty data gives 0.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    // The bracket 0 - (crc & 1) is all ones for a set low bit and zero otherwise, so the
    // polynomial is mixed in only when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes the low byte first whatever the host's byte order, as zip fields need: 0x0021 goes out as
// 21 00.
void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 255);
  out += static_cast<char>((v >> 8) & 255);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Builds the whole archive in memory. Each file adds a local header and its data to zip and a
// matching directory record to central, which follows the last file and is closed by the end
// record. Returns a process exit status, 0 for success.
int Zip(const std::string& out, const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory iteration has no fixed order; sorting lets the same files give the same archive.
  std::sort(files.begin(), files.end());
  std::string zip, central;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    const std::string data = body.str();
    const std::string name = f.filename().string();
    const uint32_t crc = Crc32(data);
    // Taken before the local header is added, because the directory record must point at that
    // header. If the first file has an 8-byte name and 100 bytes of data, it takes 30 + 8 + 100,
    // so the second starts at 138.
    const uint32_t offset = static_cast<uint32_t>(zip.size());
    Put32(zip, 0x04034b50);
    // The date is fixed, not read from the file, so unchanged inputs give unchanged bytes. 0x21 is
    // month 1 shifted left by 5 plus day 1, with the year counted from 1980.
    Put16(zip, 20); Put16(zip, 0); Put16(zip, 0); Put16(zip, 0); Put16(zip, 0x21);  // version, flags, stored, 1980-01-01
    // The packed and unpacked sizes are the same because the data is stored as it is.
    Put32(zip, crc); Put32(zip, data.size()); Put32(zip, data.size());
    Put16(zip, name.size()); Put16(zip, 0);
    zip += name;
    zip += data;
    Put32(central, 0x02014b50);
    Put16(central, 20); Put16(central, 20); Put16(central, 0); Put16(central, 0); Put16(central, 0); Put16(central, 0x21);
    Put32(central, crc); Put32(central, data.size()); Put32(central, data.size());
    Put16(central, name.size()); Put16(central, 0); Put16(central, 0); Put16(central, 0); Put16(central, 0);
    Put32(central, 0); Put32(central, offset);
    central += name;
  }
  // Must be read before central is appended, while the size of zip is still where the directory
  // will start.
  const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
  zip += central;
  Put32(zip, 0x06054b50);
  // Both disk numbers are 0, and the entry count appears twice: for this disk and in total.
  Put16(zip, 0); Put16(zip, 0); Put16(zip, files.size()); Put16(zip, files.size());
  Put32(zip, central.size()); Put32(zip, centralOffset); Put16(zip, 0);
  fs::create_directories(fs::path(out).parent_path());
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o << zip;
  return o ? 0 : 1;
}

int Reverse(const std::string& in, const std::string& out) {
  std::ifstream f(in, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "quenby_promo_art: cannot read %s\n", in.c_str());
    return 1;
  }
  // The input is read whole before the output is opened and truncated, so IN and OUT may name the
  // same file.
  std::ostringstream text;
  text << f.rdbuf();
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o << promo::ReverseText(text.str());
  return o ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--reverse") return Reverse(args[1], args[2]);
  if (args.size() == 3 && args[0] == "--zip") return Zip(args[1], args[2]);
  std::string resources, bundle;
  // Arguments are taken as option and value pairs; an unknown option is passed over together with
  // its value.
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--resources") resources = args[i + 1];
    else if (args[i] == "--bundle") bundle = args[i + 1];
  }
  if (resources.empty() && bundle.empty()) {
    std::fprintf(stderr, "usage: quenby_promo_art --resources DIR --bundle DIR | --reverse IN OUT\n");
    return 2;
  }
  bool ok = true;
  namespace fs = std::filesystem;
  if (!resources.empty())
    for (const Art& a : kBuiltIn) {
      // Unlike &&, &= still makes the call after an earlier failure, so one bad picture does not
      // stop the others but does turn the exit status to 1.
      ok &= Icon(a, fs::path(resources) / "Textures/Moregame" / ("moregame_" + std::string(a.file) + ".png"));
      ok &= Poster(a, fs::path(resources) / "Textures/RecommendGame" / ("recommend_" + std::string(a.file) + ".png"));
    }
  if (!bundle.empty())
    for (const Art& a : kExample) {
      ok &= Icon(a, fs::path(bundle) / ("icon_" + std::string(a.file) + ".png"));
      ok &= Poster(a, fs::path(bundle) / ("ad_" + std::string(a.file) + ".png"));
    }
  return ok ? 0 : 1;
}
