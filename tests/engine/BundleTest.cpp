/*
 * Checks that a resource bundle reads entries, pictures and assets out of a zip, and that it
 * refuses damaged or oversized input. The PNGs are assembled byte by byte and the zips are made
 * with libzip, so no binary test files are needed. MakeZip writes an archive into the test's
 * temporary folder and returns its bytes, which tests load directly, write to another file or
 * damage first. Failures must leave outputs empty, and several checks also expect the error count
 * in the log to grow.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "engine/bundle/ResourceBundle.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Takes the length from the string, so no terminating zero is added.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A small uncompressed RGBA PNG (stored deflate blocks), pixel (x, y) =
// pixel(x, y) with rows top to bottom.
Bytes MakePng(int w, int h, std::uint32_t (*pixel)(int, int)) {
  // Bitwise CRC-32 as PNG uses it, over everything from offset `from` to the end.
  auto crc = [](const Bytes& data, size_t from) {
    std::uint32_t c = 0xffffffffu;
    for (size_t i = from; i < data.size(); ++i) {
      c ^= data[i];
      // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
      // mixed in only for a set bit.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
  };
  // Most significant byte first, as PNG requires. A pixel value 0xRRGGBBAA therefore lands in the
  // file in the order R, G, B, A.
  auto put32 = [](Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  };
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto chunk = [&](const char* type, const Bytes& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers a chunk's type and data but
    // not its length.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, crc(png, start));
  };
  Bytes ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  // 8 bits per channel, colour type 6 (RGBA), then the default compression and filter methods and
  // no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  Bytes raw;
  for (int y = 0; y < h; ++y) {
    // Every row starts with its filter type; 0 means the bytes are stored unfiltered.
    raw.push_back(0);
    for (int x = 0; x < w; ++x) put32(raw, pixel(x, y));
  }
  // Two zlib header bytes, then one final stored block: its length and the complement, low byte
  // first. A 3 x 2 picture has 2 x (1 + 12) = 26 raw bytes, giving 1a 00 e5 ff. The length field
  // has 16 bits, so h * (1 + 4 * w) must not exceed 65535.
  Bytes z = {0x78, 0x01, 0x01, static_cast<std::uint8_t>(raw.size()), static_cast<std::uint8_t>(raw.size() >> 8),
             static_cast<std::uint8_t>(~raw.size()), static_cast<std::uint8_t>(~raw.size() >> 8)};
  z.insert(z.end(), raw.begin(), raw.end());
  // Adler-32 of the uncompressed rows, which zlib expects after the data with b in the high half.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

// Red grows with x and green with y, so swapped axes or flipped rows show up: (2, 1) has red 80
// and green 60. Keep x to 6 and y to 4 at most, or the products no longer fit their bytes.
std::uint32_t Gradient(int x, int y) { return (static_cast<std::uint32_t>(x * 40) << 24) | (y * 60u << 16) | 0x0080u | 0xc0u; }

// Gives each test a private folder, removed afterwards, and the zip builder that works in it.
class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quenby-bundle-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes a zip with these entries (stored, not compressed, when `store`).
  Bytes MakeZip(const std::vector<std::pair<std::string, Bytes>>& entries, bool store = false) {
    std::string path = (dir_ / "made.zip").string();
    // Each call reuses the same file name, so an archive from an earlier call in the test must not
    // be added to.
    fs::remove(path);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
      // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close,
      // so `entries` has to stay alive until then.
      zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
      zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
      EXPECT_GE(index, 0);
      if (store) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The archive is written out here; reading the file back any earlier would find nothing.
    EXPECT_EQ(zip_close(z), 0);
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(BundleTest, EntriesAndPicturesByName) {
  Bytes png = MakePng(3, 2, Gradient);
  // The names cover an upper-case extension, a subfolder, a path that climbs out of the folder, an
  // entry that is no picture, and an empty one.
  Bytes zip = MakeZip({{"bg_3.png", png},
                       {"cards/Back_12.PNG", png},
                       {"config.json", B("{\"a\":1}")},
                       {"../outside.png", png},
                       {"empty.txt", {}}});
  std::string path = (dir_ / "theme.bundle").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), zip.size());

  ResourceBundle fromFile, fromBytes;
  ASSERT_TRUE(fromFile.LoadFromFile(path));
  ASSERT_TRUE(fromBytes.LoadFromBytes(zip));
  for (ResourceBundle* b : {&fromFile, &fromBytes}) {
    // Entry names come back unchanged and in archive order.
    EXPECT_EQ(b->EntryNames(), (std::vector<std::string>{"bg_3.png", "cards/Back_12.PNG", "config.json",
                                                         "../outside.png", "empty.txt"}));
    // Picture names lose both folder and extension, so "cards/Back_12.PNG" becomes "Back_12".
    EXPECT_EQ(b->PictureNames(), (std::vector<std::string>{"bg_3", "Back_12", "outside"}));
    Bytes out;
    EXPECT_TRUE(b->ReadEntry("config.json", out));
    EXPECT_EQ(out, B("{\"a\":1}"));
    EXPECT_TRUE(b->ReadEntry("empty.txt", out));
    EXPECT_TRUE(out.empty());
    // ReadEntry wants the full name with its extension; ReadAsset below finds the same entry by
    // its stem.
    EXPECT_FALSE(b->ReadEntry("config", out));
    EXPECT_TRUE(b->ReadPicture("bg_3", out));
    EXPECT_EQ(out, png);
    EXPECT_EQ(b->PictureEntry("back_12"), "cards/Back_12.PNG") << "case-blind fall-back";
    EXPECT_FALSE(b->HasPicture("config"));
    EXPECT_FALSE(b->HasPicture("bg_3.png"));
    EXPECT_TRUE(b->ReadAsset("config", out));
    EXPECT_EQ(out, B("{\"a\":1}"));
    EXPECT_EQ(b->AssetEntry("EMPTY"), "empty.txt");
    EXPECT_EQ(b->AssetEntry("back_12"), "cards/Back_12.PNG");
    EXPECT_FALSE(b->ReadAsset("cards", out)) << "folders are not assets";
  }
  // Reading the "../" entry's name must not put a file beside the test folder.
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "outside.png"));
}

TEST_F(BundleTest, DecodedPictureIsRgbaTopDown) {
  ResourceBundle b;
  // The bad picture does not stop the bundle from loading; it fails only when it is decoded.
  ASSERT_TRUE(b.LoadFromBytes(MakeZip({{"p.png", MakePng(3, 2, Gradient)}, {"bad.png", B("not a png")}})));
  DecodedPicture pic;
  ASSERT_TRUE(b.DecodePicture("p", pic));
  ASSERT_EQ(pic.width, 3);
  ASSERT_EQ(pic.height, 2);
  ASSERT_EQ(pic.rgba.size(), 3u * 2u * 4u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint32_t want = Gradient(x, y);
      // Rows follow each other without padding, 4 bytes per pixel: (2, 1) starts at (1 * 3 + 2) *
      // 4 = 20.
      const std::uint8_t* px = &pic.rgba[(y * 3 + x) * 4];
      EXPECT_EQ(px[0], want >> 24) << x << "," << y;
      EXPECT_EQ(px[1], (want >> 16) & 0xff);
      EXPECT_EQ(px[2], (want >> 8) & 0xff);
      EXPECT_EQ(px[3], want & 0xff);
    }
  int errors = Log::Count(LogLevel::Error);
  // `pic` still holds the 3 x 2 picture from above, so the checks that follow prove that a failed
  // decode clears it.
  EXPECT_FALSE(b.DecodePicture("bad", pic));
  EXPECT_EQ(pic.width, 0);
  EXPECT_TRUE(pic.rgba.empty());
  EXPECT_GT(Log::Count(LogLevel::Error), errors);
}

TEST_F(BundleTest, RefusedInputsLeaveTheBundleEmpty) {
  Bytes zip = MakeZip({{"bg_1.png", MakePng(2, 2, Gradient)}, {"t.txt", B(std::string(3000, 'q'))}});
  // A zip keeps its directory at the end, so the first half has entry data but no directory.
  Bytes truncated(zip.begin(), zip.begin() + static_cast<long>(zip.size() / 2));
  // The end record takes 22 bytes when there is no archive comment, so cutting 10 leaves it
  // incomplete.
  Bytes cutTail(zip.begin(), zip.end() - 10);
  BundleLimits tiny;
  // One byte below the real size, which tests the edge of the limit with an otherwise valid
  // archive.
  tiny.maxBundleBytes = zip.size() - 1;
  struct Case {
    const char* what;
    Bytes bytes;
    BundleLimits limits;
  };
  const Case cases[] = {
      {"text", B("hello, not a zip"), {}},
      {"nothing", {}, {}},
      {"first half", truncated, {}},
      {"end record cut", cutTail, {}},
      {"above the cap", zip, tiny},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResourceBundle b;
    // A good load comes first, so that the refused one has contents to clear.
    ASSERT_TRUE(b.LoadFromBytes(zip));
    int errors = Log::Count(LogLevel::Error);
    EXPECT_FALSE(b.LoadFromBytes(c.bytes, c.limits));
    EXPECT_GT(Log::Count(LogLevel::Error), errors);
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_TRUE(b.EntryNames().empty()) << "the earlier contents are gone too";
    EXPECT_FALSE(b.HasPicture("bg_1"));
  }
  ResourceBundle b;
  EXPECT_FALSE(b.LoadFromFile((dir_ / "missing.zip").string()));
  std::string big = (dir_ / "big.zip").string();
  std::ofstream(big, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), zip.size());
  EXPECT_FALSE(b.LoadFromFile(big, tiny));
}

TEST_F(BundleTest, DamagedOrOversizedEntriesAreNotReturned) {
  // Stored without compression, the 500 letters appear literally in the archive, where the search
  // below can find them.
  const std::string content(500, 'A');
  Bytes zip = MakeZip({{"a.txt", B(content)}, {"b.txt", B("fine")}}, /*store=*/true);
  auto at = std::search(zip.begin(), zip.end(), content.begin(), content.end());
  ASSERT_NE(at, zip.end());
  at[100] = 'B';  // the data no longer matches its checksum
  ResourceBundle b;
  ASSERT_TRUE(b.LoadFromBytes(zip));
  Bytes out;
  // The damage is noticed when the entry is read, not when the bundle loads, and the undamaged
  // entry beside it stays readable.
  EXPECT_FALSE(b.ReadEntry("a.txt", out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(b.ReadEntry("b.txt", out));

  BundleLimits limits;
  // The limit applies to the unpacked size: 5000 equal letters compress to well under 100 bytes
  // but are still refused. It is given at load time and enforced at each read, so "ok.txt" still
  // works.
  limits.maxEntryBytes = 100;
  ASSERT_TRUE(b.LoadFromBytes(MakeZip({{"huge.txt", B(std::string(5000, 'z'))}, {"ok.txt", B("ok")}}), limits));
  EXPECT_FALSE(b.ReadEntry("huge.txt", out));
  EXPECT_TRUE(b.ReadEntry("ok.txt", out));
  b.Unload();
  EXPECT_FALSE(b.IsLoaded());
  EXPECT_FALSE(b.ReadEntry("ok.txt", out));
}

}  // namespace
}  // namespace engine
