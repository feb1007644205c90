// The smooth turned-picture sampler alone, at each level this machine has:
// a card-sized picture (opaque inside, a see-through rounded rim) drawn
// turned and magnified onto a 1280 x 720 target, the kind of drawing the end
// of a zooming celebration is made of. Counters: nanoseconds a drawn pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/AffineQuad.h"

namespace {

using engine::affine::Level;

constexpr int kW = 1280, kH = 720, kCardW = 184, kCardH = 264;

std::vector<std::uint32_t> Card() {
  std::vector<std::uint32_t> px(static_cast<size_t>(kCardW) * kCardH);
  const float r = 14;
  for (int y = 0; y < kCardH; ++y)
    for (int x = 0; x < kCardW; ++x) {
      // Distance into the rounded rectangle, for an edge a texel wide.
      const float cx = std::clamp(x + 0.5f, r, kCardW - r), cy = std::clamp(y + 0.5f, r, kCardH - r);
      const float in = r - std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      const auto a = static_cast<std::uint32_t>(std::clamp(in, 0.f, 1.f) * 255);
      const std::uint32_t c = (x / 23 + y / 31) % 2 ? 0xF4F0E8u : 0xC02030u;
      px[static_cast<size_t>(y) * kCardW + x] = (a << 24) | c;
    }
  return px;
}

void BM_SmoothTurnedPicture(benchmark::State& state) {
  const auto level = static_cast<Level>(state.range(0));
  const float scale = static_cast<float>(state.range(1)) / 2;
  if (level > engine::affine::BestLevel()) {
    state.SkipWithError("this processor lacks the level");
    return;
  }
  const std::vector<std::uint32_t> card = Card();
  std::vector<std::uint32_t> target(static_cast<size_t>(kW) * kH, 0xFF204030u);
  const engine::affine::Picture picture{card.data(), kCardW, kCardW, kCardH};
  const float rad = 0.37f, co = std::cos(rad) * scale, si = std::sin(rad) * scale;
  const float ox = kW / 2.f - (kCardW / 2.f) * co + (kCardH / 2.f) * si;
  const float oy = kH / 2.f - (kCardW / 2.f) * si - (kCardH / 2.f) * co;
  const engine::affine::Mapping mapping(picture, ox, oy, co, si, -si, co);
  const engine::affine::Target into{target.data(), kW, 0, 0, kW, kH};
  int x0, y0, x1, y1;
  if (!mapping.Bounds(into, x0, y0, x1, y1)) {
    state.SkipWithError("nothing to draw");
    return;
  }
  std::int64_t pixels = 0;
  for (auto _ : state) {
    for (int y = y0; y < y1; ++y) {
      int a, b;
      if (!mapping.Columns(y, 0, kCardW, 0, kCardH, a, b)) continue;
      a = std::max(a - 1, x0);
      b = std::min(b + 1, x1);
      mapping.DrawRow(into, y, a, b, true, level);
      pixels += b - a;
    }
    benchmark::DoNotOptimize(target.data());
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(pixels),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["pixels"] = static_cast<double>(pixels) / static_cast<double>(state.iterations());
}
// Scales 1.5 and 4 (the second number is twice the scale).
BENCHMARK(BM_SmoothTurnedPicture)
    ->ArgsProduct({{static_cast<int>(Level::Plain), static_cast<int>(Level::Sse2), static_cast<int>(Level::Avx2)},
                   {3, 8}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
