#include "game/GameBot.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "game/GameDriver.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/rules/MoveRules.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"

namespace game {

BotReport GameBot::Play(int games, int maxSteps) {
  BotReport report;
  for (int g = 0; g < games && report.failure.empty(); ++g) {
    NewGamePage* page = driver_.Page();
    if (!page) {
      report.failure = "no page";
      break;
    }
    auto& setting = profile::CommonSetting::Instance();
    setting.PlayCardMode = (g % 3 == 0) ? 1 : (g % 3 == 1 ? 2 : 4);
    setting.TapToMove = Random(2) == 0;
    setting.UnlimitedDealCard = Random(2) == 0;
    page->NewRandomGame(false);
    driver_.Wait(1.8f);
    ++report.games;
    for (int s = 0; s < maxSteps && report.failure.empty(); ++s) {
      if (!Step(report)) break;
    }
  }
  return report;
}

bool GameBot::Step(BotReport& report) {
  NewGamePage* page = driver_.Page();
  std::string error;
  const int roll = Random(100);
  if (roll < 55) {
    // A drag: mostly legal, sometimes anywhere.
    std::vector<std::pair<int, int>> lifts;
    const Columns faces = page->AllFaces();
    for (int c = 0; c < kColumnCount; ++c) {
      const int start = LiftableStart(faces[c]);
      for (int i = std::max(0, start); i < static_cast<int>(faces[c].size()); ++i)
        if (!faces[c][i].isBack) lifts.push_back({c, i});
    }
    if (!lifts.empty()) {
      auto [c, i] = lifts[Random(static_cast<int>(lifts.size()))];
      Column run(faces[c].begin() + i, faces[c].end());
      std::vector<int> targets;
      const auto allowed = DropPermissions(faces, c, run);
      for (int t = 0; t < kColumnCount; ++t)
        if (allowed[t]) targets.push_back(t);
      const int to = (!targets.empty() && Random(5) != 0) ? targets[Random(static_cast<int>(targets.size()))] : Random(10);
      driver_.Drag(c, i, to, error, 3 + Random(4));
    }
  } else if (roll < 68) {
    const int c = Random(10);
    if (!page->DealCardsTotalList[c].empty()) driver_.Tap(c, -1 - Random(2), error);
  } else if (roll < 78) {
    driver_.Stock(error);
  } else if (roll < 89) {
    driver_.Undo(error);
  } else if (roll < 91) {
    // The device turns.
    if (auto* screen = driver_.World().FindService<engine::Screen>()) screen->SetSize(screen->Height(), screen->Width());
    driver_.Frames(2);
  } else if (roll < 93) {
    // The program pauses and the game is continued from the record.
    const size_t undo = page->StepActions.size();
    page->SaveOnPause();
    if (page->State() == profile::GameState::Playing) {
      page->StartGame(false);
      driver_.Frames(1);
      if (page->State() != profile::GameState::Playing || page->StepActions.size() != undo) {
        report.failure = "step " + std::to_string(report.steps) + ": the saved game did not continue as saved";
        return false;
      }
    }
  } else {
    driver_.HintButton(error);
    driver_.Wait(0.3f);
  }
  driver_.Wait(0.35f);
  ++report.steps;
  std::string why;
  if (!page->CheckCardInvariant(&why)) {
    report.failure = "step " + std::to_string(report.steps) + ": " + why;
    return false;
  }
  if (!page->SelectedCardsList.empty()) page->CancelSelectCardList(true);
  if (page->LostShown()) {
    ++report.losses;
    return false;
  }
  const auto state = page->State();
  if (state == profile::GameState::Win || state == profile::GameState::LevelClear) {
    ++report.wins;
    driver_.Wait(2.0f);
    return false;
  }
  report.removals = std::max(report.removals, page->RemovedRuns());
  return true;
}

}  // namespace game
