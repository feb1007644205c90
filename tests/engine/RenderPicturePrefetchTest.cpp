// Pictures decoded ahead on a worker thread: what the renderer gets from them
// is the picture it would decode itself, the list of a start's pictures
// survives a round trip, and anything unlisted, missing or taken twice falls
// back to a decode of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/SdlRenderer.h"
#include <SDL2/SDL.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class Prefetch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quenby-prefetch-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // Two small pictures with different pixels.
    for (int k = 0; k < 2; ++k) {
      std::vector<unsigned char> rgba(static_cast<size_t>(kW) * kH * 4);
      for (int i = 0; i < kW * kH; ++i) {
        rgba[i * 4 + 0] = static_cast<unsigned char>(i * (k + 3));
        rgba[i * 4 + 1] = static_cast<unsigned char>(i / kW * 20 + k * 90);
        rgba[i * 4 + 2] = static_cast<unsigned char>(200 - k * 150);
        rgba[i * 4 + 3] = 255;
      }
      files_.push_back((dir_ / ("p" + std::to_string(k) + ".png")).string());
      ASSERT_TRUE(WritePng(files_.back(), rgba.data(), kW, kH));
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The picture drawn one to one on a fresh surface, read back.
  static std::vector<std::uint32_t> Drawn(SdlRenderer& r, const Texture* t) {
    r.BeginFrame(Color::Rgb255(0, 0, 0));
    Vertex v[4];
    const Vec2 corners[4] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], Color::White(), uvs[i]};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawTriangles(t, v, 4, idx, 6);
    r.EndFrame();
    std::vector<std::uint32_t> px;
    EXPECT_TRUE(r.ReadPixels(px));
    return px;
  }

  static constexpr int kW = 12, kH = 9;
  fs::path dir_;
  std::vector<std::string> files_;
};

TEST_F(Prefetch, TheRendererDrawsWhatItWouldHaveDecodedItself) {
  const std::string missing = (dir_ / "gone.png").string();
  auto ahead = std::make_shared<PicturePrefetch>(std::vector<std::string>{missing, files_[1], files_[0]});
  auto withPrefetch = SdlRenderer::Offscreen(kW, kH);
  auto plain = SdlRenderer::Offscreen(kW, kH);
  ASSERT_TRUE(withPrefetch && plain);
  withPrefetch->SetPrefetch(ahead);
  for (const std::string& f : files_) {
    auto a = withPrefetch->LoadTexture(f);
    auto b = plain->LoadTexture(f);
    ASSERT_TRUE(a && b) << f;
    EXPECT_EQ(a->Width(), kW);
    EXPECT_EQ(a->Height(), kH);
    EXPECT_EQ(Drawn(*withPrefetch, a.get()), Drawn(*plain, b.get())) << f;
  }
  // The missing file fails as it would without the prefetch, and does not wait forever.
  EXPECT_EQ(withPrefetch->LoadTexture(missing), nullptr);
  // The renderer logs what it loaded, in order, once each: the next start's list.
  EXPECT_EQ(withPrefetch->LoadedFiles(), (std::vector<std::string>{files_[0], files_[1], missing}));
}

TEST_F(Prefetch, EachPictureIsHandedOutOnceAndOnlyWhenListed) {
  PicturePrefetch ahead({files_[0]});
  SDL_Surface* first = ahead.Take(files_[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ahead.Take(files_[0]), nullptr) << "taken already: the caller decodes it";
  EXPECT_EQ(ahead.Take(files_[1]), nullptr) << "not listed";
  SDL_FreeSurface(first);
  // Untaken pictures are freed with the prefetch (the leak checkers would see them).
  PicturePrefetch untaken({files_[0], files_[1]});
}

TEST_F(Prefetch, TheListSurvivesARoundTripAndIsCapped) {
  const std::string list = (dir_ / "start.txt").string();
  EXPECT_TRUE(PicturePrefetch::ReadList(list).empty()) << "no list yet";
  std::vector<std::string> many;
  for (size_t i = 0; i < PicturePrefetch::kMaxFiles + 10; ++i) many.push_back("/pictures/" + std::to_string(i) + ".png");
  ASSERT_TRUE(PicturePrefetch::WriteList(list, many));
  const auto back = PicturePrefetch::ReadList(list);
  ASSERT_EQ(back.size(), PicturePrefetch::kMaxFiles);
  EXPECT_EQ(back.front(), many.front());
  EXPECT_EQ(back.back(), many[PicturePrefetch::kMaxFiles - 1]);
  EXPECT_FALSE(fs::exists(list + ".tmp"));
  ASSERT_TRUE(PicturePrefetch::WriteList(list, {files_[1]}));
  EXPECT_EQ(PicturePrefetch::ReadList(list), std::vector<std::string>{files_[1]});
}

}  // namespace
}  // namespace engine
