/*
 * Brings the page to a won table and starts one celebration, working through one stage per update
 * once the wait has run out. Each stage acts on the page and sets the wait, in unscaled time, that
 * the next stage needs. The wait does not count down before the page has started. The node
 * destroys itself after the start, or at once if a celebration is still running.
 */
#include "celebrations/CelebrationLauncher.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "celebrations/BaseWinAnimation.h"
#include "celebrations/WinAnimations.h"
#include "game/NewGamePage.h"
#include "game/rules/CardFace.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"

namespace celebrations {

namespace {
// A full count means a game is laid out, whichever piles its cards are in; with any other count
// Update() deals a new game.
int CardsOnTable(const game::NewGamePage& page) {
  size_t n = page.washedCardsList.size() + page.CollectionCardsList_1.size() + page.initialCardsList.size() +
             page.SelectedCardsList.size();
  for (auto& col : page.DealCardsTotalList) n += col.size();
  return static_cast<int>(n);
}
}  // namespace

void CelebrationLauncher::Update() {
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (stage_ == Stage::Done || !page || !page->PageStarted()) return;
  wait_ -= GetWorld()->GetClock().UnscaledDeltaTime();
  if (wait_ > 0) return;
  switch (stage_) {
    case Stage::WaitPage:
      // An ended celebration stays attached until its cards are destroyed, so effectEnd decides
      // here, not mere presence.
      if (BaseWinAnimation* a = CurrentWinAnimation(*page); a && !a->effectEnd) {
        engine::Log::Warning("celebrate: a celebration is still running");
        stage_ = Stage::Done;
        GetNode()->Destroy();
        return;
      }
      if (CardsOnTable(*page) != game::kDeckSize) {
        page->NewRandomGame(false);
        wait_ = 2.5f;  // the initial deal
      }
      stage_ = Stage::Dealing;
      return;
    case Stage::Dealing:
      if (page->CollectionCardsList_1.size() != static_cast<size_t>(game::kDeckSize)) {
        page->OnTestWinAnimation();
        wait_ = 1.2f;  // the last card lands 0.6 s + 0.4 s later
      }
      stage_ = Stage::Gathering;
      return;
    case Stage::Gathering: {
      // The page's own win sequence, with this celebration.
      page->GameOver = false;
      page->SetState(profile::GameState::Playing);
      auto& setting = profile::CommonSetting::Instance();
      const bool was = setting.WinAnimation;
      setting.WinAnimation = true;
      // The number must be set before CheckIsWin(), which starts the win sequence.
      SetNextWinAnimation(number);
      page->CheckIsWin();
      setting.WinAnimation = was;
      stage_ = Stage::Done;
      GetNode()->Destroy();
      return;
    }
    case Stage::Done:
      return;
  }
}

}  // namespace celebrations
