// The pack of a start's big decoded pictures: a packed picture is the one a
// decode gives, read from the pack only while its file is unchanged; only
// pictures big enough are packed; a damaged, foreign or half-written pack is
// never used; and the pictures decoded ahead come from it when it holds them.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "engine/render/PicturePack.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/PngFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint32_t> Pixels(SDL_Surface* s) {
  std::vector<std::uint32_t> px;
  if (!s) return px;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
    px.insert(px.end(), row, row + s->w);
  }
  return px;
}

// The pixels of a surface the caller gets to own, then frees.
std::vector<std::uint32_t> PixelsOnce(SDL_Surface* s) {
  auto px = Pixels(s);
  if (s) SDL_FreeSurface(s);
  return px;
}

class Pack : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quenby-pack-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    small_ = Picture("small.png", 12, 9, 0);
    big_ = Picture("big.png", 40, 30, 1);
    pack_ = (dir_ / "start.pack").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Picture(const std::string& name, int w, int h, int k) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
      rgba[i * 4 + 0] = static_cast<unsigned char>(i * (k + 3));
      rgba[i * 4 + 1] = static_cast<unsigned char>(i / w * 20 + k * 90);
      rgba[i * 4 + 2] = static_cast<unsigned char>(200 - k * 150);
      rgba[i * 4 + 3] = static_cast<unsigned char>(255 - i % 7);
    }
    const std::string file = (dir_ / name).string();
    EXPECT_TRUE(WritePng(file, rgba.data(), w, h));
    return file;
  }
  // Between the sizes of the two pictures: only the big one is packed.
  static constexpr std::size_t kMin = 40 * 30 * 4;

  bool WritePack(const std::vector<std::string>& files) {
    std::atomic<bool> stop{false};
    return PicturePack::Write(pack_, files, kMin, stop);
  }
  // Puts `bytes` over the pack's last bytes (the last row of its last picture).
  void Overwrite(const std::string& bytes) {
    std::fstream f(pack_, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(-static_cast<std::streamoff>(bytes.size()), std::ios::end);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static void Touch(const std::string& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  }

  fs::path dir_;
  std::string small_, big_, pack_;
};

TEST_F(Pack, APackedPictureIsItsDecodeAndIsReadOnlyWhileItsFileIsUnchanged) {
  EXPECT_FALSE(PicturePack::UpToDate(pack_, {small_, big_}, kMin)) << "no pack yet";
  ASSERT_TRUE(WritePack({small_, big_, big_}));
  EXPECT_TRUE(PicturePack::UpToDate(pack_, {small_, big_}, kMin));
  EXPECT_FALSE(fs::exists(pack_ + ".tmp"));
  auto pack = PicturePack::Open(pack_);
  ASSERT_TRUE(pack);
  EXPECT_TRUE(pack->Has(big_));
  EXPECT_FALSE(pack->Has(small_)) << "small pictures decode as fast as they are read";
  EXPECT_EQ(pack->Take(small_), nullptr);
  const auto decoded = PixelsOnce(LoadPictureSurface(big_));
  ASSERT_EQ(decoded.size(), 40u * 30u);
  EXPECT_EQ(PixelsOnce(pack->Take(big_)), decoded);

  // What is taken comes from the pack: marked pixels there show.
  Overwrite(std::string(8, '\xAB'));
  auto marked = PixelsOnce(pack->Take(big_));
  ASSERT_EQ(marked.size(), decoded.size());
  EXPECT_EQ(marked.back(), 0xABABABABu);
  EXPECT_EQ(std::vector<std::uint32_t>(marked.begin(), marked.end() - 2),
            std::vector<std::uint32_t>(decoded.begin(), decoded.end() - 2));
  // So do the pictures decoded ahead at a start.
  {
    PicturePrefetch ahead({small_, big_}, pack_);
    EXPECT_EQ(PixelsOnce(ahead.Take(big_)).back(), 0xABABABABu);
    EXPECT_EQ(PixelsOnce(ahead.Take(small_)), PixelsOnce(LoadPictureSurface(small_)));
  }
  // A picture file changed since (a new theme, an update) is decoded anew.
  Touch(big_);
  EXPECT_FALSE(pack->Has(big_));
  EXPECT_EQ(pack->Take(big_), nullptr);
  EXPECT_FALSE(PicturePack::UpToDate(pack_, {small_, big_}, kMin));
  {
    PicturePrefetch ahead({big_}, pack_);
    EXPECT_EQ(PixelsOnce(ahead.Take(big_)), decoded);
  }
  // Writing it again brings it up to date; with nothing left to pack, the pack goes.
  ASSERT_TRUE(WritePack({big_}));
  EXPECT_TRUE(PicturePack::UpToDate(pack_, {big_}, kMin));
  EXPECT_FALSE(PicturePack::UpToDate(pack_, {small_}, kMin));
  ASSERT_TRUE(WritePack({small_}));
  EXPECT_FALSE(fs::exists(pack_));
  EXPECT_TRUE(PicturePack::UpToDate(pack_, {small_}, kMin));
}

TEST_F(Pack, DamagedForeignAndHalfWrittenPacksAreNeverUsed) {
  ASSERT_TRUE(WritePack({big_}));
  std::string good;
  {
    std::ifstream in(pack_, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(good.size(), 40u * 30u * 4u);
  const auto decoded = PixelsOnce(LoadPictureSurface(big_));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut inside the pixels", good.substr(0, good.size() - 100)},
      {"cut inside the index", good.substr(0, 30)},
      {"another kind of file", "\x89PNG\r\n\x1a\n" + good.substr(8)},
      {"another version", good.substr(0, 8) + '\x07' + good.substr(9)},
      {"a count beyond any pack", good.substr(0, 12) + "\xff\xff\xff\x7f" + good.substr(16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(pack_, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(PicturePack::Open(pack_), nullptr);
    EXPECT_FALSE(PicturePack::UpToDate(pack_, {big_}, kMin));
    PicturePrefetch ahead({big_}, pack_);
    EXPECT_EQ(PixelsOnce(ahead.Take(big_)), decoded) << "decoded as without a pack";
  }
  // A write that is told to stop leaves neither a pack nor its temporary file.
  fs::remove(pack_);
  std::atomic<bool> stop{true};
  EXPECT_FALSE(PicturePack::Write(pack_, {big_}, kMin, stop));
  EXPECT_FALSE(fs::exists(pack_));
  EXPECT_FALSE(fs::exists(pack_ + ".tmp"));
}

}  // namespace
}  // namespace engine
