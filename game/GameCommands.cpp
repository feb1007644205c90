/*
 * Lets text commands drive the table: a handler checks its words, acts through the shared driver,
 * the page or the pointer input, and answers with a JSON object or throws CommandError.
 * RegisterGameCommands installs the handlers once per command service. They look the page up when
 * they run instead of keeping it, since restart-app loads the scene again. Commands that set up a
 * deal first give the page time for its own start. Settings go through SetSetting, which checks a
 * value before storing it and refreshes the table for those that change its look.
 */
#include "game/GameCommands.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/CommandMode.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/screen/Screen.h"
#include "game/AppearanceRanges.h"
#include "game/GameDriver.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/windeal/WinDealCommands.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace game {

namespace {
using Args = engine::CommandMode::Args;
using engine::CommandError;
using engine::CommandMode;
using engine::Json;

NewGamePage& PageOrThrow() {
  NewGamePage* page = NewGamePage::Instance();
  if (!page) throw CommandError("the game page is not there");
  return *page;
}

// A command read before the first frame would otherwise be undone by the
// page's own start (the first-start guide deal replaces the table).
NewGamePage& StartedPage(GameDriver& driver) {
  // The page is looked up again after each frame, and at most three frames are spent: a page that
  // has not started by then is returned as it is.
  for (int i = 0; i < 3 && !PageOrThrow().PageStarted(); ++i) driver.Frames(1);
  return PageOrThrow();
}

bool BoolArg(const std::string& v) {
  if (v == "1" || v == "true" || v == "True" || v == "on") return true;
  if (v == "0" || v == "false" || v == "False" || v == "off") return false;
  throw CommandError("expected true or false, got " + v);
}

// Whether the words are a column 0..9 and a card index (the table's form) or
// screen coordinates (the engine's pointer form, y down from the top-left).
bool IsCardForm(const Args& a) {
  // "3 -1" and "3 12" are card forms; "512 300" and "5 1200" are screen positions, because the
  // column must be one digit and the index shorter than four characters. A lone "-" fails the
  // digit test, and an empty word is caught by the size check.
  if (a.size() != 2) return false;
  for (const std::string& w : a) {
    size_t i = (w.size() > 1 && w[0] == '-') ? 1 : 0;
    if (i == w.size()) return false;
    for (; i < w.size(); ++i)
      if (w[i] < '0' || w[i] > '9') return false;
  }
  // A column is one digit (a longer number is a screen position).
  return a[0].size() == 1 && a[1].size() < 4;
}

engine::Vec2 ScreenPoint(engine::World& w, const Args& a, size_t at) {
  const double x = CommandMode::NumberArg(a, at, "X"), y = CommandMode::NumberArg(a, at + 1, "Y");
  if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
    throw CommandError("X and Y are screen pixels, got '" + a[at] + "' '" + a[at + 1] + "'");
  const int h = w.FindService<engine::Screen>() ? w.Service<engine::Screen>().Height() : 0;
  // The pointer input counts y from the bottom: on a screen 1920 high, a given y of 100 becomes
  // 1820. Without a Screen service the height is taken as 0.
  return {static_cast<float>(x), static_cast<float>(h - y)};
}

// Turns the driver's way of reporting, a bool with a text, into that of the commands: false throws
// the text, true gives an empty object for the caller to fill.
Json Done(bool ok, const std::string& error = "") {
  if (!ok) throw CommandError(error);
  return Json::object();
}

// The table shows a changed background, card back, face style or theme at
// once, as after a choice in the appearance panels.
void ApplyAppearance() {
  // A hook, when set, does the whole job and the page is not refreshed from here. With neither
  // hook nor page nothing happens, and the setting stays stored.
  if (auto& apply = NewGamePage::Hooks().applyAppearance) {
    apply();
    return;
  }
  if (NewGamePage* page = NewGamePage::Instance()) {
    page->RefreshBackground();
    page->RefreshCardAppearance();
  }
}

void SetSetting(engine::World& world, const std::string& name, const std::string& value) {
  auto& s = profile::CommonSetting::Instance();
  auto integer = [&](int& field) {
    try {
      size_t used = 0;
      const int v = std::stoi(value, &used);
      // stoi stops at the first character that is not part of a number: "12abc" gives 12 with used
      // = 2, while the word has 5 characters, so it is refused. Words with no number and numbers
      // too large for int throw kinds of logic_error and end in the same message. The field is
      // written only after these checks.
      if (used != value.size()) throw CommandError("not a number: " + value);
      field = v;
    } catch (const std::logic_error&) {
      throw CommandError("not a number: " + value);
    }
  };
  auto inRange = [&](int& field, const IndexRange& range) {
    // The value goes into a local first, so that a number outside the range leaves the setting as
    // it was. The modes and the theme below are handled the same way.
    int v = 0;
    integer(v);
    if (!range.Contains(v)) throw CommandError(name + " is " + range.Text());
    field = v;
  };
  if (name == "PlayCardMode") {
    int mode = 0;
    integer(mode);
    if (mode != 1 && mode != 2 && mode != 4) throw CommandError("PlayCardMode is 1, 2 or 4");
    s.PlayCardMode = mode;
  } else if (name == "UnlimitedDealCard") s.UnlimitedDealCard = BoolArg(value);
  else if (name == "CardBack") {
    inRange(s.CardBack, CardBackRange(world));
    ApplyAppearance();
  } else if (name == "Background") {
    inRange(s.Background, BackgroundRange(world));
    ApplyAppearance();
  } else if (name == "CardFace") {
    inRange(s.CardFace, CardFaceRange());
    ApplyAppearance();
  }
  else if (name == "IsSound") s.IsSound = BoolArg(value);
  else if (name == "WinAnimation") s.WinAnimation = BoolArg(value);
  else if (name == "TapToMove") s.TapToMove = BoolArg(value);
  else if (name == "ThemeIndex") {
    int v = 0;
    integer(v);
    if (v < -1) throw CommandError("ThemeIndex is -1 (none) or a theme number from 0");
    s.ThemeIndex = v;
    ApplyAppearance();
  }
  else if (name == "IsRated") s.IsRated = BoolArg(value);
  else if (name == "LeftHand") {
    const bool on = BoolArg(value);
    // The page is laid out for the other hand only on a real change; setting the present value
    // again does nothing.
    if (on != s.LeftHand) {
      s.LeftHand = on;
      if (NewGamePage* page = NewGamePage::Instance()) page->RefreshLeftHand();
    }
  } else if (name == "ScreenOrientation") {
    int mode = 0;
    integer(mode);
    if (mode < 0 || mode > 2) throw CommandError("ScreenOrientation is 0, 1 or 2");
    s.ScreenOrientation = mode;
    PhoneScreenChange::InitScreenSetting();
    PhoneScreenChange::InitAutoRotate();
    if (PhoneScreenChange::Instance) PhoneScreenChange::Instance->OnRectTransformDimensionsChange();
  } else {
    throw CommandError("unknown setting " + name);
  }
}
}  // namespace

void RegisterGameCommands(engine::World& world) {
  auto* cmd = world.FindService<CommandMode>();
  // The "stock" command doubles as the mark of an earlier registration, so a second call returns
  // before anything is registered twice. If that command is renamed, this test must follow.
  if (!cmd || cmd->Has("stock")) return;
  RegisterWinDealCommands(world);
  // The handlers share one driver and keep it alive together. It has to be the same object,
  // because a press and the release that follows are separate commands and the driver remembers
  // the pressed point between them.
  auto driver = std::make_shared<GameDriver>(world);
  // The handlers keep this bare pointer, so the world must outlive them.
  engine::World* w = &world;

  cmd->Register("new", [driver](const Args& a) {
    CommandMode::ExpectCount(a, 0, "new");
    StartedPage(*driver).NewRandomGame(true);
    // One frame lets the page act on the new table before the next command or a state request
    // looks at it.
    driver->Frames(1);
    return Json::object();
  }, "new: a new random deal of the chosen variant");
  cmd->Register("replay", [driver](const Args& a) {
    CommandMode::ExpectCount(a, 0, "replay");
    StartedPage(*driver).RestartSameDeal(true);
    driver->Frames(1);
    return Json::object();
  }, "replay: the same deal again");
  cmd->Register("deal", [driver](const Args& a) {
    CommandMode::ExpectCount(a, 1, "deal N|Suit_N|Suit_...");
    Json r = Json::object();
    // The answer carries the page's own result, so a caller can tell the recorded deal from a
    // random one put in its place.
    r["recorded"] = StartedPage(*driver).PlayRecordedDeal(a[0], true);
    driver->Frames(1);
    return r;
  }, "deal TEXT: set up a recorded deal of 104 entries (other lengths: a random deal)");
  cmd->Register("set", [w](const Args& a) {
    CommandMode::ExpectCount(a, 2, "set MEMBER VALUE");
    SetSetting(*w, a[0], a[1]);
    return Json::object();
  }, "set MEMBER VALUE: change a setting (PlayCardMode, UnlimitedDealCard, TapToMove, LeftHand, ...)");
  // press, release and drag keep the engine's pointer forms (X Y [POINTER],
  // X1 Y1 X2 Y2 [SECONDS]) beside the table's forms.
  cmd->Register("press", [driver, w](const Args& a) {
    // Two words that fit both forms are taken as a card: "press 5 300" means column 5, index 300.
    // Adding the POINTER word makes it a screen position, since the card form has exactly two
    // words.
    if (IsCardForm(a)) {
      std::string error;
      // Done takes the text by reference, so it sees what the driver wrote whichever argument is
      // evaluated first. The same holds for the other handlers that pass error this way.
      return Done(driver->Press(CommandMode::IntArg(a, 0, "COLUMN"), CommandMode::IntArg(a, 1, "INDEX"), error), error);
    }
    if (a.size() != 2 && a.size() != 3) throw CommandError("usage: press COLUMN INDEX | press X Y [POINTER]");
    const engine::Vec2 p = ScreenPoint(*w, a, 0);
    const int id = a.size() == 3 ? CommandMode::IntArg(a, 2, "POINTER") : engine::PointerInput::kMouse;
    w->Service<engine::PointerInput>().Press(p.x, p.y, id);
    return Json::object();
  }, "press COLUMN INDEX: press a card of a column (INDEX below 0 counts from the end); press X Y [POINTER]");
  cmd->Register("release", [driver, w](const Args& a) {
    if (a.empty()) {
      // The driver supplies the point from its own Press, and does nothing when no pointer is
      // down.
      driver->Release();
      return Json::object();
    }
    if (a.size() != 2 && a.size() != 3) throw CommandError("usage: release | release X Y [POINTER]");
    const engine::Vec2 p = ScreenPoint(*w, a, 0);
    const int id = a.size() == 3 ? CommandMode::IntArg(a, 2, "POINTER") : engine::PointerInput::kMouse;
    w->Service<engine::PointerInput>().Release(p.x, p.y, id);
    return Json::object();
  }, "release: lift the pointer where it went down (a tap when nothing moved); release X Y [POINTER]");
  cmd->Register("drag", [driver, w](const Args& a) {
    // The number of words decides the form: four or five are screen positions, three are a card
    // and a column.
    if (a.size() == 4 || a.size() == 5) {
      const engine::Vec2 from = ScreenPoint(*w, a, 0), to = ScreenPoint(*w, a, 2);
      const double seconds = a.size() == 5 ? CommandMode::NumberArg(a, 4, "SECONDS") : 0.25;
      if (seconds < 0 || seconds > 3600) throw CommandError("seconds must be between 0 and 3600");
      // Seconds become frames of a sixtieth, rounded: the default 0.25 gives 15. The lower limit
      // of 1 makes a drag of 0 seconds still move once before the release.
      const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
      auto& input = w->Service<engine::PointerInput>();
      input.Press(from.x, from.y);
      for (int i = 1; i <= frames; ++i) {
        // t ends at exactly 1 in the last round, so the last move lies on the target itself.
        const float t = static_cast<float>(i) / frames;
        input.Move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        driver->Frames(1);
      }
      input.Release(to.x, to.y);
      Json r = Json::object();
      r["frames"] = frames;
      return r;
    }
    CommandMode::ExpectCount(a, 3, "drag COLUMN INDEX TO-COLUMN | drag X1 Y1 X2 Y2 [SECONDS]");
    std::string error;
    // Drag works out the landing point from the page before its own press checks for one, so a
    // missing page has to be reported here.
    NewGamePage& page = PageOrThrow();
    // A drag can be carried out and the drop still be refused. The command then succeeds, and
    // "moved" is false because the move count did not change.
    const int before = profile::GameData::Instance().steps;
    const bool ok = driver->Drag(CommandMode::IntArg(a, 0, "COLUMN"), CommandMode::IntArg(a, 1, "INDEX"),
                                 CommandMode::IntArg(a, 2, "TO-COLUMN"), error);
    Json r = Done(ok, error);
    r["moved"] = profile::GameData::Instance().steps != before;
    (void)page;
    return r;
  }, "drag COLUMN INDEX TO-COLUMN: carry the run from that card over the column and drop it");
  cmd->Register("stock", [driver](const Args& a) {
    CommandMode::ExpectCount(a, 0, "stock");
    std::string error;
    return Done(driver->Stock(error), error);
  }, "stock: press the stock");
  cmd->Register("undo", [driver](const Args& a) {
    CommandMode::ExpectCount(a, 0, "undo");
    std::string error;
    return Done(driver->Undo(error), error);
  }, "undo: press the undo button");
  cmd->Register("hint", [driver](const Args& a) {
    CommandMode::ExpectCount(a, 0, "hint");
    std::string error;
    return Done(driver->HintButton(error), error);
  }, "hint: press the hint button");
  cmd->Register("place", [driver](const Args& a) {
    CommandMode::ExpectCount(a, 1, "place COLUMN");
    std::string error;
    return Done(driver->Place(CommandMode::IntArg(a, 0, "COLUMN"), error), error);
  }, "place COLUMN: tap the empty place of a column");
  cmd->Register("restart-app", [driver, w](const Args& a) {
    CommandMode::ExpectCount(a, 0, "restart-app");
    // Saving has to come before the resets, which drop the values held in memory. The scene is
    // loaded last, so that the new page starts from fresh profile objects.
    if (NewGamePage* page = NewGamePage::Instance()) page->SaveAllRecords();
    profile::GameData::ResetInstance();
    profile::PlayerData::ResetInstance();
    profile::CommonSetting::ResetInstance();
    const std::string scene = w->ActiveScene();
    w->LoadSceneNow(scene);
    driver->Wait(0.5f);
    Json r = Json::object();
    r["scene"] = scene;
    return r;
  }, "restart-app: save as on quit and start again from the store");
  cmd->AddStateProvider("table", [driver] { return driver->State(); });
}

}  // namespace game
