#include "engine/app/FrameRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.h"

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

  // A texture that ends one frame and starts the next is held by both.
  auto card = rec.TextureFromRgba(nullptr, 4, 4);
  const Texture* held = card.get();
  rec.BeginFrame(Color::White());
  Quad(rec, fresh.get(), 5);
  Quad(rec, held, 10);
  rec.Show();
  rec.BeginFrame(Color::White());
  Quad(rec, held, 0);
  Quad(rec, fresh.get(), 5);
  rec.Show();
  card.reset();
  EXPECT_EQ(target.live.count(held), 1u) << "on screen";
  EXPECT_EQ(target.deadTextureDraws, 0);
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

// A target that keeps its pixels and logs each draw with the clip rectangle in force.
class KeepingTarget : public FakeTarget {
 public:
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
  void DrawTriangles(const Texture* t, const Vertex*, int, const int*, int) override {
    const auto it = names.find(t);
    draws.push_back({it == names.end() ? "clear" : it->second, clipped, clip});
  }
  std::vector<Draw> DrawsOf(const std::string& name) const {
    std::vector<Draw> out;
    for (const Draw& d : draws)
      if (d.name == name) out.push_back(d);
    return out;
  }

  std::map<const Texture*, std::string> names;
  std::vector<Draw> draws;
  bool clipped = false;
  Rect clip{};
};

void Box(engine::Renderer& r, const Texture* t, float x, float y, float w, float h) {
  Vertex v[4];
  const engine::Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const engine::Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = corners[i];
    v[i].color = Color::White();
    v[i].uv = uv[i];
  }
  r.DrawTriangles(t, v, 4, kQuad, 6);
}

bool Meets(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const Rect& a, const Rect& in) {
  return a.x >= in.x && a.y >= in.y && a.x + a.w <= in.x + in.w && a.y + a.h <= in.y + in.h;
}

// Felt, a card with a place and a picture under it, a piece moving over the
// card, and a picture far away: the next frame redraws the box around the
// piece's old and new place, where every call reaching into it is handed on
// clipped to it (what the card covers is the target's to leave out), and
// nothing else.
TEST(FrameRecorder, HandsEveryCallOfARedrawnRectangleOnClippedToIt) {
  KeepingTarget target;
  FrameRecorder rec(target);
  std::map<std::string, std::shared_ptr<Texture>> tex;
  for (const char* name : {"felt", "place", "hidden", "card", "mover", "far"}) {
    tex[name] = rec.LoadTexture(name);
    target.names[tex[name].get()] = name;
  }
  const Rect card{20, 20, 20, 20};
  auto frame = [&](float moverX, float moverY = 20) {
    rec.BeginFrame(Color::White());
    Box(rec, tex["felt"].get(), 0, 0, 100, 100);
    Box(rec, tex["place"].get(), 20, 20, 20, 20);
    Box(rec, tex["hidden"].get(), 25, 25, 10, 10);
    Box(rec, tex["card"].get(), card.x, card.y, card.w, card.h);
    Box(rec, tex["mover"].get(), moverX, moverY, 10, 20);
    Box(rec, tex["far"].get(), 80, 80, 10, 10);
    rec.EndFrame();
    rec.Show();
  };
  frame(22);
  EXPECT_TRUE(rec.LastDamage().empty()) << "the first frame is drawn whole";
  EXPECT_EQ(target.draws.size(), 6u) << "every picture";
  frame(24);
  ASSERT_EQ(rec.LastDamage().size(), 1u) << "the old and the new place meet: one box";
  const Rect within = rec.LastDamage()[0];
  EXPECT_TRUE(Inside(Rect{21, 19, 14, 22}, within) && Inside(within, Rect{20, 18, 16, 24}))
      << "the piece's old and new place, a pixel wider: " << within.x << "," << within.y << " " << within.w << "x"
      << within.h;
  EXPECT_FALSE(Meets(within, Rect{80, 80, 10, 10}));
  const auto clear = target.DrawsOf("clear");
  ASSERT_EQ(clear.size(), 1u) << "the clear colour, within the rectangle";
  EXPECT_TRUE(clear[0].clipped && Inside(clear[0].clip, within));
  for (const char* name : {"felt", "place", "hidden", "card", "mover"}) {
    const auto draws = target.DrawsOf(name);
    ASSERT_EQ(draws.size(), 1u) << name;
    EXPECT_TRUE(draws[0].clipped && Inside(draws[0].clip, within)) << name;
  }
  EXPECT_TRUE(target.DrawsOf("far").empty()) << "outside the redrawn box";

  // Moved far, the piece's old and new place are two boxes, not the box around both.
  frame(85, 60);
  EXPECT_EQ(rec.LastDamage().size(), 2u);
  for (const Rect& r : rec.LastDamage()) EXPECT_LE(r.w, 14.f);
}

// A bar across the screen and a pole down it both move a pixel: their boxes
// cross, and joining them would redraw most of the screen, so the pole's box
// is cut where the bar's covers it. No pixel is redrawn twice, none missed.
TEST(FrameRecorder, CrossingBoxesAreCutApartNotJoined) {
  KeepingTarget target;
  FrameRecorder rec(target);
  auto bar = rec.LoadTexture("bar"), pole = rec.LoadTexture("pole");
  auto frame = [&](float d) {
    rec.BeginFrame(Color::White());
    Box(rec, bar.get(), 0, 40 + d, 100, 4);
    Box(rec, pole.get(), 48 + d, 0, 4, 100);
    rec.EndFrame();
    rec.Show();
  };
  frame(0);
  frame(1);
  const auto& boxes = rec.LastDamage();
  ASSERT_GE(boxes.size(), 2u);
  float area = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    area += boxes[i].w * boxes[i].h;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Meets(boxes[i], boxes[j])) << i << " " << j << ": " << boxes[i].x << "," << boxes[i].y << " " << boxes[i].w << "x" << boxes[i].h << " and " << boxes[j].x << "," << boxes[j].y << " " << boxes[j].w << "x" << boxes[j].h;
  }
  EXPECT_LT(area, 2000.f) << "not the box around both";
  // Every pixel either piece touched, before or after, lies in a box.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool touched = (y >= 40 && y < 45) || (x >= 48 && x < 53);
      if (!touched) continue;
      bool in = false;
      for (const Rect& b : boxes) in = in || Inside(Rect{float(x), float(y), 1, 1}, b);
      EXPECT_TRUE(in) << x << "," << y;
      if (!in) return;
    }
}

// A picture whose colours vary with the texel; `alpha` everywhere but its
// transparent corners.
std::shared_ptr<Texture> Picture(engine::Renderer& r, int w, int h, unsigned char alpha, int seed) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      const bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
      p[0] = static_cast<unsigned char>(seed * 40 + x * 5);
      p[1] = static_cast<unsigned char>(seed * 70 + y * 3);
      p[2] = static_cast<unsigned char>(x * y + seed);
      p[3] = corner ? 0 : alpha;
    }
  return r.TextureFromRgba(px.data(), w, h);
}

// The same on the software renderer: the partial frame equals the frame drawn
// whole, pixel for pixel, and what the card covers within the redrawn box
// (the place, the picture under it, the felt) and the clear colour under the
// felt are left out.
TEST(FrameRecorder, APartialFrameOnTheSoftwareRendererLeavesOutWhatTheCardCovers) {
  constexpr int S = 100;
  struct Scene {
    std::shared_ptr<Texture> felt, place, hidden, card, mover;
    explicit Scene(engine::Renderer& r)
        : felt(Picture(r, S, S, 255, 1)), place(Picture(r, 20, 20, 120, 2)), hidden(Picture(r, 10, 10, 255, 3)),
          card(Picture(r, 20, 20, 255, 4)), mover(Picture(r, 10, 20, 200, 5)) {}
    void Draw(engine::Renderer& r, float moverX) const {
      r.BeginFrame(Color::Rgb255(95, 175, 55));
      Box(r, felt.get(), 0, 0, S, S);
      Box(r, place.get(), 20, 20, 20, 20);
      Box(r, hidden.get(), 25, 25, 10, 10);
      Box(r, card.get(), 20, 20, 20, 20);
      Box(r, mover.get(), moverX, 20, 10, 20);
      r.EndFrame();
    }
  };
  auto kept = engine::SdlRenderer::Offscreen(S, S);
  ASSERT_TRUE(kept);
  FrameRecorder rec(*kept);
  const Scene scene(rec);
  scene.Draw(rec, 22);
  rec.Show();
  scene.Draw(rec, 24);
  rec.Show();
  ASSERT_EQ(rec.LastDamage().size(), 1u) << "a partial frame";
  // The box is about 14 x 22 pixels over the card: the clear under all of it,
  // the felt and the place under the card's 16 opaque rows there, the hidden
  // picture under the card.
  EXPECT_GE(kept->PixelsLeftOut(), 14 * 22 + 2 * 14 * 16 + 10 * 10);

  auto fresh = engine::SdlRenderer::Offscreen(S, S);
  ASSERT_TRUE(fresh);
  const Scene whole(*fresh);
  whole.Draw(*fresh, 24);
  std::vector<std::uint32_t> a, b;
  ASSERT_TRUE(kept->ReadPixels(a));
  ASSERT_TRUE(fresh->ReadPixels(b));
  ASSERT_EQ(a.size(), b.size());
  int wrong = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && wrong++ < 5) ADD_FAILURE() << "pixel " << i % S << "," << i / S;
  EXPECT_EQ(wrong, 0);
}

}  // namespace
