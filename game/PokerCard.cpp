/*
 * Runs a single playing card: its node tree, its pictures, its presses and its tweened motions.
 * Initialize must come first, as it finds the child nodes and connects the presses that the other
 * methods rely on. Motions drive currentPosition, which SetCurrentPosition copies to the node, and
 * their completion handlers settle the card and may hand it to the container for its cardcolumn.
 * Flips run in two halves on the back and Content nodes, separately from the root's movement. The
 * end of the code builds the node template that Initialize expects.
 */
#include "game/PokerCard.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "game/NewGamePage.h"
#include "game/ScaleCheck.h"
#include "game/ScaleEff.h"
#include "game/input/ButtonPress.h"
#include "game/input/CardDrag.h"
#include "game/rules/CardFace.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"

namespace game {

namespace {

// The result may be null; the movement and flip methods that set a final state then jump straight
// to it.
engine::TweenManager* TweensOf(engine::Node* n) { return n ? engine::TweenManager::Of(n) : nullptr; }
}  // namespace

// Expects the child order of BuildPokerCardTemplate and should run once per card, since each call
// subscribes to the press events again. The card ends face down, in column -2, outside the ten
// table columns.
void PokerCard::Initialize(int cardSuit, int cardNumber) {
  CardSuit = cardSuit;
  CardNumber = cardNumber;
  engine::Node* root = GetNode();
  root->SetName(std::string(SuitText(cardSuit)) + std::to_string(cardNumber));
  mTransform = root;
  root->SetLocalScale(CardCommonScale);
  CardScaleEff = root->GetComponent<ScaleEff>();
  if (CardScaleEff) {
    CardScaleEff->MaxScale = 0.8f;
    CardScaleEff->MinScale = 0.7f;
    CardScaleEff->ScaleSpeed = 0.2f;
    CardScaleEff->IsEnable = false;
    CardScaleEff->SetEnabled(false);
  }
  ScaleCheck_ = root->GetComponent<ScaleCheck>();
  if (ScaleCheck_) ScaleCheck_->localScale = CardCommonScale;
  Content = root->Child(0);
  engine::Node* back = root->Child(1);
  if (Content) {
    CardShadowTransform = Content->Child(0);
    CardBgTransform = Content->Child(1);
  }
  if (CardShadowTransform) CardShadowSprite = CardShadowTransform->GetComponent<engine::Image>();
  if (CardBgTransform) {
    CardBgSprite = CardBgTransform->GetComponent<engine::Image>();
    CardBgBoxCollider2D = CardBgTransform->GetComponent<ButtonPress>();
    DragAndDropController = CardBgTransform->GetComponent<CardDrag>();
  }
  if (back) {
    CardBackSprite = back->GetComponent<engine::Image>();
    CardBackBoxCollider2D = back->GetComponent<ButtonPress>();
  }
  if (DragAndDropController) DragAndDropController->PokerCard_ = this;
  if (CardBgBoxCollider2D) CardBgBoxCollider2D->OnPointerDownEvent.Subscribe([this] { OnSeclected(); });
  if (CardBackBoxCollider2D) CardBackBoxCollider2D->OnPointerDownEvent.Subscribe([this] { OnCardbackPressed(); });
  SetActiveFront(false);
  SetShadowShow(false);
  RefreshCardFace();
  RefreshCardBack();
  isBack = true;
  // Makes currentPosition agree with the node, because the first tween starts from that field and
  // not from the node.
  SetCurrentAndTarget(root->LocalPosition());
  SetCardColumn(-2);
  SetCardSize(false);
}

// Tries the theme's picture first and falls back to the built-in set. If neither gives a sprite,
// the card keeps the one it has.
void PokerCard::RefreshCardFace() {
  if (!CardBgSprite) return;
  auto* res = GetWorld()->FindService<engine::Resources>();
  if (!res) return;
  const auto& setting = profile::CommonSetting::Instance();
  if (setting.ThemeIndex != -1)
    if (auto& theme = NewGamePage::Hooks().themeCardFace)
      if (auto sprite = theme(std::string(SuitText(CardSuit)) + std::to_string(CardNumber))) {
        CardBgSprite->SetSprite(sprite);
        return;
      }
  const auto& heads = profile::AppConfig::CardFaceHead;
  int k = setting.CardFace;
  // An index outside the list falls back to set 1. The same k then picks both the name's head and
  // its folder, so the two tables must stay in the same order.
  if (k < 0 || k >= static_cast<int>(heads.size())) k = 1;
  std::string suit = SuitText(CardSuit);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(suit.begin(), suit.end(), suit.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string name = std::string(heads[static_cast<size_t>(k)]) + "_" + suit + std::to_string(CardNumber);
  if (auto sprite = res->GetSpriteByName(profile::AppConfig::CardDir[static_cast<size_t>(k)], name))
    CardBgSprite->SetSprite(sprite);
}

void PokerCard::RefreshCardBack() {
  if (!CardBackSprite) return;
  auto* res = GetWorld()->FindService<engine::Resources>();
  if (!res) return;
  if (profile::CommonSetting::Instance().ThemeIndex != -1)
    if (auto& theme = NewGamePage::Hooks().themeCardBack)
      if (auto sprite = theme()) {
        CardBackSprite->SetSprite(sprite);
        return;
      }
  const int back = profile::CommonSetting::Instance().CardBack;
  // A missing numbered back falls back to bg_cardback_0; if that is missing too, the present
  // sprite stays.
  if (auto sprite = res->GetSpriteByName("GameScreen", "bg_cardback_" + std::to_string(back)))
    CardBackSprite->SetSprite(sprite);
  else if (auto first = res->GetSpriteByName("GameScreen", "bg_cardback_0"))
    CardBackSprite->SetSprite(first);
}

// Turns the card at once, with no tween, and keeps the flag and the visible side in step.
void PokerCard::SetIsBack(bool value) {
  isBack = value;
  SetActiveFront(!value);
}

// Records the column only; the node changes container later, in ReparentByColumn.
void PokerCard::SetCardColumn(int column) {
  cardcolumn = column;
  SetShadowShow(false);
}

// Field and node are written together. Tweens start from the field, so moving the node alone would
// make the next motion jump back.
void PokerCard::SetCurrentPosition(engine::Vec3 p) {
  currentPosition = p;
  GetNode()->SetLocalPosition(p);
}

void PokerCard::SetCurrentAndTarget(engine::Vec3 position) {
  targetPosition = position;
  SetCurrentPosition(position);
}

// Swaps the visible side but leaves isBack alone, which lets a flip change the flag and the
// picture at different moments.
void PokerCard::SetActiveFront(bool isActive) {
  if (CardBgTransform) CardBgTransform->SetActive(isActive);
  if (engine::Node* back = GetNode()->Child(1)) back->SetActive(!isActive);
}

void PokerCard::SetShadowShow(bool) {
  if (CardShadowTransform) CardShadowTransform->SetActive(false);
}

void PokerCard::SetCardSize(bool big) {
  auto size = [&](engine::Image* img, engine::Vec2 normal) {
    if (!img) return;
    // The big size is the sprite's own, so an image without a sprite gets the normal size even
    // when big is asked for.
    if (big && img->GetSprite()) SetNativeUnits(img);
    else img->GetNode()->SetSize(normal);
  };
  size(CardBgSprite, CommonCardSize);
  size(CardBackSprite, CommonCardSize);
  if (CardShadowTransform) CardShadowTransform->SetSize(big ? engine::Vec2(102.5f, 156) : engine::Vec2(76, 105));
  // The root takes over the face's size, so this must follow the sizing of the face.
  GetNode()->SetSize(CardBgSprite ? CardBgSprite->GetNode()->Size() : CommonCardSize);
}

void PokerCard::SetISSelectedScale(engine::Vec3 scale) {
  // Face-down cards keep their scale.
  if (!isBack) GetNode()->SetLocalScale(scale);
}

void PokerCard::SetMaskEnable(bool showmask) {
  if (CardBgSprite) CardBgSprite->SetColor(showmask ? CardGray : engine::Color::White());
}

// The tint is the only record of the mask: giving the face any other colour also ends the masked
// state.
bool PokerCard::MaskEnabled() const { return CardBgSprite && CardBgSprite->GetColor() == CardGray; }

void PokerCard::RequestNudge() {
  if (ScaleCheck_) ScaleCheck_->updateCount = 0;
}

// Completes the tweens instead of killing them, because their handlers restore state such as the
// press collider and the final container. Callers use it before they give the card a new column or
// side.
void PokerCard::CompleteMotions() {
  auto* tw = TweensOf(GetNode());
  if (!tw) return;
  tw->Complete(GetNode());
  // The back's half of a flip ends before the face's half.
  if (engine::Node* back = GetNode()->Child(1)) tw->Complete(back);
  if (Content) tw->Complete(Content);
}

// Looks only at the root's tweens; a card that is flipping in place does not count as moving.
bool PokerCard::IsMoving() const {
  auto* tw = TweensOf(GetNode());
  return tw && tw->IsTweening(GetNode());
}

// Moves the node into the container for cardcolumn: the stock, one of columns 0 to 9, or the
// collect area from 10 up. Any other column, such as the initial -2, leaves the node where it is.
void PokerCard::ReparentByColumn(int index) {
  NewGamePage* page = NewGamePage::Instance();
  if (!page) return;
  engine::Node* parent = nullptr;
  if (cardcolumn == kStockColumn) parent = page->WashCardsStorageTransform;
  else if (cardcolumn >= 0 && cardcolumn <= 9) parent = page->DealAreaStorageTransforms[cardcolumn];
  else if (cardcolumn >= 10) parent = page->CollectAreaStorageTransform;
  if (!parent) return;
  engine::Node* me = GetNode();
  if (me->Parent() != parent) me->SetParent(parent, false);
  if (cardcolumn >= 0 && cardcolumn <= 9) {
    if (index != -1) {
      // Clamped to the last valid place, since the column may hold fewer nodes than the index
      // suggests.
      me->SetSiblingIndex(std::min(index, parent->ChildCount() - 1));
    } else {
      // Draw in column order: after every card with a lower index.
      int pos = 0;
      // Counts the siblings that belong below this card. With CardIndex 3 among 0, 1, 2 and 4, pos
      // becomes 3. Children that are not cards count as below it.
      for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Node* ch = parent->Child(i);
        if (ch == me) continue;
        auto* other = ch->GetComponent<PokerCard>();
        if (!other || other->CardIndex < CardIndex) ++pos;
      }
      me->SetSiblingIndex(pos);
    }
  } else {
    // In the stock and the collect area the newest arrival goes on top.
    me->SetAsLastSibling();
  }
  // Re-parenting keeps the place: every container shares the table frame.
  me->SetLocalPosition(currentPosition);
}

// Every motion of the card tweens its current position on unscaled time, with
// the card's root as the target so that MoveTo can complete it.
engine::TweenHandle PokerCard::MovePosition(engine::TweenManager& tw, engine::Vec3 targetPos, float time, float delay,
                                            engine::Ease ease) {
  // Each tween step goes through SetCurrentPosition, so currentPosition is right even in
  // mid-flight and a new motion can start from there.
  return tw
      .Vector(
          GetNode(), [this] { return currentPosition; }, [this](engine::Vec3 p) { SetCurrentPosition(p); },
          targetPos, time)
      .SetDelay(delay)
      .SetEase(ease)
      .SetUpdate(true)
      .SetTarget(GetNode());
}

float PokerCard::DealCard(engine::Vec3 targetPos, float delay, bool opencard, bool refreshSite) {
  DealCard(targetPos, 0.03f, delay, opencard, refreshSite);
  return 0.03f;
}

// Slides the card to its place and can then turn it up. The returned time leaves out the delay and
// the flip, so a caller that chains deals must add them.
float PokerCard::DealCard(engine::Vec3 targetPos, float time, float delay, bool opencard, bool refreshSite) {
  auto* tw = TweensOf(GetNode());
  if (!tw) return time;
  MovePosition(*tw, targetPos, time, delay, engine::Ease::Linear)
      .OnComplete([this, targetPos, refreshSite] {
        // Reads cardcolumn on landing, not at the call, so the refresh concerns the column the
        // card is in by then.
        SetCurrentAndTarget(targetPos);
        if (Content) Content->SetLocalScale({1, 1, 1});
        if (refreshSite)
          if (NewGamePage* page = NewGamePage::Instance()) page->RefreshColumnMask(cardcolumn, true);
        RequestNudge();
        ReparentByColumn(-1);
      });
  // The flip waits for the landing: with time 0.03 and delay 0.5 it starts at 0.53 s, swaps sides
  // at 0.63 s and ends at 0.73 s.
  if (opencard) BackToOpen(0.1f, time + delay);
  return time;
}

// Turns the card face up in two halves of the given time each. isBack goes false at once, so other
// code sees an open card before the picture changes; backtoopen stays set until the end and blocks
// a second flip.
void PokerCard::BackToOpen(float time, float delay) {
  if (backtoopen) return;
  backtoopen = true;
  isBack = false;
  engine::Node* back = GetNode()->Child(1);
  auto* tw = TweensOf(GetNode());
  if (!tw || !back || !Content) {
    SetIsBack(false);
    backtoopen = false;
    return;
  }
  tw->ScaleX(back, 0, time).SetDelay(delay).SetEase(engine::Ease::Linear).SetUpdate(true).OnComplete([this, back] {
    isBack = false;
    SetActiveFront(true);
    // The face starts at zero width for the second half to widen, while the hidden back regains
    // full width for its next use.
    Content->SetLocalScale({0, 1, 1});
    back->SetLocalScale({1, 1, 1});
    SetShadowShow(false);
  });
  tw->ScaleX(Content, 1, time)
      .SetDelay(time + delay)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([this] {
        backtoopen = false;
        Content->SetLocalScale({1, 1, 1});
      });
}

// Slides the card with its press switched off and settles it on arrival. An index of -1 lets
// ReparentByColumn order the card by CardIndex. The depth is not used.
void PokerCard::MoveTo(engine::Vec3 targetPos, float /*depth*/, float time, float delay, bool resetParent, int index) {
  auto* tw = TweensOf(GetNode());
  if (!tw) {
    SetCurrentAndTarget(targetPos);
    if (resetParent) ReparentByColumn(index);
    return;
  }
  // Must come before the press state is saved. An unfinished move has the press switched off, and
  // saving that would leave it off after this move as well.
  tw->Complete(GetNode());
  pressEnabledBeforeMove_ = CardBgBoxCollider2D ? CardBgBoxCollider2D->Enabled() : true;
  if (CardBgBoxCollider2D) CardBgBoxCollider2D->SetEnabled(false);
  ++movesRunning_;
  MovePosition(*tw, targetPos, time, delay, engine::Ease::OutQuad)
      .OnComplete([this, targetPos, resetParent, index] {
        --movesRunning_;
        if (CardBgBoxCollider2D) CardBgBoxCollider2D->SetEnabled(pressEnabledBeforeMove_);
        // Sets the exact target, so field, node and targetPosition agree once the card is at rest.
        SetCurrentAndTarget(targetPos);
        RequestNudge();
        if (resetParent) ReparentByColumn(index);
      });
}

// Like MoveTo, but the card changes parent only when its delay is over, so a waiting card keeps
// its place in the drawing order. The move is not counted in movesRunning_.
void PokerCard::MoveToForCollect(engine::Vec3 targetPos, float time, float delay, bool resetParent) {
  auto* tw = TweensOf(GetNode());
  if (!tw) {
    SetCurrentAndTarget(targetPos);
    return;
  }
  tw->Complete(GetNode());
  pressEnabledBeforeMove_ = CardBgBoxCollider2D ? CardBgBoxCollider2D->Enabled() : true;
  if (CardBgBoxCollider2D) CardBgBoxCollider2D->SetEnabled(false);
  MovePosition(*tw, targetPos, time, delay, engine::Ease::OutQuad)
      .OnStart([this] {
        if (NewGamePage* page = NewGamePage::Instance())
          if (page->SelectListStorageTransform) {
            GetNode()->SetParent(page->SelectListStorageTransform, false);
            GetNode()->SetLocalPosition(currentPosition);
          }
      })
      .OnComplete([this, targetPos, resetParent] {
        if (CardBgBoxCollider2D) CardBgBoxCollider2D->SetEnabled(pressEnabledBeforeMove_);
        SetCurrentAndTarget(targetPos);
        RequestNudge();
        // Only a card that is in a collect column on arrival changes container; otherwise it stays
        // in the selection container.
        if (resetParent && cardcolumn > 9) ReparentByColumn(-1);
      });
}

// Slides the card while its face narrows, then widens the back in place. With time 0.4 and delay
// 0.45 it lands at 0.85 s, and the back is complete at 1.25 s, when the callback runs.
void PokerCard::OpenToBack(engine::Vec3 targetPos, float time, float delay, std::function<void()> callback,
                           bool resetParent) {
  // Kept from the start, because the card may have another column by the time the face has closed.
  const int column = cardcolumn;
  engine::Node* back = GetNode()->Child(1);
  auto* tw = TweensOf(GetNode());
  if (!tw || !back || !Content) {
    // Without tweens the end state is set directly, and the callback still runs, so callers need
    // not treat this case apart.
    SetIsBack(true);
    SetCurrentAndTarget(targetPos);
    if (resetParent) ReparentByColumn(-1);
    if (callback) callback();
    return;
  }
  tw->Complete(GetNode());
  MovePosition(*tw, targetPos, time, delay, engine::Ease::Linear)
      .OnComplete([this, targetPos, back] {
        SetIsBack(true);
        SetCurrentAndTarget(targetPos);
        // The back has just become visible and must start at zero width, or it would flash at full
        // size before widening.
        back->SetLocalScale({0, 1, 1});
      });
  tw->ScaleX(Content, 0, time).SetDelay(delay).SetEase(engine::Ease::Linear).SetUpdate(true).OnComplete([this, column] {
    Content->SetLocalScale({1, 1, 1});
    // Only a card that began in a table column needs that column laid out again; one already
    // assigned to the stock skips this.
    if (NewGamePage* page = NewGamePage::Instance(); page && column >= 0 && column <= 9) {
      page->RefreshColumnMask(column, true);
      page->CalcColumnSpace(column);
      page->RefreshColumnSite(column, false, -1, false, 0);
    }
  });
  tw->ScaleX(back, 1, time)
      .SetDelay(time + delay)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([this, callback, resetParent] {
        RequestNudge();
        if (resetParent) ReparentByColumn(-1);
        if (callback) callback();
      });
}

void PokerCard::Shake() {
  // A second shake during the first would take a displaced x as the resting place and leave the
  // card off its spot.
  if (shakeornot) return;
  shakeornot = true;
  const engine::Vec3 p = GetNode()->LocalPosition();
  auto* tw = TweensOf(GetNode());
  if (!tw) {
    shakeornot = false;
    return;
  }
  // Four legs of 0.05 s swing the card 10 units to each side and back, 0.2 s in all.
  auto seq = tw->CreateSequence();
  seq.SetTarget(GetNode());
  seq.Append(tw->MoveLocalX(GetNode(), p.x + 10, 0.05f));
  seq.Append(tw->MoveLocalX(GetNode(), p.x - 10, 0.05f));
  seq.Append(tw->MoveLocalX(GetNode(), p.x + 10, 0.05f));
  seq.Append(tw->MoveLocalX(GetNode(), p.x, 0.05f));
  seq.OnComplete([this, p] {
    GetNode()->SetLocalPosition(p);
    currentPosition = p;
    shakeornot = false;
  });
}

// Turns a card into a display copy for a hint: it gets a glow on the visible side and no longer
// takes presses, so it does not get in the way of the cards under it.
void PokerCard::HintInit(engine::Node* parent, engine::Vec3 localPos, engine::Vec3 scale, bool first, bool isback) {
  engine::Node* me = GetNode();
  me->SetParent(parent, false);
  me->SetLocalPosition(localPos);
  me->SetLocalScale(scale);
  // HintShow tweens from this field, so it has to hold the new starting place.
  currentPosition = localPos;
  engine::Node* host = isback ? me->Child(1) : CardBgTransform;
  if (!host) host = me;
  engine::Node* effect = host->CreateChild("effect");
  effect->SetLocalPosition({0, 0, 0});
  effect->SetLocalScale({1, 1, 1});
  auto* img = effect->AddComponent<engine::Image>();
  if (auto* res = GetWorld()->FindService<engine::Resources>())
    img->SetSprite(res->GetSpriteByName("GameScreen", first ? "cardEffect" : "cardEffect_empty"));
  NewGamePage* page = NewGamePage::Instance();
  if (page && page->CanUseBigCard() && img->GetSprite()) SetNativeUnits(img);
  else effect->SetSize({92, 117});
  img->SetRaycastTarget(false);
  // Starts transparent; HintShow or HintShowForFade brings it up.
  img->SetColor(Color1Alpha0);
  cardEffect = img;
  if (CardBackBoxCollider2D) CardBackBoxCollider2D->SetEnabled(false);
  if (CardBackSprite) CardBackSprite->SetRaycastTarget(false);
  if (CardBgBoxCollider2D) CardBgBoxCollider2D->SetEnabled(false);
  if (CardBgSprite) CardBgSprite->SetRaycastTarget(false);
}

void PokerCard::HintShow(engine::Vec3 targetPos, float time, float delay) {
  auto* tw = TweensOf(GetNode());
  if (!tw) return;
  if (cardEffect) tw->Fade(cardEffect, 1, 0.4f).SetUpdate(true);
  // The node is removed 1 s after the call whatever the delay, so delay + 0.3 + time has to stay
  // below 1 for the whole slide to be seen: 0 + 0.3 + 0.5 ends at 0.8 s.
  MovePosition(*tw, targetPos, time, delay + 0.3f, engine::Ease::OutQuad);
  // A weak reference, because the hint may be destroyed before the delayed call runs.
  engine::Weak<engine::Node> me(GetNode());
  tw->DelayedCall(1.f, [me] { if (auto* n = me.Get()) n->Destroy(); }, GetNode(), engine::TimeMode::Unscaled);
}

void PokerCard::HintShowForFade() {
  auto* tw = TweensOf(GetNode());
  if (!tw) return;
  if (cardEffect) {
    tw->Fade(cardEffect, 1, 0.5f).SetUpdate(true);
    tw->Fade(cardEffect, 0, 0.25f).SetDelay(1.f).SetUpdate(true);
  }
  engine::Weak<engine::Node> me(GetNode());
  tw->DelayedCall(1.f, [me] { if (auto* n = me.Get()) n->Destroy(); }, GetNode(), engine::TimeMode::Unscaled);
}

void PokerCard::OnSeclected() {
  NewGamePage* page = NewGamePage::Instance();
  // The page learns of the selection before the action runs, so the handler can read it there.
  // Cards outside the game pool still trigger the action but leave the page's selection alone.
  if (IsInGamePool && page) {
    page->SelectedCardColumn = cardcolumn;
    page->SelectedCardTransform = GetNode();
  }
  if (OnCardSelectedAction) OnCardSelectedAction(this);
}

void PokerCard::OnCardbackPressed() {
  if (OnCardBackPressAction) OnCardBackPressAction(this);
}

void PokerCard::OnCardClick() {
  if (OnCardReleaseAction) OnCardReleaseAction(this);
}

void PokerCard::OnDestroy() {
  if (auto* tw = TweensOf(GetNode())) {
    tw->Kill(GetNode());
    if (Content) tw->Kill(Content);
  }
}

// Converts the sprite's pixels to layout units by dividing by kPixelsPerUnit; no image or no
// sprite gives a zero size.
engine::Vec2 NativeUnits(const engine::Image* image) {
  if (!image || !image->GetSprite()) return {0, 0};
  return image->GetSprite()->NativeSize() * (1 / kPixelsPerUnit);
}

void SetNativeUnits(engine::Image* image) {
  // Without a sprite the node keeps its size instead of shrinking to the zero from NativeUnits.
  if (image && image->GetSprite()) image->GetNode()->SetSize(NativeUnits(image));
}

// The template: root { Content { shadow, face }, back }.
engine::Node* BuildPokerCardTemplate(engine::World& world, engine::Node* parent) {
  // The order of creation is a contract: Initialize fetches Content and Back as children 0 and 1
  // of the root, and Shadow and Face as children 0 and 1 of Content. A node inserted ahead of them
  // would be taken for the wrong part.
  engine::Node* root = parent ? parent->CreateChild("NewPokerCard") : world.CreateNode("NewPokerCard");
  root->SetSize(PokerCard::CommonCardSize);
  root->AddComponent<ScaleEff>();
  root->AddComponent<ScaleCheck>();
  engine::Node* content = root->CreateChild("Content");
  content->SetSize(PokerCard::CommonCardSize);
  engine::Node* shadow = content->CreateChild("Shadow");
  shadow->SetSize({76, 105});
  auto* shadowImg = shadow->AddComponent<engine::Image>();
  shadowImg->SetColor({0, 0, 0, 0.25f});
  shadowImg->SetRaycastTarget(false);
  shadow->SetActive(false);
  engine::Node* face = content->CreateChild("Face");
  face->SetSize(PokerCard::CommonCardSize);
  face->AddComponent<engine::Image>();
  auto* press = face->AddComponent<ButtonPress>();
  press->IsAutoScale = false;
  auto* drag = face->AddComponent<CardDrag>();
  // Dragging starts off; it has to be switched on for each card that may be moved.
  drag->IsEnable = false;
  engine::Node* back = root->CreateChild("Back");
  back->SetSize(PokerCard::CommonCardSize);
  back->AddComponent<engine::Image>();
  auto* backPress = back->AddComponent<ButtonPress>();
  backPress->IsAutoScale = false;
  // Adding the component does not set up the card; the caller still has to call Initialize with
  // suit and number.
  root->AddComponent<PokerCard>();
  return root;
}

}  // namespace game
