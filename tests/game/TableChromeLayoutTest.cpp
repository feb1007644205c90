// The top readouts, the clock, the battery and the bottom bar against the
// places the cards can take: the removed-runs pile with all eight runs, the
// stock's heaps, the columns' first cards and the lowest card a squeezed
// column reaches, in every arrangement and both hands, as the page lays out.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "game/PokerCard.h"
#include "tests/game/PageFixture.h"

namespace game::test {
namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f; }
};

Box WorldBox(const engine::Node* n) {
  const engine::Rect r = n->LocalRect();
  const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A card of `size` centred at `p` in the frame of `layer`.
Box CardBox(const engine::Node* layer, engine::Vec3 p, engine::Vec2 size) {
  const engine::Vec2 a = layer->LocalToWorld({p.x - size.x / 2, p.y - size.y / 2});
  const engine::Vec2 b = layer->LocalToWorld({p.x + size.x / 2, p.y + size.y / 2});
  return {a.x, a.y, b.x, b.y};
}

std::string Describe(const Box& b) {
  return "(" + std::to_string(b.x0) + "," + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) + "," +
         std::to_string(b.y1) + ")";
}

// Screen size, left hand, and the height in pixels of a banner along the
// bottom edge (0: none).
class TableChrome : public PageFixture, public ::testing::WithParamInterface<std::tuple<int, int, bool, int>> {
 protected:
  void SetUp() override {}
  void TearDown() override {
    NewGamePage::Hooks().bannerHeight = nullptr;
    PageFixture::TearDown();
  }
};

TEST_P(TableChrome, ReadoutsClockAndBarStayClearOfEveryPlaceACardCanTake) {
  const auto [width, height, leftHand, banner] = GetParam();
  Open(false, width, height);
  // As the settings panel does: each change of the setting mirrors once.
  if (leftHand) {
    profile::CommonSetting::Instance().LeftHand = true;
    page->RefreshLeftHand();
    driver->Wait(0.5f);
  }
  ASSERT_EQ(page->IsLandscape(), width > height);
  if (banner > 0) {
    // The banner comes as a game is on: the bar stands on it, the table makes room.
    NewGame();
    NewGamePage::Hooks().bannerHeight = [h = banner] { return static_cast<float>(h); };
    driver->Wait(0.5f);
    ASSERT_GT(page->BannerInset(), 0.f);
  }
  const bool big = page->CanUseBigCard();
  const engine::Vec2 card = big ? NewGamePage::BigCardSize : PokerCard::CommonCardSize;
  const engine::Node* middle = page->CollectAreaStorageTransform;
  ASSERT_NE(middle, nullptr);

  // What a card may cover: the pile of eight runs, the stock's five heaps,
  // each column's first card and the lowest card of a squeezed column.
  std::vector<std::pair<std::string, Box>> cards;
  for (int run = 0; run < 8; ++run)
    cards.push_back({"pile run " + std::to_string(run), CardBox(middle, page->CollectPilePosition(13 * run), card)});
  for (int k = 0; k < 60; k += 10)
    cards.push_back({"stock heap " + std::to_string(k / 10), CardBox(middle, page->StockPilePosition(k), card)});
  // The empty places are the cards' own size, so a column's first card covers its place exactly.
  for (const engine::Node* place : {page->dealcardbgground[0], page->dealcardbgground[9], page->cardCollectionbgground})
    EXPECT_TRUE(place->Size().x == card.x && place->Size().y == card.y) << place->Name() << " " << place->Size().x;
  const float lowestY = 790 - page->LayoutHeight();
  for (int c = 0; c < 10; ++c) {
    engine::Vec3 top = page->dealcardbgground[c]->LocalPosition();
    cards.push_back({"column " + std::to_string(c), CardBox(middle, top, card)});
    cards.push_back({"lowest card of column " + std::to_string(c), CardBox(middle, {top.x, lowestY, 0}, card)});
  }

  std::vector<std::pair<std::string, const engine::Node*>> chrome;
  for (engine::Text* t : {page->scoreValueNumber, page->stepCountsNumber, page->clockValueNumber, page->CurrentTimeText})
    chrome.push_back({t->GetNode()->Name(), t->GetNode()});
  for (const char* label : {"ScoreLabel", "MovesLabel", "TimeLabel"}) {
    const engine::Node* n = page->scoreValueNumber->GetNode()->Parent()->Find(label);
    ASSERT_NE(n, nullptr);
    chrome.push_back({label, n});
  }
  chrome.push_back({"battery", page->BatteryBgTransform});
  for (engine::Node* b : {page->btnSetting, page->btnDaily, page->btnStartGame, page->btnHint, page->btnMoreGame})
    if (b->ActiveInHierarchy()) chrome.push_back({b->Name(), b});
  chrome.push_back({"undo", page->btnPopStep->GetNode()});
  if (page->BottomUIBg->ActiveInHierarchy()) chrome.push_back({"bottom bar", page->BottomUIBg});

  // The stock cards stand where the layout puts them (the banner moved them).
  for (int k = 0; k < static_cast<int>(page->washedCardsList.size()); k += 10)
    EXPECT_EQ(page->washedCardsList[k]->TargetPosition(), page->StockPilePosition(k)) << k;
  // The stock, wherever it stands, keeps off the pile of eight runs.
  for (const auto& [heap, heapBox] : cards)
    if (heap.rfind("stock", 0) == 0)
      for (const auto& [run, runBox] : cards)
        if (run.rfind("pile", 0) == 0) EXPECT_FALSE(heapBox.Overlaps(runBox)) << heap << " on " << run << Describe(heapBox) << Describe(runBox);
  // Nothing of the table lies under the banner.
  for (const auto& [what, box] : cards) EXPECT_GE(box.y0, banner - 0.5f) << what << " " << Describe(box);
  for (const auto& [name, node] : chrome) {
    const Box b = WorldBox(node);
    EXPECT_GE(b.x0, -0.5f) << name;
    EXPECT_LE(b.x1, width + 0.5f) << name;
    EXPECT_GE(b.y0, banner - 0.5f) << name;
    EXPECT_LE(b.y1, height + 0.5f) << name;
    for (const auto& [what, box] : cards)
      EXPECT_FALSE(b.Overlaps(box)) << name << " " << Describe(b) << " under " << what << " " << Describe(box);
  }
}

INSTANTIATE_TEST_SUITE_P(Arrangements, TableChrome,
                         ::testing::Combine(::testing::Values(720), ::testing::Values(1280), ::testing::Bool(),
                                            ::testing::Values(0)));
INSTANTIATE_TEST_SUITE_P(BigCards, TableChrome,
                         ::testing::Combine(::testing::Values(1100, 1200), ::testing::Values(1280), ::testing::Bool(),
                                            ::testing::Values(0)));
INSTANTIATE_TEST_SUITE_P(LongScreen, TableChrome,
                         ::testing::Combine(::testing::Values(720), ::testing::Values(1480), ::testing::Bool(),
                                            ::testing::Values(0)));
INSTANTIATE_TEST_SUITE_P(Landscape, TableChrome,
                         ::testing::Combine(::testing::Values(1280), ::testing::Values(720), ::testing::Bool(),
                                            ::testing::Values(0)));
// Banners up to 15 % of the screen's height, the most an anchored banner takes.
INSTANTIATE_TEST_SUITE_P(UnderABanner, TableChrome,
                         ::testing::Values(std::make_tuple(1280, 720, false, 100), std::make_tuple(1280, 720, true, 100),
                                           std::make_tuple(1280, 720, false, 108), std::make_tuple(1280, 720, true, 108),
                                           std::make_tuple(1920, 1080, false, 162), std::make_tuple(1280, 800, true, 120),
                                           std::make_tuple(720, 1280, false, 100), std::make_tuple(720, 1280, true, 192),
                                           std::make_tuple(1200, 1280, true, 150)));

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(PageFixture, TheBatteryShowsOnlyWhileTheDeviceReportsOne) {
  auto& device = *world->EmplaceService<engine::Device>();
  const struct {
    float level;
    bool shown;
  } reports[] = {{-1, false}, {0.6f, true}, {-1, false}};
  for (const auto& r : reports) {
    device.SetPowerOverride(engine::PowerInfo{r.level, engine::BatteryStatus::Discharging});
    driver->Wait(21);
    EXPECT_EQ(page->BatteryBgTransform->ActiveSelf(), r.shown) << r.level;
  }
}

}  // namespace
}  // namespace game::test
