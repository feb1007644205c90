// The game table under load: a frame of a table in mid-game (update and draw
// at 720 x 1280), saving on pause with 200 undo records, continuing from the
// store, and random games played by the bot.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/FreshPlayer.h"
#include "engine/core/World.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/screen/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "game/DeviceIndicators.h"
#include "game/GameBot.h"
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

using game::NewGamePage;

// A world with the page, a game dealt and two stock deals made.
struct Table {
  // The store must outlive everything that uses it: members are destroyed only after the
  // destructor body, which by then has dropped the driver, the world and the global store pointer.
  std::unique_ptr<engine::PreferenceStore> store;
  std::unique_ptr<engine::World> world;
  NewGamePage* page = nullptr;
  std::unique_ptr<game::GameDriver> driver;

  explicit Table(std::unique_ptr<engine::PreferenceStore> s = engine::MakeMemoryPreferenceStore()) : store(std::move(s)) {
    auto& setting = bench::UseFreshPlayer(store.get());
    // Both settings are fixed before the world and its services exist, so nothing built below sees
    // other values.
    setting.Version128 = true;
    setting.IsRated = true;
    world = std::make_unique<engine::World>();
    game::EnsureGameServices(*world, QUENBY_RESOURCE_DIR);
    world->Service<engine::Screen>().SetSize(720, 1280);
    // A fixed seed, set before the page is built and the first game is dealt, keeps the work alike
    // from run to run.
    game::SeedGameRandom(*world, 99);
    page = game::BuildGameScene(*world);
    driver = std::make_unique<game::GameDriver>(*world);
    driver->Wait(0.5f);
  }
  // The driver was built on the world and goes first. The world follows while the store is still
  // in place, and the global pointer is cleared before the store itself is freed.
  ~Table() {
    driver.reset();
    world.reset();
    profile::ProfileStorage::Use(nullptr);
  }
  // Kept out of the constructor so that BM_EmptyTableDraw can measure the page with no game dealt.
  // The waits let game time pass after the deal and after each stock deal, so the next step does
  // not start on top of the last one.
  void MidGame() {
    page->NewRandomGame(false);
    driver->Wait(2.2f);
    std::string err;
    driver->Stock(err);
    driver->Wait(0.6f);
    driver->Stock(err);
    driver->Wait(0.6f);
  }
  // 54 cards in motion (long moves that stay running).
  void StartMotions() {
    // Counts over all columns together: once 54 cards are moving, the loops run on without
    // starting more.
    int n = 0;
    for (auto& col : page->DealCardsTotalList)
      for (game::PokerCard* c : col)
        if (n < 54) {
          // The third argument is the move's time. At 1/60 s a tick, 1e5 s takes 6,000,000 ticks,
          // so the moves do not finish while frames are being measured and each frame carries the
          // same load.
          c->MoveTo(c->CurrentPosition() + engine::Vec3(0, 1, 0), -1000, 1e5f, 0, true, -1);
          ++n;
        }
  }
};

void BM_TableFrameUpdate(benchmark::State& state) {
  Table t;
  t.MidGame();
  t.StartMotions();
  for (auto _ : state) t.world->Tick(1.f / 60.f);
  // Read after the loop, so the counter shows how many tweens were still running at the end of the
  // measurement.
  state.counters["tweens"] = t.world->Service<engine::TweenManager>().ActiveCount();
}
BENCHMARK(BM_TableFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_TableFrameDraw(benchmark::State& state) {
  Table t;
  t.MidGame();
  t.StartMotions();
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  engine::SceneDrawer drawer(*renderer);
  drawer.DrawFrame(*t.world, {0, 0, 0, 1});  // pictures decoded once
  for (auto _ : state) drawer.DrawFrame(*t.world, {0, 0, 0, 1});
  state.counters["graphics"] = drawer.GraphicsDrawn();
}
BENCHMARK(BM_TableFrameDraw)->Unit(benchmark::kMillisecond);

// The page without cards: bars, texts, places and background.
void BM_EmptyTableDraw(benchmark::State& state) {
  Table t;
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine::SceneDrawer drawer(*renderer);
  drawer.DrawFrame(*t.world, {0, 0, 0, 1});
  for (auto _ : state) drawer.DrawFrame(*t.world, {0, 0, 0, 1});
  state.counters["graphics"] = drawer.GraphicsDrawn();
}
BENCHMARK(BM_EmptyTableDraw)->Unit(benchmark::kMillisecond);

// Removes the file left by an earlier call, so each table opens on an empty store. Removing a file
// that does not exist is no error here.
std::string TempStorePath(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / "quenby-table-bench";
  std::filesystem::create_directories(dir);
  const auto path = dir / name;
  std::filesystem::remove(path);
  return path.string();
}

void BM_SaveOnPause200UndoSteps(benchmark::State& state) {
  Table t(engine::OpenSqlitePreferenceStore(TempStorePath("save.sqlite")));
  // The game may have recorded steps of its own by now, so the loop below tops the list up to 200
  // instead of adding 200.
  t.MidGame();
  while (t.page->StepActions.size() < 200) t.page->StepActions.push_back(game::UserStepAction(3, 7, 2, true));
  for (auto _ : state) t.page->SaveAllRecords();
}
BENCHMARK(BM_SaveOnPause200UndoSteps)->Unit(benchmark::kMillisecond);

void BM_ContinueFromStore(benchmark::State& state) {
  Table t(engine::OpenSqlitePreferenceStore(TempStorePath("continue.sqlite")));
  t.MidGame();
  while (t.page->StepActions.size() < 200) t.page->StepActions.push_back(game::UserStepAction(-2, -1, 10, false));
  // Saved once, outside the timing. Each iteration then drops the GameData instance, so StartGame
  // has to work from the stored record, and the time covers that, one tick and one drawn frame.
  t.page->SaveAllRecords();
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  engine::SceneDrawer drawer(*renderer);
  for (auto _ : state) {
    profile::GameData::ResetInstance();  // read the record from the store again
    t.page->StartGame(false);
    t.world->Tick(1.f / 60.f);
    drawer.DrawFrame(*t.world, {0, 0, 0, 1});
  }
}
BENCHMARK(BM_ContinueFromStore)->Unit(benchmark::kMillisecond);

// 10 000 random games through pointer events, the 104-card check after
// every step; reported as games per second.
void BM_BotGames(benchmark::State& state) {
  Table t;
  // This driver replaces waiting by plain ticks of 0.05 s, three times a 1/60 s frame: 20 frames
  // advance the game by 1 s. Nothing is drawn, so the figure is game logic alone.
  game::GameDriver fast(*t.world, [&t](int frames) {
    for (int i = 0; i < frames; ++i) t.world->Tick(0.05f);
  });
  game::GameBot bot(fast, 4242);
  int failures = 0;
  for (auto _ : state) {
    const game::BotReport r = bot.Play(1, 40);
    if (!r.failure.empty()) {
      ++failures;
      // SkipWithError does not leave the loop by itself, hence the break. The first failed game
      // ends the run with its message.
      state.SkipWithError(r.failure.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  // kIsRate divides the count by the run's time: one iteration is one game, so 100 iterations in 2
  // s show as 50.
  state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["failures"] = failures;
}
BENCHMARK(BM_BotGames)->Iterations(10000)->Unit(benchmark::kMillisecond);

}  // namespace
