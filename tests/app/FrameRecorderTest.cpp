#include "engine/app/FrameRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::FrameRecorder;
using engine::Rect;
using engine::Texture;
using engine::Vertex;

// Counts what reaches the screen and checks that every texture drawn is alive.
class FakeTarget : public engine::Renderer {
 public:
  struct Tex : Texture {
    explicit Tex(FakeTarget* o) : owner(o) { owner->live.insert(this); }
    ~Tex() override { owner->live.erase(this); }
    int Width() const override { return 4; }
    int Height() const override { return 4; }
    FakeTarget* owner;
  };
  void DrawTriangles(const Texture* t, const Vertex* v, int n, const int*, int) override {
    if (t && !live.count(t)) ++deadTextureDraws;
    log.push_back("tri " + std::to_string(n) + " x" + std::to_string(static_cast<int>(v[0].position.x)));
  }
  std::shared_ptr<Texture> LoadTexture(const std::string&) override { return std::make_shared<Tex>(this); }
  std::shared_ptr<Texture> TextureFromRgba(const unsigned char*, int, int) override {
    return std::make_shared<Tex>(this);
  }
  void BeginFrame(Color) override { log.push_back("begin"); }
  void EndFrame() override {
    log.push_back("end");
    ++presents;
  }
  int Width() const override { return width; }
  int Height() const override { return 100; }
  void SetClipRect(const Rect* r) override { log.push_back(r ? "clip" : "noclip"); }
  void LoseTextures() { RenewId(); }

  std::set<const Texture*> live;
  std::vector<std::string> log;
  int presents = 0, deadTextureDraws = 0, width = 100;
};

const int kQuad[6] = {0, 1, 2, 0, 2, 3};

void Quad(engine::Renderer& r, const Texture* t, float x) {
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i].position = {x + (i == 1 || i == 2 ? 10.f : 0.f), i >= 2 ? 10.f : 0.f};
  r.DrawTriangles(t, v, 4, kQuad, 6);
}

TEST(FrameRecorder, ReplaysTheFrameInOrderOnlyWhenShown) {
  FakeTarget target;
  FrameRecorder rec(target);
  rec.BeginFrame(Color::White());
  Quad(rec, nullptr, 1);
  Rect clip{0, 0, 50, 50};
  rec.SetClipRect(&clip);
  Quad(rec, nullptr, 2);
  rec.SetClipRect(nullptr);
  rec.EndFrame();
  EXPECT_TRUE(target.log.empty()) << "recording draws nothing";
  EXPECT_TRUE(rec.ChangedSinceShown()) << "nothing shown yet";
  rec.Show();
  EXPECT_EQ(target.log, (std::vector<std::string>{"begin", "tri 4 x1", "clip", "tri 4 x2", "noclip", "end"}));
}

// Each case records a first frame, shows it, then records a second one.
TEST(FrameRecorder, TellsWhetherTheNextFrameLooksDifferent) {
  struct Case {
    const char* what;
    std::function<void(engine::Renderer&, FakeTarget&, const Texture*, const Texture*)> second;
    bool changed;
  };
  auto same = [](engine::Renderer& r, FakeTarget&, const Texture* a, const Texture*) {
    r.BeginFrame(Color::White());
    Quad(r, a, 5);
  };
  const std::vector<Case> cases = {
      {"the same calls", same, false},
      {"a moved vertex",
       [](engine::Renderer& r, FakeTarget&, const Texture* a, const Texture*) {
         r.BeginFrame(Color::White());
         Quad(r, a, 5.001f);
       },
       true},
      {"another texture",
       [](engine::Renderer& r, FakeTarget&, const Texture*, const Texture* b) {
         r.BeginFrame(Color::White());
         Quad(r, b, 5);
       },
       true},
      {"another clear colour",
       [](engine::Renderer& r, FakeTarget&, const Texture* a, const Texture*) {
         r.BeginFrame(Color(0, 0, 0, 1));
         Quad(r, a, 5);
       },
       true},
      {"one more call",
       [](engine::Renderer& r, FakeTarget&, const Texture* a, const Texture*) {
         r.BeginFrame(Color::White());
         Quad(r, a, 5);
         Quad(r, a, 5);
       },
       true},
      {"a clip rectangle",
       [](engine::Renderer& r, FakeTarget&, const Texture* a, const Texture*) {
         r.BeginFrame(Color::White());
         Rect c{0, 0, 1, 1};
         r.SetClipRect(&c);
         Quad(r, a, 5);
       },
       true},
      {"a resized screen",
       [](engine::Renderer& r, FakeTarget& t, const Texture* a, const Texture*) {
         t.width = 120;
         r.BeginFrame(Color::White());
         Quad(r, a, 5);
       },
       true},
  };
  for (const Case& c : cases) {
    FakeTarget target;
    FrameRecorder rec(target);
    auto a = rec.LoadTexture("a.png");
    auto b = rec.TextureFromRgba(nullptr, 4, 4);
    same(rec, target, a.get(), b.get());
    rec.Show();
    c.second(rec, target, a.get(), b.get());
    EXPECT_EQ(rec.ChangedSinceShown(), c.changed) << c.what;
  }
}

TEST(FrameRecorder, TexturesLiveUntilTheirFrameIsReplaced) {
  FakeTarget target;
  FrameRecorder rec(target);
  auto text = rec.TextureFromRgba(nullptr, 4, 4);
  const Texture* raw = text.get();
  rec.BeginFrame(Color::White());
  Quad(rec, raw, 0);
  text.reset();  // a cache lets go of it in the middle of the frame
  rec.Show();
  EXPECT_EQ(target.deadTextureDraws, 0);
  // On screen it cannot be freed, so a new texture never gets its address.
  auto fresh = rec.TextureFromRgba(nullptr, 4, 4);
  EXPECT_NE(fresh.get(), raw);
  rec.BeginFrame(Color::White());
  Quad(rec, fresh.get(), 0);
  EXPECT_TRUE(rec.ChangedSinceShown());
  rec.Show();
  EXPECT_EQ(target.live.count(raw), 0u) << "released once a later frame is shown";
}

TEST(FrameRecorder, ATextureFromElsewhereAlwaysCountsAsAChange) {
  FakeTarget target;
  FrameRecorder rec(target);
  auto foreign = target.LoadTexture("made without the recorder");
  for (int i = 0; i < 2; ++i) {
    rec.BeginFrame(Color::White());
    Quad(rec, foreign.get(), 0);
    EXPECT_TRUE(rec.ChangedSinceShown()) << "frame " << i;
    rec.Show();
  }
}

TEST(FrameRecorder, FollowsTheTargetWhenItsTexturesAreLost) {
  FakeTarget target;
  FrameRecorder rec(target);
  auto t = rec.LoadTexture("a.png");
  rec.BeginFrame(Color::White());
  Quad(rec, t.get(), 0);
  rec.Show();
  const auto before = rec.Id();
  target.LoseTextures();
  rec.BeginFrame(Color::White());
  EXPECT_NE(rec.Id(), before) << "sprites and text keyed on the recorder make their textures again";
  Quad(rec, t.get(), 0);
  EXPECT_TRUE(rec.ChangedSinceShown());
}

}  // namespace
