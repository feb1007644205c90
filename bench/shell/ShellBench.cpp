// Opening a panel (template instantiated, shown, one frame updated and drawn)
// and loading the language files at start.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/ProfileStorage.h"
#include "shell/ShellBoot.h"
#include "shell/localization/LanguageService.h"
#include "shell/popup/PanelComponent.h"
#include "shell/ui/PanelStyle.h"

namespace {

// One headless program with the shell, booted into the main scene.
struct ShellProgram {
  ShellProgram(int w, int h) {
    dataDir = std::filesystem::temp_directory_path() / ("quenby-shell-bench-" + std::to_string(::getpid()));
    engine::LaunchOptions options;
    options.headless = true;
    options.width = w;
    options.height = h;
    options.language = "English";
    options.dataDir = dataDir.string();
    options.resourceDir = QUENBY_RESOURCE_DIR;
    app = std::make_unique<engine::Application>(options, "");
    app->Start();
    shell::InstallShell(*app);
    store = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store.get());
    app->GetWorld().LoadSceneNow(shell::kBootScene);
    app->Advance(60);
    app->Commands().Execute("click NewPlayerPanel 2");
    app->Advance(180);
  }
  ~ShellProgram() {
    app.reset();
    profile::ProfileStorage::Use(nullptr);
    std::filesystem::remove_all(dataDir);
  }
  std::filesystem::path dataDir;
  std::unique_ptr<engine::PreferenceStore> store;
  std::unique_ptr<engine::Application> app;
};

// The shell's singletons allow one program per process: landscape runs turn it.
ShellProgram& Program(bool portrait) {
  static ShellProgram p(720, 1280);
  if (portrait) p.app->Resize(720, 1280);
  else p.app->Resize(1280, 720);
  p.app->Advance(30);
  return p;
}

void OpenPanel(benchmark::State& state, const char* path, bool portrait) {
  ShellProgram& program = Program(portrait);
  engine::World& world = program.app->GetWorld();
  auto& templates = engine::Templates::Of(world);
  for (auto _ : state) {
    engine::Node* panel = templates.Instantiate(path);
    program.app->Advance(1);  // starts (shows) it, lays it out and draws the first frame
    benchmark::DoNotOptimize(panel);
    state.PauseTiming();
    if (panel) panel->Destroy();
    world.FlushDestroyed();
    program.app->Advance(1);
    state.ResumeTiming();
  }
}

#define PANEL_BENCH(Name, Path)                                                           \
  void BM_Open##Name##Portrait(benchmark::State& s) { OpenPanel(s, Path, true); }         \
  void BM_Open##Name##Landscape(benchmark::State& s) { OpenPanel(s, Path, false); }       \
  BENCHMARK(BM_Open##Name##Portrait)->Unit(benchmark::kMillisecond);                      \
  BENCHMARK(BM_Open##Name##Landscape)->Unit(benchmark::kMillisecond);

PANEL_BENCH(Settings, "Prefabs/SettingPanelWSA")
PANEL_BENCH(Statistics, "Prefabs/StatisticsPanel")
PANEL_BENCH(Win, "Prefabs/WinPanel")
PANEL_BENCH(GameOver, "Prefabs/GameOverPanel")
PANEL_BENCH(Rules, "Prefabs/RulesPanel")
PANEL_BENCH(Help, "Prefabs/HelpPanel")
PANEL_BENCH(Privacy, "Prefabs/PrivacyPolicyPanel")
PANEL_BENCH(Quit, "Prefabs/QuitPanel")
PANEL_BENCH(RateUs, "Prefabs/RateUsPanel")
PANEL_BENCH(NewPlayer, "Prefabs/NewPlayerPanel")
PANEL_BENCH(OldPlayer, "Prefabs/OldPlayerPanel")
PANEL_BENCH(Loading, "Prefabs/LoadingPanel")
PANEL_BENCH(Alert, "Prefabs/AlertPanel")

// The whole frame of the main scene without a new panel, for comparison.
void BM_MainSceneFrame(benchmark::State& state) {
  ShellProgram& program = Program(true);
  for (auto _ : state) program.app->Advance(1);
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMillisecond);

void BM_LanguageFilesLoad(benchmark::State& state, const char* language) {
  for (auto _ : state) {
    shell::LanguageService service(QUENBY_RESOURCE_DIR, language);
    benchmark::DoNotOptimize(service.AllKeyDictionary.size());
  }
}
BENCHMARK_CAPTURE(BM_LanguageFilesLoad, English, "English")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LanguageFilesLoad, Chinese, "Chinese")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LanguageFilesLoad, Russian, "Russian")->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The first opening of a panel draws the rounded pictures of its sizes (cached
// after): the sheet's shadow, a row band, a button; each iteration a new size.
void BM_RoundedPictureFirstDraw(benchmark::State& state) {
  using shell::style::Rounded;
  const Rounded kind = static_cast<Rounded>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  int grow = 0;
  for (auto _ : state) benchmark::DoNotOptimize(shell::style::RoundedSprite(kind, w + (++grow) % 2000, h));
}
BENCHMARK(BM_RoundedPictureFirstDraw)
    ->Args({static_cast<int>(shell::style::Rounded::Shadow), 700, 1180})
    ->Args({static_cast<int>(shell::style::Rounded::Fill), 680, 74})
    ->Args({static_cast<int>(shell::style::Rounded::Outline), 440, 88})
    ->Unit(benchmark::kMillisecond);
}  // namespace
