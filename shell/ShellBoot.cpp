/*
 * Assembles the shell inside an engine world: services and language first, then stored records and
 * screen size, then the scene builders and commands. Installing only registers the two scenes;
 * their nodes are made when a builder runs. The boot builder makes the objects that outlast a
 * scene, and the main builder connects the game page to the panels before it creates the page.
 * Many callbacks keep a plain pointer to the world, so that world must outlive their last call.
 */
#include "shell/ShellBoot.h"

#include <memory>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/screen/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameScene.h"
#include "game/NewGamePage.h"
#include "game/windeal/WinDealService.h"
#include "profile/AppConfig.h"
#include "profile/ProfileStorage.h"
#include "shell/AppGameRoot.h"
#include "shell/helper/SolverHelper.h"
#include "shell/keyboard/KeyboardPlay.h"
#include "shell/PromoCalls.h"
#include "shell/ShellCommands.h"
#include "shell/ShellTemplates.h"
#include "shell/localization/DeviceLanguage.h"
#include "shell/localization/LanguageService.h"
#include "shell/panels/AlertPanel.h"
#include "shell/panels/LoadingPanel.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/panels/RulesPanel.h"
#include "shell/popup/BackKeyManager.h"

namespace shell {

namespace {

// --lang accepts the folder names too ("Chinese", "Traditional").
std::string DeviceLanguageOverride(const std::string& language) {
  // Only these two names are translated; any other value passes through unchanged.
  if (language == "Chinese") return "ChineseSimplified";
  if (language == "Traditional") return "ChineseTraditional";
  return language;
}

}  // namespace

// Each service is added only when absent, so one the caller installed earlier is kept. The
// language provider and resource root are set before RefreshLanguage so that the refresh works
// with them.
void InstallShellServices(engine::World& world, const std::string& resourceRoot, const std::string& language) {
  if (!world.FindService<engine::Device>()) world.EmplaceService<engine::Device>();
  auto& device = world.Service<engine::Device>();
  // An empty language leaves the device's current setting alone instead of overriding it with
  // nothing.
  if (!language.empty()) device.SetLanguageOverride(DeviceLanguageOverride(language));
  if (!world.FindService<engine::AppInfo>()) world.EmplaceService<engine::AppInfo>();
  if (!world.FindService<engine::BuildSettings>()) world.EmplaceService<engine::BuildSettings>();
  if (!world.FindService<engine::Random>()) world.EmplaceService<engine::Random>();
  game::EnsureGameServices(world, resourceRoot.c_str());
  RegisterShellSpriteDirectories(world);
  RegisterShellTemplates(world);
  engine::Device* dev = &device;
  // The provider holds a bare pointer to the device service, so it must not be called once that
  // service is gone.
  DeviceLanguage::SetSystemLanguageProvider([dev] { return dev->SystemLanguage(); });
  LanguageService::SetResourceRoot(resourceRoot);
  LanguageService::RefreshLanguage();
  InstallWinDealHooks(world);
}

bool InterfaceIsChinese() {
  return LanguageService::Instance().Language().Equals(LanguageInfo::Chinese);
}

void InstallWinDealHooks(engine::World& world) {
  engine::World* w = &world;
  auto& hooks = game::WinDealService::Of(world).hooks;
  hooks.startLoading = [w] { LoadingPanel::Open(*w); };
  // The panel is looked up when loading ends, not captured at the start, so a panel that has
  // already gone is simply skipped.
  hooks.endLoading = [] {
    if (LoadingPanel* panel = LoadingPanel::Instance()) panel->EndLoading();
  };
  // Asked afresh on each call, so a change of interface language is noticed without installing the
  // hooks again.
  hooks.interfaceIsChinese = [] { return InterfaceIsChinese(); };
}

// The hook table is reached without a world, so a second call with another world replaces the
// hooks set here and their world pointer. rootSavesTable is worked out once, during this call: the
// root object must exist by then, or the flag stays false even if a root is created later.
void InstallGamePageHooks(engine::World& world) {
  engine::World* w = &world;
  auto& hooks = game::NewGamePage::Hooks();
  // The page passes a bare int, so its numbers must match the values of AlertStatus.
  hooks.showAlert = [w](int status) {
    if (AlertPanel* alert = AlertPanel::Instance(*w)) alert->Show(static_cast<AlertStatus>(status));
  };
  // False tells the page that there was no panel to show.
  hooks.showNewGamePanel = [] {
    NewGamePanel* panel = NewGamePanel::Instance();
    if (!panel) return false;
    panel->Show();
    return true;
  };
  // The handler is copied into the registered callback and so outlives this call. It takes no key,
  // so the wrapper drops that argument, and an empty handler does nothing. The result only says
  // whether a manager existed to register with.
  hooks.registerBackKey = [](const std::string& key, std::function<void()> handler) {
    BackKeyManager* keys = BackKeyManager::Init();
    if (!keys) return false;
    keys->Register(key, [handler](const std::string&) {
      if (handler) handler();
      return false;
    });
    return true;
  };
  hooks.unregisterBackKey = [](const std::string& key) {
    if (BackKeyManager* keys = BackKeyManager::Init()) keys->UnRegister(key);
  };
  // The bottom banner at every table set-up, the full-screen ad of a new game
  // (placement 1; true when one showed).
  hooks.requestBanner = [] { PromoCalls::LoadBannerAd(true); };
  hooks.showFullScreenAd = [] { return PromoCalls::RefreshFullAd(1); };
  hooks.bannerHeight = [] { return PromoCalls::BottomBannerHeight(); };
  // The first-game guide's walkthrough runs without the banner.
  hooks.openGuideRules = [w] {
    // Rules that are already open are left as they are, including their showAd setting.
    if (RulesPanel::Instance()) return;
    if (engine::Node* rules = BasePopupPanel::OpenPanel(*w, RulesPanel::kPath))
      if (auto* r = rules->GetComponent<RulesPanel>()) r->showAd = false;
  };
  // AppGameRoot::DataSave keeps the table on pause and quit.
  hooks.rootSavesTable = AppGameRoot::Instance() != nullptr;
  hooks.localText = [](const std::string& group, const std::string& key) {
    return LanguageService::Instance().GetTextFromFile(group, key, "", {});
  };
}

// Each object is created only if its instance is missing, so running the boot scene again adds no
// second manager or root. With loadMainScene false the root is told not to go on to the main
// scene.
void BuildBootScene(engine::World& world, bool loadMainScene) {
  if (!BackKeyManager::Init()) {
    engine::Node* keys = world.CreateNode("BackKeyManager");
    keys->AddComponent<BackKeyManager>();
    world.DontDestroyOnLoad(keys);
  }
  if (!AppGameRoot::Instance()) {
    engine::Node* root = world.CreateNode("AppGameRoot");
    auto* app = root->AddComponent<AppGameRoot>();
    app->LoadMainScene = loadMainScene;
  }
}

// The hooks go in first so that they are ready while the game scene is being built.
void BuildMainScene(engine::World& world) {
  InstallGamePageHooks(world);
  game::BuildGameScene(world);
  BasePopupPanel::OpenPanel(world, NewGamePanel::kPath);
  auto* keyboard = world.CreateNode("KeyboardPlay")->AddComponent<KeyboardPlay>();
  world.CreateNode("SolverHelper")->AddComponent<SolverHelper>();
  // The helper is found at the moment of the request, so the keyboard holds no pointer to it and
  // the request does nothing when no helper exists.
  keyboard->askWinnable = [] {
    if (SolverHelper* helper = SolverHelper::Instance()) helper->AskWinnable();
  };
  keyboard->autoFinish = [] {
    if (SolverHelper* helper = SolverHelper::Instance()) helper->AutoFinish();
  };
}

// The builders capture nothing and use the world handed to them. The boot scene passes true, so
// its root goes on to load the main scene.
void RegisterShellScenes(engine::World& world) {
  world.RegisterScene(kBootScene, [](engine::World& w) { BuildBootScene(w, true); });
  world.RegisterScene(kMainScene, [](engine::World& w) { BuildMainScene(w); });
}

void InstallShell(engine::Application& app) {
  engine::World& world = app.GetWorld();
  InstallShellServices(world, app.ResourceRoot(), app.Options().language);
  // The headless choice matters only when the service is created here; an audio service already in
  // the world keeps its own output.
  if (!world.FindService<engine::AudioService>())
    world.EmplaceService<engine::AudioService>(app.Options().headless ? engine::AudioOutput::Silent
                                                                      : engine::AudioOutput::Auto);
  // The stored records live in the application's preference store.
  profile::ProfileStorage::Use(&app.Preferences());
  // Without a screen service, AppConfig keeps the size it already has.
  if (auto* screen = world.FindService<engine::Screen>())
    profile::AppConfig::SetCurrentScreenSize(screen->Width(), screen->Height());
  RegisterShellScenes(world);
  // Has no effect when the world has no CommandMode service, so that service must be in place
  // before this call.
  RegisterShellCommands(app);
}

}  // namespace shell
