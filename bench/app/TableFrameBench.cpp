// Frames of the real game at 720 x 1280, as the window draws them: the world's
// tick, the scene recorded, and the recorded frame shown on a software surface
// that keeps its pixels (so only what changed is redrawn). Cases: a run
// carried by the pointer, the stock deal (the ten cards flying and turning),
// the welcome panel waiting with its pulsing button behind, and the table at
// rest (nothing to show). "redrawn_px" is the area redrawn per frame.
// Under callgrind the drag and deal cases count only their measured frames:
//   valgrind --tool=callgrind --collect-atstart=no quenby_app_bench --benchmark_filter=StockDeal
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/QuenbyApp.h"
#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/app/FrameRecorder.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlRenderer.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 720, kH = 1280;
constexpr engine::Color kClear = engine::Color::Rgb255(95, 175, 55);

class Game {
 public:
  explicit Game(bool dealt) : dir_(fs::temp_directory_path() / ("quenby-frame-bench-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    // The stored records are process-wide: each case starts as a first run.
    profile::GameData::ResetInstance();
    profile::PlayerData::ResetInstance();
    profile::CommonSetting::ResetInstance();
    engine::LaunchOptions o;
    o.headless = o.commands = true;
    o.width = kW;
    o.height = kH;
    o.dataDir = dir_.string();
    o.resourceDir = QUENBY_RESOURCE_DIR;
    app_ = std::make_unique<engine::Application>(o, "");
    app_->Start();
    surface_ = engine::SdlRenderer::Offscreen(kW, kH);
    recorder_ = std::make_unique<engine::FrameRecorder>(*surface_);
    drawer_ = std::make_unique<engine::SceneDrawer>(*recorder_);
    app_->GetWorld().LoadSceneNow(quenby::RegisterScenes(*app_));
    Frames(90);
    if (dealt) {
      // The guided first deal, then the program started again on it: a
      // continued game, as most starts are.
      Run("click NewPlayerPanel 2");
      Frames(200);
      Run("restart-app");
      Frames(120);
    }
  }
  ~Game() {
    drawer_.reset();
    recorder_.reset();
    app_.reset();
    surface_.reset();
    fs::remove_all(dir_);
  }
  bool Ok() const { return surface_ != nullptr; }
  void Run(const std::string& line) { app_->Commands().Execute(line); }
  // One window frame: tick, record, show what changed.
  void Frame() {
    // As the command mode does: a request still on its worker thread is
    // answered first, so every run sees the same frames.
    if (auto* http = app_->GetWorld().FindService<engine::HttpClient>(); http && http->Pending() > 0)
      http->WaitUntilIdle(30);
    app_->GetWorld().Tick(1.f / 60.f);
    drawer_->DrawFrame(app_->GetWorld(), kClear);
    if (!recorder_->ChangedSinceShown()) return;
    recorder_->Show();
    ++shown_;
    if (recorder_->LastDamage().empty()) {
      ++whole_;
      redrawn_ += static_cast<double>(kW) * kH;
    } else {
      for (const engine::Rect& r : recorder_->LastDamage()) redrawn_ += static_cast<double>(r.w) * r.h;
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Report(benchmark::State& state, double frames) {
    state.counters["shown_per_frame"] = frames > 0 ? shown_ / frames : 0;
    state.counters["redrawn_px"] = shown_ > 0 ? redrawn_ / shown_ : 0;
    state.counters["whole_per_frame"] = frames > 0 ? whole_ / frames : 0;
  }
  void ResetCounts() { shown_ = 0, whole_ = 0, redrawn_ = 0; }

 private:
  fs::path dir_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<engine::SdlRenderer> surface_;
  std::unique_ptr<engine::FrameRecorder> recorder_;
  std::unique_ptr<engine::SceneDrawer> drawer_;
  int shown_ = 0, whole_ = 0;
  double redrawn_ = 0;
};

void BM_DragFrame(benchmark::State& state) {
  Game g(true);
  if (!g.Ok()) return state.SkipWithError("no software renderer");
  g.Run("press 40 290");
  g.Frame();
  g.ResetCounts();
  int i = 0;
  for (auto _ : state) {
    ++i;
    const int step = i % 60 < 30 ? i % 30 : 30 - i % 30;  // back and forth
    g.Run("move " + std::to_string(40 + step * 9) + " " + std::to_string(290 + step * 14));
    CALLGRIND_TOGGLE_COLLECT;
    g.Frame();
    CALLGRIND_TOGGLE_COLLECT;
  }
  g.Report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

void BM_StockDealFrame(benchmark::State& state) {
  Game g(true);
  if (!g.Ok()) return state.SkipWithError("no software renderer");
  constexpr int kDealFrames = 70;
  for (auto _ : state) {
    state.PauseTiming();
    g.Run("stock");
    g.ResetCounts();
    state.ResumeTiming();
    CALLGRIND_TOGGLE_COLLECT;
    g.Frames(kDealFrames);
    CALLGRIND_TOGGLE_COLLECT;
    state.PauseTiming();
    g.Report(state, kDealFrames);
    g.Run("undo");
    g.Frames(80);
    state.ResumeTiming();
  }
  state.counters["frames"] = kDealFrames;
  state.counters["ms_per_frame"] = benchmark::Counter(kDealFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_StockDealFrame)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_WelcomePanelFrame(benchmark::State& state) {
  Game g(false);
  if (!g.Ok()) return state.SkipWithError("no software renderer");
  g.ResetCounts();
  for (auto _ : state) g.Frame();
  g.Report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WelcomePanelFrame)->Unit(benchmark::kMicrosecond);

void BM_RestingTableFrame(benchmark::State& state) {
  Game g(true);
  if (!g.Ok()) return state.SkipWithError("no software renderer");
  g.ResetCounts();
  for (auto _ : state) g.Frame();
  g.Report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RestingTableFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
