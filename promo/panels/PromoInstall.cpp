/*
 * Connects the promotion layer to the shell: panel templates, the PromoCalls functions and a boot
 * scene. Most shell calls look up their helper's Instance() when they run, so they can be wired
 * before the boot scene creates the helpers and answer false or do nothing until then. The
 * promotions drawn for the quit and new-game panels are kept in a world service, where a later
 * click finds them by its tag. InstallPromo runs the registration and wiring at once, and the
 * persistent objects are made when the boot scene is built.
 */
#include "promo/panels/PromoInstall.h"

#include <optional>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "promo/ads/AdHelper.h"
#include "promo/ads/AdServices.h"
#include "promo/ads/NativeAdItem.h"
#include "promo/ads/NativeAdManager.h"
#include "promo/ads/VideoAdHelper.h"
#include "promo/analytics/Analytics.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/BuyCoinPanel.h"
#include "promo/panels/FullAdPanel.h"
#include "promo/panels/LocalAdElement.h"
#include "promo/panels/MoreGameDisplay.h"
#include "promo/panels/MoreGamePanel.h"
#include "promo/panels/NativeAdView.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "shell/ShellBoot.h"
#include "shell/localization/LanguageService.h"
#include "shell/panels/QuitPanel.h"

namespace promo {

namespace {

// The entries on the quit panel's card and the new-game panel's small
// promotion, for their clicks.
struct QuitPromotion : engine::WorldService {
  // Empty while the quit card has no entry; a click then passes a null entry on.
  std::optional<MoreGameItem> item;
  std::optional<MoreGameItem> newGameItem;
};

// Creates the service on first use, so readers and writers share one record per world without a
// set-up step.
QuitPromotion& Promotions(engine::World& world) {
  auto* q = world.FindService<QuitPromotion>();
  if (!q) q = world.EmplaceService<QuitPromotion>();
  return *q;
}

std::optional<MoreGameItem>& QuitPanelItem(engine::World& world) { return Promotions(world).item; }

// The new-game panel's promotion. The portrait card takes a recommendation
// card of kind 1; the landscape slot an entry of kind 0: a catalogue entry
// shows its icon and short description, otherwise a built-in entry drawn
// uniformly shows its icon and the "UI" text Name + "ShortDesc".
bool FillNewGamePromotion(engine::World& world, engine::Node* card, engine::Image* icon, engine::Text* text) {
  MoreGameManager* m = MoreGameManager::Instance();
  if (!m) return false;
  if (card) {
    auto* element = card->GetComponentInChildren<LocalAdElement>(true);
    if (!element) element = LocalAdElement::Build(card, {0, 0}, card->Size());
    // This path returns the element's own result and leaves the stored newGameItem as it was.
    return element && element->Refresh(false);
  }
  std::optional<MoreGameItem> item = m->GetRandomMoreGameItem(0, false);
  std::string desc;
  if (item && !item->IsBuiltIn()) {
    desc = m->GetMoreGameItemShortDescText(*item);
  } else {
    const auto& builtIn = m->LocalAds();
    if (builtIn.empty()) return false;
    int pick = 0;
    // The upper bound has to be exclusive for pick to be a valid index: three entries give 0 to 2.
    // Without a Random service the first entry is taken.
    if (auto* rng = world.FindService<engine::Random>()) pick = rng->Range(0, static_cast<int>(builtIn.size()));
    item = builtIn[static_cast<std::size_t>(pick)];
    desc = shell::LanguageService::Instance().GetTextFromFile("UI", item->Name + "ShortDesc", item->Name, {});
  }
  const MoreGameDisplay d = DescribeMoreGame(world, *item);
  if (icon) icon->SetSprite(d.icon);
  if (text) text->SetText(desc);
  // Remembered so that a click on the panel opens the same entry that is on display.
  Promotions(world).newGameItem = item;
  return true;
}

// The quit panel's promotion card: an entry of kind 1, always one.
void FillQuitPromotion(engine::World& world, engine::Node* root) {
  auto* panel = root ? root->GetComponent<shell::QuitPanel>() : nullptr;
  engine::Node* promo = root ? root->Find("Fit/prize/Promotion") : nullptr;
  MoreGameManager* m = MoreGameManager::Instance();
  // Cleared before the early returns, so a card that could not be filled does not keep the entry
  // of an earlier quit panel.
  QuitPanelItem(world).reset();
  if (!panel || !promo || !m) return;
  std::optional<MoreGameItem> item = m->GetRandomMoreGameItem(1, true);
  if (!item) return;
  const MoreGameDisplay d = DescribeMoreGame(world, *item);
  if (panel->IconImage) panel->IconImage->SetSprite(d.icon);
  if (panel->NameText) panel->NameText->SetText(d.name);
  if (panel->DescText) panel->DescText->SetText(d.desc);
  QuitPanelItem(world) = item;
  // The card is switched on only after its contents and the click entry are set; the earlier
  // returns leave it as the template built it.
  promo->SetActive(true);
}

}  // namespace

void RegisterPromoTemplates(engine::World& world) {
  auto& templates = engine::Templates::Of(world);
  templates.Register(MoreGamePanel::kPath, MoreGamePanel::BuildTemplate);
  templates.Register(FullAdPanel::kPath, FullAdPanel::BuildTemplate);
  templates.Register(BuyCoinPanel::kPath, BuyCoinPanel::BuildTemplate);
  // The promotion is drawn inside the template function, so each quit panel built from it gets a
  // fresh draw. The panel must be built first because the filling looks up its nodes.
  templates.Register(shell::QuitPanel::kPath, [](engine::World& w, engine::Node* parent) {
    engine::Node* root = shell::QuitPanel::BuildTemplate(w, parent);
    FillQuitPromotion(w, root);
    return root;
  });
  if (auto* res = world.FindService<engine::Resources>())
    if (!res->HasSpriteDirectory("Moregame")) res->RegisterSpriteDirectory("Moregame", "Textures/Moregame");
}

// The functions stored in the wiring keep plain pointers to the world and its AdServices, so both
// must outlive any call through PromoCalls.
void WireShellCalls(engine::World& world) {
  engine::World* w = &world;
  AdServices& services = AdServices::Of(world);
  // The coin flag lives in AppGameRoot::GetFreeCoin. With no root it reads as false and a write is
  // dropped.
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
  // A full-screen ad can come from the helper or from the network, so either one showing counts.
  // The back key below goes to both for the same reason.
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
  wire.bottomBannerHeight = [ads] { return ads->Provider().BottomBannerHeight(); };
  wire.nativeAdLoaded = [] {
    NativeAdManager* n = NativeAdManager::Instance();
    return n && n->IsLoaded();
  };
  wire.showNativeAd = [](engine::Node* slot, int placement, shell::NativeReport shown, shell::NativeReport failed) {
    NativeAdItem* item = NativeAdViewIn(slot);
    if (!item) {
      // There is no view without a slot, so the failure is reported at once, under the Network1
      // type and the requested placement.
      if (failed) failed(static_cast<int>(NativeType::Network1), placement);
      return false;
    }
    item->Placement = static_cast<NativeRequestType>(placement);
    // The panel hears the outcome of this and every later showing in the slot.
    auto relay = [](shell::NativeReport report) -> std::function<void(NativeType, NativeRequestType)> {
      // An empty report stays an empty function. Wrapping it would give a callable that looks set
      // and throws when it is invoked.
      if (!report) return {};
      return [report](NativeType type, NativeRequestType where) {
        report(static_cast<int>(type), static_cast<int>(where));
      };
    };
    // Placement and both callbacks are in place before Show, so an outcome reported during that
    // call already reaches the panel. A later call for the same slot replaces them.
    item->NativeSuccessed = relay(std::move(shown));
    item->NativeFailed = relay(std::move(failed));
    return item->Show();
  };
  wire.hideNativeAd = [](engine::Node* slot) {
    // A slot whose view was never built has no item to hide, so the node itself is switched off; a
    // null slot is ignored.
    if (NativeAdItem* item = slot ? slot->GetComponent<NativeAdItem>() : nullptr) item->Hide();
    else if (slot) slot->SetActive(false);
  };
  wire.setAdsMuted = [ads](bool muted) { ads->SetMuted(muted); };
  wire.analyticsInit = [w] {
    // Initialising needs the data folder, so without an AppInfo service the call does nothing.
    if (auto* app = w->FindService<engine::AppInfo>()) Analytics::Instance().Initialize(app->DataFolder());
  };
  wire.logEvent = [](const std::string& name) { Analytics::Instance().LogEvent(name); };
  wire.logEventValue = [](const std::string& name, int value) { Analytics::Instance().LogEvent(name, value); };
  wire.logEventParameter = [](const std::string& name, const std::string& parameter, int value) {
    Analytics::Instance().LogEvent(name, parameter, value);
  };
  wire.fillNewGamePromotion = [w](engine::Node* card, engine::Image* icon, engine::Text* text) {
    return FillNewGamePromotion(*w, card, icon, text);
  };
  wire.moreGameOnClick = [w](const std::string& tag) {
    MoreGameManager* m = MoreGameManager::Instance();
    if (!m) return;
    // Two tags select the new-game entry and every other tag the quit panel's. The reference
    // points at the stored optional, so OnClick gets the address of the kept entry and not of a
    // temporary.
    const std::optional<MoreGameItem>& item =
        tag == "_NewGamePanel" || tag == "_DailyWinPanel" ? Promotions(*w).newGameItem : QuitPanelItem(*w);
    m->OnClick(item ? &*item : nullptr, tag);
  };
  wire.moreGameOnClose = [] {
    if (MoreGameManager* m = MoreGameManager::Instance()) m->OnClose();
  };
}

void BuildPromoObjects(engine::World& world) {
  // The node is reused if it is there and each component is guarded by its Instance(), so building
  // the boot scene again adds no second copy.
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
    // The manager gets its questions about the app as functions, set only on a manager created
    // here; one that already exists keeps its own.
    m->IsAppInstalled = [](const std::string& package) { return game::AppGameHelper::CheckAppInstalled(package); };
    m->LanguageName = [] { return shell::LanguageService::Instance().Language().Name; };
    m->IsAmazon = [] { return shell::AppGameRoot::AmazonPlatform; };
  }
}

// The scene function runs when the boot scene is loaded, by which time the templates and calls are
// in place.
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
