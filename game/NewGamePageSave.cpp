// Saving the table into the game record and continuing a saved game.
#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/input/ButtonPress.h"
#include "game/input/CardDrag.h"
#include "game/rules/Deck.h"
#include "game/rules/TableModel.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace game {

namespace {
// Turns the live table into plain card records and builds it again from them. Saving ends lifted
// runs, waits and motions first, then fills list 0 with the stock, the following lists with the
// columns and list 11 with the removed cards. Loading tests the whole record before it creates a
// card, so a table that does not fit is dropped for a new game instead of being half built. The
// lists are then read back in the same order, and the undo steps are tested last, because that
// check needs the finished columns.
profile::PokerCardOptions OptionsOf(const PokerCard* c, int id, int column, bool isBack) {
  profile::PokerCardOptions o;
  o.Id = id;
  o.CardSuit = static_cast<profile::Suit>(c->CardSuit);
  o.CardNumber = c->CardNumber;
  o.CardColumn = column;
  o.CardPosition = c->CurrentPosition();
  o.Isback = isBack;
  return o;
}

// Whether a stored table can be laid out: the 104 cards of one variant, a
// stock of whole deals and whole removed runs.
bool TableFits(const profile::PokerCardOptionsTable& lists, std::string& why, int& variant) {
  if (lists.size() < 12) {
    why = std::to_string(lists.size()) + " lists instead of 12";
    return false;
  }
  std::map<std::pair<int, int>, int> seen;
  size_t total = 0, removed = 0;
  for (size_t l = 0; l < lists.size(); ++l)
    for (const auto& o : lists[l]) {
      const int suit = static_cast<int>(o.CardSuit);
      if (o.CardNumber < 1 || o.CardNumber > 13 || suit < 0 || suit > 3) {
        why = "a card " + std::to_string(o.CardNumber) + " of suit " + std::to_string(suit);
        return false;
      }
      ++seen[{suit, o.CardNumber}];
      ++total;
      // Every list from 11 on counts as removed cards, just as GameDataGet reads them, so a record
      // with more than twelve lists can still fit.
      if (l >= 11) ++removed;
    }
  if (total != kDeckSize) {
    why = std::to_string(total) + " cards";
    return false;
  }
  // For example, a stock of 20 with 26 removed cards passes, while a stock of 25 or 27 removed
  // cards fails.
  if (lists[0].size() % 10 != 0 || lists[0].size() > 50 || removed % 13 != 0) {
    why = "a stock of " + std::to_string(lists[0].size()) + " and " + std::to_string(removed) + " removed cards";
    return false;
  }
  // The cards are compared as counts per suit and number, so their order and place do not matter,
  // but one missing or doubled card makes the maps differ. The one-suit deck, for instance, needs
  // each number eight times, 104 / 13. variant is written only on a match.
  for (int mode : {1, 2, 4}) {
    std::map<std::pair<int, int>, int> deck;
    for (const CardFace& f : BuildDeck(mode)) ++deck[{f.suit, f.number}];
    if (deck == seen) {
      variant = mode;
      return true;
    }
  }
  why = "the cards are not the deck of a variant";
  return false;
}
}  // namespace

void NewGamePage::SettleTable() {
  // A removal, a turn-up, the second half of an undo or the end of a stock
  // deal still waiting for its time happens now, in the order it was due, so
  // the saved table is the one the game would have gone on from.
  FinishPendingWaits();
}

void NewGamePage::GameDataSave() {
  // Before the page has rebuilt the table from the record, the record is
  // still the only copy of the game: it is left as it is.
  if (!pageStarted_) return;
  // RefreshSelected takes a lifted run out of its column's list, so the run has to go back first
  // or its cards would be absent from the record.
  CancelSelectCardList(true);
  SettleTable();
  auto& data = profile::GameData::Instance();
  // Settling may have removed the eighth run: the game is then won.
  if (State() == profile::GameState::Win) data.IsContinue = false;
  // Starting from twelve empty lists keeps a second save from appending to the cards of the first.
  data.PokerCardOptionsLists.assign(12, {});
  for (int i = 0; i < static_cast<int>(washedCardsList.size()); ++i) {
    washedCardsList[i]->CompleteMotions();  // a card on its way back from an undone deal
    data.PokerCardOptionsLists[0].push_back(OptionsOf(washedCardsList[i], i, kStockColumn, true));
  }
  for (int c = 0; c < kColumnCount; ++c)
    for (int j = 0; j < static_cast<int>(DealCardsTotalList[c].size()); ++j) {
      PokerCard* card = DealCardsTotalList[c][j];
      // The motion ends before the record is made, because OptionsOf stores CurrentPosition and
      // loading puts the card exactly there.
      card->CompleteMotions();
      data.PokerCardOptionsLists[c + 1].push_back(OptionsOf(card, j, c, card->IsBack()));
    }
  for (int i = 0; i < static_cast<int>(CollectionCardsList_1.size()); ++i) {
    PokerCard* card = CollectionCardsList_1[i];
    card->CompleteMotions();
    data.PokerCardOptionsLists[11].push_back(OptionsOf(card, i, kCollectColumn, false));
  }
  data.stepActions.assign(StepActions.begin(), StepActions.end());
  // OnPlayerSelected raises this flag again at the next accepted press on a card.
  data.StartCalcTime = false;
  data.SaveData();
}

// The table is rewritten only while playing or after a win. In any other state the card lists in
// the record stay as they were, and only the final SaveData runs.
void NewGamePage::SaveOnPause() {
  SettleBeforeSave();
  auto& data = profile::GameData::Instance();
  if (State() == profile::GameState::Playing) {
    // This is set before GameDataSave, not after it: settling may win the game, and GameDataSave
    // then turns the flag back to false.
    data.IsContinue = true;
    GameDataSave();
  } else if (State() == profile::GameState::Win) {
    data.IsContinue = false;
    GameDataSave();
  }
  data.SaveData();
}

// Flush comes last so that it follows the saves of all three records.
void NewGamePage::SaveAllRecords() {
  SaveOnPause();
  profile::PlayerData::Instance().SaveData();
  profile::CommonSetting::Instance().SaveData();
  profile::ProfileStorage::Store().Flush();
}

// Returns true when the saved game is on the table and in play, and false when the record was
// dropped and a new game started in its place.
bool NewGamePage::GameDataGet() {
  auto& data = profile::GameData::Instance();
  std::string why;
  int variant = 0;
  if (!TableFits(data.PokerCardOptionsLists, why, variant)) {
    engine::Log::Warning("NewGamePage: the saved table does not fit (" + why + "); it is dropped");
    data.Intial();
    data.IsContinue = false;
    data.PokerCardOptionsLists.clear();
    data.stepActions.clear();
    ClearGame();
    ShowNewGameEffect(true);
    return false;
  }
  // The cards decide, not the stored mode: a record marked 1 whose cards form the four-suit deck
  // goes on as 4.
  if (data.cardMode != variant) {
    engine::Log::Warning("NewGamePage: the saved game is of " + std::to_string(variant) + " suits, not " +
                         std::to_string(data.cardMode) + "; it is counted as such");
    data.cardMode = variant;
  }
  // Each CardIndex below is taken from the size of its list before the card is added, so the lists
  // must start out empty.
  ClearLists();
  GameOver = false;
  lostShown_ = false;
  const bool big = CanUseBigCard();
  const auto& lists = data.PokerCardOptionsLists;
  for (const auto& o : lists[0]) {
    PokerCard* card = CreateCard(static_cast<int>(o.CardSuit), o.CardNumber);
    if (!card) continue;
    // Putting each card last among its siblings makes the node order follow the stock order.
    card->GetNode()->SetAsLastSibling();
    card->SetCurrentAndTarget(o.CardPosition);
    card->SetIsBack(true);
    card->SetCardColumn(kStockColumn);
    card->CardIndex = static_cast<int>(washedCardsList.size());
    card->SetCardSize(big);
    washedCardsList.push_back(card);
  }
  RefreshWashedCardListCollider();
  for (int c = 0; c < kColumnCount; ++c)
    for (const auto& o : lists[c + 1]) {
      PokerCard* card = CreateCard(static_cast<int>(o.CardSuit), o.CardNumber);
      if (!card) continue;
      card->CardIndex = static_cast<int>(DealCardsTotalList[c].size());
      card->SetIsBack(o.Isback);
      if (card->CardBackBoxCollider2D) card->CardBackBoxCollider2D->SetEnabled(false);
      card->SetCardColumn(c);
      card->IsInGamePool = true;
      card->SetCurrentAndTarget(o.CardPosition);
      card->SetCardSize(big);
      card->ReparentByColumn(-1);
      DealCardsTotalList[c].push_back(card);
    }
  for (size_t l = 11; l < lists.size(); ++l)
    for (const auto& o : lists[l]) {
      PokerCard* card = CreateCard(static_cast<int>(o.CardSuit), o.CardNumber);
      if (!card) continue;
      card->SetIsBack(false);
      if (card->CardBackBoxCollider2D) card->CardBackBoxCollider2D->SetEnabled(false);
      card->SetCardColumn(kCollectColumn);
      card->IsInGamePool = true;
      card->CardIndex = static_cast<int>(CollectionCardsList_1.size());
      // Unlike stock and column cards, a removed card ignores its stored position; its place is
      // worked out from its index in the pile.
      card->SetCurrentAndTarget(CollectPilePosition(card->CardIndex));
      card->SetCardSize(big);
      card->ReparentByColumn(-1);
      CollectionCardsList_1.push_back(card);
    }
  SetStepsText(data.steps);
  StepActions.assign(data.stepActions.begin(), data.stepActions.end());
  // An undo list that cannot be taken back on this table is of no use.
  TableModel check;
  check.columns = AllFaces();
  // Only the sizes of the stock and the pile are handed over, with default faces; the columns
  // bring their real faces.
  check.stock.assign(washedCardsList.size(), CardFace{});
  check.collected.assign(CollectionCardsList_1.size(), CardFace{});
  for (auto& s : StepActions) check.steps.push_back({s.From, s.To, s.CardCount, s.PreCardIsBack});
  if (!check.UndoListFits()) {
    engine::Log::Warning("NewGamePage: the saved undo list does not match the table; it is discarded");
    StepActions.clear();
  }
  score = data.score;
  if (scoreValueNumber) scoreValueNumber->SetText(std::to_string(score));
  clockTime = static_cast<float>(data.playTotalTime);
  if (clockValueNumber) clockValueNumber->SetText(data.playTimeShow.empty() ? "00:00" : data.playTimeShow);
  // Presses on cards are ignored in other states, so play opens only once the cards, undo list,
  // score and clock are in place.
  SetState(profile::GameState::Playing);
  if (!StepActions.empty()) EnableUndoButtonIfNeeded();
  if (auto* res = GetWorld()->FindService<engine::Resources>()) res->UnloadUnused();
  return true;
}

}  // namespace game
