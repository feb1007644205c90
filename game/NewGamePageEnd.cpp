// Removal of completed runs, the win sequence and the lost game.
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "game/input/CardDrag.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"

namespace game {

// Takes completed runs off the columns and carries a won game through to its panel. CollectCard
// moves thirteen cards to the collected list, records the step and asks CheckIsWin, which acts
// once that list holds the whole deck. The win then passes through the celebration, or a plain
// wait, to Wait, which opens the panel. Lose makes the same win test first, so a finished table is
// not shown as lost.
void NewGamePage::CheckCanCollect() {
  for (int c = 0; c < kColumnCount; ++c) {
    auto& col = DealCardsTotalList[c];
    if (col.size() > 12 && col.back()->CardNumber == 1 && EndsWithCompletedRun(FacesOf(col))) CollectCard(c);
  }
}

// The index is the number of cards already collected, so the n-th run starts from 13 times n; z is
// flattened to 0.
engine::Vec3 NewGamePage::CollectPilePosition(int i) const {
  engine::Vec3 p = firstEndPos + CollectPileOffset(i, IsLandscape(), !IsLandscape() && arrangement_.leftHand);
  p.z = 0;
  return p;
}

// Removes the completed run at the end of a column, checking it again because the call may come
// from a delayed callback.
void NewGamePage::CollectCard(int column, int /*cardcount*/) {
  if (column < 0 || column >= kColumnCount) return;
  auto& col = DealCardsTotalList[column];
  if (!EndsWithCompletedRun(FacesOf(col))) {
    engine::Log::Warning("NewGamePage: column " + std::to_string(column) + " holds no completed run to remove");
    return;
  }
  UserStepAction step(column, kCollectColumn, 13, false);
  // Worked out once before the loop, so the thirteen cards share one place although the list
  // grows.
  const engine::Vec3 place = CollectPilePosition(static_cast<int>(CollectionCardsList_1.size()));
  for (int k = 0; k < 13; ++k) {
    PokerCard* card = col.back();
    // The ace leaves at once and the king after 0.6 s; with a flight of 0.4 s the run has landed
    // after 1.0 s, within the 1.1 s mask below.
    card->MoveToForCollect(place, 0.4f, (card->CardNumber - 1) * 0.05f, true);
    card->SetISSelectedScale(PokerCard::CardCollectScale);
    card->SetCardColumn(kCollectColumn);
    card->CardIndex = static_cast<int>(CollectionCardsList_1.size());
    card->TargetPosByTween = place;
    if (card->DragAndDropController) card->DragAndDropController->IsEnable = false;
    CollectionCardsList_1.push_back(card);
    col.pop_back();
  }
  // Must be read after the run is gone and before CheckLastCard turns the exposed card up, since
  // the recorded step needs its earlier state.
  step.PreCardIsBack = !col.empty() && col.back()->IsBack();
  RefreshColumnMask(column, true);
  // The last run leaves nothing to turn up or lay out, so this follow-up is skipped and CheckIsWin
  // takes over.
  if (CollectionCardsList_1.size() != kDeckSize) {
    ShowMaskFor(maskForDealCard, 1.1f, [this, column] {
      CheckLastCard(column);
      RefreshColumnInfo(column, false);
    });
  }
  ScoreChange(130);
  StepActions.push_back(step);
  PlayOneShot("collect");
  EnableUndoButtonIfNeeded();
  CheckIsWin();
}

// Returns true for a won table however often it is called, but starts the win sequence once.
bool NewGamePage::CheckIsWin() {
  if (CollectionCardsList_1.size() != kDeckSize) return false;
  // The sequence is already under way, so a repeated call must not start its sounds and timers
  // again.
  if (GameOver && State() != profile::GameState::Playing) return true;
  GameOver = true;
  ShowMask(maskForWin, true);
  SetState(profile::GameState::Win);
  if (WinText) WinText->SetActive(true);
  startwintext = 5;
  PlayOneShot("win");
  StartWinTextAnimation();
  if (profile::CommonSetting::Instance().WinAnimation) {
    PhoneScreenChange::ScreenAutoRotateSetting(false);
    PlayOneShot("win");
    Timer().After(1.0, [this] { StartWinGameAnimation(); }, this, engine::TimeMode::Unscaled);
  } else {
    Wait(1.5f);
  }
  return true;
}

// Blinks the win text. From 5 the counter allows six toggles, at 0.2 s to 1.2 s; the seventh tick,
// at 1.4 s, hides the text and stops the timer.
void NewGamePage::StartWinTextAnimation() {
  // The callback needs the id of its own timer, which is known only after Repeat returns, so both
  // share it through a pointer.
  auto id = std::make_shared<engine::TimerId>(0);
  *id = Timer().Repeat(
      0.2,
      [this, id] {
        if (startwintext >= 0) {
          --startwintext;
          if (WinText) WinText->SetActive(!WinText->ActiveSelf());
        } else {
          if (WinText) WinText->SetActive(false);
          Timer().Cancel(*id);
        }
      },
      this, engine::TimeMode::Unscaled);
}

void NewGamePage::StartWinGameAnimation() {
  // The celebration calls WinGame() when it ends; without one the win goes on.
  if (OnTestAnimation()) return;
  engine::Log::Info("NewGamePage: no win celebration available; going on to the win panel");
  WinGame();
}

void NewGamePage::WinGame() {
  // The record stays in Win until the win panel has credited the game, so a
  // quit before the panel opens leaves the credit to the next start.
  ShowMask(maskForWin, false);
  PhoneScreenChange::ScreenAutoRotateSetting(true);
  Wait(0.3f);
}

// Runs on unscaled time, so a changed game speed does not hold back the panel.
void NewGamePage::Wait(float waitTime) {
  Timer().After(
      waitTime,
      [this] {
        ShowMask(maskForWin, false);
        // The win panel credits the game and ends the Win state itself.
        const bool daily = profile::GameData::Instance().DailyChallenge;
        if (!OpenPanel(daily ? "Prefabs/DailyChallengeWinPanel" : "Prefabs/WinPanel")) {
          // Without a win panel the table waits for the next game.
          SetState(profile::GameState::LevelClear);
          profile::GameData::Instance().IsContinue = false;
          ShowNewGameEffect(true);
        }
      },
      this, engine::TimeMode::Unscaled);
}

void NewGamePage::Lose() {
  // A table with no moves left may be a finished one.
  if (CheckIsWin()) return;
  CheckEffectSetFalse();
  lostShown_ = true;
  OpenPanel("Prefabs/GameOverPanel");
}

}  // namespace game
