// Drawing a full table: a background picture, 104 card pictures (made at two
// pixels per layout unit, as the generator makes them) in ten overlapping columns and a few dozen widgets (bars, buttons, labels)
// through the scene drawer, with the SDL software renderer into a 720 x 1280
// offscreen surface, and with the null renderer (the drawer's own cost).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/ImageFile.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

const char* kSuits[4] = {"spade", "heart", "club", "diamond"};

// Resource folder for the bench: the generated pictures when they exist, else
// card-sized pictures written here.
class BenchResources {
 public:
  BenchResources() {
    const char* env = std::getenv("QUENBY_RESOURCES");
    const fs::path dir = env && *env ? fs::path(env) : fs::path(QUENBY_RESOURCE_DIR);
    if (fs::exists(dir / "Textures/GameScreen/Card/card_spade1.png") &&
        fs::exists(dir / "Textures/GameScreen/GamePage_Verandole/bigcard_spade1.png")) {
      root_ = dir.string();
      return;
    }
    temp_ = fs::temp_directory_path() / ("quenby-drawbench-" + std::to_string(::getpid()));
    root_ = temp_.string();
    fs::create_directories(temp_ / "Fonts");
    // Pictures at two pixels per layout unit, as the generator makes them.
    WriteCards("Textures/GameScreen/Card", "card_", 132, 190);
    WriteCards("Textures/GameScreen/GamePage_Verandole", "bigcard_", 184, 264);
    std::vector<unsigned char> bg(720 * 1280 * 4);
    for (size_t i = 0; i < bg.size(); i += 4) {
      bg[i] = 40;
      bg[i + 1] = static_cast<unsigned char>(120 + (i / 4 / 720) % 40);
      bg[i + 2] = 60;
      bg[i + 3] = 255;
    }
    WritePng((temp_ / "Textures/GameScreen/background_0.png").string(), bg.data(), 720, 1280);
    for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
      if (fs::exists(f)) {
        fs::copy_file(f, temp_ / "Fonts/arialbd.ttf", fs::copy_options::overwrite_existing);
        break;
      }
  }
  ~BenchResources() {
    std::error_code ec;
    if (!temp_.empty()) fs::remove_all(temp_, ec);
  }
  const std::string& Root() const { return root_; }

 private:
  void WriteCards(const std::string& folder, const std::string& prefix, int w, int h) {
    fs::create_directories(temp_ / folder);
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int s = 0; s < 4; ++s)
      for (int n = 1; n <= 13; ++n) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            const bool corner = (x < 6 || x >= w - 6) && (y < 6 || y >= h - 6);
            p[0] = edge ? 90 : 250;
            p[1] = edge ? 90 : static_cast<unsigned char>(240 - s * 20);
            p[2] = edge ? 90 : static_cast<unsigned char>(230 - n * 5);
            p[3] = corner ? 0 : 255;  // transparent rounded corners
          }
        WritePng((temp_ / folder / (prefix + kSuits[s] + std::to_string(n) + ".png")).string(), px.data(), w, h);
      }
  }

  std::string root_;
  fs::path temp_;
};

BenchResources& SharedResources() {
  static BenchResources r;
  return r;
}

// The table as the game lays it out in portrait: background, ten columns of
// overlapping cards (all 104 on the table), an open popup panel (sliced) over a
// dimmed table, a top bar with four labels and a bottom bar with six buttons
// (icon + label each).
void BuildTable(World& w, bool withText, bool bigCards) {
  Resources& res = *w.EmplaceService<Resources>(SharedResources().Root());
  res.SetPixelsPerUnit(2);
  Node* root = w.CreateNode("Canvas");
  root->SetPivot({0, 0});
  root->SetSize({720, 1280});
  Node* bg = w.CreateNode("bg", root);
  bg->FillParent();
  bg->AddComponent<Image>(res.GetSprite("Textures/GameScreen/background_0"))->SetRaycastTarget(false);
  Node* table = w.CreateNode("table", root);
  table->SetPivot({0, 0});
  int k = 0;
  for (int col = 0; col < 10; ++col) {
    const int count = col < 4 ? 11 : 10;  // 4 * 11 + 6 * 10 = 104
    for (int i = 0; i < count; ++i, ++k) {
      const int suit = k % 4, number = k % 13 + 1;
      Node* card = w.CreateNode("card", table);
      card->SetLocalPosition({40.f + col * 71.f, 1100.f - i * 40.f, 0});
      const std::string name = std::string(kSuits[suit]) + std::to_string(number);
      Image* img = card->AddComponent<Image>(
          bigCards ? res.GetSprite("Textures/GameScreen/GamePage_Verandole/bigcard_" + name)
                   : res.GetSprite("Textures/GameScreen/Card/card_" + name));
      if (bigCards)
        img->SetNativeSize();  // 92 x 132 units
      else
        card->SetSize({66, 95});  // the normal card size
      if (i < count / 2) img->SetColor(Color::Rgb255(199, 199, 199));  // buried cards greyed
    }
  }
  // An open popup: a sliced rounded sheet over a dimmed table.
  Node* dim = w.CreateNode("dim", root);
  dim->FillParent();
  dim->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
  std::vector<unsigned char> sheet(64 * 64 * 4, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int dx = std::max({0, 16 - x, x - 47}), dy = std::max({0, 16 - y, y - 47});
      sheet[(y * 64 + x) * 4 + 3] = dx * dx + dy * dy > 256 ? 0 : 255;  // rounded corners
    }
  auto sheetSprite = Sprite::FromRgba("sheet", sheet.data(), 64, 64);
  sheetSprite->SetBorder({20, 20, 20, 20});
  Node* panel = w.CreateNode("panel", root);
  panel->SetLocalPosition({360, 640, 0});
  panel->SetSize({560, 420});
  Image* panelImage = panel->AddComponent<Image>(sheetSprite);
  panelImage->SetType(ImageType::Sliced);
  Node* top = w.CreateNode("Top", root);
  top->SetLocalPosition({360, 1240, 0});
  top->SetSize({720, 80});
  top->AddComponent<Image>()->SetColor({0, 0, 0, 0.35f});
  Node* bottom = w.CreateNode("Bottom", root);
  bottom->SetLocalPosition({360, 60, 0});
  bottom->SetSize({720, 120});
  bottom->AddComponent<Image>()->SetColor({0, 0, 0, 0.45f});
  bottom->AddComponent<CanvasGroup>();
  const char* labels[6] = {"Settings", "Daily", "New Game", "Hint", "Undo", "More"};
  for (int i = 0; i < 6; ++i) {
    Node* b = w.CreateNode("btn", bottom);
    b->SetLocalPosition({-300.f + i * 120.f, 10, 0});
    b->SetSize({88, 88});
    b->AddComponent<Image>()->SetColor({1, 1, 1, 0.9f});
    if (withText) {
      Node* t = w.CreateNode("label", b);
      t->SetLocalPosition({0, -50, 0});
      t->SetSize({110, 30});
      Text* text = t->AddComponent<Text>(labels[i]);
      text->SetFontSize(20);
      text->SetAlignment(TextAnchor::MiddleCenter);
    }
  }
  if (withText) {
    const char* tops[4] = {"Score: 500", "Moves: 0", "Time: 00:00", "12:30"};
    for (int i = 0; i < 4; ++i) {
      Node* t = w.CreateNode("stat", top);
      t->SetLocalPosition({-270.f + i * 180.f, 0, 0});
      t->SetSize({170, 40});
      Text* text = t->AddComponent<Text>(tops[i]);
      text->SetFontSize(24);
      text->SetAlignment(TextAnchor::MiddleCenter);
    }
  }
}

void BM_DrawTableSoftware(benchmark::State& state) {
  const bool withText = state.range(0) != 0;
  World w;
  BuildTable(w, withText, state.range(1) != 0);
  auto r = SdlRenderer::Offscreen(720, 1280);
  if (!r) {
    state.SkipWithError("no software renderer");
    return;
  }
  SceneDrawer d(*r);
  d.DrawFrame(w, {0, 0, 0, 1});  // first frame decodes the pictures
  for (auto _ : state) {
    d.DrawFrame(w, {0, 0, 0, 1});
    benchmark::ClobberMemory();
  }
  state.counters["graphics"] = d.GraphicsDrawn();
  state.counters["geometry_calls"] = r->DrawCallsLastFrame();
}
// Args: labels drawn (0/1), big cards (0: 66 x 95, 1: 92 x 132).
BENCHMARK(BM_DrawTableSoftware)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawTableNull(benchmark::State& state) {
  World w;
  BuildTable(w, true, false);
  NullRenderer r(720, 1280);
  SceneDrawer d(r);
  d.DrawFrame(w, {});
  for (auto _ : state) {
    d.DrawFrame(w, {});
    benchmark::DoNotOptimize(r.Triangles());
  }
  state.counters["graphics"] = d.GraphicsDrawn();
}
BENCHMARK(BM_DrawTableNull)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
