// Frame cost of every win celebration: the real game page on a won table,
// the celebration played from its start to its end one frame of 1/60 s at a
// time, each frame updated (the world's tick) and drawn by the software SDL
// renderer offscreen (what the window uses by default) at 720 x 1280 and
// 1280 x 720. Each frame's processor time (update + draw, this thread) is
// measured; the counters give its mean, median, 99th percentile and maximum
// in milliseconds, and the frame count. The goal is no frame over 4 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "bench/FreshPlayer.h"
#include "celebrations/BaseWinAnimation.h"
#include "celebrations/WinAnimations.h"
#include "engine/core/World.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/screen/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "game/DeviceIndicators.h"
#include "game/GameDriver.h"
#include "game/GameScene.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace {

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The page with a won table whose celebration `number` has just started (the
// frame it started in updated, not yet drawn). The table is drawn in the
// frames before, as the window draws them, so that the renderer holds what it
// holds when a player's celebration starts (every card's picture decoded,
// copies at the table's sizes).
struct WonTable {
  std::unique_ptr<engine::PreferenceStore> store = engine::MakeMemoryPreferenceStore();
  std::unique_ptr<engine::World> world;
  game::NewGamePage* page = nullptr;
  celebrations::BaseWinAnimation* animation = nullptr;

  WonTable(int number, int width, int height, engine::SceneDrawer& drawer) {
    auto& setting = bench::UseFreshPlayer(store.get());
    setting.WinAnimation = true;
    setting.ScreenOrientation = 0;
    world = std::make_unique<engine::World>();
    game::EnsureGameServices(*world, QUENBY_RESOURCE_DIR);
    world->Service<engine::Screen>().SetSize(width, height);
    game::SeedGameRandom(*world, 7 + number);
    page = game::BuildGameScene(*world);
    celebrations::InstallCelebrations(*world);
    game::GameDriver driver(*world);
    driver.Wait(0.5f);
    page->NewRandomGame(false);
    driver.Wait(2.5f);
    page->OnTestWinAnimation();
    driver.Wait(1.2f);
    // A won game has shown every card's face on the table: each picture is
    // decoded and has its table-sized copies (made a share a frame) before
    // the celebration. The removed runs show only their top cards; drawn
    // without updates, which would hide the others again.
    std::vector<std::pair<bool, bool>> was;
    for (game::PokerCard* card : page->CollectionCardsList_1) {
      was.emplace_back(card->IsBack(), card->GetNode()->ActiveSelf());
      card->SetIsBack(false);
      card->GetNode()->SetActive(true);
    }
    for (int i = 0; i < 12; ++i) drawer.DrawFrame(*world, engine::Color::White());
    for (size_t i = 0; i < was.size(); ++i) {
      page->CollectionCardsList_1[i]->SetIsBack(was[i].first);
      page->CollectionCardsList_1[i]->GetNode()->SetActive(was[i].second);
    }
    celebrations::SetNextWinAnimation(number);
    page->CheckIsWin();
    for (int i = 0; i < 90; ++i) {
      driver.Frames(1);
      if ((animation = celebrations::CurrentWinAnimation(*page))) break;
      drawer.DrawFrame(*world, engine::Color::White());
    }
  }
  ~WonTable() {
    world.reset();
    game::NewGamePage::Hooks() = {};
    profile::ProfileStorage::Use(nullptr);
  }
};

// Under callgrind with QUENBY_CALLGRIND_FRAMES set, the counts of each frame
// are dumped on their own (instructions per frame, a figure that does not
// depend on the machine's load).
void DumpFrame() {
#ifdef CALLGRIND_DUMP_STATS
  CALLGRIND_DUMP_STATS;
#endif
}

void BM_Celebration(benchmark::State& state) {
  const bool dumpFrames = std::getenv("QUENBY_CALLGRIND_FRAMES") != nullptr;
  // QUENBY_FRAME_SHOTS=DIR saves every 30th frame (and the first ten) as
  // DIR/<celebration>-<orientation>-<frame>.png, to compare pictures drawn
  // before and after a change to the renderer; QUENBY_FRAME_SHOTS_EVERY=N
  // saves every Nth frame instead of every 30th.
  const char* shots = std::getenv("QUENBY_FRAME_SHOTS");
  const char* every = std::getenv("QUENBY_FRAME_SHOTS_EVERY");
  const size_t shotEvery = every && std::atoi(every) > 0 ? static_cast<size_t>(std::atoi(every)) : 30;
  const int number = static_cast<int>(state.range(0));
  const bool landscape = state.range(1) != 0;
  const int w = landscape ? 1280 : 720, h = landscape ? 720 : 1280;
  auto renderer = engine::SdlRenderer::Offscreen(w, h);
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  std::vector<double> frames;
  double updateSum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneDrawer drawer(*renderer);
    auto table = std::make_unique<WonTable>(number, w, h, drawer);
    if (!table->animation) {
      state.SkipWithError("the celebration did not start");
      return;
    }
    engine::Weak<celebrations::BaseWinAnimation> alive(table->animation);
    state.ResumeTiming();
    if (dumpFrames) DumpFrame();  // the set-up apart
    // From the celebration's first frame (its update done in the set-up)
    // until its end, then one second of the hidden table.
    int after = 60;
    while (after > 0 && frames.size() < 60 * 120) {
      const double t0 = ThreadSeconds();
      if (!frames.empty()) table->world->Tick(1.f / 60.f);
      updateSum += ThreadSeconds() - t0;
      drawer.DrawFrame(*table->world, engine::Color::White());
      frames.push_back(ThreadSeconds() - t0);
      if (dumpFrames) DumpFrame();
      if (shots && (frames.size() % shotEvery == 1 % shotEvery || frames.size() <= 10)) {
        state.PauseTiming();
        renderer->SaveScreenshot(std::string(shots) + "/" + celebrations::WinAnimationName(number) +
                                 (landscape ? "-landscape-" : "-portrait-") + std::to_string(frames.size() - 1) + ".png");
        state.ResumeTiming();
      }
      celebrations::BaseWinAnimation* a = alive.Get();
      if (!a || a->effectEnd) --after;
    }
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double f : frames) sum += f;
  const auto at = [&](double q) { return sorted.empty() ? 0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["mean_ms"] = frames.empty() ? 0 : 1e3 * sum / frames.size();
  state.counters["update_ms"] = frames.empty() ? 0 : 1e3 * updateSum / frames.size();
  state.counters["median_ms"] = 1e3 * at(0.5);
  state.counters["p99_ms"] = 1e3 * at(0.99);
  state.counters["max_ms"] = 1e3 * (sorted.empty() ? 0 : sorted.back());
  state.counters["over4ms"] = static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 0.004; }));
  const std::string label = std::string(celebrations::WinAnimationName(number)) + (landscape ? " landscape" : " portrait");
  state.SetLabel(label);
  // QUENBY_FRAME_TRACE=DIR writes each frame's time (ms, one a line) to
  // DIR/<celebration>-<orientation>.txt.
  if (const char* dir = std::getenv("QUENBY_FRAME_TRACE")) {
    std::ofstream trace(std::string(dir) + "/" + celebrations::WinAnimationName(number) +
                        (landscape ? "-landscape.txt" : "-portrait.txt"));
    for (double f : frames) trace << 1e3 * f << "\n";
  }
}

void Celebrations(benchmark::internal::Benchmark* b) {
  for (int n = 0; n < celebrations::kWinAnimationCount; ++n)
    for (int landscape = 0; landscape < 2; ++landscape) b->Args({n, landscape});
}
BENCHMARK(BM_Celebration)->Apply(Celebrations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
