// Exercises each library of the browser build once, the way the game uses it,
// and the C++ library additions of engine/web/compat: compiled with em++
// against build-web/deps/prefix and run under node by scripts/web/check-deps.sh.
// Prints one line per library, exits 1 on a fault.
#include <zlib.h>
#include <png.h>
#include <cstdio>
#include <jpeglib.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <hb-ft.h>
#include <pugixml.hpp>
#include <zip.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <system_error>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts failed reports and not libraries, since one check can report twice; main turns it into
// the exit code.
int failures = 0;

void Report(const char* library, bool ok, const std::string& detail) {
  std::printf("%-9s %s %s\n", library, ok ? "ok  " : "FAIL", detail.c_str());
  if (!ok) ++failures;
}

void CheckZlib() {
  const std::string text(4000, 'q');
  // compressBound gives the worst case for the buffer. compress then overwrites packedSize with
  // the real length, which is what uncompress must be given.
  uLongf packedSize = compressBound(text.size());
  std::vector<Bytef> packed(packedSize);
  compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size());
  std::string back(text.size(), '\0');
  // Goes in as the room available and comes out as the number of bytes written.
  uLongf backSize = back.size();
  const int rc = uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, packed.data(), packedSize);
  Report("zlib", rc == Z_OK && back == text, std::to_string(text.size()) + " -> " + std::to_string(packedSize));
}

void CheckPng() {
  // Writes a 3x2 RGBA picture to memory and reads it back.
  const unsigned char pixels[2][12] = {{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0},
                                       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = 3;
  out.height = 2;
  out.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed; the second call writes the file. The
  // row stride of 0 means tightly packed rows, here 12 bytes.
  png_image_write_to_memory(&out, nullptr, &size, 0, pixels, 0, nullptr);
  std::vector<unsigned char> file(size);
  const bool written = png_image_write_to_memory(&out, file.data(), &size, 0, pixels, 0, nullptr);
  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  std::vector<unsigned char> back(24);
  bool read = png_image_begin_read_from_memory(&in, file.data(), size);
  // Set after the header is read, because that step fills in the file's own format; finish_read
  // converts to the one asked for here.
  in.format = PNG_FORMAT_RGBA;
  read = read && png_image_finish_read(&in, nullptr, back.data(), 0, nullptr);
  // PNG is lossless, so all 24 bytes (3 x 2 pixels of 4) must match, including the colour under
  // the fully transparent pixel.
  Report("libpng", written && read && std::memcmp(back.data(), pixels, 24) == 0,
         std::to_string(size) + " bytes, " PNG_LIBPNG_VER_STRING);
}

void CheckJpeg() {
  // A 16x8 grey ramp compressed to memory and decoded again.
  unsigned char pixels[8][16];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) pixels[y][x] = static_cast<unsigned char>(x * 16);
  jpeg_compress_struct out{};
  jpeg_error_mgr outErrors{};
  // The error manager must be set before the create call, which can already report errors. The
  // standard one ends the program on a fatal error, so such a fault gives no FAIL line.
  out.err = jpeg_std_error(&outErrors);
  jpeg_create_compress(&out);
  unsigned char* file = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates the output itself, and the caller has to free it.
  jpeg_mem_dest(&out, &file, &size);
  out.image_width = 16;
  out.image_height = 8;
  out.input_components = 1;
  out.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&out);
  jpeg_set_quality(&out, 95, TRUE);
  jpeg_start_compress(&out, TRUE);
  for (int y = 0; y < 8; ++y) {
    JSAMPROW row = pixels[y];
    jpeg_write_scanlines(&out, &row, 1);
  }
  jpeg_finish_compress(&out);
  jpeg_destroy_compress(&out);

  jpeg_decompress_struct in{};
  jpeg_error_mgr inErrors{};
  in.err = jpeg_std_error(&inErrors);
  jpeg_create_decompress(&in);
  jpeg_mem_src(&in, file, size);
  jpeg_read_header(&in, TRUE);
  jpeg_start_decompress(&in);
  int worst = 0;
  unsigned char row[16];
  while (in.output_scanline < in.output_height) {
    JSAMPROW r = row;
    // The row number is taken before reading, since jpeg_read_scanlines advances output_scanline.
    const int y = static_cast<int>(in.output_scanline);
    jpeg_read_scanlines(&in, &r, 1);
    for (int x = 0; x < 16; ++x) worst = std::max(worst, std::abs(row[x] - pixels[y][x]));
  }
  const bool sized = in.output_width == 16 && in.output_height == 8;
  jpeg_finish_decompress(&in);
  jpeg_destroy_decompress(&in);
  // Freed only now because the decoder reads straight from this memory.
  std::free(file);
  // JPEG is lossy, so a grey level may be off by up to 8 of 255; 9 fails.
  Report("libjpeg", sized && worst <= 8, std::to_string(size) + " bytes, off by " + std::to_string(worst));
}

void CheckFonts(const char* fontPath) {
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  // The chain stops at the first failure, so no later call sees a face that was not opened.
  bool ok = FT_Init_FreeType(&ft) == 0 && FT_New_Face(ft, fontPath, 0, &face) == 0 &&
            FT_Set_Pixel_Sizes(face, 0, 32) == 0;
  ok = ok && FT_Load_Char(face, 'Q', FT_LOAD_RENDER) == 0 && face->glyph->bitmap.width > 0;
  Report("freetype", ok, ok ? std::string(face->family_name) + ", Q is " +
                                  std::to_string(face->glyph->bitmap.width) + "x" +
                                  std::to_string(face->glyph->bitmap.rows) : fontPath);
  // HarfBuzz needs the opened face, so it gets no line of its own when FreeType fails.
  if (!ok) return;
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, "Quenby AV", -1, 0, -1);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned int count = 0;
  hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
  hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // The text has nine characters, space included, and each is expected to give one glyph. After
  // shaping, codepoint holds a glyph index and no longer a Unicode value, so it is compared with
  // FreeType's index for Q.
  bool shaped = count == 9 && glyphs[0].codepoint == FT_Get_Char_Index(face, 'Q');
  hb_position_t advance = 0;
  for (unsigned int i = 0; i < count; ++i) advance += positions[i].x_advance;
  shaped = shaped && advance > 0;
  // Advances are in 64ths of a pixel, so a sum of 9600 prints as 150 px.
  Report("harfbuzz", shaped, std::to_string(count) + " glyphs, " + std::to_string(advance / 64) +
                                 " px, " HB_VERSION_STRING);
  // The HarfBuzz font holds a reference to the face, so it goes before the FreeType library, which
  // releases the faces still open.
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  FT_Done_FreeType(ft);
}

void CheckPugixml() {
  pugi::xml_document doc;
  const bool parsed = doc.load_string("<records><record id=\"7\">won</record></records>");
  // A missing node or attribute gives an empty handle that reads as 0 or an empty string, so the
  // lookups can be chained without checks.
  Report("pugixml", parsed && doc.child("records").child("record").attribute("id").as_int() == 7 &&
                        std::string(doc.child("records").child("record").text().get()) == "won", "");
}

void CheckLibzip() {
  // A zip archive written to a file and read back, as the bundles are.
  const char* path = "/tmp/check.zip";
  const std::string entry = "{\"name\": \"ocean\"}";
  int error = 0;
  zip_t* out = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &error);
  bool ok = out != nullptr;
  if (ok) {
    // The last argument 0 leaves the buffer with the caller. libzip does not copy it, so entry
    // must stay alive until zip_close.
    zip_source_t* source = zip_source_buffer(out, entry.data(), entry.size(), 0);
    // The result is the index of the entry, 0 for the first one in a fresh archive. The file is
    // written by zip_close, so its result counts as well.
    ok = zip_file_add(out, "theme.json", source, ZIP_FL_OVERWRITE) == 0 && zip_close(out) == 0;
  }
  zip_t* in = ok ? zip_open(path, ZIP_RDONLY, &error) : nullptr;
  std::string back(entry.size(), '\0');
  if (in) {
    zip_file_t* file = zip_fopen(in, "theme.json", 0);
    ok = file && zip_fread(file, back.data(), back.size()) == static_cast<zip_int64_t>(back.size());
    if (file) zip_fclose(file);
    // Closes the archive without writing anything back.
    zip_discard(in);
  }
  Report("libzip", ok && back == entry, zip_libzip_version());
}

void CheckOpenssl() {
  unsigned char key[16];
  const bool random = RAND_bytes(key, sizeof key) == 1;
  const std::string text = "<profile coins=\"120\"/>";
  // Padding adds 1 to 16 bytes, so one extra block is always enough: the 22 bytes of text become
  // 32.
  std::vector<unsigned char> sealed(text.size() + 16), opened(text.size() + 16);
  int n1 = 0, n2 = 0, m1 = 0, m2 = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The last argument selects encryption with 1 and decryption with 0. Update gives 16 bytes here,
  // and Final appends the padded second block behind them.
  bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, key, 1) == 1 &&
            EVP_CipherUpdate(ctx, sealed.data(), &n1, reinterpret_cast<const unsigned char*>(text.data()),
                             text.size()) == 1 &&
            EVP_CipherFinal_ex(ctx, sealed.data() + n1, &n2) == 1;
  // The same context is set up again for the way back. Update holds the last block until Final has
  // removed its padding, so the parts are 16 and 6 bytes.
  ok = ok && EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, key, 0) == 1 &&
       EVP_CipherUpdate(ctx, opened.data(), &m1, sealed.data(), n1 + n2) == 1 &&
       EVP_CipherFinal_ex(ctx, opened.data() + m1, &m2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  ok = ok && std::string(reinterpret_cast<char*>(opened.data()), m1 + m2) == text;
  unsigned char b64[64], raw[64];
  const int encoded = EVP_EncodeBlock(b64, reinterpret_cast<const unsigned char*>("Quenby"), 6);
  // EVP_DecodeBlock counts padding as data, so the sample is six bytes long: a multiple of three
  // encodes without padding and decodes to exactly 6.
  const int decoded = EVP_DecodeBlock(raw, b64, encoded);
  ok = ok && random && std::string(reinterpret_cast<char*>(b64), encoded) == "UXVlbmJ5" && decoded == 6 &&
       std::memcmp(raw, "Quenby", 6) == 0;
  Report("openssl", ok, std::to_string(n1 + n2) + " cipher bytes, " OPENSSL_VERSION_TEXT);
}

void CheckJson() {
  bool caught = false;
  try {
    (void)nlohmann::json::parse("{\"broken\": ");
  } catch (const nlohmann::json::parse_error&) {
    // Reached only if C++ exceptions work in this build, which is tested here along with the
    // parser.
    caught = true;
  }
  const auto value = nlohmann::json::parse(R"({"deals": [1, 2, 3]})");
  Report("json", caught && value["deals"].size() == 3, "parse errors are caught");
}

// The float and double std::from_chars of engine/web/compat (the toolchain's
// C++ library has only the integer forms).
void CheckFromChars() {
  struct Case {
    const char* text;
    std::errc error;
    std::size_t used;
    double value;
  };
  // used is where parsing must stop: "-0.25e2x" ends before the x after 7 characters and "0x10"
  // after its first 0. "1e999" is consumed whole although it is out of range.
  const Case cases[] = {
      {"1.5", std::errc(), 3, 1.5},          {"-0.25e2x", std::errc(), 7, -25},
      {"7", std::errc(), 1, 7},              {".5", std::errc(), 2, 0.5},
      {"0x10", std::errc(), 1, 0},           {"inf", std::errc(), 3, INFINITY},
      {" 1", std::errc::invalid_argument, 0, -1}, {"+1", std::errc::invalid_argument, 0, -1},
      {"", std::errc::invalid_argument, 0, -1},   {"-", std::errc::invalid_argument, 0, -1},
      {"abc", std::errc::invalid_argument, 0, -1}, {"1e999", std::errc::result_out_of_range, 5, -1},
  };
  int wrong = 0;
  for (const Case& c : cases) {
    const std::string text = c.text;
    // from_chars leaves the value alone on an error, so the failing cases expect this -1 to
    // survive.
    double value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != c.error || static_cast<std::size_t>(end - text.data()) != c.used || value != c.value) {
      std::printf("  from_chars(\"%s\") gave %g after %d\n", c.text, value, static_cast<int>(end - text.data()));
      ++wrong;
    }
  }
  float f = 0;
  const std::string half = "0.5";
  const bool single = std::from_chars(half.data(), half.data() + half.size(), f).ec == std::errc() && f == 0.5f;
  Report("charconv", wrong == 0 && single, "float and double std::from_chars");
}

}  // namespace

// The checks run on after a failure, so one run shows the state of every library. The font comes
// from the first argument or a default path.
int main(int argc, char** argv) {
  CheckZlib();
  CheckPng();
  CheckJpeg();
  CheckFonts(argc > 1 ? argv[1] : "/font.ttf");
  CheckPugixml();
  CheckLibzip();
  CheckOpenssl();
  CheckJson();
  CheckFromChars();
  return failures == 0 ? 0 : 1;
}
