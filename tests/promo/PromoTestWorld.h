/*
 * Before each test the fixture points the records at a fresh store and drops the settings object,
 * and afterwards it undoes both. A test installs ad services into `world`, adds components to
 * nodes, moves time on with Frames() and reads the outcome through `provider` and `network`.
 */
#pragma once
// A headless world for the ad and promotion tests: a memory preference store
// behind the records, a fresh CommonSetting, the scripted provider and network.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/CommonSetting.h"
#include "profile/ProfileStorage.h"
#include "promo/ads/AdServices.h"
#include "tests/promo/ScriptedAdProvider.h"

namespace promo::testing {

inline AdSettings AllUnits() {
  AdSettings s;
  s.BannerUnitId = "banner";
  s.FullscreenUnitId = "full";
  s.VideoUnitId = "video";
  s.HighFullscreenUnitId = "high";
  s.NativeUnitId = "native";
  return s;
}

class PromoWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store.get());
    profile::CommonSetting::ResetInstance();
  }
  void TearDown() override {
    // The reset runs while ProfileStorage still points at a live store; `store` itself dies later,
    // with the fixture.
    profile::CommonSetting::ResetInstance();
    profile::ProfileStorage::Use(nullptr);
  }
  AdServices& InstallScripted(AdSettings settings = AllUnits()) {
    auto p = std::make_unique<ScriptedAdProvider>();
    auto n = std::make_unique<ScriptedVideoNetwork>();
    // Borrowed pointers, taken before the moves below leave p and n empty.
    provider = p.get();
    network = n.get();
    auto& s = AdServices::Install(world, std::move(p), std::move(n), std::move(settings));
    s.VideoAppId = "app-1";
    s.VideoPlacementId = "rewardedVideo";
    return s;
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }

  std::unique_ptr<engine::PreferenceStore> store;
  engine::World world;
  ScriptedAdProvider* provider = nullptr;
  ScriptedVideoNetwork* network = nullptr;
};

}  // namespace promo::testing
