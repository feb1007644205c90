#pragma once
// The eight-pixel (AVX2) row of the smooth turned-picture sampler. Its file
// is compiled for that instruction set alone (function by function), and
// AffineQuad takes it only when the processor has it; elsewhere (another
// processor, the browser build) this header declares nothing to call.
#include <cstddef>
#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define QUENBY_AFFINE_AVX2 1
#else
#define QUENBY_AFFINE_AVX2 0
#endif

namespace engine::affine::wide {

// `count` pixels of a row, out[0..count), sampled at 16.16 texel points
// s + k * stepS, t + k * stepT (pixel centres), as the one-pixel path does;
// points outside the picture are left alone.
struct Run {
  const std::uint32_t* pixels;
  std::ptrdiff_t stride;  // in pixels, at most 32767
  int width, height;      // height at most 32767
  std::int32_t s, t, stepS, stepT;
  std::uint32_t* out;
  int count;  // at least 8
};

#if QUENBY_AFFINE_AVX2
bool HasAvx2();
// Between the four texels around each point, the picture's outer texels
// repeated at its edges.
void SmoothRowAvx2(const Run& run);
#endif

}  // namespace engine::affine::wide
