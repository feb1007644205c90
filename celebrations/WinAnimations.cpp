/*
 * Maps celebration numbers to components and runs them on the game page. A win arrives through the
 * page's onTestAnimation hook, which settles the number and calls StartWinAnimation; that attaches
 * the component to the page's root and starts it. CurrentWinAnimation later finds it by searching
 * the same root, so both must choose that root in the same way. The celebrate command creates a
 * CelebrationLauncher and ticks the world itself until a celebration runs, while PlayOnStart
 * leaves its launcher to the normal frames.
 */
#include "celebrations/WinAnimations.h"

#include "celebrations/BaseWinAnimation.h"
#include "celebrations/CelebrationLauncher.h"
#include "celebrations/CircleAnimations.h"
#include "celebrations/FigureAnimations.h"
#include "celebrations/FlightAnimations.h"
#include "engine/app/CommandMode.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"

namespace celebrations {

namespace {

// Indexed by celebration number, so the order must match the cases of MakeWinAnimation; the array
// size comes from kWinAnimationCount.
const char* const kNames[kWinAnimationCount] = {
    "SquareCardAnimation",      "OlympicCircleAnimation", "CircleAnimation",
    "DollCircleAnimation",      "AllCardDownAnimation",   "CircleReverseAnimation",
    "WaterFallAnimation",       "TrefoilAnimation",       "FourCloverAnimation",
    "HeartAnimation",           "CardRandomPositionAnimation", "CardRhombusAnimation",
    "CardsMoveOutsiteAnimation", "CardsRotateYAnimation", "CardPigAnimation"};

// Outside 0 to 14 means that the hook draws a number. SetNextWinAnimation stores its argument
// unchecked, as the hook does the range test.
int nextNumber = -1;

// Visits the tree under root and leaves out cards already marked for destruction, which can still
// hang in the tree.
int CountCards(engine::Node& root) {
  int n = 0;
  root.Visit([&n](engine::Node& node) {
    if (node.GetComponent<game::PokerCard>() && !node.IsDestroying()) ++n;
  });
  return n;
}

}  // namespace

const char* WinAnimationName(int number) {
  return number >= 0 && number < kWinAnimationCount ? kNames[number] : "";
}

// A new celebration needs a case here, a name at the same index in kNames and a higher
// kWinAnimationCount, or the hook and the command will not reach it.
std::unique_ptr<BaseWinAnimation> MakeWinAnimation(int number) {
  switch (number) {
    case 0: return std::make_unique<SquareCardAnimation>();
    case 1: return std::make_unique<OlympicCircleAnimation>();
    case 2: return std::make_unique<CircleAnimation>();
    case 3: return std::make_unique<DollCircleAnimation>();
    case 4: return std::make_unique<AllCardDownAnimation>();
    case 5: return std::make_unique<CircleReverseAnimation>();
    case 6: return std::make_unique<WaterFallAnimation>();
    case 7: return std::make_unique<TrefoilAnimation>();
    case 8: return std::make_unique<FourCloverAnimation>();
    case 9: return std::make_unique<HeartAnimation>();
    case 10: return std::make_unique<CardRandomPositionAnimation>();
    case 11: return std::make_unique<CardRhombusAnimation>();
    case 12: return std::make_unique<CardsMoveOutsiteAnimation>();
    case 13: return std::make_unique<CardsRotateYAnimation>();
    case 14: return std::make_unique<CardPigAnimation>();
    default: return nullptr;
  }
}

// Returns nullptr when the number is out of range or the page has no node to carry the component.
// The root owns the component afterwards; the caller gets a plain pointer to it.
BaseWinAnimation* StartWinAnimation(game::NewGamePage& page, int number) {
  std::unique_ptr<BaseWinAnimation> made = MakeWinAnimation(number);
  engine::Node* root = page.UIParent ? page.UIParent : page.GetNode();
  if (!made || !root) return nullptr;
  auto* animation = static_cast<BaseWinAnimation*>(root->AddComponentPtr(std::move(made)));
  engine::Log::Info(std::string("Win celebration ") + std::to_string(number) + " " + animation->Name());
  // Started only after attaching, so that the celebration already has its node when it begins to
  // work on the cards.
  animation->AnimationStart();
  return animation;
}

BaseWinAnimation* CurrentWinAnimation(const game::NewGamePage& page) {
  engine::Node* root = page.UIParent ? page.UIParent : page.GetNode();
  if (!root) return nullptr;
  // The newest one: an ended celebration may still wait for its clean-up.
  BaseWinAnimation* found = nullptr;
  // Later components overwrite earlier matches, so the last live one in the list wins.
  for (auto& c : root->Components())
    if (auto* a = dynamic_cast<BaseWinAnimation*>(c.get()); a && !a->IsDestroying()) found = a;
  return found;
}

void SetNextWinAnimation(int number) { nextNumber = number; }

void InstallCelebrations(engine::World& world) {
  game::NewGamePage::Hooks().onTestAnimation = [] {
    game::NewGamePage* page = game::NewGamePage::Instance();
    if (!page || !page->GetWorld()) return false;
    int number = nextNumber;
    // Reset before the start, so a chosen number serves one win even if that start fails.
    nextNumber = -1;
    if (number < 0 || number >= kWinAnimationCount) {
      auto* rng = page->GetWorld()->FindService<engine::Random>();
      // The upper bound 15 is not drawn itself, which gives 0 to 14; without a random service
      // number 0 plays.
      number = rng ? rng->Range(0, kWinAnimationCount) : 0;
    }
    return StartWinAnimation(*page, number) != nullptr;
  };
  auto* cmd = world.FindService<engine::CommandMode>();
  // The win hook above is already in place, so a world without command mode still celebrates its
  // wins.
  if (!cmd) return;
  engine::World* w = &world;
  cmd->Register(
      "celebrate",
      [w](const engine::CommandMode::Args& a) {
        engine::CommandMode::ExpectCount(a, 1, "celebrate N");
        const int number = engine::CommandMode::IntArg(a, 0, "N");
        if (number < 0 || number >= kWinAnimationCount) throw engine::CommandError("N must be 0 to 14");
        game::NewGamePage* page = game::NewGamePage::Instance();
        if (!page) throw engine::CommandError("the game page is not there");
        // A celebration that has ended but still waits for its clean-up does not block the next
        // one.
        if (BaseWinAnimation* a = CurrentWinAnimation(*page); a && !a->effectEnd)
          throw engine::CommandError("a celebration is still running");
        engine::Node* host = w->CreateNode("CelebrationLauncher");
        auto* launcher = host->AddComponent<CelebrationLauncher>();
        launcher->number = number;
        // The launcher may be destroyed during a tick, so the loop asks the weak handle before
        // each look at Done.
        engine::Weak<CelebrationLauncher> alive(launcher);
        // Until the win sequence runs, then the 1 s before the celebration.
        int frames = 0;
        // Gives up after 600 ticks of 1/60 s, which is 10 s of game time.
        for (; frames < 600 && alive.Get() && !alive->Done(); ++frames) w->Tick(1.f / 60.f);
        auto started = [page] {
          BaseWinAnimation* a = CurrentWinAnimation(*page);
          return a && !a->effectEnd ? a : nullptr;
        };
        // 61 ticks cover the 1 s wait with one frame to spare. They add to the same frame count,
        // so the reply tells all the ticks spent.
        for (int i = 0; i < 61 && !started(); ++i, ++frames) w->Tick(1.f / 60.f);
        BaseWinAnimation* running = started();
        if (!running) throw engine::CommandError("the celebration did not start");
        engine::Json r = engine::Json::object();
        r["number"] = running->Number();
        r["name"] = running->Name();
        r["frames"] = frames;
        return r;
      },
      "celebrate N: deal a won table (or take the won one) and play celebration N (0..14)");
  // With no celebration, running and ended are both false, the name is empty and the number is -1.
  // An ended one keeps its name and number here until it is destroyed.
  cmd->AddStateProvider("celebration", [] {
    engine::Json r = engine::Json::object();
    game::NewGamePage* page = game::NewGamePage::Instance();
    BaseWinAnimation* a = page ? CurrentWinAnimation(*page) : nullptr;
    r["running"] = a != nullptr && !a->effectEnd;
    r["name"] = a ? a->Name() : "";
    r["number"] = a ? a->Number() : -1;
    r["ended"] = a != nullptr && a->effectEnd;
    r["cardObjects"] = page && page->GetNode() ? CountCards(*page->GetNode()) : 0;
    return r;
  });
}

// The host must outlive scene loads, because it is created before the game page that it waits for.
void PlayOnStart(engine::World& world, int number) {
  engine::Node* host = world.CreateNode("CelebrationLauncher");
  world.DontDestroyOnLoad(host);
  host->AddComponent<CelebrationLauncher>()->number = number;
}

}  // namespace celebrations
