// Picture decoding and PNG writing for the browser build: libpng for PNG,
// libjpeg for JPEG (theme backgrounds), both on the calling thread (the page
// has no worker threads; the files are in memory already).
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

#if __has_include(<jpeglib.h>)
#include <jpeglib.h>
#define QUENBY_HAS_JPEG 1
#endif

namespace engine {
namespace {

// The length test comes first because the signature check reads eight bytes.
bool IsPng(const unsigned char* d, size_t n) { return n >= 8 && png_sig_cmp(d, 0, 8) == 0; }
bool IsJpeg(const unsigned char* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

// Uses libpng's simplified API in two steps: the first reads the header into image, the second
// decodes the pixels. The output arguments are written only after both succeed.
bool DecodePng(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba, int& w, int& h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    Log::Warning(std::string("Picture: PNG not readable: ") + image.message);
    return false;
  }
  // Must precede the size computation, which depends on the format. libpng converts other layouts
  // to four bytes a pixel, so a 3 x 2 picture needs 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> out(PNG_IMAGE_SIZE(image));
  // Row stride 0 means tightly packed rows, top row first.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    Log::Warning(std::string("Picture: PNG not decodable: ") + image.message);
    png_image_free(&image);
    return false;
  }
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  rgba = std::move(out);
  return w > 0 && h > 0;
}

#ifdef QUENBY_HAS_JPEG
// libjpeg reports a broken file by calling error_exit, which must not return:
// it throws, and the decoder's C frames unwind without needing cleanup.
struct JpegFailure {};

void JpegFail(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  info->err->format_message(info, message);
  Log::Warning(std::string("Picture: JPEG not decodable: ") + message);
  throw JpegFailure{};
}

// Decodes row by row into a local buffer, so a failure on the way leaves the caller's rgba, w and
// h untouched.
bool DecodeJpeg(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba, int& w, int& h) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  // Replaces the default handler, which would end the program; set before the decompressor is
  // created, since creation can already report errors.
  error.error_exit = JpegFail;
  jpeg_create_decompress(&info);
  try {
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Goes between reading the header, which picks a default colour space, and starting the
    // decompression, which fixes the output layout. JPEG has no alpha, so the library fills that
    // byte as opaque.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    std::vector<unsigned char> out(static_cast<size_t>(width) * height * 4);
    while (info.output_scanline < info.output_height) {
      // The library advances output_scanline as it delivers rows; at width 10, scanline 2 starts
      // at byte 80.
      JSAMPROW row = out.data() + static_cast<size_t>(info.output_scanline) * width * 4;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    w = width;
    h = height;
    rgba = std::move(out);
  } catch (const JpegFailure&) {
    // Needed on this path as well as the normal one, to release the memory libjpeg holds for info.
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_destroy_decompress(&info);
  return w > 0 && h > 0;
}
#endif

}  // namespace

// Chooses the decoder by the leading bytes, so a file's extension plays no part.
bool DecodeImageBytes(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba, int& width,
                      int& height) {
  if (!data || size == 0) return false;
  if (IsPng(data, size)) return DecodePng(data, size, rgba, width, height);
#ifdef QUENBY_HAS_JPEG
  if (IsJpeg(data, size)) return DecodeJpeg(data, size, rgba, width, height);
#else
  if (IsJpeg(data, size)) {
    Log::Warning("Picture: this build decodes no JPEG");
    return false;
  }
#endif
  Log::Warning("Picture: neither PNG nor JPEG");
  return false;
}

bool DecodeImageFile(const std::string& file, std::vector<unsigned char>& rgba, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file arrives here with size 0 and is refused without a log line, as is a file that
  // does not open.
  return DecodeImageBytes(bytes.data(), bytes.size(), rgba, width, height);
}

// Expects width * height * 4 bytes in tightly packed rows, top row first, which is why
// SaveScreenshot flips GL's rows before calling it.
bool WritePng(const std::string& file, const unsigned char* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, file.c_str(), 0, rgba, 0, nullptr) != 0;
  if (!ok) Log::Warning("Picture: cannot write " + file + ": " + image.message);
  return ok;
}

}  // namespace engine
