// The ad rules of AdHelper and AdManager over the scripted provider.
#include <gtest/gtest.h>

#include "promo/ads/AdHelper.h"
#include "tests/promo/PromoTestWorld.h"

namespace promo::testing {
namespace {

class AdHelperTest : public PromoWorldTest {
 protected:
  AdHelper* Start(AdSettings settings = AllUnits()) {
    services = &InstallScripted(std::move(settings));
    return world.CreateNode("Ads")->AddComponent<AdHelper>();
  }
  int Coins() const { return static_cast<int>(profile::CommonSetting::Instance().Coin); }
  AdServices* services = nullptr;
};

TEST_F(AdHelperTest, StartUpAsksForEveryUnitOnce) {
  Start();
  for (const char* unit : {"banner", "full", "video", "high"}) EXPECT_EQ(provider->Count(unit), 1) << unit;
  // The start-up banner is loaded but not wanted, so it stays hidden.
  provider->Last("banner")->FinishLoad();
  EXPECT_FALSE(provider->Last("banner")->visible);
  EXPECT_TRUE(AdHelper::Instance()->Manager().bannerLoaded);
}

TEST_F(AdHelperTest, OnlyPlacementOneShowsAnInterstitial) {
  AdHelper* ads = Start();
  provider->Last("full")->FinishLoad();
  provider->Last("high")->FinishLoad();
  for (int id : {0, 2, 10, -1, 100}) {
    EXPECT_FALSE(ads->RefreshFullAd(id)) << id;
    EXPECT_FALSE(ads->IsFullVisible()) << id;
  }
  EXPECT_EQ(provider->Last("full")->shows + provider->Last("high")->shows, 0);
  EXPECT_EQ(provider->Count("full"), 1);  // and nothing new was asked for
  EXPECT_TRUE(ads->RefreshFullAd(1));
  EXPECT_EQ(provider->Last("high")->shows, 1);  // the high unit comes first
  EXPECT_TRUE(ads->IsFullVisible());
}

TEST_F(AdHelperTest, HighUnitFailureIsRetriedAndTheOtherUnitServes) {
  AdHelper* ads = Start();
  provider->Last("high")->FailLoad();
  EXPECT_TRUE(ads->fullAdRetry);
  // Nothing loaded anywhere: the high unit is loaded again, a new interstitial
  // is asked for, nothing shows.
  EXPECT_FALSE(ads->RefreshFullAd(1));
  EXPECT_EQ(provider->Count("high"), 2);
  EXPECT_FALSE(ads->fullAdRetry);
  EXPECT_EQ(provider->Count("full"), 2);
  // The other unit's interstitial is shown when loaded; closing it asks for the next.
  provider->Last("full")->FinishLoad();
  EXPECT_TRUE(ads->RefreshFullAd(1));
  ScriptedAd* shown = provider->Last("full");
  EXPECT_EQ(shown->shows, 1);
  EXPECT_TRUE(ads->IsFullVisible());
  shown->Close();
  EXPECT_FALSE(ads->IsFullVisible());
  EXPECT_EQ(provider->Count("full"), 3);
  EXPECT_FALSE(ads->Manager().fullScreenLoaded);
}

// A failed load of either interstitial unit is tried again after 2 s, then
// after twice the pause for each further failure up to 64 s; a load that
// succeeds starts the pauses over.
TEST_F(AdHelperTest, FailedInterstitialLoadsAreTriedAgainAfterGrowingPauses) {
  Start();
  // Seconds of frames until `unit` is asked for again (-1: not within 100 s).
  auto untilAskedAgain = [&](const std::string& unit) {
    const int before = provider->Count(unit);
    for (int frame = 1; frame <= 1000; ++frame) {
      Frames(1, 0.1f);
      if (provider->Count(unit) > before) return frame / 10.f;
    }
    return -1.f;
  };
  for (const std::string unit : {"full", "high"}) {
    SCOPED_TRACE(unit);
    for (float pause : {2.f, 4.f, 8.f, 16.f, 32.f, 64.f, 64.f}) {
      provider->Last(unit)->FailLoad();
      EXPECT_NEAR(untilAskedAgain(unit), pause, 0.15f);
    }
    provider->Last(unit)->FinishLoad();
    EXPECT_EQ(untilAskedAgain(unit), -1.f) << "a loaded interstitial is not replaced";
    provider->Last(unit)->FailShow();
    EXPECT_NEAR(untilAskedAgain(unit), 2.f, 0.15f) << "the pauses start over after a load";
  }
  // A new game's own request takes the place of a pending retry.
  AdHelper* ads = AdHelper::Instance();
  provider->Last("full")->FailLoad();
  provider->Last("high")->FailLoad();
  EXPECT_FALSE(ads->RefreshFullAd(1));
  EXPECT_EQ(untilAskedAgain("full"), -1.f);
  EXPECT_EQ(untilAskedAgain("high"), -1.f);
}

TEST_F(AdHelperTest, HighUnitIsReloadedAfterItCloses) {
  AdHelper* ads = Start();
  provider->Last("high")->FinishLoad();
  ASSERT_TRUE(ads->RefreshFullAd(1));
  provider->Last("high")->Close();
  EXPECT_EQ(provider->Count("high"), 2);
  EXPECT_FALSE(ads->IsFullVisible());
  provider->Last("high")->FinishLoad();
  provider->Last("high")->FailShow();
  EXPECT_TRUE(ads->fullAdRetry);
}

TEST_F(AdHelperTest, EverySecondMissAsksForOneNewVideo) {
  AdHelper* ads = Start();
  ASSERT_EQ(provider->Count("video"), 1);
  EXPECT_FALSE(ads->ShowRewardAdVideo());
  EXPECT_EQ(provider->Count("video"), 1);
  EXPECT_EQ(ads->rewardAdRetry, 1);
  EXPECT_FALSE(ads->ShowRewardAdVideo());
  EXPECT_EQ(provider->Count("video"), 2);
  EXPECT_EQ(ads->rewardAdRetry, 0);
  EXPECT_FALSE(ads->ShowRewardAdVideo());
  EXPECT_EQ(provider->Count("video"), 2);
  // A shown video resets the count.
  ads->rewardAdRetry = 1;
  provider->Last("video")->FinishLoad();
  EXPECT_TRUE(ads->RewardAdHasReady());
  EXPECT_TRUE(ads->ShowRewardAdVideo());
  EXPECT_EQ(ads->rewardAdRetry, 0);
}

TEST_F(AdHelperTest, RewardPaysOnlyWithTheFlagAndOnlyOnce) {
  struct Case {
    const char* name;
    bool flag;
    bool reward;
    int coins;
  };
  const Case cases[] = {
      {"flag and reward", true, true, 50},
      {"reward without the flag", false, true, 0},
      {"closed before the reward", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    engine::World fresh;
    auto p = std::make_unique<ScriptedAdProvider>();
    ScriptedAdProvider* prov = p.get();
    auto& s = AdServices::Install(fresh, std::move(p), nullptr, AllUnits());
    AdHelper* ads = fresh.CreateNode("Ads")->AddComponent<AdHelper>();
    s.RewardFlag().SetGetFreeCoin(c.flag);
    prov->Last("video")->FinishLoad();
    ASSERT_TRUE(ads->ShowRewardAdVideo());
    ScriptedAd* video = prov->Last("video");
    if (c.reward) video->Reward();
    video->Close();
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(s.RewardFlag().GetFreeCoin(), c.flag && !c.reward);
    // Closing (watched or not) asks for the next video.
    EXPECT_EQ(prov->Count("video"), 2);
    // A paid reward cleared the flag: a second one pays nothing more.
    if (c.reward) {
      ads->Manager().RewardAdEarnedReward.Emit(true);
      EXPECT_EQ(Coins(), c.coins);
    }
    fresh.Roots().front()->Destroy();
    fresh.FlushDestroyed();
  }
}

TEST_F(AdHelperTest, BannerFollowsWantedShownAndLoaded) {
  AdHelper* ads = Start();
  ads->LoadBannerAd(true, AdPosition::Bottom);
  ScriptedAd* banner = provider->Last("banner");
  EXPECT_EQ(provider->Count("banner"), 2);  // a new banner for every show
  EXPECT_TRUE(ads->Manager().bannerVisible);
  EXPECT_TRUE(ads->Manager().bannerLoading);
  banner->FinishLoad();
  EXPECT_TRUE(banner->visible);
  EXPECT_TRUE(ads->Manager().bannerShown);
  ads->LoadBannerAd(false);
  EXPECT_FALSE(banner->visible);
  EXPECT_FALSE(ads->Manager().bannerShown);
  // Hidden before it loads: it loads hidden.
  ads->LoadBannerAd(true);
  ads->LoadBannerAd(false);
  provider->Last("banner")->FinishLoad();
  EXPECT_FALSE(provider->Last("banner")->visible);
  // A failure hides the banner.
  ads->LoadBannerAd(true);
  provider->Last("banner")->FailLoad();
  EXPECT_FALSE(ads->Manager().bannerVisible);
  EXPECT_FALSE(ads->Manager().bannerLoading);
}

TEST_F(AdHelperTest, BackKeyWhileAnInterstitialIsUpGoesOnlyToTheAd) {
  AdHelper* ads = Start();
  provider->Last("high")->FinishLoad();
  ASSERT_TRUE(ads->RefreshFullAd(1));
  ads->OnBackKey();
  EXPECT_EQ(provider->backKeys, 1);
  EXPECT_TRUE(ads->IsFullVisible());
  EXPECT_EQ(provider->Count("full"), 1);
}

TEST_F(AdHelperTest, MissingUnitsMakeEveryRequestANoOp) {
  AdHelper* ads = Start(AdSettings{});
  EXPECT_TRUE(provider->created.empty());
  EXPECT_FALSE(ads->RefreshFullAd(1));
  EXPECT_FALSE(ads->ShowRewardAdVideo());
  EXPECT_FALSE(ads->ShowRewardAdVideo());
  ads->LoadBannerAd(true);
  EXPECT_TRUE(provider->created.empty());
  EXPECT_FALSE(ads->Manager().IsReady(AdType::Custom));
}

TEST_F(AdHelperTest, HouseAdClickOpensTheStorePageWithItsTags) {
  AdHelper* ads = Start();
  std::string opened;
  ads->Manager().OpenUrl = [&](const std::string& url) { opened = url; };
  provider->Last("banner")->Custom("CLICK", {{"packageId", "com.example.game"},
                                             {"utmSource", "house ad"},
                                             {"utmMedium", "banner"},
                                             {"anid", "a&b"}});
  EXPECT_EQ(opened,
            "quenby-store://details?id=com.example.game&referrer=utm_source%3Dhouse%20ad%26utm_medium%3Dbanner"
            "%26utm_term%3D%26utm_content%3D%26utm_campaign%3D%26anid%3Da%26b");
  opened.clear();
  provider->Last("banner")->Custom("impression", {{"packageId", "com.example.game"}});
  provider->Last("banner")->Custom("click", {{"packageId", "../evil?x=1"}});
  EXPECT_EQ(opened, "");
}

}  // namespace
}  // namespace promo::testing

#include "promo/ads/NoAdProvider.h"

namespace promo::testing {
namespace {

TEST_F(AdHelperTest, WithoutAnAdServiceNothingIsEverReady) {
  auto& s = AdServices::Install(world, std::make_unique<NoAdProvider>(), nullptr, AllUnits());
  AdHelper* ads = world.CreateNode("Ads")->AddComponent<AdHelper>();
  Frames(10);
  s.RewardFlag().SetGetFreeCoin(true);
  EXPECT_FALSE(ads->RewardAdHasReady());
  EXPECT_FALSE(ads->ShowRewardAdVideo());
  EXPECT_FALSE(ads->RefreshFullAd(1));
  ads->LoadBannerAd(true);
  Frames(10);
  EXPECT_FALSE(ads->Manager().bannerLoaded);
  EXPECT_FALSE(ads->IsFullVisible());
  EXPECT_EQ(Coins(), 0);
}

}  // namespace
}  // namespace promo::testing
