// The game table on its own: the program's window (or headless command mode)
// with the main scene made of the game page only. For looking at the table
// and scripting it while the rest of the program is elsewhere.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameScene.h"
#include "profile/ProfileStorage.h"

namespace {
class Loader : public engine::Component {
 public:
  void Start() override { GetWorld()->LoadScene("NewMain"); }
};
}  // namespace

int main(int argc, char** argv) {
  engine::MillisecondsSinceLaunch();
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::LaunchOptions options;
  std::string error;
  if (!engine::ParseLaunchOptions(args, options, error)) {
    std::fprintf(stderr, "quenby-table: %s\n%s", error.c_str(), engine::LaunchUsage().c_str());
    return 2;
  }
  engine::Application app(options, engine::ExecutableDir());
  app.Start();
  std::filesystem::create_directories(app.DataDir());
  auto store = engine::OpenSqlitePreferenceStore(profile::ProfileStorage::PreferenceFilePath(app.DataDir()));
  profile::ProfileStorage::Use(store.get());
  engine::World& world = app.GetWorld();
  world.RegisterScene("Boot", [](engine::World& w) { w.CreateNode("Boot")->AddComponent<Loader>(); });
  world.RegisterScene("NewMain", [](engine::World& w) { game::BuildGameScene(w); });
  const int code = app.Run("Boot");
  store->Flush();
  profile::ProfileStorage::Use(nullptr);
  return code;
}
