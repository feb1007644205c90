// Frame cost of the tween layer with a full table: 104 cards, each with a
// running move and every second card also a scale (the deal / collect worst
// case), measured for the manager's update alone and for a whole world frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

constexpr int kCards = 104;

struct Table {
  World world;
  TweenManager& tweens = *world.EmplaceService<TweenManager>();
  Timers& timers = *world.EmplaceService<Timers>();

  Table() {
    Node* page = world.CreateNode("page");
    for (int i = 0; i < kCards; ++i) {
      Node* card = page->CreateChild("card");
      // Content, face, back and shadow like the card template.
      Node* content = card->CreateChild("Content");
      content->CreateChild("face");
      content->CreateChild("back");
      card->CreateChild("shadow");
      card->SetLocalPosition({static_cast<float>(i % 10) * 100, static_cast<float>(i / 10) * -30, 0});
      tweens.MoveLocal(card, {0, 500, 0}, 0.5f + 0.01f * static_cast<float>(i % 7))
          .SetLoops(-1, LoopType::Yoyo)
          .SetUpdate(true);
      if (i % 2 == 0) tweens.ScaleX(card, 0, 0.3f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    }
    world.Tick(1 / 60.f);  // adopt the new tweens
  }
};

void BM_TweenManagerUpdate(benchmark::State& state) {
  Table t;
  for (auto _ : state) {
    t.world.GetClock().Step(1 / 60.f);
    t.tweens.Update(t.world);
  }
  state.counters["tweens"] = t.tweens.ActiveCount();
}
BENCHMARK(BM_TweenManagerUpdate)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameWithTweens(benchmark::State& state) {
  Table t;
  for (auto _ : state) t.world.Tick(1 / 60.f);
  state.counters["tweens"] = t.tweens.ActiveCount();
}
BENCHMARK(BM_WorldFrameWithTweens)->Unit(benchmark::kMicrosecond);

// A stock deal or re-layout: every card completes what it runs and starts a
// new move (the card motion pattern), then one frame runs.
void BM_RestartAllCardMoves(benchmark::State& state) {
  Table t;
  std::vector<Node*> cards;
  t.world.FindRoot("page")->Visit([&](Node& n) {
    if (n.Name() == "card") cards.push_back(&n);
  });
  for (auto _ : state) {
    for (Node* c : cards) {
      t.tweens.Complete(c);
      t.tweens.MoveLocal(c, {10, 10, 0}, 0.2f).SetUpdate(true).OnComplete([] {});
    }
    t.world.Tick(1 / 60.f);
  }
}
BENCHMARK(BM_RestartAllCardMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
