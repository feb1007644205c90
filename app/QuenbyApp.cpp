#include "app/QuenbyApp.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/demo/DemoTable.h"
#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#if QUENBY_WITH_PROFILE
#include "profile/ProfileStorage.h"
#include "profile/Security.h"
#endif
#if QUENBY_WITH_GAME
#include "engine/platform/BuildSettings.h"
#include "engine/resources/Resources.h"
#include "game/GameScene.h"
#include "game/windeal/WinDealServers.h"
#endif
#if QUENBY_WITH_SHELL
#include "shell/ShellBoot.h"
#endif
#if QUENBY_WITH_PROMO_PANELS
#include "promo/panels/PromoInstall.h"
#endif
#if QUENBY_WITH_THEMES
#include "themes/ThemeInstall.h"
#endif
#if QUENBY_WITH_DAILY
#include "daily/DailyInstall.h"
#endif
#if QUENBY_WITH_CELEBRATIONS
#include "celebrations/WinAnimations.h"
#endif

namespace quenby {

namespace {

// The boot scene's only job for now: go on to the main scene.
class BootLoader : public engine::Component {
 public:
  void Start() override { GetWorld()->LoadScene(kMainScene); }
};

// Takes "--celebrate N" (or "--celebrate=N") out of the arguments: a won
// table that plays celebration N once the game page has started. -1 when
// absent; false (with `error`) when N is not a number 0..14.
bool TakeCelebrateOption(std::vector<std::string>& args, int& number, std::string& error) {
  number = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    size_t count = 0;
    if (args[i] == "--celebrate") {
      if (i + 1 >= args.size()) {
        error = "--celebrate expects a number 0..14";
        return false;
      }
      value = args[i + 1];
      count = 2;
    } else if (args[i].rfind("--celebrate=", 0) == 0) {
      value = args[i].substr(12);
      count = 1;
    } else {
      continue;
    }
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != 0 || n < 0 || n > 14) {
      error = "--celebrate expects a number 0..14, got '" + value + "'";
      return false;
    }
    number = static_cast<int>(n);
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i + count));
    --i;
  }
  return true;
}

constexpr const char* kKeysHelp =
    "\n"
    "Keys: arrows choose a column and a card, Enter lifts and drops, Space deals,\n"
    "Ctrl+Z undoes, H hints, W asks whether the game is still winnable, N starts a\n"
    "new game, Escape goes back. See quenby(6) for the data folder and its files.\n";
constexpr const char* kCelebrateUsage =
    "  --celebrate N            deal a won table and play win celebration N (0..14)\n";

}  // namespace

void RegisterDemoScenes(engine::World& world) {
  world.RegisterScene(kBootScene, [](engine::World& w) { w.CreateNode("Boot")->AddComponent<BootLoader>(); });
  world.RegisterScene(kMainScene, [](engine::World& w) { BuildDemoTable(w); });
}

// The game's scenes: the shell's boot scene (persistent root, back key, start-up
// bookkeeping) and main scene (the game page with its panels), with advertising
// and cross-promotion on top. Without the shell the table runs on its own.
const char* RegisterScenes(engine::Application& app) {
  engine::World& world = app.GetWorld();
  RegisterDemoScenes(world);
#if QUENBY_WITH_GAME
  // The winnable-deal servers of the build settings (by default the packaged deal tree).
  if (auto* settings = world.FindService<engine::BuildSettings>())
    if (auto* resources = world.FindService<engine::Resources>())
      game::ApplyDealServerSettings(*settings, resources->Root());
  world.RegisterScene(kMainScene, [](engine::World& w) { game::BuildGameScene(w); });
#endif
#if QUENBY_WITH_SHELL
  shell::InstallShell(app);
#if QUENBY_WITH_PROMO_PANELS
  promo::InstallPromo(world);
#endif
#if QUENBY_WITH_THEMES
  themes::InstallThemes(world);
#endif
#if QUENBY_WITH_DAILY
  // After the other installers: it wraps the boot scene they registered.
  daily::InstallDaily(world, !app.Options().headless);
#endif
  return shell::kBootScene;
#else
  return kBootScene;
#endif
}

int RunQuenby(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::LaunchOptions options;
  std::string error;
  int celebrate = -1;
  if (!TakeCelebrateOption(args, celebrate, error) || !engine::ParseLaunchOptions(args, options, error)) {
    std::fprintf(stderr, "quenby: %s\nTry 'quenby --help' for more information.\n", error.c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(engine::LaunchUsage().c_str(), stdout);
    std::fputs(kCelebrateUsage, stdout);
    std::fputs(kKeysHelp, stdout);
    return 0;
  }
  if (options.showVersion) {
    std::printf("quenby %s\n", QUENBY_VERSION);
    return 0;
  }
  // The command mode speaks JSON on standard output; the log stays on standard error.
  engine::Application app(options, engine::ExecutableDir());
#if QUENBY_WITH_PROFILE
  // The first record is read while the boot scene is made.
  if (!options.headless) app.BesideStart(profile::Security::Prepare);
#endif
  app.Start();
#if QUENBY_WITH_PROFILE
  // The stored records live in the preference store of the data folder.
  profile::ProfileStorage::Use(&app.Preferences());
#endif
  const char* firstScene = kBootScene;
  if (options.demo)
    RegisterDemoScenes(app.GetWorld());
  else
    firstScene = RegisterScenes(app);
#if QUENBY_WITH_CELEBRATIONS
  if (!options.demo) {
    celebrations::InstallCelebrations(app.GetWorld());
    if (celebrate >= 0) celebrations::PlayOnStart(app.GetWorld(), celebrate);
  }
#else
  (void)celebrate;
#endif
  const int status = app.Run(firstScene);
#if QUENBY_WITH_PROFILE
  profile::ProfileStorage::Use(nullptr);
#endif
  return status;
}

}  // namespace quenby
