// The start of a win celebration and the preview of a won table.
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/input/CardDrag.h"

namespace game {

// Resets the celebration node and lays out a finished table on demand. The preview pours the
// stock, the other columns and the collected cards into column 0, which serves as one pool, then
// draws them out by rank into the collected list. The win sequence asks the celebration hook here
// and goes on alone when it answers false.
bool NewGamePage::OnTestAnimation() { return Hooks().onTestAnimation && Hooks().onTestAnimation(); }

void NewGamePage::ResetAnimationTransform() {
  if (!AnimationTransform) return;
  // A tween still running would overwrite the values reset below.
  Tweens().Kill(AnimationTransform);
  AnimationTransform->SetLocalPosition({0, 0, 0});
  AnimationTransform->SetLocalScale({1, 1, 1});
  AnimationTransform->SetRotation(0);
}

// Removes the card from column 0 as it returns it, so repeated calls yield different cards of one
// rank; null when none is left.
PokerCard* NewGamePage::GetIndex(int number) {
  auto& list = DealCardsTotalList[0];
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((*it)->CardNumber == number) {
      PokerCard* card = *it;
      list.erase(it);
      return card;
    }
  return nullptr;
}

void NewGamePage::OnTestWinAnimation() {
  CancelSelectCardList(true);
  CancelHintDisplay();
  auto& first = DealCardsTotalList[0];
  auto take = [&first](std::vector<PokerCard*>& list) {
    first.insert(first.end(), list.begin(), list.end());
    list.clear();
  };
  take(initialCardsList);
  take(washedCardsList);
  for (int c = 1; c < kColumnCount; ++c) take(DealCardsTotalList[c]);
  take(CollectionCardsList_1);
  for (int n = 0; n < kDeckSize; ++n) {
    // Ranks run 1 to 13 whatever the suit: n = 14 takes a 2, which starts 0.05 s after the ace.
    const int number = n % 13 + 1;
    PokerCard* card = GetIndex(number);
    if (!card) continue;
    card->MoveToForCollect(CollectPilePosition(n), 0.4f, 0.05f * (number - 1), true);
    card->SetISSelectedScale(PokerCard::CardCollectScale);
    card->SetCardColumn(kCollectColumn);
    card->SetIsBack(false);
    card->SetMaskEnable(false);
    if (card->DragAndDropController) card->DragAndDropController->IsEnable = false;
    card->CardIndex = static_cast<int>(CollectionCardsList_1.size());
    CollectionCardsList_1.push_back(card);
  }
  MoveCanCollect = -1;
}

}  // namespace game
