// Native ads in a panel's view: parts shown only when the ad has them, and the
// panel told of success or failure.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "promo/ads/NativeAdItem.h"
#include "promo/ads/NativeAdManager.h"
#include "tests/promo/PromoTestWorld.h"

namespace promo::testing {
namespace {

class NativeAdTest : public PromoWorldTest {
 protected:
  engine::Node* View() {
    engine::Node* view = world.CreateNode("NativeItem");
    for (const char* part : {"Headline", "Body", "CallToAction", "Advertiser"})
      view->CreateChild(part)->AddComponent<engine::Text>();
    item = view->AddComponent<NativeAdItem>();
    item->Placement = NativeRequestType::Quit;
    item->NativeSuccessed = [this](NativeType t, NativeRequestType p) { reports.push_back({true, t, p}); };
    item->NativeFailed = [this](NativeType t, NativeRequestType p) { reports.push_back({false, t, p}); };
    return view;
  }
  struct Report {
    bool ok;
    NativeType type;
    NativeRequestType placement;
  };
  NativeAdItem* item = nullptr;
  std::vector<Report> reports;
};

TEST_F(NativeAdTest, WithoutAnAdTheViewHidesAndAsksForOne) {
  InstallScripted();
  world.CreateNode("Native")->AddComponent<NativeAdManager>();
  Frames(1);
  ASSERT_EQ(provider->Count("native"), 1);
  engine::Node* view = View();
  EXPECT_FALSE(item->Show());
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_EQ(provider->Count("native"), 1) << "the ad on its way is not asked for again";
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].ok);
  EXPECT_EQ(reports[0].type, NativeType::Network1);
  EXPECT_EQ(reports[0].placement, NativeRequestType::Quit);
  // Once that load has failed, a showing asks for a new ad, the old loader
  // dropped first.
  provider->Last("native")->FailLoad();
  EXPECT_FALSE(item->Show());
  EXPECT_EQ(provider->Count("native"), 2);
  EXPECT_TRUE(provider->created.front()->IsDestroyed());
  EXPECT_EQ(reports.size(), 2u);
}

// A failed load is asked again on its own after 2 s, then after 4 s, and so
// on: one failed load does not leave the panels without native ads.
TEST_F(NativeAdTest, AFailedLoadIsAskedAgainAfterGrowingPauses) {
  InstallScripted();
  world.CreateNode("Native")->AddComponent<NativeAdManager>();
  Frames(1);
  for (int failures = 1; failures <= 3; ++failures) {
    const int before = provider->Count("native");
    provider->Last("native")->FailLoad();
    const int tenths = 20 << (failures - 1);
    Frames(tenths - 1);
    EXPECT_EQ(provider->Count("native"), before) << failures;
    Frames(2);
    EXPECT_EQ(provider->Count("native"), before + 1) << failures;
  }
  provider->Last("native")->FinishLoad();
  Frames(700);
  EXPECT_EQ(provider->Count("native"), 4) << "a loaded ad stays";
}

TEST_F(NativeAdTest, LoadedAdFillsOnlyThePartsItHas) {
  InstallScripted();
  auto* manager = world.CreateNode("Native")->AddComponent<NativeAdManager>();
  Frames(1);
  ScriptedAd* ad = provider->Last("native");
  ad->content.headline = "Headline text";
  ad->content.callToAction = "Install";
  ad->FinishLoad();
  ASSERT_TRUE(manager->IsLoaded());
  engine::Node* view = View();
  EXPECT_TRUE(item->Show());
  EXPECT_TRUE(view->ActiveSelf());
  EXPECT_EQ(view->Find("Headline")->GetComponent<engine::Text>()->GetText(), "Headline text");
  EXPECT_TRUE(view->Find("CallToAction")->ActiveSelf());
  EXPECT_FALSE(view->Find("Body")->ActiveSelf());
  EXPECT_FALSE(view->Find("Advertiser")->ActiveSelf());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].ok);
  item->Hide();
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_EQ(provider->Count("native"), 2);
}

TEST_F(NativeAdTest, SoundOffMutesTheAdService) {
  profile::CommonSetting::Instance().IsSound = false;
  InstallScripted();
  world.CreateNode("Native")->AddComponent<NativeAdManager>();
  Frames(1);
  EXPECT_TRUE(provider->Muted());
}

}  // namespace
}  // namespace promo::testing
