// The window's partial redraws, checked pixel for pixel: the real game is
// played headless while every frame goes through a frame recorder onto one
// software surface that keeps its pixels (as the window does, so only what
// changed is redrawn), and that surface is compared with the same frame
// drawn whole on a fresh surface. Within a redrawn part, what later pictures
// cover is left out (by the software renderer's draw queue).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/QuenbyApp.h"
#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/app/FrameRecorder.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlRenderer.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"

namespace {

namespace fs = std::filesystem;
constexpr engine::Color kClear = engine::Color::Rgb255(95, 175, 55);

// At the reference size and at the default window size, where every picture
// is drawn scaled.
class PartialFrames : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    width_ = GetParam();
    height_ = width_ * 16 / 9;
    scale_ = width_ / 720.f;
    dir_ = fs::temp_directory_path() / ("quenby-partial-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    // The stored records are process-wide: each size starts as a first run.
    profile::GameData::ResetInstance();
    profile::PlayerData::ResetInstance();
    profile::CommonSetting::ResetInstance();
    engine::LaunchOptions o;
    o.headless = o.commands = true;
    o.width = width_;
    o.height = height_;
    o.dataDir = dir_.string();
    o.resourceDir = QUENBY_RESOURCE_DIR;
    app_ = std::make_unique<engine::Application>(o, "");
    app_->Start();
    kept_ = engine::SdlRenderer::Offscreen(width_, height_);
    ASSERT_TRUE(kept_);
    recorder_ = std::make_unique<engine::FrameRecorder>(*kept_);
    drawer_ = std::make_unique<engine::SceneDrawer>(*recorder_);
    app_->GetWorld().LoadSceneNow(quenby::RegisterScenes(*app_));
  }
  void TearDown() override {
    drawer_.reset();
    recorder_.reset();
    app_.reset();
    kept_.reset();
    fs::remove_all(dir_);
  }
  std::string Run(const std::string& line) { return app_->Commands().Execute(line); }

  // One frame of the world, shown on the kept surface as the window shows it.
  void Frame() {
    app_->Advance(1);
    drawer_->DrawFrame(app_->GetWorld(), kClear);
    if (recorder_->ChangedSinceShown()) {
      recorder_->Show();
      if (!recorder_->LastDamage().empty()) {
        ++partialShows_;
        leftOut_ += kept_->PixelsLeftOut();
      }
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // The kept surface equals the frame drawn whole, pixel for pixel.
  void ExpectSameAsWhole(const std::string& when) {
    auto fresh = engine::SdlRenderer::Offscreen(width_, height_);
    ASSERT_TRUE(fresh);
    engine::SceneDrawer whole(*fresh);
    whole.DrawFrame(app_->GetWorld(), kClear);
    std::vector<std::uint32_t> a, b;
    ASSERT_TRUE(kept_->ReadPixels(a));
    ASSERT_TRUE(fresh->ReadPixels(b));
    ASSERT_EQ(a.size(), b.size());
    int worst = 0, off = 0;
    size_t firstOff = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      int d = 0;
      for (int shift = 0; shift < 32; shift += 8)
        d = std::max(d, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
      if (d > 0 && off++ == 0) firstOff = i;
      worst = std::max(worst, d);
    }
    EXPECT_EQ(off, 0) << when << ": " << off << " pixels differ (worst " << worst << "), first at x "
                      << firstOff % width_ << " y " << firstOff / width_;
  }

  // A position given at 720 x 1280, at this size.
  std::string At(int x, int y) const {
    return std::to_string(static_cast<int>(x * scale_)) + " " + std::to_string(static_cast<int>(y * scale_));
  }

  int width_ = 720, height_ = 1280;  // the screen
  float scale_ = 1;
  fs::path dir_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<engine::SdlRenderer> kept_;
  std::unique_ptr<engine::FrameRecorder> recorder_;
  std::unique_ptr<engine::SceneDrawer> drawer_;
  int partialShows_ = 0;
  std::int64_t leftOut_ = 0;  // pixels left out where later pictures cover them
};

TEST_P(PartialFrames, EveryRedrawnPartMatchesTheWholeFrame) {
  // The welcome panel with its pulsing button behind.
  Frames(90);
  ExpectSameAsWhole("welcome panel");
  EXPECT_GT(partialShows_, 20) << "the pulse is redrawn in parts";
  Run("click NewPlayerPanel 2");
  Frames(150);
  ExpectSameAsWhole("dealt table");

  // A drag of the last card of the first column, frame by frame, and its way back.
  Run("press " + At(40, 290));
  Frame();
  for (int i = 1; i <= 30; ++i) {
    Run("move " + At(40 + i * 9, 290 + i * 14));
    Frame();
    if (i % 10 == 0) ExpectSameAsWhole("drag step " + std::to_string(i));
  }
  Run("release " + At(310, 710));
  for (int i = 0; i < 40; ++i) {
    Frame();
    if (i % 8 == 0) ExpectSameAsWhole("run going home, frame " + std::to_string(i));
  }

  // The resting cards under the run were left out where the cards above them
  // cover them, and the felt under the cards (pixels of the partial frames).
  EXPECT_GT(leftOut_, 4 * width_ * height_);

  // The stock deal: ten cards fly and turn over.
  leftOut_ = 0;
  Run("press " + At(655, 115));
  Frame();
  Run("release " + At(655, 115));
  for (int i = 0; i < 90; ++i) {
    Frame();
    if (i % 6 == 0) ExpectSameAsWhole("stock deal, frame " + std::to_string(i));
  }
  EXPECT_GT(leftOut_, 4 * width_ * height_) << "the felt and the cards under the landing places are cut";
  // Undo brings the row back onto the stock.
  Run("undo");
  for (int i = 0; i < 60; ++i) {
    Frame();
    if (i % 10 == 0) ExpectSameAsWhole("undo, frame " + std::to_string(i));
  }
  EXPECT_GT(partialShows_, 100);
}

// A celebration whose upright cards pulse (a new size every frame: sampled
// straight onto the screen) while others keep theirs (drawn from copies made
// after their first frame): the kept surface, which holds those copies, and a
// fresh renderer, which holds none, show the same pixels.
TEST_P(PartialFrames, CelebrationFramesMatchTheWholeFrame) {
  Frames(90);
  Run("click NewPlayerPanel 2");
  Frames(150);
  Run("celebrate 4");
  for (int i = 0; i < 240; ++i) {
    Frame();
    if (i % 30 == 1) ExpectSameAsWhole("celebration, frame " + std::to_string(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PartialFrames, ::testing::Values(720, 540));

}  // namespace
