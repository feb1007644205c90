#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/TextEngine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "RenderTestSupport.h"

namespace engine {
namespace {

using testing::RecordingRenderer;
using testing::RecordingTexture;
using testing::TempDir;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    latin = testing::LatinFontFile();
    cjk = testing::CjkFontFile();
    if (latin.empty() || cjk.empty()) GTEST_SKIP() << "fonts-dejavu-core / fonts-wqy-microhei missing";
    dir.Copy(latin, "Fonts/arialbd.ttf");
    dir.Copy(cjk, "Fonts/cjk_fallback.ttc");
    world.EmplaceService<Resources>(dir.Path());
    node = world.CreateNode("label");
    text = node->AddComponent<Text>();
    text->SetFont("Fonts/arialbd");
    text->SetFontSize(24);
  }
  std::string latin, cjk;
  TempDir dir;
  World world;
  Node* node = nullptr;
  Text* text = nullptr;
};

TEST_F(TextTest, WidthGrowsWithTextAndSize) {
  float last = 0;
  for (const char* s : {"W", "Wi", "Win", "Wins", "Wins!", "Wins! 12"}) {
    text->SetText(s);
    const float w = text->PreferredWidth();
    EXPECT_GT(w, last) << s;
    last = w;
  }
  text->SetText("Score");
  float prev = 0;
  for (int size : {10, 16, 24, 40, 64}) {
    text->SetFontSize(size);
    EXPECT_GT(text->PreferredWidth(), prev) << size;
    EXPECT_GT(text->PreferredHeight(), 0);
    prev = text->PreferredWidth();
  }
}

TEST_F(TextTest, WrapsInTheRectWidthAndNeverOverflows) {
  text->SetText("The quick brown fox jumps over the lazy dog again and again");
  node->SetSize({2000, 100});
  const float oneLine = text->PreferredHeight();
  EXPECT_EQ(text->CurrentLayout().lines.size(), 1u);
  float prevHeight = oneLine;
  for (float width : {400.f, 250.f, 120.f}) {
    node->SetSize({width, 100});
    const TextLayout& l = text->CurrentLayout();
    EXPECT_GT(l.lines.size(), 1u) << width;
    for (auto& line : l.lines) {
      EXPECT_LE(line.width, width) << line.text;
      EXPECT_FALSE(line.text.empty());
      EXPECT_NE(line.text.back(), ' ');
    }
    EXPECT_GE(text->PreferredHeight(), prevHeight);
    prevHeight = text->PreferredHeight();
  }
  // Lines keep every word in order.
  std::string joined;
  for (auto& line : text->CurrentLayout().lines) joined += (joined.empty() ? "" : " ") + line.text;
  EXPECT_EQ(joined, text->GetText());
  // A word wider than the line is cut, not left overflowing.
  text->SetText("Supercalifragilistic");
  node->SetSize({60, 100});
  for (auto& line : text->CurrentLayout().lines) EXPECT_LE(line.width, 60) << line.text;
  // Without wrapping the line runs on.
  text->SetWrap(false);
  EXPECT_EQ(text->CurrentLayout().lines.size(), 1u);
  // Explicit line breaks always break.
  text->SetText("a\nb\nc");
  EXPECT_EQ(text->CurrentLayout().lines.size(), 3u);
}

TEST_F(TextTest, CjkCharactersUseTheFallbackFontAndBreakBetweenCharacters) {
  TextEngine& engine = TextEngine::Of(world);
  ASSERT_FALSE(engine.FallbackFont().empty());
  const std::string hello = "每日挑战完成了";
  const std::string file = world.Service<Resources>().FontPath("Fonts/arialbd");
  // Measured with the fallback's glyphs, not the primary font's empty boxes.
  TextEngine onlyCjk;
  EXPECT_NEAR(engine.MeasureWidth(file, 24, hello), onlyCjk.MeasureWidth(engine.FallbackFont(), 24, hello), 1.5);
  // Mixed text: Latin from the primary font, CJK from the fallback.
  const float mixed = engine.MeasureWidth(file, 24, "Day 1 每日");
  EXPECT_NEAR(mixed, engine.MeasureWidth(file, 24, "Day 1 ") + engine.MeasureWidth(file, 24, "每日"), 1.5);
  // No spaces, yet it wraps.
  text->SetText(hello);
  node->SetSize({60, 200});
  EXPECT_GT(text->CurrentLayout().lines.size(), 1u);
  // It draws visible glyphs.
  node->SetSize({400, 100});
  RecordingRenderer r;
  DrawContext ctx{r, node->WorldMatrix(), 1};
  text->Draw(ctx);
  ASSERT_EQ(r.calls.size(), 1u);
  auto* tex = static_cast<const RecordingTexture*>(r.calls[0].texture);
  int opaque = 0;
  for (size_t i = 3; i < tex->pixels.size(); i += 4) opaque += tex->pixels[i] > 128;
  EXPECT_GT(opaque, 50);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRect) {
  text->SetText("OK");
  node->SetSize({300, 100});  // x -150..150, y -50..50
  RecordingRenderer r;
  struct Case {
    TextAnchor a;
    char h, v;  // l/c/r, u/m/d
  };
  for (Case c : {Case{TextAnchor::UpperLeft, 'l', 'u'}, Case{TextAnchor::MiddleCenter, 'c', 'm'},
                 Case{TextAnchor::LowerRight, 'r', 'd'}}) {
    text->SetAlignment(c.a);
    r.calls.clear();
    DrawContext ctx{r, Affine{}, 1};
    text->Draw(ctx);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& v = r.calls[0].vertices;  // bl, br, tr, tl
    const float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
    if (c.h == 'l') {
      EXPECT_NEAR(x0, -150, 1);
    }
    if (c.h == 'c') {
      EXPECT_NEAR((x0 + x1) / 2, 0, 1);
    }
    if (c.h == 'r') {
      EXPECT_NEAR(x1, 150, 1);
    }
    if (c.v == 'u') {
      EXPECT_NEAR(y1, 50, 1);
    }
    if (c.v == 'm') {
      EXPECT_NEAR((y0 + y1) / 2, 0, 1);
    }
    if (c.v == 'd') {
      EXPECT_NEAR(y0, -50, 1);
    }
  }
}

// A text keeps the pictures of its lines between frames; whatever changes
// what a line looks like, or who draws it, gives it a new picture.
TEST_F(TextTest, AKeptLinePictureIsDroppedWhenTheLineOrItsDrawingChanges) {
  node->SetSize({400, 200});
  text->SetText("Score 120\nMoves 3");
  auto drawn = [&](RecordingRenderer& r, float scale = 1) {
    r.calls.clear();
    DrawContext ctx{r, Affine::Scale(scale, scale), 1};
    text->Draw(ctx);
    std::vector<const RecordingTexture*> out;
    for (const auto& c : r.calls) out.push_back(static_cast<const RecordingTexture*>(c.texture));
    return out;
  };
  RecordingRenderer r1;
  const auto first = drawn(r1);
  ASSERT_EQ(first.size(), 2u);
  TextEngine& engine = TextEngine::Of(world);
  const std::string font = world.Service<Resources>().FontPath("Fonts/arialbd");
  // Held as a recorded frame holds it, so a stale kept picture would still be alive.
  const auto held = engine.LineTexture(r1, font, 24, "Score 120");
  ASSERT_EQ(held.get(), first[0]);
  EXPECT_EQ(drawn(r1), first) << "the same pictures while nothing changes";

  text->SetText("Score 125\nMoves 3");
  auto now = drawn(r1);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_NE(now[0], first[0]);
  EXPECT_EQ(now[1], first[1]);

  const auto bigger = drawn(r1, 2);
  ASSERT_EQ(bigger.size(), 2u);
  EXPECT_GT(bigger[0]->Height(), now[0]->Height() * 3 / 2) << "drawn at the on-screen size";

  text->SetText("Score 120\nMoves 3");
  now = drawn(r1);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0], held.get());
  RecordingRenderer r2;
  now = drawn(r2);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_NE(now[0], held.get()) << "a picture of another renderer";

  // The engine's cache drops a line: the text still draws it.
  engine.SetCacheCapacity(2);
  for (const char* other : {"a", "b"}) engine.LineTexture(r2, font, 24, other);
  now = drawn(r2);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_GT(now[0]->Width(), 0);
  EXPECT_EQ(now[0]->Width(), first[0]->Width());
}

// The font file is looked up again when the text's font or the resource
// folder changes: another folder may hold another file under the same name.
TEST_F(TextTest, FollowsItsFontToAnotherResourceFolder) {
  text->SetText("Score 120");
  const float latinWidth = text->PreferredWidth();
  TempDir other;
  other.Copy(cjk, "Fonts/arialbd.ttc");
  other.Copy(latin, "Fonts/plain.ttf");
  world.Service<Resources>().SetRoot(other.Path());
  const float cjkWidth = text->PreferredWidth();
  EXPECT_NE(cjkWidth, latinWidth);
  text->SetFont("Fonts/plain");
  EXPECT_EQ(text->PreferredWidth(), latinWidth);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  text->SetText("Congratulations on a very long winning streak");
  node->SetSize({200, 60});
  text->SetBestFit(true, 8, 60);
  const int size = text->ResolvedFontSize();
  EXPECT_LT(size, 60);
  EXPECT_GE(size, 8);
  const TextLayout& l = text->CurrentLayout();
  EXPECT_LE(l.height, 60.5f);
  // One size up would not fit.
  TextLayout bigger;
  TextEngine::Of(world).Layout(world.Service<Resources>().FontPath("Fonts/arialbd"), size + 1, text->GetText(),
                               200, 1, bigger);
  EXPECT_TRUE(bigger.height > 60.5f || bigger.width > 200.5f);
}

TEST(TextWithoutFont, MeasuresByEstimateAndDoesNotCrash) {
  World world;
  TempDir dir;
  world.EmplaceService<Resources>(dir.Path());
  Text* t = world.CreateNode("t")->AddComponent<Text>("hello");
  t->SetFont("Fonts/none");
  EXPECT_GT(t->PreferredWidth(), 0);
  RecordingRenderer r;
  DrawContext ctx{r, Affine{}, 1};
  t->Draw(ctx);
  EXPECT_TRUE(r.calls.empty());
}

}  // namespace
}  // namespace engine
