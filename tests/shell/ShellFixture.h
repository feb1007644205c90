#pragma once
// A headless application with the shell installed on a memory preference
// store and a private data folder, started through the boot scene.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/NewGamePage.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"
#include "shell/ShellBoot.h"
#include "shell/localization/LanguageService.h"

namespace shelltest {

// Fresh stored records on a memory store (no application needed).
class RecordsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store_.get());
    ResetRecords();
  }
  void TearDown() override {
    ResetRecords();
    profile::ProfileStorage::Use(nullptr);
  }
  static void ResetRecords() {
    profile::GameData::ResetInstance();
    profile::PlayerData::ResetInstance();
    profile::CommonSetting::ResetInstance();
  }
  std::unique_ptr<engine::PreferenceStore> store_;
};

class ShellApp : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    // A parameterised test's name holds a "/": one folder, not a folder in one.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dataDir_ = std::filesystem::temp_directory_path() /
               ("quenby-shell-test-" + std::to_string(::getpid()) + "-" + name);
    // TearDown removes this folder: it must be the only one made.
    ASSERT_EQ(dataDir_.parent_path(), std::filesystem::temp_directory_path());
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
    // The records stay on the fixture's memory store.
    profile::ProfileStorage::Use(store_.get());
    ResetRecords();
  }
  void TearDown() override {
    app_.reset();
    shell::LanguageService::RefreshLanguage();
    game::NewGamePage::Hooks() = {};
    std::filesystem::remove_all(dataDir_);
    RecordsFixture::TearDown();
  }
  // Runs the boot scene and the first frames of the main scene.
  void Boot(float seconds = 1.f) {
    World().LoadSceneNow(shell::kBootScene);
    Wait(seconds);
  }
  void Wait(float seconds) { app_->Advance(static_cast<int>(seconds * 60 + 0.5f)); }
  std::string Run(const std::string& line) { return app_->Commands().Execute(line); }
  engine::World& World() { return app_->GetWorld(); }

  int width_ = 720, height_ = 1280;
  std::string language_ = "English";
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace shelltest
