// Costs of the themes: reading the catalogue, loading a theme's card bundle
// (53 pictures decoded) and decoding a background, as a choice in the theme
// list does them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/CommonSetting.h"
#include "profile/ProfileStorage.h"
#include "themes/ThemeConfig.h"
#include "themes/ThemeManager.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(QUENBY_RESOURCE_DIR) / "themes" / "Android" / "ssf";

// Binary mode keeps the packed bytes unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A manager over a data folder that holds the packaged themes' files.
struct ThemeWorld {
  ThemeWorld() {
    store = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store.get());
    // Reset after the new store is in place, so the settings are next read from it and not carried
    // over from an earlier benchmark.
    profile::CommonSetting::ResetInstance();
    dir = fs::temp_directory_path() / ("quenby-theme-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The manager works on a copy in the temporary folder, so the packaged files stay untouched.
    // The catalogue changes its name on the way, from themeconfig to ThemeConfig.
    fs::copy(kContent / "bg", dir / "bg", fs::copy_options::recursive);
    fs::copy(kContent / "ab", dir / "ab", fs::copy_options::recursive);
    fs::copy_file(kContent / "themeconfig", dir / "ThemeConfig");
    world = std::make_unique<engine::World>();
    manager = world->CreateNode("Themes")->AddComponent<themes::ThemeManager>();
    // The folder, the picture permission and the orientation are all set before the first Tick, so
    // the manager has them when its first frame runs.
    manager->SaveDataPath = dir.string();
    manager->AllowPictures();
    manager->IsLandscape = [] { return false; };
    world->Tick(1.f / 60);
  }
  // The world takes the manager with it before the settings, the store pointer and the data folder
  // go.
  ~ThemeWorld() {
    world.reset();
    profile::CommonSetting::ResetInstance();
    profile::ProfileStorage::Use(nullptr);
    fs::remove_all(dir);
  }
  std::unique_ptr<engine::PreferenceStore> store;
  fs::path dir;
  std::unique_ptr<engine::World> world;
  themes::ThemeManager* manager = nullptr;
};

void BM_ReadThemeCatalogue(benchmark::State& state) {
  const std::string packed = ReadFile(kContent / "themeconfig");
  for (auto _ : state) benchmark::DoNotOptimize(themes::UnpackThemeConfig(packed));
}
BENCHMARK(BM_ReadThemeCatalogue);

void BM_LoadCardBundle(benchmark::State& state) {
  ThemeWorld w;
  int index = 0;
  for (auto _ : state) {
    // Alternates 1, 0, 1, 0, so each iteration asks for another theme than the one before and
    // cannot be answered by the bundle just loaded.
    index = 1 - index;
    profile::CommonSetting::Instance().ThemeIndex = index;
    w.manager->InitCardBundle(index);
    benchmark::DoNotOptimize(w.manager->GetCardFace("Heart12"));
  }
  state.SetLabel("53 pictures of 184 x 264");
}
BENCHMARK(BM_LoadCardBundle)->Unit(benchmark::kMillisecond);

void BM_DecodeBackground(benchmark::State& state) {
  ThemeWorld w;
  int index = 0;
  for (auto _ : state) {
    // Alternates as in BM_LoadCardBundle, so the same background is never asked for twice in a
    // row.
    index = 1 - index;
    benchmark::DoNotOptimize(w.manager->GetBackground(index));
  }
  state.SetLabel("720 x 1280 JPEG");
}
BENCHMARK(BM_DecodeBackground)->Unit(benchmark::kMillisecond);

}  // namespace
