/*
 * Registers the engine's built-in text commands and its general `state` members with the world's
 * CommandMode. A handler parses its words with the CommandMode helpers, drives the application,
 * the pointer and key input or the lifecycle, and returns JSON members or throws CommandError.
 * Positions arrive in screenshot pixels and are flipped to world coordinates before they reach the
 * input service. Time moves on where a handler calls Advance, as `wait`, `drag` and `key` do;
 * after a `press` or `tap`, a `wait` is what runs further frames.
 */
#include "engine/app/HeadlessCommands.h"

#include <algorithm>
#include <cmath>

#include "engine/app/AppLifecycle.h"
#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/screen/Screen.h"

namespace engine {

namespace {

// The length of one simulated frame. Frames() multiplies by the matching 60, so the two must
// change together or `wait 1` no longer covers one second.
constexpr float kFrame = 1.f / 60.f;

using Args = CommandMode::Args;

// Command positions are screenshot pixels: origin top-left, y down.
Vec2 ToWorld(const Screen& screen, double x, double y) {
  // On a screen 720 high, y = 0 becomes 720 and y = 700 becomes 20. The height is read at the
  // call, so a conversion after a resize uses the new size.
  return {static_cast<float>(x), static_cast<float>(screen.Height() - y)};
}

// Shared by `state`, `resize` and `rotate`, so the three describe the screen with the same
// members.
Json ScreenState(const Screen& s) {
  Json v;
  v["width"] = s.Width();
  v["height"] = s.Height();
  v["orientation"] = s.IsPortrait() ? "portrait" : "landscape";
  v["dpi"] = s.Dpi();
  return v;
}

// Rounds to the nearest frame: 0.25 gives 15, 0.01 gives 1 and 0.008 gives 0. The upper bound caps
// one command at 216000 frames.
int Frames(double seconds) {
  if (seconds < 0 || seconds > 3600) throw CommandError("seconds must be between 0 and 3600");
  return static_cast<int>(std::lround(seconds * 60));
}

}  // namespace

// Walks up the parents and puts each name in front, so the root ends up first. A null node gives
// an empty string.
std::string NodePath(const Node* node) {
  if (!node) return {};
  std::string path = node->Name();
  for (const Node* p = node->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

// The handlers hold references to the application, world and services and are registered without
// an owner token, so those objects must outlive the handlers. Calling this again replaces the
// commands and providers under the same names.
void RegisterHeadlessCommands(Application& app) {
  World& world = app.GetWorld();
  CommandMode& cmd = world.Service<CommandMode>();
  Screen& screen = world.Service<Screen>();
  PointerInput& input = world.Service<PointerInput>();
  AppLifecycle& life = world.Service<AppLifecycle>();

  cmd.Register("wait", [&app, &world](const Args& a) {
    CommandMode::ExpectCount(a, 1, "wait SECONDS");
    // The answer reports the count Advance returns, not the one asked for.
    const int frames = app.Advance(Frames(CommandMode::NumberArg(a, 0, "SECONDS")), kFrame);
    Json r;
    r["frames"] = frames;
    r["time"] = world.GetClock().UnscaledTime();
    return r;
  }, "wait SECONDS: run frames of 1/60 s");

  // press/move/release/tap X Y [POINTER]
  auto pointerCommand = [&](const char* usage, auto action) {
    // `usage` and `action` are copied because they are parameters of this call, while the returned
    // handler lives on in CommandMode.
    return [&, usage, action](const Args& a) {
      if (a.size() != 2 && a.size() != 3) throw CommandError(std::string("usage: ") + usage);
      const double x = CommandMode::NumberArg(a, 0, "X"), y = CommandMode::NumberArg(a, 1, "Y");
      const int id = a.size() == 3 ? CommandMode::IntArg(a, 2, "POINTER") : PointerInput::kMouse;
      const Vec2 p = ToWorld(screen, x, y);
      Json r;
      r["x"] = x;
      r["y"] = y;
      // The hit is looked up before the action runs, since handling the event may move or remove
      // the node under the point.
      Node* hit = input.Raycast(p);
      r["hit"] = hit ? Json(NodePath(hit)) : Json();
      action(p, id);
      return r;
    };
  };
  cmd.Register("press", pointerCommand("press X Y [POINTER]", [&](Vec2 p, int id) { input.Press(p.x, p.y, id); }),
               "press X Y [POINTER]: pointer down (y down from the top-left)");
  cmd.Register("move", pointerCommand("move X Y [POINTER]", [&](Vec2 p, int id) { input.Move(p.x, p.y, id); }),
               "move X Y [POINTER]: pointer moves");
  cmd.Register("release",
               pointerCommand("release X Y [POINTER]", [&](Vec2 p, int id) { input.Release(p.x, p.y, id); }),
               "release X Y [POINTER]: pointer up");
  cmd.Register("tap", pointerCommand("tap X Y [POINTER]", [&](Vec2 p, int id) { input.Tap(p.x, p.y, id); }),
               "tap X Y [POINTER]: press and release");

  cmd.Register("drag", [&](const Args& a) {
    if (a.size() != 4 && a.size() != 5) throw CommandError("usage: drag X1 Y1 X2 Y2 [SECONDS]");
    const double x1 = CommandMode::NumberArg(a, 0, "X1"), y1 = CommandMode::NumberArg(a, 1, "Y1");
    const double x2 = CommandMode::NumberArg(a, 2, "X2"), y2 = CommandMode::NumberArg(a, 3, "Y2");
    // At least one frame runs, so even a drag of 0 seconds sends a move to its end point before
    // the release.
    const int frames = std::max(1, Frames(a.size() == 5 ? CommandMode::NumberArg(a, 4, "SECONDS") : 0.25));
    const Vec2 from = ToWorld(screen, x1, y1);
    Node* hit = input.Raycast(from);
    input.Press(from.x, from.y);
    for (int i = 1; i <= frames; ++i) {
      // Runs from 1/frames to exactly 1, so the last move lands on the end point. A drag of 150
      // pixels over the default 15 frames moves 10 pixels a frame.
      const double t = static_cast<double>(i) / frames;
      const Vec2 p = ToWorld(screen, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
      input.Move(p.x, p.y);
      app.Advance(1, kFrame);
    }
    const Vec2 to = ToWorld(screen, x2, y2);
    input.Release(to.x, to.y);
    Json r;
    r["hit"] = hit ? Json(NodePath(hit)) : Json();
    r["frames"] = frames;
    return r;
  }, "drag X1 Y1 X2 Y2 [SECONDS]: press, move over the frames, release");

  cmd.Register("key", [&app, &world](const Args& a) {
    if (a.empty()) throw CommandError("usage: key NAME...");
    KeyInput& keys = world.Service<KeyInput>();
    // Names are checked as they are reached: an unknown third name throws after the first two keys
    // were already queued and their frames run.
    for (const std::string& name : a) {
      const auto press = KeyInput::FromName(name);
      if (!press) throw CommandError("unknown key '" + name + "'");
      keys.Queue(*press);
      app.Advance(1, kFrame);
    }
    return Json();
  }, "key NAME...: presses keys (Left, Right, Up, Down, Enter, Space, Tab, a letter; ctrl+, shift+), a frame each");

  cmd.Register("back", [&](const Args& a) {
    CommandMode::ExpectCount(a, 0, "back");
    input.Back();
    return Json();
  }, "back: the back key (Escape)");

  cmd.Register("resize", [&](const Args& a) {
    CommandMode::ExpectCount(a, 2, "resize WIDTH HEIGHT");
    const int w = CommandMode::IntArg(a, 0, "WIDTH"), h = CommandMode::IntArg(a, 1, "HEIGHT");
    if (w < 1 || h < 1 || w > 16384 || h > 16384) throw CommandError("size must be 1..16384");
    app.Resize(w, h);
    Json r;
    r["screen"] = ScreenState(screen);
    return r;
  }, "resize WIDTH HEIGHT: change the screen size (the shape decides the orientation)");

  cmd.Register("rotate", [&](const Args& a) {
    CommandMode::ExpectCount(a, 1, "rotate portrait|landscape");
    // Rotating sorts the two sides rather than swapping them: 1280x720 becomes 720x1280 for
    // portrait, and asking for portrait again keeps that size.
    const int lo = std::min(screen.Width(), screen.Height()), hi = std::max(screen.Width(), screen.Height());
    if (a[0] == "portrait") {
      app.Resize(lo, hi);
    } else if (a[0] == "landscape") {
      app.Resize(hi, lo);
    } else {
      throw CommandError("usage: rotate portrait|landscape");
    }
    Json r;
    r["screen"] = ScreenState(screen);
    return r;
  }, "rotate portrait|landscape: turn the screen");

  cmd.Register("screenshot", [&](const Args& a) {
    CommandMode::ExpectCount(a, 1, "screenshot FILE.png");
    std::string error;
    if (!app.Screenshot(a[0], error)) throw CommandError(error);
    Json r;
    r["file"] = a[0];
    r["width"] = screen.Width();
    r["height"] = screen.Height();
    return r;
  }, "screenshot FILE.png: draw the screen into a PNG");

  cmd.Register("pause", [&](const Args& a) {
    CommandMode::ExpectCount(a, 0, "pause");
    life.Pause();
    return Json();
  }, "pause: the application is paused (as when minimised)");
  cmd.Register("resume", [&](const Args& a) {
    CommandMode::ExpectCount(a, 0, "resume");
    life.Resume();
    return Json();
  }, "resume: the application resumes");
  cmd.Register("quit", [&](const Args& a) {
    CommandMode::ExpectCount(a, 0, "quit");
    life.Quit();
    return Json();
  }, "quit: save and end");

  cmd.Register("state", [&cmd](const Args& a) {
    CommandMode::ExpectCount(a, 0, "state");
    return cmd.State();
  }, "state: screen, frame, time and every subsystem's state");

  // The names are read when the command runs, so commands that other subsystems register later are
  // listed too.
  cmd.Register("help", [&cmd](const Args&) {
    Json list = Json::array();
    for (const std::string& name : cmd.Names()) list.push_back(name);
    Json r;
    r["commands"] = list;
    return r;
  }, "help: the command names");

  // The order of these calls is the order of the members in the `state` answer. The values are
  // read at each `state`, not at registration.
  cmd.AddStateProvider("screen", [&screen] { return ScreenState(screen); });
  cmd.AddStateProvider("frame", [&world] { return Json(world.GetClock().FrameCount()); });
  cmd.AddStateProvider("time", [&world] { return Json(world.GetClock().UnscaledTime()); });
  cmd.AddStateProvider("scaledTime", [&world] { return Json(world.GetClock().Time()); });
  cmd.AddStateProvider("timeScale", [&world] { return Json(world.GetClock().TimeScale()); });
  cmd.AddStateProvider("paused", [&life] { return Json(life.IsPaused()); });
  cmd.AddStateProvider("scene", [&world] { return Json(world.ActiveScene()); });
}

}  // namespace engine
