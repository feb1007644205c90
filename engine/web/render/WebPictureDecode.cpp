// Picture decoding for bundles in the browser build: the web picture decoder
// (libpng, libjpeg) from memory.
#include "engine/bundle/ResourceBundle.h"
#include "engine/render/ImageFile.h"

namespace engine {

bool DecodePictureBytes(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  out = {};
  int w = 0, h = 0;
  if (!DecodeImageBytes(data, size, out.rgba, w, h)) {
    out = {};
    return false;
  }
  out.width = w;
  out.height = h;
  return true;
}

}  // namespace engine
