// The game through the shell with the simulated ad service, to see the whole
// ad flow: a banner, an interstitial (closable after 5 s) and a rewarded video
// (5 s, then 50 coins). With --headless --shots DIR it plays the tour by itself
// and writes a screenshot of each step; in a window the same tour runs while
// the game stays playable.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/BuildSettings.h"
#include "profile/CommonSetting.h"
#include "profile/ProfileStorage.h"
#include "promo/ads/AdHelper.h"
#include "promo/ads/AdSettings.h"
#include "promo/panels/FullAdPanel.h"
#include "promo/panels/MoreGamePanel.h"
#include "promo/panels/PromoInstall.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "shell/ShellBoot.h"

namespace {

// Banner at 1 s, interstitial at 3 s, a coin video two seconds after the
// interstitial has gone.
class AdTour : public engine::Component {
 public:
  void Update() override {
    t_ += GetWorld()->GetClock().UnscaledDeltaTime();
    promo::AdHelper* ads = promo::AdHelper::Instance();
    if (!ads) return;
    if (step_ == 0 && t_ > 1) {
      ads->LoadBannerAd(true);
      ++step_;
    } else if (step_ == 1 && t_ > 3) {
      if (ads->RefreshFullAd(1)) ++step_;
    } else if (step_ == 2 && !ads->IsFullVisible()) {
      closedAt_ = t_;
      ++step_;
    } else if (step_ == 3 && t_ > closedAt_ + 2) {
      if (auto* root = shell::AppGameRoot::Instance(); root && root->PlayFreeCoinVideo()) ++step_;
    }
  }

 private:
  float t_ = 0, closedAt_ = 0;
  int step_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  engine::MillisecondsSinceLaunch();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string shots;
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--shots") {
      shots = args[i + 1];
      args.erase(args.begin() + i, args.begin() + i + 2);
      break;
    }
  engine::LaunchOptions options;
  std::string error;
  if (!engine::ParseLaunchOptions(args, options, error)) {
    std::fprintf(stderr, "quenby_promo_demo: %s\n%s", error.c_str(), engine::LaunchUsage().c_str());
    return 2;
  }
  engine::Application app(options, engine::ExecutableDir());
  app.Start();
  shell::InstallShell(app);
  engine::World& world = app.GetWorld();
  if (auto* settings = world.FindService<engine::BuildSettings>())
    settings->Set(promo::AdSettings::kAdProvider, "simulated");
  promo::InstallPromo(world);
  if (shots.empty()) {
    engine::Node* tour = world.CreateNode("AdTour");
    world.DontDestroyOnLoad(tour);
    tour->AddComponent<AdTour>();
    const int status = app.Run(shell::kBootScene);
    profile::ProfileStorage::Use(nullptr);
    return status;
  }
  world.LoadSceneNow(shell::kBootScene);
  app.Advance(90);
  auto shot = [&](const char* name) {
    std::string err;
    const std::string path = shots + "/" + name + ".png";
    if (!app.Screenshot(path, err)) std::fprintf(stderr, "screenshot %s failed: %s\n", path.c_str(), err.c_str());
    else std::printf("wrote %s\n", path.c_str());
  };
  promo::AdHelper* ads = promo::AdHelper::Instance();
  if (!ads) return 1;
  ads->LoadBannerAd(true);
  app.Advance(60);
  shot("1-banner");
  std::printf("interstitial shown: %d\n", ads->RefreshFullAd(1));
  app.Advance(60);
  shot("2-interstitial");
  app.Advance(300);
  ads->OnBackKey();
  app.Advance(60);
  std::printf("interstitial still up: %d\n", ads->IsFullVisible());
  const long long before = profile::CommonSetting::Instance().Coin;
  shell::AppGameRoot* root = shell::AppGameRoot::Instance();
  std::printf("coin video started: %d\n", root && root->PlayFreeCoinVideo());
  app.Advance(120);
  shot("3-rewarded-video");
  app.Advance(200);
  shot("4-rewarded-done");
  shell::PromoCalls::FullScreenAdBackKey();  // as the back key would
  app.Advance(30);
  std::printf("coins %lld -> %lld\n", before, static_cast<long long>(profile::CommonSetting::Instance().Coin));
  ads->LoadBannerAd(false);
  engine::Node* more = shell::BasePopupPanel::OpenPanel(world, promo::MoreGamePanel::kPath);
  app.Advance(30);
  shot("5-more-games");
  if (auto* panel = more ? more->GetComponent<promo::MoreGamePanel>() : nullptr) panel->Hide();
  app.Advance(5);
  std::printf("recommendation shown: %d\n", promo::FullAdPanel::ShowRecommandAd(world));
  app.Advance(30);
  shot("6-recommendation");
  profile::ProfileStorage::Use(nullptr);
  return 0;
}
