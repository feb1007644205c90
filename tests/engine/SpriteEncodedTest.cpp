// Pictures handed over as encoded bytes (bundle pictures): the size comes from
// the header at once, the pixels only when a renderer first draws them.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

// Makes real PNG bytes by writing a file and reading it back. The first byte of each pixel is 200,
// the second is its byte offset modulo 251, the third stays 0 and the fourth is 255.
std::vector<unsigned char> EncodedPicture(TempDir& dir, int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 1] = static_cast<unsigned char>(i % 251), px[i + 3] = 255;
  EXPECT_TRUE(WritePng(dir.File("p.png"), px.data(), w, h));
  std::ifstream in(dir.File("p.png"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SpriteEncoded, KnowsItsSizeAtOnceAndDecodesWhenFirstDrawn) {
  TempDir dir;
  auto sprite = Sprite::FromEncoded("Heart12", EncodedPicture(dir, 37, 21));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->Width(), 37);
  EXPECT_EQ(sprite->Height(), 21);
  EXPECT_FALSE(sprite->IsLoaded());
  RecordingRenderer renderer;
  // The cast gives null both for a missing texture and for one of another type, so the next check
  // covers both.
  const auto* texture = dynamic_cast<const RecordingTexture*>(sprite->GetTexture(renderer));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 37);
  ASSERT_EQ(texture->pixels.size(), 37u * 21u * 4u);
  EXPECT_EQ(texture->pixels[0], 200);
  // Pixel 5 starts at byte 20, and 20 modulo 251 is 20.
  EXPECT_EQ(texture->pixels[4 * 5 + 1], 20);
  EXPECT_TRUE(sprite->IsLoaded());
  // Dropped textures come back from the same bytes.
  sprite->Unload();
  EXPECT_FALSE(sprite->IsLoaded());
  // No bytes are passed in again, so the sprite must keep its encoded data after the first decode.
  EXPECT_TRUE(sprite->GetTexture(renderer));
}

TEST(SpriteEncoded, BytesWithoutAPictureHeaderGiveNone) {
  EXPECT_FALSE(Sprite::FromEncoded("x", {}));
  EXPECT_FALSE(Sprite::FromEncoded("x", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}));
  TempDir dir;
  std::vector<unsigned char> cut = EncodedPicture(dir, 8, 8);
  // PNG stores width and height near the front, so the first half still tells the size but lacks
  // the end of the file.
  cut.resize(cut.size() / 2);
  auto sprite = Sprite::FromEncoded("cut", cut);
  ASSERT_TRUE(sprite) << "the header is intact";
  RecordingRenderer renderer;
  EXPECT_FALSE(sprite->GetTexture(renderer)) << "the pixels are not";
}

}  // namespace
}  // namespace engine::testing
