/*
 * Gives each test its own store, settings and data folder, and a manager it can still adjust
 * before anything runs. SetUp prepares the store and the folder, Make builds a world on top of
 * them, and Settle runs the frames in which the manager starts and its requests are answered.
 * Files and preferences meant to be found at the start go in before the first Settle. TearDown
 * removes the world first, while the store is still in place.
 */
#pragma once
// A headless world with a MoreGameManager over a temporary data folder and a
// memory preference store; the HTTP client is real, the host a loopback server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/Random.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/CommonSetting.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"
#include "promo/moregame/MoreGameManager.h"

namespace promo::testing {

inline std::string ContentDir() { return QUENBY_PROMO_CONTENT_DIR; }

class MoreGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store.get());
    profile::CommonSetting::ResetInstance();
    // The counter separates tests within a process, the process id separates processes.
    static int serial = 0;
    dataDir = std::filesystem::temp_directory_path() /
              ("quenby-promo-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
  }
  void TearDown() override {
    world.reset();
    profile::CommonSetting::ResetInstance();
    // Lets go of the store before the fixture's destructor frees it.
    profile::ProfileStorage::Use(nullptr);
    std::filesystem::remove_all(dataDir);
  }

  // A manager that starts at the next frame; `host` empty means no server.
  MoreGameManager* Make(const std::string& host) {
    // A second call destroys the earlier world, and with it the earlier manager.
    world = std::make_unique<engine::World>();
    http = world->EmplaceService<engine::HttpClient>();
    world->EmplaceService<engine::Random>(7u);
    MoreGameManager* m = world->CreateNode("MoreGame")->AddComponent<MoreGameManager>();
    m->SaveDataPath = dataDir.string();
    m->Host = host;
    m->TimeoutSeconds = 0.25;
    // Reads the fixture's now at each call, so a test moves time by assigning to it.
    m->Now = [this] { return now; };
    return m;
  }
  // Runs frames until every request is answered.
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      world->Tick(1.f / 60);
      http->WaitUntilIdle(5);
    }
  }
  void CacheExampleContent(int version) {
    // copy_file throws if the target exists, so this can be called once for each data folder.
    std::filesystem::copy_file(ContentDir() + "/Android/moregamedata", dataDir / MoreGameManager::kBundleFile);
    std::filesystem::copy_file(ContentDir() + "/Android/moregameconfig", dataDir / MoreGameManager::kConfigFile);
    store->SetInt(profile::PreferenceKeys::MoreGameConfigVersion, version);
  }
  static std::set<std::string> Names(const std::vector<MoreGameItem>& list) {
    std::set<std::string> out;
    for (auto& i : list) out.insert(i.Name);
    return out;
  }

  std::unique_ptr<engine::PreferenceStore> store;
  std::filesystem::path dataDir;
  std::unique_ptr<engine::World> world;
  // Owned by world; valid only until world is replaced or reset.
  engine::HttpClient* http = nullptr;
  profile::DateTime now = profile::DateTime::FromParts(2026, 12, 22, 12, 0, 0, profile::DateTimeKind::Local);
};

}  // namespace promo::testing
