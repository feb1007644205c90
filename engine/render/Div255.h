#pragma once
// x / 255 rounded to nearest, for x up to 255 * 255: the division of every
// blend and tint in the software drawing code, so that they all round alike.
#include <cstdint>

namespace engine::pixels {

inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

}  // namespace engine::pixels
