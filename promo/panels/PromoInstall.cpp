#include "promo/panels/PromoInstall.h"

#include <optional>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "promo/ads/AdHelper.h"
#include "promo/ads/AdServices.h"
#include "promo/ads/NativeAdManager.h"
#include "promo/ads/VideoAdHelper.h"
#include "promo/analytics/Analytics.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/BuyCoinPanel.h"
#include "promo/panels/FullAdPanel.h"
#include "promo/panels/MoreGameDisplay.h"
#include "promo/panels/MoreGamePanel.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "shell/ShellBoot.h"
#include "shell/localization/LanguageService.h"
#include "shell/panels/QuitPanel.h"

namespace promo {

namespace {

// The entry on the quit panel's promotion card, for its click.
struct QuitPromotion : engine::WorldService {
  std::optional<MoreGameItem> item;
};

std::optional<MoreGameItem>& QuitPanelItem(engine::World& world) {
  auto* q = world.FindService<QuitPromotion>();
  if (!q) q = world.EmplaceService<QuitPromotion>();
  return q->item;
}

// The quit panel's promotion card: an entry of kind 1, always one.
void FillQuitPromotion(engine::World& world, engine::Node* root) {
  auto* panel = root ? root->GetComponent<shell::QuitPanel>() : nullptr;
  engine::Node* promo = root ? root->Find("Fit/prize/Promotion") : nullptr;
  MoreGameManager* m = MoreGameManager::Instance();
  QuitPanelItem(world).reset();
  if (!panel || !promo || !m) return;
  std::optional<MoreGameItem> item = m->GetRandomMoreGameItem(1, true);
  if (!item) return;
  const MoreGameDisplay d = DescribeMoreGame(world, *item);
  if (panel->IconImage) panel->IconImage->SetSprite(d.icon);
  if (panel->NameText) panel->NameText->SetText(d.name);
  if (panel->DescText) panel->DescText->SetText(d.desc);
  QuitPanelItem(world) = item;
  promo->SetActive(true);
}

}  // namespace

void RegisterPromoTemplates(engine::World& world) {
  auto& templates = engine::Templates::Of(world);
  templates.Register(MoreGamePanel::kPath, MoreGamePanel::BuildTemplate);
  templates.Register(FullAdPanel::kPath, FullAdPanel::BuildTemplate);
  templates.Register(BuyCoinPanel::kPath, BuyCoinPanel::BuildTemplate);
  templates.Register(shell::QuitPanel::kPath, [](engine::World& w, engine::Node* parent) {
    engine::Node* root = shell::QuitPanel::BuildTemplate(w, parent);
    FillQuitPromotion(w, root);
    return root;
  });
  if (auto* res = world.FindService<engine::Resources>())
    if (!res->HasSpriteDirectory("Moregame")) res->RegisterSpriteDirectory("Moregame", "Textures/Moregame");
}

void WireShellCalls(engine::World& world) {
  engine::World* w = &world;
  AdServices& services = AdServices::Of(world);
  services.SetRewardFlag(std::make_unique<FunctionCoinRewardFlag>(
      [] {
        shell::AppGameRoot* root = shell::AppGameRoot::Instance();
        return root && root->GetFreeCoin;
      },
      [](bool on) {
        if (shell::AppGameRoot* root = shell::AppGameRoot::Instance()) root->GetFreeCoin = on;
      }));
  AdServices* ads = &services;
  shell::PromoWiring& wire = shell::PromoCalls::Wire();
  wire.isFullScreenAdShowing = [ads] {
    AdHelper* h = AdHelper::Instance();
    return (h && h->IsFullVisible()) || ads->Network().IsShowing();
  };
  wire.fullScreenAdBackKey = [ads] {
    if (AdHelper* h = AdHelper::Instance()) h->OnBackKey();
    ads->Network().OnBackKey();
  };
  wire.refreshFullAd = [](int placement) {
    AdHelper* h = AdHelper::Instance();
    return h && h->RefreshFullAd(placement);
  };
  wire.showRewardAdVideo = [] {
    AdHelper* h = AdHelper::Instance();
    return h && h->ShowRewardAdVideo();
  };
  wire.rewardAdHasReady = [] {
    AdHelper* h = AdHelper::Instance();
    return h && h->RewardAdHasReady();
  };
  wire.isVideoAdAvailable = [] {
    VideoAdHelper* v = VideoAdHelper::Instance();
    return v && v->IsVideoAdAvailable();
  };
  wire.playVideoAd = [] {
    VideoAdHelper* v = VideoAdHelper::Instance();
    return v && v->PlayVideoAd();
  };
  wire.videoAdEnable = [] {
    VideoAdHelper* v = VideoAdHelper::Instance();
    return v && v->videoAdEnable;
  };
  wire.setVideoAdEnable = [](bool on) {
    if (VideoAdHelper* v = VideoAdHelper::Instance()) v->videoAdEnable = on;
  };
  wire.loadBannerAd = [](bool show) {
    if (AdHelper* h = AdHelper::Instance()) h->LoadBannerAd(show, AdPosition::Bottom);
  };
  wire.nativeAdLoaded = [] {
    NativeAdManager* n = NativeAdManager::Instance();
    return n && n->IsLoaded();
  };
  wire.setAdsMuted = [ads](bool muted) { ads->SetMuted(muted); };
  wire.analyticsInit = [w] {
    if (auto* app = w->FindService<engine::AppInfo>()) Analytics::Instance().Initialize(app->DataFolder());
  };
  wire.logEvent = [](const std::string& name) { Analytics::Instance().LogEvent(name); };
  wire.logEventValue = [](const std::string& name, int value) { Analytics::Instance().LogEvent(name, value); };
  wire.moreGameOnClick = [w](const std::string& tag) {
    MoreGameManager* m = MoreGameManager::Instance();
    if (!m) return;
    const std::optional<MoreGameItem>& item = QuitPanelItem(*w);
    m->OnClick(item ? &*item : nullptr, tag);
  };
  wire.moreGameOnClose = [] {
    if (MoreGameManager* m = MoreGameManager::Instance()) m->OnClose();
  };
}

void BuildPromoObjects(engine::World& world) {
  engine::Node* node = world.FindRoot("PromoServices");
  if (!node) {
    node = world.CreateNode("PromoServices");
    world.DontDestroyOnLoad(node);
  }
  if (!AdHelper::Instance()) node->AddComponent<AdHelper>();
  if (!VideoAdHelper::Instance()) node->AddComponent<VideoAdHelper>();
  if (!NativeAdManager::Instance()) node->AddComponent<NativeAdManager>();
  if (!MoreGameManager::Instance()) {
    auto* m = node->AddComponent<MoreGameManager>();
    m->IsAppInstalled = [](const std::string& package) { return game::AppGameHelper::CheckAppInstalled(package); };
    m->LanguageName = [] { return shell::LanguageService::Instance().Language().Name; };
    m->IsAmazon = [] { return shell::AppGameRoot::AmazonPlatform; };
  }
}

void InstallPromo(engine::World& world) {
  RegisterPromoTemplates(world);
  WireShellCalls(world);
  world.RegisterScene(shell::kBootScene, [](engine::World& w) {
    // The ad and catalogue objects first: the root's start-up may ask for them.
    BuildPromoObjects(w);
    shell::BuildBootScene(w, true);
  });
}

}  // namespace promo
