// The application run headless in-process, driven through its command mode as a
// script or a bot would drive it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "app/QuenbyApp.h"
#include "engine/app/AppLifecycle.h"
#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Device.h"
#include "engine/screen/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Gives an empty folder under the system's temporary one. The process id keeps test processes
// running at the same time apart, but the same name used twice in one process wipes the first
// folder.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("quenby-app-test-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Owns a started headless application together with its data folder, so a test starts from empty
// storage and leaves none behind.
class HeadlessApp {
 public:
  explicit HeadlessApp(const std::string& name, int w = 540, int h = 960) : dir_(FreshDir(name)) {
    engine::LaunchOptions o;
    o.headless = o.commands = true;
    o.width = w;
    o.height = h;
    o.dataDir = dir_.string();
    o.resourceDir = QUENBY_RESOURCE_DIR;
    app_ = std::make_unique<engine::Application>(o, "");
    app_->Start();
  }
  // The application is destroyed before its data folder is removed, so it does not shut down on a
  // folder that is already gone.
  ~HeadlessApp() {
    app_.reset();
    fs::remove_all(dir_);
  }
  // Executes one command line and parses the JSON it answers. An empty answer fails the test with
  // the line shown, and the parse then throws. An answer with "ok" false passes through here, so
  // callers must check it themselves.
  json Run(const std::string& line) {
    const std::string answer = app_->Commands().Execute(line);
    EXPECT_FALSE(answer.empty()) << line;
    return json::parse(answer);
  }
  engine::Application& App() { return *app_; }
  engine::World& World() { return app_->GetWorld(); }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
  std::unique_ptr<engine::Application> app_;
};

// The subscription comes after Start, so the list holds just the turns the commands cause. The
// screen begins at 540 x 960, which makes the first resize a real change of shape.
TEST(AppHeadless, ResizingTurnsTheScreenOncePerChangeOfShape) {
  HeadlessApp h("resize");
  auto& screen = h.World().Service<engine::Screen>();
  std::vector<engine::Orientation> turns;
  screen.OnOrientationChanged.Subscribe([&](engine::Orientation o) { turns.push_back(o); });

  json a = h.Run("resize 960 540");
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["screen"]["orientation"], "landscape");
  h.Run("resize 1000 500");  // still landscape: no second event
  // Rotating swaps the sides of the current screen: 1000 x 500 becomes 500 x 1000.
  a = h.Run("rotate portrait");
  EXPECT_EQ(a["screen"]["width"], 500);
  EXPECT_EQ(a["screen"]["height"], 1000);
  EXPECT_EQ(h.Run("rotate portrait")["screen"]["width"], 500);  // already portrait
  EXPECT_EQ(turns, (std::vector{engine::Orientation::Landscape, engine::Orientation::Portrait}));

  // A zero side, a missing side, words for numbers and an unknown orientation must each be
  // refused.
  for (const char* bad : {"resize 0 100", "resize 100", "resize a b", "rotate sideways"})
    EXPECT_EQ(h.Run(bad)["ok"], false) << bad;
  // The height from the last good command is still there, so the refused ones changed nothing.
  EXPECT_EQ(h.Run("state")["screen"]["height"], 1000);
}

// Repeats each of pause and quit, and resumes once without a pause, to show that the signals
// follow changes of state and not the number of commands.
TEST(AppHeadless, PauseResumeAndQuitAreSignalledOnce) {
  HeadlessApp h("life");
  auto& life = h.World().Service<engine::AppLifecycle>();
  int pauses = 0, resumes = 0, quits = 0;
  life.OnPause.Subscribe([&] { ++pauses; });
  life.OnResume.Subscribe([&] { ++resumes; });
  life.OnQuit.Subscribe([&] { ++quits; });

  h.Run("resume");  // not paused: nothing
  h.Run("pause");
  h.Run("pause");
  EXPECT_EQ(h.Run("state")["paused"], true);
  // A paused application runs no frames, as when minimised.
  EXPECT_EQ(h.Run("wait 1")["frames"], 0);
  h.Run("resume");
  // Half a second of simulated time at 60 frames a second makes 30 frames, which also shows that
  // resuming lets frames run again.
  EXPECT_EQ(h.Run("wait 0.5")["frames"], 30);
  h.Run("quit");
  h.Run("quit");
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(life.QuitRequested());
}

// A touch target that counts what it gets.
class Pad : public engine::Graphic, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
 public:
  void Draw(engine::DrawContext&) override {}
  void OnPointerDown(const engine::PointerEvent& e) override { downAt = e.position; }
  void OnPointerClick(const engine::PointerEvent&) override { ++clicks; }
  // Starts outside the screen, so a press that never arrived cannot pass for one at a real
  // position.
  engine::Vec2 downAt{-1, -1};
  int clicks = 0;
};

// Commands count y downwards while the world counts it upwards, so a tap at y 30 on the 800 high
// screen arrives at world y 770.
TEST(AppHeadless, CommandPositionsCountFromTheTopLeft) {
  HeadlessApp h("coords", 400, 800);
  // A 100 x 100 pad in the top-left corner of the screen (world y is up).
  engine::Node* n = h.World().CreateNode("Pad");
  n->SetSizeDelta({100, 100});
  // The position is the pad's centre: it covers x 0 to 100 and world y 700 to 800.
  n->SetLocalPosition({50, 750, 0});
  Pad* pad = n->AddComponent<Pad>();

  json a = h.Run("tap 20 30");
  EXPECT_EQ(a["hit"], "Pad");
  EXPECT_EQ(pad->downAt, engine::Vec2(20, 770));
  EXPECT_EQ(pad->clicks, 1);
  // Here y 790 is world y 10, far below the pad's lower edge at 700.
  EXPECT_TRUE(h.Run("tap 20 790")["hit"].is_null());  // bottom-left: nothing there
  EXPECT_EQ(pad->clicks, 1);
  EXPECT_EQ(h.Run("press 1 2 3")["ok"], true);  // a second pointer id is fine
  // An x without a y is refused.
  EXPECT_EQ(h.Run("press 1")["ok"], false);
}

// Returns the first face-up card in the order the state lists them, or a null value when there is
// no demo list or no card is face up.
json FaceUpCard(HeadlessApp& h) {
  const json state = h.Run("state");
  if (!state.contains("demo")) return {};
  for (auto& c : state["demo"])
    if (c["faceUp"] == true) return c;
  return {};
}

TEST(AppHeadless, TheDemoDealsFlipsAndFollowsADrag) {
  HeadlessApp h("demo");
  quenby::RegisterDemoScenes(h.World());
  h.World().LoadSceneNow(quenby::kBootScene);
  // Long enough for the boot scene to hand over to the main scene, but too short for a card to be
  // turned.
  h.Run("wait 0.02");
  EXPECT_EQ(h.Run("state")["scene"], quenby::kMainScene);
  EXPECT_TRUE(FaceUpCard(h).is_null());  // still on the stock, face down
  h.Run("wait 2");

  const json cards = h.Run("state")["demo"];
  ASSERT_GE(cards.size(), 10u);
  int faceUp = 0;
  for (auto& c : cards) faceUp += c["faceUp"] == true;
  // Exactly half the cards end face up, so an odd number of cards would fail as well.
  EXPECT_EQ(faceUp * 2, static_cast<int>(cards.size()));

  const json card = FaceUpCard(h);
  // The state reports positions in the same coordinates the pointer commands take, so they are
  // passed on unchanged.
  const double x = card["x"], y = card["y"];
  const std::string name = card["name"];
  json a = h.Run("press " + std::to_string(x) + " " + std::to_string(y));
  // The hit is searched for the card's name and need not equal it.
  EXPECT_NE(a["hit"].get<std::string>().find(name), std::string::npos) << a.dump();
  // The card follows the pointer at once, without waiting for a frame.
  h.Run("move " + std::to_string(x + 80) + " " + std::to_string(y + 150));
  // Looks the card up by name because each state answer is a new list. It gives a null value when
  // the card is missing, and reading a number from that throws.
  auto find = [&](const json& list) {
    for (auto& c : list)
      if (c["name"] == name) return c;
    return json();
  };
  json moved = find(h.Run("state")["demo"]);
  EXPECT_NEAR(moved["x"].get<double>(), x + 80, 0.5);
  EXPECT_NEAR(moved["y"].get<double>(), y + 150, 0.5);
  EXPECT_EQ(moved["lifted"], true);
  h.Run("release " + std::to_string(x + 80) + " " + std::to_string(y + 150));
  // It glides home in 0.1 s.
  h.Run("wait 0.05");
  json half = find(h.Run("state")["demo"]);
  // Halfway through the glide the card must have left the release point at y + 150 without having
  // reached y. The bounds leave a unit at either end and do not depend on the easing curve.
  EXPECT_GT(half["y"].get<double>(), y + 1);
  EXPECT_LT(half["y"].get<double>(), y + 149);
  // Together with the first wait this makes 0.15 s, past the end of the glide.
  h.Run("wait 0.1");
  json home = find(h.Run("state")["demo"]);
  EXPECT_NEAR(home["x"].get<double>(), x, 0.5);
  EXPECT_NEAR(home["y"].get<double>(), y, 0.5);
  EXPECT_EQ(home["lifted"], false);
}

// The default 540 x 960 screen becomes 960 x 540, and the same card must be found at a new place.
TEST(AppHeadless, TheDemoLaysItselfOutAgainWhenTurned) {
  HeadlessApp h("turn");
  quenby::RegisterDemoScenes(h.World());
  h.World().LoadSceneNow(quenby::kBootScene);
  h.Run("wait 2");
  const json before = FaceUpCard(h);
  h.Run("rotate landscape");
  h.Run("wait 0.5");
  const json after = FaceUpCard(h);
  ASSERT_EQ(before["name"], after["name"]);
  // The landscape table is wider and lower: the card sits in the top part of a 540-high screen.
  EXPECT_LT(after["y"].get<double>(), 270);
  EXPECT_NE(after["x"], before["x"]);
}

TEST(AppHeadless, ScreenshotWritesAPngOfTheScreenSize) {
  HeadlessApp h("shot", 300, 500);
  quenby::RegisterDemoScenes(h.World());
  h.World().LoadSceneNow(quenby::kBootScene);
  h.Run("wait 1");
  const fs::path file = h.Dir() / "table.png";
  json a = h.Run("screenshot " + file.string());
  ASSERT_EQ(a["ok"], true) << a.dump();
  std::ifstream in(file, std::ios::binary);
  // A PNG begins with an 8 byte signature, then the length and type of its first chunk, 4 bytes
  // each. Width and height follow at bytes 16 and 20, so 24 bytes are enough.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // A file shorter than 24 bytes sets the stream's fail bit and stops the test here.
  ASSERT_TRUE(in.good());
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  // PNG stores numbers with the highest byte first: 300 is 0, 0, 1, 44, since 256 + 44 = 300.
  const int w = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
  const int hgt = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
  EXPECT_EQ(w, 300);
  EXPECT_EQ(hgt, 500);
  // A folder that does not exist must give a refusal in the answer.
  EXPECT_EQ(h.Run("screenshot " + (h.Dir() / "no/such/dir/x.png").string())["ok"], false);
}

}  // namespace

namespace {

// Starts two applications one after the other on the same data folder, the first with its own
// settings file and the second with the packaged one. HeadlessApp is not used because its folder
// goes away with the application.
TEST(AppHeadless, SettingsFileAndLanguageComeFromTheCommandLine) {
  const fs::path dir = FreshDir("settings");
  const fs::path settings = dir / "s.json";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // an application reads it.
  std::ofstream(settings) << R"({"DealServer": "file:///srv/deals/", "SupportMail": "help@example.org"})";
  engine::LaunchOptions o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.resourceDir = QUENBY_RESOURCE_DIR;
  o.settingsFile = settings.string();
  o.language = "French";
  {
    engine::Application app(o, "");
    app.Start();
    auto& s = app.GetWorld().Service<engine::BuildSettings>();
    EXPECT_EQ(s.Get(engine::BuildSettings::kDealServer), "file:///srv/deals/");
    EXPECT_EQ(s.Get(engine::BuildSettings::kSupportMail), "help@example.org");
    EXPECT_EQ(app.GetWorld().Service<engine::Device>().SystemLanguage(), "French");
    EXPECT_EQ(app.GetWorld().Service<engine::AppInfo>().DataFolder(), o.dataDir);
    // The preference store lives in the data folder and keeps what was flushed.
    app.Preferences().SetInt("launches", 3);
    app.Preferences().Flush();
  }
  EXPECT_TRUE(fs::exists(fs::path(o.dataDir) / "prefs.sqlite"));
  {
    o.settingsFile.clear();  // the packaged file: deals from the packaged deal tree, no other server
    engine::Application app(o, "");
    app.Start();
    const auto& packaged = app.GetWorld().Service<engine::BuildSettings>();
    EXPECT_EQ(packaged.Get(engine::BuildSettings::kDealServer), "content/");
    EXPECT_EQ(packaged.Get(engine::BuildSettings::kThemeHost), "themes");
    EXPECT_EQ(app.SettingsFile(), std::string(QUENBY_RESOURCE_DIR) + "/settings.json");
    // The value was set by the first application, so the second can only have it from the data
    // folder.
    EXPECT_EQ(app.Preferences().GetInt("launches"), 3);
  }
  fs::remove_all(dir);
}

}  // namespace
