#pragma once
// Picture files: the size from a PNG or JPEG header without decoding, decoding to
// RGBA and writing PNG files.
#include <string>
#include <vector>

namespace engine {

// Width and height from the file's header (PNG or JPEG); false when unreadable.
bool ReadImageSize(const std::string& file, int& width, int& height);
// The same for encoded bytes in memory.
bool ReadImageSizeFromBytes(const unsigned char* data, size_t size, int& width, int& height);
// Decodes a picture file (PNG, JPEG, ...) to straight-alpha RGBA, rows top to bottom.
bool DecodeImageFile(const std::string& file, std::vector<unsigned char>& rgba, int& width,
                     int& height);
bool DecodeImageBytes(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba,
                      int& width, int& height);
// Writes RGBA pixels (rows top to bottom) as a PNG file.
bool WritePng(const std::string& file, const unsigned char* rgba, int width, int height);

}  // namespace engine
