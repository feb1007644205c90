// The undo button and the reversal of each kind of record on the table.
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/input/ButtonPress.h"
#include "game/input/CardDrag.h"
#include "game/rules/TableModel.h"
#include "profile/GameData.h"

namespace game {

// Forwards to the live page, which owns the cards and the score; without a page the call does
// nothing.
void UserStepAction::UodoStep() const {
  if (NewGamePage* page = NewGamePage::Instance()) page->UodoStep(*this);
}

namespace {
StepRecord RecordOf(const UserStepAction& s) { return {s.From, s.To, s.CardCount, s.PreCardIsBack}; }
}  // namespace

// One press takes back the newest record. If that record is the removal of a finished run, the
// callback below goes on to the removals under it and then to the step before them. Selection and
// hint are cancelled ahead of the popStepTime test, so a press that comes too soon after the last
// one still clears them.
void NewGamePage::OnPopStepRelease() {
  if (State() != profile::GameState::Playing || MaskBlocking()) return;
  auto& data = profile::GameData::Instance();
  data.StartCalcTime = true;
  if (GameOver) return;
  CheckEffectSetFalse();
  CancelSelectCardList(true);
  CancelHintDisplay();
  if (popStepTime > 0) return;
  popStepTime = 0.2f;
  if (!StepActions.empty()) {
    // Must be a copy: the entry is popped from the list before r.To is read again below.
    const UserStepAction r = StepActions.back();
    TableModel check;
    check.columns = AllFaces();
    // Stock and collected cards enter the check as blank faces, so only their number counts there;
    // the columns bring their real faces.
    check.stock.assign(washedCardsList.size(), CardFace{});
    check.collected.assign(CollectionCardsList_1.size(), CardFace{});
    if (!check.StepFits(RecordOf(r))) {
      engine::Log::Warning("NewGamePage: the undo list does not match the table; it is discarded");
      // Older records describe the table as it stood before the newer ones, so when the newest
      // does not fit, those below it are no use either.
      StepActions.clear();
      DisableUndoButton();
      return;
    }
    r.UodoStep();
    ScoreChange(-5);
    StepActions.pop_back();
    if (r.To == kCollectColumn) {
      ScoreChange(-130);
      // The returning cards need this time: the last of 13 starts at 12 * 0.05 = 0.6 s and lands
      // at 0.8 s, inside the 0.9 s given here.
      ShowMaskFor(maskForDealCard, 0.9f, [this] {
        // The step that completed the run goes too. A stock deal may have
        // completed several runs: their removals are taken back first, each
        // with its 130 points, so the table is the one before the deal.
        auto fits = [this](const UserStepAction& step) {
          // Built anew on each call, because every reversal changes the table that the next record
          // has to fit.
          TableModel again;
          again.columns = AllFaces();
          again.stock.assign(washedCardsList.size(), CardFace{});
          again.collected.assign(CollectionCardsList_1.size(), CardFace{});
          return again.StepFits(RecordOf(step));
        };
        while (!StepActions.empty() && StepActions.back().To == kCollectColumn) {
          const UserStepAction removal = StepActions.back();
          StepActions.pop_back();
          // A removal that does not fit is dropped without touching the cards or the score.
          if (!fits(removal)) continue;
          removal.UodoStep();
          ScoreChange(-130);
        }
        if (!StepActions.empty()) {
          const UserStepAction second = StepActions.back();
          if (fits(second)) second.UodoStep();
          // Leaves the list whether or not it could be reversed, so it cannot block the next
          // press.
          StepActions.pop_back();
        }
        if (StepActions.empty()) DisableUndoButton();
      });
    }
    // A press counts as one step, however many records it takes back.
    ++data.steps;
    SetStepsText(data.steps);
    PlayOneShot("undo");
  }
  if (StepActions.empty()) DisableUndoButton();
}

// Puts the cards of a record back from r.To to r.From. Three kinds are handled: a stock deal, a
// move between columns and the removal of a run; other combinations return without a change.
void NewGamePage::UodoStep(const UserStepAction& r) {
  if (r.From == r.To || r.CardCount <= 0) return;
  if (r.From == kStockColumn && r.To == -1) {
    // The ten cards share one pile place, worked out before the list grows: with 30 cards left, a
    // is 3 and the pile is that of index 30.
    const int a = static_cast<int>(washedCardsList.size()) / 10;
    const engine::Vec3 pile = StockPilePosition(a * 10);
    // Runs from the last column to the first, so column 0's card ends at the back of
    // washedCardsList. An empty column still uses up its k and leaves a gap in the 0.05 s stagger.
    for (int c = kColumnCount - 1, k = 0; c >= 0; --c, ++k) {
      auto& col = DealCardsTotalList[c];
      if (col.empty()) continue;
      PokerCard* card = col.back();
      col.pop_back();
      // Finish running tweens first, or their handlers could later overwrite the state set below.
      card->CompleteMotions();
      card->IsInGamePool = false;
      if (card->CardBackSprite) card->CardBackSprite->SetColor(engine::Color::White());
      card->SetMaskEnable(false);
      if (card->DragAndDropController) card->DragAndDropController->IsEnable = false;
      // Set before OpenToBack, which reads the column at its start and again when it picks the
      // final container.
      card->SetCardColumn(kStockColumn);
      card->CardIndex = static_cast<int>(washedCardsList.size());
      card->SetShadowShow(false);
      card->GetNode()->SetParent(SelectListStorageTransform, false);
      card->GetNode()->SetLocalPosition(card->CurrentPosition());
      card->OpenToBack(pile, 0.4f, 0.05f * k, nullptr, true);
      washedCardsList.push_back(card);
    }
    RefreshWashedCardListCollider();
    // The handler has already passed -5, so the +5 offsets it: a deal that is the newest record
    // sums to -5 - 100 + 5 = -100.
    ScoreChange(-100);
    ScoreChange(5);
    for (int c = 0; c < kColumnCount; ++c) {
      RefreshColumnMask(c, true);
      CalcColumnSpace(c);
      RefreshColumnSite(c, false, -1, false, 0);
    }
    return;
  }
  const bool fromColumn = r.From >= 0 && r.From < kColumnCount;
  const bool toColumn = r.To >= 0 && r.To < kColumnCount;
  const bool removal = fromColumn && r.To == kCollectColumn;
  if (!fromColumn || (!toColumn && !removal)) return;
  auto& from = DealCardsTotalList[r.From];
  // The first returning card takes index e: with 4 cards left and 3 coming back, they become 4, 5
  // and 6.
  const int e = static_cast<int>(from.size());
  PokerCard* p = from.empty() ? nullptr : from.back();
  if (p) {
    p->CardIndex = e - 1;
    // The move had turned this card up, so it is covered again and its 10 points go. Clearing
    // backtoopen matters because BackToOpen refuses to run while it is set.
    if (r.PreCardIsBack) {
      p->CompleteMotions();
      p->backtoopen = false;
      p->SetIsBack(true);
      if (p->CardBackBoxCollider2D) p->CardBackBoxCollider2D->SetEnabled(false);
      ScoreChange(-10);
    }
  }
  std::vector<PokerCard*> returning;
  if (removal) {
    // Taken from the back, so the card collected last comes first and lies highest in the column.
    for (int i = 0; i < 13 && !CollectionCardsList_1.empty(); ++i) {
      returning.push_back(CollectionCardsList_1.back());
      CollectionCardsList_1.pop_back();
    }
  } else {
    auto& to = DealCardsTotalList[r.To];
    // Capped at the column's size, so the range cannot begin before its first card.
    const int n = std::min<int>(r.CardCount, static_cast<int>(to.size()));
    returning.assign(to.end() - n, to.end());
    to.resize(to.size() - n);
  }
  for (int i = 0; i < static_cast<int>(returning.size()); ++i) {
    PokerCard* card = returning[i];
    // Column and index must be right before MoveTo, whose landing handler uses them to choose the
    // container and the drawing order.
    card->SetCardColumn(r.From);
    card->CardIndex = e + i;
    card->SetShadowShow(false);
    if (removal) {
      card->CompleteMotions();
      card->GetNode()->SetLocalScale(PokerCard::CardCommonScale);
      if (card->DragAndDropController) card->DragAndDropController->IsEnable = true;
    }
    from.push_back(card);
  }
  RefreshColumnMask(r.From, true);
  CalcColumnSpace(r.From);
  RefreshColumnSite(r.From, false, e, false, 0);
  // Each returning card goes to its place in the column's fan (one step below
  // the card it lands on).
  const auto& info = CardListSpaceInfoList[r.From];
  // Read after the cards are back in the column, so that DropOf can be asked for indices e and up.
  const Column faces = FacesOf(from);
  const engine::Vec3 top = ColumnTop(r.From);
  for (int i = 0; i < static_cast<int>(returning.size()); ++i) {
    PokerCard* card = returning[i];
    const engine::Vec3 place = top - engine::Vec3(0, DropOf(faces, e + i, CardListAbleToMoveNumber[r.From], info), 0);
    card->TargetPosByTween = place;
    card->GetNode()->SetParent(SelectListStorageTransform, false);
    card->GetNode()->SetLocalPosition(card->CurrentPosition());
    if (removal) card->MoveTo(place, -1000, 0.2f, 0.05f * i, true, -1);
    else card->MoveTo(place, -1000, 0.15f, 0, true, -1);
  }
  if (toColumn) {
    RefreshColumnMask(r.To, true);
    CalcColumnSpace(r.To);
    RefreshColumnSite(r.To, false, -1, false, 0);
  }
}

}  // namespace game
