// The hint button: the move search, the lost-game test and the ghost cards
// that show each candidate in turn.
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/input/PointerInput.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/rules/HintSearch.h"
#include "profile/GameData.h"

namespace game {

// Finds the possible moves and plays them back one at a time as ghost cards. A press leads through
// Hint to the search, which fills HintObjList; UpdateHintDisplay then walks that list by time,
// with currentHint and hintDelay as its state. The real cards stay where they are, since the
// ghosts live under CheckStorageTransform and CancelHintDisplay clears them. A search that finds
// no move ends in Lose.
void NewGamePage::OnHintRelease() {
  if (State() != profile::GameState::Playing || MaskBlocking()) return;
  profile::GameData::Instance().StartCalcTime = true;
  Hint();
}

// Also serves as the test for a lost game: when the search finds nothing, the game over panel
// opens instead of a hint.
void NewGamePage::Hint() {
  if (State() != profile::GameState::Playing || showHint) return;
  CancelSelectCardList(true);
  // The search functions set this flag but do not clear it, so it must be reset before each
  // search.
  haveCanMoveCards = false;
  OperateHint(false);
  currentHint = -1;
  // A negative delay makes the next update show the first candidate without waiting.
  hintDelay = -1;
  if (!HintObjList.empty()) showHint = true;
  if (haveCanMoveCards) PlayOneShot("hint");
  else Lose();
}

void NewGamePage::OperateHint(bool oneBreak) {
  HintObjList.clear();
  CheckGameColumns(oneBreak);
}

// Hands the search a plain copy of the faces and the stock size. The game:: prefix picks the free
// function; without it the name would mean this method.
void NewGamePage::CheckGameColumns(bool oneBreak) {
  const Columns faces = AllFaces();
  const bool found = game::CheckGameColumns(faces, AllLiftableStarts(faces), static_cast<int>(washedCardsList.size()),
                                            oneBreak, &HintObjList);
  if (found) haveCanMoveCards = true;
}

// Searches for one card's column and returns the target column, or a negative number if there is
// none. It does not clear HintObjList itself.
int NewGamePage::CheckMoveForHint(PokerCard* card) {
  const int c = card ? card->CardColumn() : -1;
  if (c < 0 || c >= kColumnCount) return -1;
  const Columns faces = AllFaces();
  const int t = game::CheckMoveForHint(faces, AllLiftableStarts(faces), c, &HintObjList);
  if (t >= 0) haveCanMoveCards = true;
  return t;
}

void NewGamePage::CancelHintDisplay() {
  // Remembered so that the text is cleared only when a hint was really showing; leftover ghosts
  // are removed either way.
  const bool wasShowing = showHint;
  showHint = false;
  if (wasShowing && HintDescText) HintDescText->SetText("");
  if (!CheckStorageTransform) return;
  auto& tweens = Tweens();
  for (int i = 0; i < CheckStorageTransform->ChildCount(); ++i) {
    engine::Node* n = CheckStorageTransform->Child(i);
    n->Visit([&](engine::Node& x) {
      // Tweens may target the node or one of its components, so both are stopped before the node
      // is destroyed.
      tweens.Kill(&x);
      for (auto& comp : x.Components()) tweens.Kill(comp.get());
    });
    n->Destroy();
  }
}

namespace {
// Fills the localized pattern, or a built-in one when no text is found; current 2 of total 5 gives
// "Hint 2/5" from the built-in pattern.
std::string HintText(int current, int total) {
  const std::string key = "Play.HintDesc";
  std::string pattern;
  if (auto& loc = NewGamePage::Hooks().localText) pattern = loc("UI", key);
  if (pattern.empty()) pattern = "Hint {0}/{1}";
  auto put = [&](const std::string& tag, const std::string& value) {
    // The search goes on behind the inserted value, so replaced text is not scanned again.
    for (size_t at = pattern.find(tag); at != std::string::npos; at = pattern.find(tag, at + value.size()))
      pattern.replace(at, tag.size(), value);
  };
  put("{0}", std::to_string(current));
  put("{1}", std::to_string(total));
  return pattern;
}
}  // namespace

// Advances the display by dt, one candidate each 1.25 s. With three candidates, the fourth expiry,
// 3.75 s after the first was shown, ends the display.
void NewGamePage::UpdateHintDisplay(float dt) {
  // Any press on the screen ends the display.
  if (auto* input = GetWorld()->FindService<engine::PointerInput>()) {
    const bool down = input->IsPointerDown();
    // Only the change from up to down counts, so a pointer that is merely held does not end a
    // hint.
    if (showHint && down && !pointerWasDown_) CancelHintDisplay();
    pointerWasDown_ = down;
  }
  if (!showHint) return;
  hintDelay -= dt;
  if (hintDelay >= 0) return;
  hintDelay = 1.25f;
  ++currentHint;
  if (currentHint >= static_cast<int>(HintObjList.size())) {
    showHint = false;
    if (HintDescText) HintDescText->SetText("");
    return;
  }
  if (HintDescText) HintDescText->SetText(HintText(currentHint + 1, static_cast<int>(HintObjList.size())));
  const UserHintObj h = HintObjList[currentHint];
  auto& templates = engine::Templates::Of(*GetWorld());
  // Makes a ghost with the face, side and size of a real card.
  auto copyOf = [&](PokerCard* src, engine::Node* parent, engine::Vec3 at, bool first, bool onBack) -> PokerCard* {
    engine::Node* node = templates.Instantiate("Prefabs/NewPokerCard", parent);
    if (!node) return nullptr;
    auto* copy = node->GetComponent<PokerCard>();
    copy->Initialize(src->CardSuit, src->CardNumber);
    copy->SetIsBack(src->IsBack());
    copy->SetCardSize(CanUseBigCard());
    copy->HintInit(parent, at, {1, 1, 1}, first, onBack);
    return copy;
  };
  // A From of -2 points at the top stock card, -1 lights up the ground of column To, and a column
  // number shows a run moving between columns.
  if (h.From == -2) {
    if (washedCardsList.empty() || !CheckStorageTransform) return;
    PokerCard* top = washedCardsList.back();
    if (PokerCard* copy = copyOf(top, CheckStorageTransform, top->CurrentPosition(), true, true)) copy->HintShowForFade();
  } else if (h.From == -1) {
    if (h.To < 0 || h.To >= kColumnCount || !dealcardbgground[h.To] || !CheckStorageTransform) return;
    engine::Node* hint = CheckStorageTransform->CreateChild("hint");
    hint->SetLocalPosition(dealcardbgground[h.To]->LocalPosition());
    hint->SetLocalScale({1, 1, 1});
    auto* img = hint->AddComponent<engine::Image>();
    if (auto* res = GetWorld()->FindService<engine::Resources>()) img->SetSprite(res->GetSpriteByName("GameScreen", "cardEffect"));
    if (CanUseBigCard() && img->GetSprite()) SetNativeUnits(img);
    else hint->SetSize({85, 120});
    img->SetRaycastTarget(false);
    img->SetColor(PokerCard::Color1Alpha0);
    auto& tweens = Tweens();
    tweens.Fade(img, 1, 0.5f).SetUpdate(true);
    tweens.Fade(img, 0, 0.25f).SetDelay(1.f).SetUpdate(true);
    engine::Weak<engine::Node> weak(hint);
    // The node may be destroyed within that second by a cancelled hint, so the call holds a weak
    // reference and checks it.
    tweens.DelayedCall(1.f, [weak] { if (auto* n = weak.Get()) n->Destroy(); }, hint, engine::TimeMode::Unscaled);
  } else if (h.From >= 0 && h.From < kColumnCount && h.To >= 0 && h.To < kColumnCount) {
    auto& from = DealCardsTotalList[h.From];
    auto& to = DealCardsTotalList[h.To];
    // The indices date from the search, so they are checked against the columns as they are now.
    if (h.startHint < 0 || h.startHint >= static_cast<int>(from.size()) || to.empty() || !CheckStorageTransform) return;
    PokerCard* leader = copyOf(from[h.startHint], CheckStorageTransform, from[h.startHint]->CurrentPosition(), true, false);
    if (!leader) return;
    // The other cards hang under the leader in steps of 40, so moving the leader carries the run.
    // With startHint 4, card 6 sits at y = -80.
    for (int i = h.startHint + 1; i < static_cast<int>(from.size()); ++i)
      if (PokerCard* c = copyOf(from[i], leader->GetNode(), {0, -40.f * (i - h.startHint), 0}, false, false))
        if (c->cardEffect) Tweens().Fade(c->cardEffect, 1, 0.4f).SetUpdate(true);
    // Aims 40 below the last card's final place rather than its present one, which may still be
    // changing.
    const engine::Vec3 target = to.back()->TargetPosByTween - engine::Vec3(0, 40, 0);
    leader->HintShow(target, 0.5f, 0);
  }
}

}  // namespace game
