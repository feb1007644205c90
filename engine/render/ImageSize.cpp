// Picture sizes read from PNG and JPEG headers without decoding.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/ImageFile.h"

namespace engine {
namespace {

unsigned Be32(const unsigned char* p) {
  return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}
unsigned Be16(const unsigned char* p) { return (unsigned(p[0]) << 8) | unsigned(p[1]); }

// The signature takes 8 bytes and the first chunk's length field 4, which puts its name at offset
// 12, the width at 16 and the height at 20. 24 bytes are therefore enough.
bool PngSize(const unsigned char* d, size_t n, int& w, int& h) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n < 24 || std::memcmp(d, sig, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  w = static_cast<int>(Be32(d + 16));
  h = static_cast<int>(Be32(d + 20));
  // A stored side of 0x80000000 or more turns negative as an int, so this test refuses it along
  // with zero.
  return w > 0 && h > 0;
}

bool JpegSize(const unsigned char* d, size_t n, int& w, int& h) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return false;
    const unsigned char marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone without a length field, so only their own two bytes are skipped.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;
      continue;
    }
    const unsigned len = Be16(d + i + 2);
    // C4, C8 and CC lie within the range of the frame headers but hold no picture size.
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
    if (sof) {
      // The marker, the length and one byte of sample precision come before the height, so the two
      // sides end at i + 9.
      if (i + 9 > n) return false;
      h = static_cast<int>(Be16(d + i + 5));
      w = static_cast<int>(Be16(d + i + 7));
      return w > 0 && h > 0;
    }
    if (len < 2) return false;
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
    // leads to the next one at 20.
    i += 2 + len;
  }
  return false;
}

}  // namespace

bool ReadImageSizeFromBytes(const unsigned char* data, size_t size, int& width, int& height) {
  if (!data) return false;
  return PngSize(data, size, width, height) || JpegSize(data, size, width, height);
}

bool ReadImageSize(const std::string& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // PNG needs 24 bytes; a JPEG's frame header may follow large metadata blocks.
  std::vector<unsigned char> buf(64 * 1024);
  in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
  // A file shorter than the buffer puts the stream in a failed state, so the byte count decides,
  // not the stream.
  const size_t n = static_cast<size_t>(in.gcount());
  if (PngSize(buf.data(), n, width, height)) return true;
  if (n >= 2 && buf[0] == 0xFF && buf[1] == 0xD8) {
    if (JpegSize(buf.data(), n, width, height)) return true;
    // Metadata larger than the first block: read the whole file.
    std::ifstream all(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(all)), std::istreambuf_iterator<char>());
    return JpegSize(bytes.data(), bytes.size(), width, height);
  }
  return false;
}

}  // namespace engine
