#include "engine/app/FrameRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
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

// A target that keeps its pixels and reports what each draw covers: textures
// named in `kinds` are opaque (they cover their rectangle) and/or cut exactly.
class CoverTarget : public FakeTarget {
 public:
  struct Kind {
    std::string name;
    bool opaque = false, exact = true;
  };
  struct Draw {
    std::string name;
    bool clipped = false;
    Rect clip{};
  };
  bool KeepsPixels() const override { return true; }
  void BeginPartialFrame() override { draws.clear(); }
  void EndPartialFrame(const Rect*, int) override {}
  void BeginFrame(Color) override { draws.clear(); }
  void SetClipRect(const Rect* r) override {
    clipped = r != nullptr;
    if (r) clip = *r;
  }
  void DrawTriangles(const Texture* t, const Vertex* v, int n, const int*, int) override {
    const auto it = kinds.find(t);
    last = {};
    if (it == kinds.end()) return;  // the recorder's own clear
    draws.push_back({it->second.name, clipped, clip});
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
      x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    last.clipExact = it->second.exact;
    if (it->second.opaque) last.cover = {x0, y0, x1 - x0, y1 - y0};
  }
  DrawReport LastDraw() const override { return last; }
  std::vector<Draw> DrawsOf(const std::string& name) const {
    std::vector<Draw> out;
    for (const Draw& d : draws)
      if (d.name == name) out.push_back(d);
    return out;
  }

  std::map<const Texture*, Kind> kinds;
  std::vector<Draw> draws;
  bool clipped = false;
  Rect clip{};
  DrawReport last;
};

void Box(engine::Renderer& r, const Texture* t, float x, float y, float w, float h) {
  Vertex v[4];
  const engine::Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  for (int i = 0; i < 4; ++i) v[i].position = corners[i];
  r.DrawTriangles(t, v, 4, kQuad, 6);
}

bool Meets(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Felt, then under a card a translucent place, a picture it hides entirely and
// a soft shadow that cannot be cut exactly; a piece moving beside the card
// makes the next frame redraw the tiles around both.
TEST(FrameRecorder, LeavesOutWhatLaterOpaquePicturesCover) {
  CoverTarget target;
  FrameRecorder rec(target);
  std::map<std::string, std::shared_ptr<Texture>> tex;
  for (const CoverTarget::Kind& k : {CoverTarget::Kind{"felt", true}, CoverTarget::Kind{"place"},
                                     CoverTarget::Kind{"hidden"}, CoverTarget::Kind{"shadow", false, false},
                                     CoverTarget::Kind{"card", true}, CoverTarget::Kind{"mover"}}) {
    tex[k.name] = rec.LoadTexture(k.name);
    target.kinds[tex[k.name].get()] = k;
  }
  const Rect card{20, 20, 20, 20};
  auto frame = [&](float moverX) {
    rec.BeginFrame(Color::White());
    Box(rec, tex["felt"].get(), 0, 0, 100, 100);
    Box(rec, tex["place"].get(), 20, 20, 20, 20);
    Box(rec, tex["hidden"].get(), 25, 25, 10, 10);
    Box(rec, tex["shadow"].get(), 18, 18, 24, 24);
    Box(rec, tex["card"].get(), card.x, card.y, card.w, card.h);
    Box(rec, tex["mover"].get(), moverX, 20, 10, 20);
    rec.EndFrame();
    rec.Show();
  };
  frame(60);  // whole: what each call covers is learnt
  EXPECT_TRUE(rec.LastDamage().empty());
  EXPECT_EQ(target.DrawsOf("hidden").size(), 1u);
  frame(61);
  ASSERT_EQ(rec.LastDamage().size(), 1u);
  const Rect within = rec.LastDamage()[0];
  ASSERT_TRUE(Meets(within, card)) << "the redrawn tiles reach into the card";

  EXPECT_TRUE(target.DrawsOf("hidden").empty()) << "hidden entirely by the card";
  for (const char* cut : {"felt", "place"}) {
    const auto draws = target.DrawsOf(cut);
    EXPECT_GE(draws.size(), 2u) << cut << " is drawn in pieces around the card";
    for (const auto& d : draws) {
      ASSERT_TRUE(d.clipped) << cut;
      EXPECT_FALSE(Meets(d.clip, card)) << cut << " drawn under the card";
      EXPECT_TRUE(Meets(d.clip, within)) << cut;
    }
  }
  const auto shadow = target.DrawsOf("shadow");
  ASSERT_EQ(shadow.size(), 1u) << "a call that cannot be cut exactly is drawn whole";
  EXPECT_TRUE(Meets(shadow[0].clip, card));
  EXPECT_EQ(target.DrawsOf("card").size(), 1u);
  EXPECT_EQ(target.DrawsOf("mover").size(), 1u);
  EXPECT_EQ(rec.CoveredLastShow(), 3u) << "felt, place and the hidden picture";

  // Another partial frame: what was learnt stays with the calls that did not change.
  frame(62);
  ASSERT_FALSE(rec.LastDamage().empty());
  EXPECT_TRUE(target.DrawsOf("hidden").empty());
  EXPECT_EQ(rec.CoveredLastShow(), 3u);
}

}  // namespace
