// One frame of a full table at 720 x 1280: 104 card pictures, each with a
// running tween. Update is the world's tick (components, tweens, timers);
// draw is the scene drawn by the software SDL renderer offscreen (what the
// window uses by default) and by the null renderer (headless).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/screen/Screen.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

constexpr int kWidth = 720, kHeight = 1280;
const char* kSuits[] = {"spade", "heart", "club", "diamond"};

// Each benchmark makes its own table before its timed loop, so neither the set-up nor the loading
// here is counted.
struct Table {
  World world;
  Table() {
    world.EmplaceService<Screen>()->SetSize(kWidth, kHeight);
    world.EmplaceService<PointerInput>(world);
    world.EmplaceService<TweenManager>();
    world.EmplaceService<Timers>();
    auto* res = world.EmplaceService<Resources>(QUENBY_RESOURCE_DIR);
    Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<CanvasScaler>();
    Node* bg = canvas->CreateChild("Background");
    bg->FillParent();
    bg->AddComponent<Image>(res->GetSprite("Textures/GameScreen/background_0"));
    Node* table = canvas->CreateChild("Table");
    table->SetSizeDelta({720, 1280});
    auto& tweens = world.Service<TweenManager>();
    const SpritePtr back = res->GetSprite("Textures/GameScreen/GamePage_Verandole/bg_cardback_0");
    for (int i = 0; i < 104; ++i) {
      // Ten cards to a row: card 103 lands in column 3 of row 10, the short last row.
      const int column = i % 10, row = i / 10;
      Node* card = table->CreateChild("Card" + std::to_string(i));
      card->SetSizeDelta({66, 95});
      card->SetLocalPosition({-315.f + 70 * column, 470.f - 25 * row, 0});
      // 4 and 13 share no factor, so the 104 cards run through all 52 faces twice. Card 50, the
      // first one shown face up, is card_club12.
      const std::string face = std::string("Textures/GameScreen/Card/card_") + kSuits[i % 4] +
                               std::to_string(i % 13 + 1);
      card->AddComponent<Image>(row < 5 ? back : res->GetSprite(face));
      // The endless back-and-forth loop keeps every card moving however many iterations the
      // benchmark chooses; a tween that ended would make later frames cheaper. One leg of 2 s
      // lasts 120 ticks of 1/60 s.
      tweens.MoveLocal(card, {-315.f + 70 * column, 300.f - 25 * row, 0}, 2.f)
          .SetLoops(-1, LoopType::Yoyo)
          .SetUpdate(true);
    }
    // A tick of zero length gets first-tick work done before timing starts, without moving the
    // tweens on.
    world.Tick(0);
  }
};

void BM_FrameUpdate(benchmark::State& state) {
  Table t;
  for (auto _ : state) t.world.Tick(1.f / 60.f);
  state.counters["tweens"] = t.world.Service<TweenManager>().ActiveCount();
}
// Five repetitions are run and only their summary, such as mean and deviation, is printed.
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameDrawSoftware(benchmark::State& state) {
  Table t;
  auto renderer = SdlRenderer::Offscreen(kWidth, kHeight);
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  SceneDrawer drawer(*renderer);
  drawer.DrawFrame(t.world, Color::White());  // decodes the pictures once
  // The world is not ticked between frames, so the same picture is drawn each time and only
  // drawing is measured.
  for (auto _ : state) drawer.DrawFrame(t.world, Color::White());
  state.counters["drawCalls"] = renderer->DrawCallsLastFrame();
}
BENCHMARK(BM_FrameDrawSoftware)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Goes through the same SceneDrawer as the software run, so the gap between the two results shows
// what the renderer itself costs.
void BM_FrameDrawNull(benchmark::State& state) {
  Table t;
  NullRenderer renderer(kWidth, kHeight);
  SceneDrawer drawer(renderer);
  for (auto _ : state) drawer.DrawFrame(t.world, Color::White());
}
BENCHMARK(BM_FrameDrawNull)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
