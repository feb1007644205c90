// The deck of each variant, the shuffle, the initial deal and the stock deal.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Templates.h"
#include "game/DeviceIndicators.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "game/input/ButtonPress.h"
#include "game/input/CardDrag.h"
#include "game/rules/Deck.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"

namespace game {

// Builds the cards, shuffles them into the stock and deals from the back of washedCardsList. A new
// game goes through InitCards, which also records the shuffled order; a restart rebuilds the stock
// from that record instead. Both leave a full stock for DealCards, which lays the opening table,
// and later presses on the stock go to ClickCardBackToOpen for one more row. The three callbacks
// set here capture the page, so a card must not fire them after the page is gone.
PokerCard* NewGamePage::CreateCard(int suit, int number) {
  auto& templates = engine::Templates::Of(*GetWorld());
  if (!templates.Has("Prefabs/NewPokerCard")) templates.Register("Prefabs/NewPokerCard", BuildPokerCardTemplate);
  engine::Node* node = templates.Instantiate("Prefabs/NewPokerCard", WashCardsStorageTransform);
  if (!node) return nullptr;
  node->SetLocalPosition({0, 0, 0});
  auto* card = node->GetComponent<PokerCard>();
  if (!card) {
    node->Destroy();
    return nullptr;
  }
  card->Initialize(suit, number);
  card->OnCardBackPressAction = [this](PokerCard* c) { ClickCardBackToOpen(c); };
  card->OnCardSelectedAction = [this](PokerCard* c) { OnPlayerSelected(c); };
  card->OnCardReleaseAction = [this](PokerCard* c) { OnPlayerRelease(c); };
  return card;
}

// Place of the k-th stock card. The left-hand arrangement counts in portrait alone, and z stays
// that of initCardPos whatever the offset holds.
engine::Vec3 NewGamePage::StockPilePosition(int k) const {
  engine::Vec3 p = initCardPos + StockPileOffset(k, IsLandscape(), !IsLandscape() && arrangement_.leftHand, arrangement_.stockStep);
  p.z = initCardPos.z;
  return p;
}

// A card that cannot be created is skipped, which leaves the list short; the shuffle and the deal
// then both refuse to run.
void NewGamePage::Initial52Cards() {
  const auto deck = BuildDeck(profile::GameData::Instance().cardMode);
  for (const CardFace& f : deck) {
    PokerCard* card = CreateCard(f.suit, f.number);
    if (!card) continue;
    card->SetCurrentAndTarget(initCardPos);
    initialCardsList.push_back(card);
  }
}

// Shuffles by drawing without replacement: each pass takes a random card from those left and
// appends it to the stock, so the card drawn last ends on top and is dealt first.
void NewGamePage::WashAll52Cards() {
  if (initialCardsList.size() != kDeckSize) return;
  auto& data = profile::GameData::Instance();
  const bool big = CanUseBigCard();
  for (int n = 0; n < kDeckSize; ++n) {
    int i = UniformRandom(*GetWorld(), 0, static_cast<int>(initialCardsList.size()));
    PokerCard* card = initialCardsList[i];
    card->SetCardColumn(kStockColumn);
    // Read before the push, so the index equals the card's position in the stock, which also picks
    // its heap.
    card->CardIndex = static_cast<int>(washedCardsList.size());
    card->GetNode()->SetParent(WashCardsStorageTransform, false);
    card->GetNode()->SetAsLastSibling();
    card->SetCurrentAndTarget(StockPilePosition(card->CardIndex));
    card->SetCardSize(big);
    washedCardsList.push_back(card);
    // Records the draw order, so a restart can rebuild this same stock without shuffling.
    data.PokerCardsListForRestart.push_back({card->CardNumber, static_cast<profile::Suit>(card->CardSuit)});
    initialCardsList.erase(initialCardsList.begin() + i);
  }
}

void NewGamePage::InitCards() {
  // The shuffle appends to this list, so an order left from the last game must go first.
  profile::GameData::Instance().PokerCardsListForRestart.clear();
  Initial52Cards();
  WashAll52Cards();
  RefreshWashedCardListCollider();
}

// Rebuilds the stock in the recorded order. The record itself stays as it is, so the same game can
// be restarted again.
void NewGamePage::InitialRestartCards() {
  const auto order = profile::GameData::Instance().PokerCardsListForRestart;
  const bool big = CanUseBigCard();
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    PokerCard* card = CreateCard(static_cast<int>(order[i].CardSuit), order[i].CardNumber);
    if (!card) continue;
    card->SetCardColumn(kStockColumn);
    card->CardIndex = i;
    card->SetCurrentAndTarget(StockPilePosition(i));
    card->SetCardSize(big);
    card->SetShadowShow(false);
    washedCardsList.push_back(card);
  }
  RefreshWashedCardListCollider();
}

// Deals the opening table from a full stock and does nothing with a partial one. The delay grows
// by what each DealCard call returns, so the cards set off in turn, and the final sum is kept as
// the length of the whole deal.
void NewGamePage::DealCards() {
  if (washedCardsList.size() != kDeckSize) return;
  PhoneScreenChange::ScreenAutoRotateSetting(false);
  float delay = 0;
  for (int i = 0; i < kInitialDealCount; ++i) {
    PokerCard* card = washedCardsList.back();
    const DealSlot slot = DealSlotOf(i);
    card->SetCardColumn(slot.column);
    card->CardIndex = slot.row;
    // A dealt card no longer takes stock presses, and dragging stays off while it is being dealt.
    if (card->CardBackBoxCollider2D) card->CardBackBoxCollider2D->SetEnabled(false);
    card->IsInGamePool = true;
    if (card->DragAndDropController) card->DragAndDropController->IsEnable = false;
    card->DragOrNot = false;
    card->GetNode()->SetParent(DealCardsStorageTransform, false);
    card->GetNode()->SetAsFirstSibling();
    // The node has just changed parent, so its position is set again and the flight starts from
    // where the card lay.
    card->GetNode()->SetLocalPosition(card->CurrentPosition());
    // Column 3, row 2 lies three column intervals to the right of the first place and two
    // face-down steps below it.
    const engine::Vec3 target{dealCardsPosition.x + dealcardAreaIntervalX * slot.column,
                              dealCardsPosition.y - dealcardAreaBackIntervalY * slot.row, 0};
    card->TargetPosByTween = target;
    delay += card->DealCard(target, delay, slot.faceUp, false);
    DealCardsTotalList[slot.column].push_back(card);
    washedCardsList.pop_back();
  }
  dealCardTime = delay;
  dealRunning_ = true;
  laidPlaces_ = CurrentPlaces();
  auto& data = profile::GameData::Instance();
  data.IsContinue = false;
  data.IsRestart = false;
  RefreshWashedCardListCollider();
}

// Deals one card to each column. A press on a stock card other than the top one is ignored; an
// accepted press first ends effects, alerts, a lift and a hint, even if the stock then proves too
// small to deal.
void NewGamePage::ClickCardBackToOpen(PokerCard* card) {
  if (State() != profile::GameState::Playing || MaskBlocking()) return;
  if (!washedCardsList.empty() && card != washedCardsList.back()) return;
  auto& data = profile::GameData::Instance();
  data.StartCalcTime = true;
  CheckEffectSetFalse();
  CloseAlerts();
  CancelSelectCardList(true);
  CancelHintDisplay();
  if (washedCardsList.size() < 10) return;
  // Unless unlimited dealing is set, a single empty column refuses the whole deal, before a step
  // is recorded or a card has moved.
  if (!profile::CommonSetting::Instance().UnlimitedDealCard)
    for (auto& col : DealCardsTotalList)
      if (col.empty()) {
        ShowAlert(3);
        return;
      }
  // The ten cards are one step in the history and add one to the step count.
  StepActions.push_back(UserStepAction(kStockColumn, -1, 10, false));
  ++data.steps;
  SetStepsText(data.steps);
  float delay = 0;
  for (int c = 0; c < kColumnCount; ++c) {
    PokerCard* top = washedCardsList.back();
    // A card still on its way back from an undone deal (turning face down on
    // arrival) ends that motion before it is dealt again.
    top->CompleteMotions();
    top->IsInGamePool = true;
    top->DragOrNot = false;
    top->SetCardColumn(c);
    top->CardIndex = static_cast<int>(DealCardsTotalList[c].size());
    if (top->CardBgBoxCollider2D) top->CardBgBoxCollider2D->SetEnabled(true);
    if (top->CardBackBoxCollider2D) top->CardBackBoxCollider2D->SetEnabled(false);
    DealCardsTotalList[c].push_back(top);
    // It turns face up as it lands (after its 0.03 s flight), and counts as
    // face up from now on: a run it extends is laid out as a run at once.
    top->BackToOpen(0.1f, 0.03f + delay);
    // False leaves the grey tint of a longer column alone but still updates its liftable start,
    // which the spacing below reads.
    RefreshColumnMask(c, false);
    CalcColumnSpace(c);
    top->GetNode()->SetParent(DealCardsStorageTransform, false);
    top->GetNode()->SetAsFirstSibling();
    top->GetNode()->SetLocalPosition(top->CurrentPosition());
    // The new card's own index is passed as the limit, so the cards above it are laid out while
    // the new one is left for DealCard to fly to the returned place.
    const engine::Vec3 place =
        RefreshColumnSite(c, false, static_cast<int>(DealCardsTotalList[c].size()) - 1, false, delay);
    top->TargetPosByTween = place;
    top->DealCard(place, delay, false, true);
    washedCardsList.pop_back();
    delay += 0.03f;
  }
  // Ten cards at 0.03 s each keep the mask up for 0.3 s; completed runs are looked for after that.
  ShowMaskFor(maskForDealCard, delay, [this] { CheckCanCollect(); });
  RefreshWashedCardListCollider();
  PlayOneShot("miniDeal");
  if (washedCardsList.empty()) CheckNoMoveWhenSettled();
  EnableUndoButtonIfNeeded();
}

// Leaves the back collider on for the top stock card alone, so a press cannot reach a card beneath
// it. Call it after each change to the stock.
void NewGamePage::RefreshWashedCardListCollider() {
  if (washedCardsList.empty()) return;
  PokerCard* top = washedCardsList.back();
  top->GetNode()->SetAsLastSibling();
  for (PokerCard* c : washedCardsList)
    if (c != top && c->CardBackBoxCollider2D) c->CardBackBoxCollider2D->SetEnabled(false);
  if (top->CardBackBoxCollider2D && !top->CardBackBoxCollider2D->Enabled()) top->CardBackBoxCollider2D->SetEnabled(true);
}

}  // namespace game
