#pragma once
// A headless application with the shell and the daily challenge installed on
// a memory preference store and a private data folder. The time sources and
// deal servers are set per test (loopback servers); analytics events are
// captured.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "daily/DailyInstall.h"
#include "daily/TimeManager.h"
#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/storage/PreferenceStore.h"
#include "game/NewGamePage.h"
#include "game/windeal/WinDealService.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"
#include "shell/PromoCalls.h"
#include "shell/ShellBoot.h"
#include "shell/TimeCalls.h"
#include "shell/localization/LanguageService.h"
#include "shell/popup/PanelComponent.h"

namespace dailytest {

struct Event {
  std::string name, parameter;
  int value = 0;
  bool operator==(const Event&) const = default;
};

class DailyApp : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store_.get());
    ResetRecords();
    savedRemote_ = profile::AppConfig::Remote();
    // No source answers unless a test says otherwise.
    SetTimeSources({"", "", ""}, "");
    auto& wire = shell::PromoCalls::Wire();
    wire.logEventParameter = [this](const std::string& n, const std::string& p, int v) { events.push_back({n, p, v}); };
    wire.logEvent = [this](const std::string& n) { events.push_back({n, "", 0}); };
  }
  void TearDown() override {
    app_.reset();
    shell::LanguageService::RefreshLanguage();
    game::NewGamePage::Hooks() = {};
    shell::TimeCalls::timeSync = nullptr;
    shell::TimeCalls::exists = nullptr;
    shell::TimeCalls::startTimeSync = nullptr;
    shell::PromoCalls::Wire() = {};
    profile::AppConfig::SetRemote(savedRemote_);
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
    ResetRecords();
    profile::ProfileStorage::Use(nullptr);
  }
  static void ResetRecords() {
    profile::GameData::ResetInstance();
    profile::PlayerData::ResetInstance();
    profile::CommonSetting::ResetInstance();
  }
  // The three web-server bases (Bing, Baidu, Google order) and the own endpoint.
  // They take effect at once and again after the build settings are applied.
  void SetTimeSources(std::vector<std::string> web, const std::string& own) {
    web.resize(3);
    timeWeb_ = web;
    timeOwn_ = own;
    ApplyAddresses();
  }
  void SetDealServers(const std::string& first, const std::string& mirror) {
    deals_ = {first, mirror};
    ApplyAddresses();
  }
  void ApplyAddresses() {
    auto remote = profile::AppConfig::Remote();
    for (std::size_t i = 0; i < 3; ++i) remote.CheckTimeUrl[i] = timeWeb_[i];
    remote.TimeServer = timeOwn_;
    remote.WinDealServerLoadUrl = deals_;
    profile::AppConfig::SetRemote(remote);
  }

  // Builds the application; Boot() then runs the boot scene.
  void MakeApp() {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("quenby-daily-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    engine::LaunchOptions options;
    options.headless = true;
    options.width = width_;
    options.height = height_;
    options.language = language_;
    options.dataDir = dataDir_.string();
    options.resourceDir = QUENBY_RESOURCE_DIR;
    app_ = std::make_unique<engine::Application>(options, "");
    app_->Start();
    shell::InstallShell(*app_);
    daily::InstallDaily(World(), false);
    ApplyAddresses();
    profile::ProfileStorage::Use(store_.get());
    ResetRecords();
  }
  void Boot(float seconds = 1.f) {
    if (!app_) MakeApp();
    World().LoadSceneNow(shell::kBootScene);
    if (daily::TimeManager* m = Time()) m->deviceNow = [this] { return deviceNow; };
    Wait(seconds);
  }
  // Frames through the application (requests under way are answered first).
  void Wait(float seconds) { app_->Advance(static_cast<int>(seconds * 60 + 0.5f)); }
  // Frames of the world alone, for requests that are held on purpose.
  void Tick(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) World().Tick(1.f / 60);
  }
  void Settle() { World().Service<engine::HttpClient>().WaitUntilIdle(10); }
  std::string Run(const std::string& line) { return app_->Commands().Execute(line); }
  static bool Ok(const std::string& answer) { return answer.find("\"ok\":true") != std::string::npos; }
  engine::World& World() { return app_->GetWorld(); }
  daily::TimeManager* Time() { return daily::TimeManager::Init(); }
  bool Open(const std::string& name) { return shell::FindOpenPanel(World(), name) != nullptr; }
  std::vector<Event> EventsNamed(const std::string& name) const {
    std::vector<Event> out;
    for (const Event& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }

  std::vector<std::string> timeWeb_{"", "", ""};
  std::string timeOwn_;
  std::array<std::string, 2> deals_;
  int width_ = 720, height_ = 1280;
  std::string language_ = "English";
  profile::DateTime deviceNow = profile::DateTime::FromParts(2031, 8, 19, 15, 0, 0, profile::DateTimeKind::Local);
  std::vector<Event> events;
  std::unique_ptr<engine::PreferenceStore> store_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Application> app_;
  profile::AppConfig::RemoteAddresses savedRemote_;
};

}  // namespace dailytest
