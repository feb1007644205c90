/*
 * Plays the table as a pointer would: it turns cards, columns and buttons into world points, sends
 * presses, moves and releases to PointerInput, and runs frames so the page can respond. Press
 * remembers its point, and Release or Drag continues from it. Most actions return false with a
 * text when the target does not exist, while true means only that the gesture was made, not that
 * the rules accepted it. State and Points read the page without changing it and describe it as
 * JSON.
 */
#include "game/GameDriver.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/UserStepAction.h"
#include "game/rules/CardFace.h"
#include "profile/GameData.h"
#include "profile/GameState.h"

namespace game {

std::string CardText(const PokerCard* card) {
  return std::to_string(card->CardNumber) + "|" + SuitText(card->CardSuit);
}

// Without a function from the caller, time advances by ticking the world in steps of a sixtieth of
// a second. That default captures this object, so it is valid only while the driver stays where it
// was built.
GameDriver::GameDriver(engine::World& world, Advance advance) : world_(world), advance_(std::move(advance)) {
  if (!advance_)
    advance_ = [this](int frames) {
      for (int i = 0; i < frames; ++i) world_.Tick(1.f / 60.f);
    };
}

NewGamePage* GameDriver::Page() const { return NewGamePage::Instance(); }

void GameDriver::Frames(int n) {
  // Zero or negative counts never reach the advance function.
  if (n > 0) advance_(n);
}

// Rounded to the nearest frame: 1.8 seconds are 108 frames, and anything under half a frame is
// none.
void GameDriver::Wait(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

// The point lies 6 units below the card's top edge: on a card 100 high, 44 above the centre.
// Pressing the centre could hit the next card of the fan instead.
engine::Vec2 GameDriver::CardPoint(const PokerCard* card) const {
  const engine::Node* n = card->GetNode();
  const engine::Vec2 size = n->Size();
  // The top band shows on every card of a fan.
  return n->LocalToWorld({0, size.y * 0.5f - 6});
}

engine::Vec2 GameDriver::NodePoint(const engine::Node* node) const { return node->LocalToWorld({0, 0}); }

// Gives the place where the next card of a column would lie: the column's top when it is empty,
// else one step below the last card. With that card's target at y = -200 and a step of 40, this is
// -240. The target position is used rather than the present one, so a card still on its way does
// not shift the result. The page must exist and the column be in range.
engine::Vec2 GameDriver::LandingPoint(int column) const {
  NewGamePage* page = Page();
  const auto& col = page->DealCardsTotalList[column];
  engine::Vec3 local = col.empty() ? page->ColumnTop(column)
                                   : col.back()->TargetPosByTween - engine::Vec3(0, page->CardListSpaceInfoList[column].showDescendingShow, 0);
  const engine::Node* layer = page->DealAreaStorageTransforms[column];
  return layer->LocalToWorld({local.x, local.y});
}

bool GameDriver::Press(int column, int index, std::string& error) {
  NewGamePage* page = Page();
  if (!page || column < 0 || column >= kColumnCount) {
    error = "no column " + std::to_string(column);
    return false;
  }
  const auto& col = page->DealCardsTotalList[column];
  // In a column of five cards, -1 becomes 4 and -5 becomes 0; -6 becomes -1 and is refused below.
  // The message shows the converted index.
  if (index < 0) index = static_cast<int>(col.size()) + index;
  if (index < 0 || index >= static_cast<int>(col.size())) {
    error = "column " + std::to_string(column) + " has no card " + std::to_string(index);
    return false;
  }
  pressPoint_ = CardPoint(col[index]);
  world_.Service<engine::PointerInput>().Press(pressPoint_.x, pressPoint_.y);
  pressed_ = true;
  // The page gets a frame to react to the press; Drag reads the lifted cards straight afterwards.
  Frames(1);
  return true;
}

void GameDriver::Release() {
  auto& input = world_.Service<engine::PointerInput>();
  // A release without a press is ignored, so calling this twice does no harm.
  if (!input.IsPointerDown()) return;
  input.Release(pressPoint_.x, pressPoint_.y);
  pressed_ = false;
  Frames(1);
}

bool GameDriver::Tap(int column, int index, std::string& error) {
  if (!Press(column, index, error)) return false;
  // The release comes at the pressed point with no move between, which makes it a tap.
  Release();
  return true;
}

bool GameDriver::Drag(int column, int index, int toColumn, std::string& error, int steps) {
  if (toColumn < 0 || toColumn >= kColumnCount) {
    error = "no column " + std::to_string(toColumn);
    return false;
  }
  // Measured before the press, while the lifted run has not yet left its column.
  const engine::Vec2 target = LandingPoint(toColumn);
  if (!Press(column, index, error)) return false;
  auto& input = world_.Service<engine::PointerInput>();
  const engine::Vec2 from = pressPoint_;
  // The held point keeps its offset from the card's place.
  NewGamePage* page = Page();
  // The pointer holds the run near the top of its first card, not at the centre. With the centre
  // at (100, 300) and the press at (100, 344) the offset is (0, 44); for a target of (400, 200)
  // the pointer must therefore end at (400, 244). If nothing was lifted the offset stays zero.
  engine::Vec2 offset{0, 0};
  if (!page->SelectedCardsList.empty()) {
    const engine::Node* first = page->SelectedCardsList.front()->GetNode();
    const engine::Vec2 firstCentre = first->LocalToWorld({0, 0});
    offset = from - firstCentre;
  }
  const engine::Vec2 to = target + offset;
  // One move per frame lets the page follow the run on its way. With steps below 1 there is no
  // move at all, only the release at the target.
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    input.Move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    Frames(1);
  }
  input.Release(to.x, to.y);
  pressed_ = false;
  Frames(1);
  return true;
}

// A hidden control is refused here, because a tap at its place could reach whatever is shown
// there.
bool GameDriver::TapNode(const engine::Node* node, std::string& error) {
  if (!node || !node->ActiveInHierarchy()) {
    error = "that control is not shown";
    return false;
  }
  const engine::Vec2 p = NodePoint(node);
  world_.Service<engine::PointerInput>().Tap(p.x, p.y);
  Frames(1);
  return true;
}

bool GameDriver::Stock(std::string& error) {
  NewGamePage* page = Page();
  if (!page || page->washedCardsList.empty()) {
    error = "the stock is empty";
    return false;
  }
  // The last card of the stock list is the one tapped.
  const engine::Vec2 p = NodePoint(page->washedCardsList.back()->GetNode());
  world_.Service<engine::PointerInput>().Tap(p.x, p.y);
  Frames(1);
  return true;
}

bool GameDriver::Undo(std::string& error) {
  NewGamePage* page = Page();
  return page && page->btnPopStep && TapNode(page->btnPopStep->GetNode(), error);
}

bool GameDriver::HintButton(std::string& error) {
  NewGamePage* page = Page();
  return page && TapNode(page->btnHint, error);
}

bool GameDriver::Place(int column, std::string& error) {
  NewGamePage* page = Page();
  if (!page || column < 0 || column >= kColumnCount) {
    error = "no column " + std::to_string(column);
    return false;
  }
  return TapNode(page->dealcardbgground[column], error);
}

// The page must exist; State makes sure of that before calling. The heights are flipped, so on a
// screen 1920 high a world y of 1820 is given as 100, the form the screen commands read.
engine::Json GameDriver::Points() const {
  NewGamePage* page = Page();
  const auto* screen = world_.FindService<engine::Screen>();
  const float height = screen ? static_cast<float>(screen->Height()) : 0.f;
  // Screen pixels, y down from the top-left, as a player's pointer sees them.
  auto at = [height](engine::Vec2 p) {
    engine::Json a = engine::Json::array();
    a.push_back(p.x);
    a.push_back(height - p.y);
    return a;
  };
  engine::Json r = engine::Json::object();
  engine::Json cols = engine::Json::array(), landing = engine::Json::array();
  for (int c = 0; c < kColumnCount; ++c) {
    engine::Json col = engine::Json::array();
    for (const PokerCard* card : page->DealCardsTotalList[c]) col.push_back(at(CardPoint(card)));
    cols.push_back(col);
    landing.push_back(at(LandingPoint(c)));
  }
  r["columns"] = cols;
  r["landing"] = landing;
  // An empty stock, like a missing button below, gives an empty value, so the member is there in
  // either case.
  r["stock"] = page->washedCardsList.empty() ? engine::Json() : at(NodePoint(page->washedCardsList.back()->GetNode()));
  r["undo"] = page->btnPopStep ? at(NodePoint(page->btnPopStep->GetNode())) : engine::Json();
  r["hint"] = page->btnHint ? at(NodePoint(page->btnHint)) : engine::Json();
  return r;
}

engine::Json GameDriver::State() const {
  engine::Json s = engine::Json::object();
  NewGamePage* page = Page();
  // Before a page exists, the answer holds nothing but "page": false.
  if (!page) {
    s["page"] = false;
    return s;
  }
  auto& data = profile::GameData::Instance();
  s["state"] = profile::GameStateName(data.state);
  s["score"] = page->score;
  s["steps"] = data.steps;
  s["clock"] = page->clockValueNumber ? page->clockValueNumber->GetText() : "";
  auto cards = [](const std::vector<PokerCard*>& list) {
    engine::Json a = engine::Json::array();
    for (const PokerCard* c : list) {
      engine::Json card = engine::Json::object();
      card["card"] = CardText(c);
      card["back"] = c->IsBack();
      a.push_back(card);
    }
    return a;
  };
  s["stock"] = cards(page->washedCardsList);
  engine::Json cols = engine::Json::array();
  for (const auto& col : page->DealCardsTotalList) cols.push_back(cards(col));
  s["columns"] = cols;
  s["lifted"] = cards(page->SelectedCardsList);
  s["removedRuns"] = page->RemovedRuns();
  std::string undo;
  for (size_t i = 0; i < page->StepActions.size(); ++i) {
    // The separator goes between records, so an empty history gives an empty text.
    if (i) undo += "|";
    undo += page->StepActions[i].ToString();
  }
  s["undo"] = undo;
  s["hint"] = page->HintDescText ? page->HintDescText->GetText() : "";
  engine::Json panels = engine::Json::array();
  for (const auto& p : page->OpenPanelNames()) panels.push_back(p);
  s["panels"] = panels;
  engine::Json alerts = engine::Json::array();
  for (const auto& a : page->AlertsShown()) alerts.push_back(a);
  s["alerts"] = alerts;
  s["lost"] = page->LostShown();
  s["masked"] = page->MaskBlocking();
  std::string why;
  s["cardsOk"] = page->CheckCardInvariant(&why);
  // This member appears only when the check wrote a reason.
  if (!why.empty()) s["cardsProblem"] = why;
  s["points"] = Points();
  return s;
}

}  // namespace game
