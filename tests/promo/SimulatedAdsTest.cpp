// The simulated provider's placeholders, played through as a player would,
// and the second video network's helper over the scripted network.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "promo/ads/AdHelper.h"
#include "promo/ads/SimulatedAdProvider.h"
#include "promo/ads/VideoAdHelper.h"
#include "tests/promo/PromoTestWorld.h"

namespace promo::testing {
namespace {

class SimulatedAdsTest : public PromoWorldTest {
 protected:
  AdHelper* Start() {
    AdSettings units = AllUnits();
    // Both simulated services get the world itself, because they draw their ads as nodes in it and
    // wait on its time.
    auto& s = AdServices::Install(world, std::make_unique<SimulatedAdProvider>(world),
                                  std::make_unique<SimulatedVideoNetwork>(world), units);
    services = &s;
    AdHelper* ads = world.CreateNode("Ads")->AddComponent<AdHelper>();
    Frames(6);  // past the simulated load time
    return ads;
  }
  engine::Node* Overlay(const char* name) { return world.FindRoot(name); }
  void PressOverlayButton(engine::Node* overlay) {
    // The overlay must exist: nothing here checks for null, so tests look it up and press it only
    // while the ad is open.
    overlay->Find("Card/Button")->GetComponent<engine::Button>()->Click();
  }
  std::string ButtonText(engine::Node* overlay) {
    return overlay->Find("Card/Button/ButtonText")->GetComponent<engine::Text>()->GetText();
  }
  int Coins() const { return static_cast<int>(profile::CommonSetting::Instance().Coin); }
  AdServices* services = nullptr;
};

TEST_F(SimulatedAdsTest, WatchedVideoPaysFiftyCoinsAndTheNextOneLoads) {
  AdHelper* ads = Start();
  ASSERT_TRUE(ads->RewardAdHasReady());
  // The coins are tied to this flag: it is set before the video and found cleared once the 50
  // coins are paid.
  services->RewardFlag().SetGetFreeCoin(true);
  ASSERT_TRUE(ads->ShowRewardAdVideo());
  engine::Node* overlay = Overlay("SimulatedRewardedAd");
  ASSERT_NE(overlay, nullptr);
  Frames(30);  // 3 s: not yet
  EXPECT_EQ(Coins(), 0);
  // 30 + 21 frames of 0.1 s make 5.1 s. The reward is paid while the overlay is still open, not
  // when it closes.
  Frames(21);
  EXPECT_EQ(Coins(), 50);
  EXPECT_FALSE(services->RewardFlag().GetFreeCoin());
  EXPECT_EQ(ButtonText(overlay), "Close");
  PressOverlayButton(overlay);
  Frames(1);
  EXPECT_EQ(Overlay("SimulatedRewardedAd"), nullptr);
  // A watched ad is used up. Its replacement needs its own load time, so readiness returns only
  // after six more frames.
  EXPECT_FALSE(ads->RewardAdHasReady());
  Frames(6);
  EXPECT_TRUE(ads->RewardAdHasReady());
  // Neither closing the ad nor loading the next one may pay a second time.
  EXPECT_EQ(Coins(), 50);
}

TEST_F(SimulatedAdsTest, SkippedVideoPaysNothing) {
  AdHelper* ads = Start();
  services->RewardFlag().SetGetFreeCoin(true);
  ASSERT_TRUE(ads->ShowRewardAdVideo());
  Frames(20);
  engine::Node* overlay = Overlay("SimulatedRewardedAd");
  EXPECT_EQ(ButtonText(overlay), "Skip (no reward)");
  PressOverlayButton(overlay);
  // Six more seconds would take the video past its end, so a timer left running after the skip
  // would show up as coins.
  Frames(60);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Overlay("SimulatedRewardedAd"), nullptr);
}

TEST_F(SimulatedAdsTest, InterstitialClosesOnlyAfterFiveSecondsAndHoldsTheBackKey) {
  AdHelper* ads = Start();
  ASSERT_TRUE(ads->RefreshFullAd(1));
  EXPECT_TRUE(ads->IsFullVisible());
  engine::Node* overlay = Overlay("SimulatedInterstitialAd");
  ASSERT_NE(overlay, nullptr);
  Frames(20);
  // At 2.0 s both ways of closing are tried and both must be ignored; the button still counts 5 -
  // 2 = 3 seconds.
  ads->OnBackKey();
  PressOverlayButton(overlay);
  EXPECT_TRUE(ads->IsFullVisible());
  EXPECT_EQ(ButtonText(overlay), "Close in 3");
  // 20 + 31 frames are 5.1 s, just past the wait, and now the same back key closes the ad.
  Frames(31);
  ads->OnBackKey();
  EXPECT_FALSE(ads->IsFullVisible());
  Frames(1);
  EXPECT_EQ(Overlay("SimulatedInterstitialAd"), nullptr);
  // The high unit reloads; the next interstitial is there again.
  Frames(6);
  EXPECT_TRUE(ads->RefreshFullAd(1));
}

TEST_F(SimulatedAdsTest, BannerIsDrawnOnlyWhileWanted) {
  AdHelper* ads = Start();
  EXPECT_EQ(Overlay("SimulatedBannerAd"), nullptr);
  ads->LoadBannerAd(true);
  Frames(6);
  EXPECT_NE(Overlay("SimulatedBannerAd"), nullptr);
  ads->LoadBannerAd(false);
  // The banner's node is looked for one frame after the request to hide it.
  Frames(1);
  EXPECT_EQ(Overlay("SimulatedBannerAd"), nullptr);
}

class VideoAdHelperTest : public PromoWorldTest {};

TEST_F(VideoAdHelperTest, SecondNetworkStartsLateAndPaysOnlyFinishedVideos) {
  auto& s = InstallScripted();
  auto* helper = world.CreateNode("Video")->AddComponent<VideoAdHelper>();
  // The start delay lies between the two checks: nothing has happened after 0.4 s, and the network
  // is running after 0.6 s.
  Frames(4, 0.1f);
  EXPECT_FALSE(network->initialized);
  Frames(2, 0.1f);
  ASSERT_TRUE(network->initialized);
  EXPECT_EQ(network->appId, "app-1");
  EXPECT_FALSE(helper->IsVideoAdAvailable());
  // The scripted network is now ready for every id, so only the helper's own comparison of
  // placements can keep videoAdEnable false.
  network->Report("another", true);
  EXPECT_FALSE(helper->videoAdEnable);  // only its own placement counts
  network->Report("rewardedVideo", true);
  EXPECT_TRUE(helper->videoAdEnable);
  profile::CommonSetting::Instance().IsSound = false;
  ASSERT_TRUE(helper->PlayVideoAd());
  EXPECT_FALSE(network->lastOptions.sound);
  EXPECT_EQ(network->lastOptions.orientation, 6);
  EXPECT_EQ(network->lastOptions.alertText, "Are you sure you want to skip this ad?");
  s.RewardFlag().SetGetFreeCoin(true);
  network->Finish("rewardedVideo", VideoResult::Skipped);
  EXPECT_EQ(profile::CommonSetting::Instance().Coin, 0);
  // The flag was not set again, so the skipped video before must have left it standing for this
  // one to pay.
  network->Finish("rewardedVideo", VideoResult::Finished);
  EXPECT_EQ(profile::CommonSetting::Instance().Coin, 50);
  // A repeated report adds nothing: one flag buys one payment.
  network->Finish("rewardedVideo", VideoResult::Finished);
  EXPECT_EQ(profile::CommonSetting::Instance().Coin, 50);
}

TEST_F(VideoAdHelperTest, WithoutAnAppIdTheNetworkStaysOff) {
  auto& s = InstallScripted();
  s.VideoAppId.clear();
  auto* helper = world.CreateNode("Video")->AddComponent<VideoAdHelper>();
  Frames(10);
  // Set by hand so that the refusals below cannot come from a network with no video to offer.
  network->ready = true;
  EXPECT_FALSE(network->initialized);
  EXPECT_FALSE(helper->IsVideoAdAvailable());
  EXPECT_FALSE(helper->PlayVideoAd());
}

}  // namespace
}  // namespace promo::testing
