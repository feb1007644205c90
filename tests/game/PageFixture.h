#pragma once
// A headless main scene with the game page on a fresh memory store: the world
// with its services, a 720 x 1280 screen, and a driver that plays through
// pointer events.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameDriver.h"
#include "game/GameScene.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "game/DeviceIndicators.h"
#include "game/rules/Deck.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace game::test {

// A saved table to continue: the given column ends ("#" marks face down), a
// stock of `stockSize` cards and `removedRuns` runs already removed (spades
// first). The other cards of the four-suit deck go face down at the backs of
// the columns, round-robin, so the given ends stay as written.
struct TableSetup {
  std::array<std::string, 10> columns;
  int stockSize = 0;
  std::vector<int> removedSuits;  // one entry per removed run
  std::string stockTop;           // cards on top of the stock, bottom first
  int score = 0;
};

inline bool TakeCard(std::vector<CardFace>& pool, int suit, int number, CardFace& out) {
  for (size_t i = 0; i < pool.size(); ++i)
    if (pool[i].suit == suit && pool[i].number == number) {
      out = pool[i];
      pool.erase(pool.begin() + static_cast<long>(i));
      return true;
    }
  return false;
}

CardFace ParseCardText(const std::string& t);

inline std::vector<CardFace> ParseCards(const std::string& text) {
  std::vector<CardFace> out;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) out.push_back(ParseCardText(tok));
  return out;
}

inline CardFace ParseCardText(const std::string& t) {
  CardFace c;
  size_t i = 0;
  c.isBack = false;
  if (t[0] == '#') c.isBack = true, i = 1;
  const std::string num = t.substr(i, t.size() - i - 1);
  if (num == "A") c.number = 1;
  else if (num == "J") c.number = 11;
  else if (num == "Q") c.number = 12;
  else if (num == "K") c.number = 13;
  else c.number = std::stoi(num);
  switch (t.back()) {
    case 'S': c.suit = 0; break;
    case 'H': c.suit = 1; break;
    case 'C': c.suit = 2; break;
    default: c.suit = 3; break;
  }
  return c;
}

// Writes the table into the game record as a game to continue. False when the
// setup asks for more cards than the deck has.
inline bool WriteSavedTable(const TableSetup& setup) {
  std::vector<CardFace> pool = BuildDeck(4);
  auto& data = profile::GameData::Instance();
  data.PokerCardOptionsLists.assign(12, {});
  auto put = [&](int list, const CardFace& f, int column) {
    profile::PokerCardOptions o;
    o.Id = static_cast<int>(data.PokerCardOptionsLists[list].size());
    o.CardSuit = static_cast<profile::Suit>(f.suit);
    o.CardNumber = f.number;
    o.CardColumn = column;
    o.Isback = f.isBack;
    data.PokerCardOptionsLists[list].push_back(o);
  };
  std::vector<CardFace> removed;
  for (int suit : setup.removedSuits)
    for (int n = 1; n <= 13; ++n) {
      CardFace c;
      if (!TakeCard(pool, suit, n, c)) return false;
      c.isBack = false;
      removed.push_back(c);
    }
  std::array<std::vector<CardFace>, 10> ends;
  for (int c = 0; c < 10; ++c)
    for (CardFace f : ParseCards(setup.columns[c] == "-" ? "" : setup.columns[c])) {
      CardFace got;
      if (!TakeCard(pool, f.suit, f.number, got)) return false;
      got.isBack = f.isBack;
      ends[c].push_back(got);
    }
  std::vector<CardFace> stockTop;
  for (CardFace f : ParseCards(setup.stockTop)) {
    CardFace got;
    if (!TakeCard(pool, f.suit, f.number, got)) return false;
    stockTop.push_back(got);
  }
  const int stockRest = setup.stockSize - static_cast<int>(stockTop.size());
  if (stockRest < 0 || stockRest > static_cast<int>(pool.size())) return false;
  std::vector<CardFace> stock(pool.begin(), pool.begin() + stockRest);
  pool.erase(pool.begin(), pool.begin() + stockRest);
  stock.insert(stock.end(), stockTop.begin(), stockTop.end());
  for (auto& s : stock) put(0, s, -2);
  // "-" keeps a column empty; the rest of the deck fills the others.
  std::vector<int> open;
  for (int c = 0; c < 10; ++c)
    if (setup.columns[c] != "-") open.push_back(c);
  std::array<std::vector<CardFace>, 10> backs;
  for (size_t i = 0; i < pool.size() && !open.empty(); ++i) {
    CardFace f = pool[i];
    f.isBack = true;
    backs[open[i % open.size()]].push_back(f);
  }
  for (int c = 0; c < 10; ++c) {
    for (auto& f : backs[c]) put(c + 1, f, c);
    for (auto& f : ends[c]) put(c + 1, f, c);
  }
  for (auto& f : removed) put(11, f, 11);
  data.stepActions.clear();
  data.IsContinue = true;
  data.state = profile::GameState::Playing;
  data.score = setup.score;
  data.steps = 0;
  data.playTotalTime = 0;
  data.playTimeShow = "00:00";
  data.cardMode = 4;
  return true;
}

}  // namespace game::test

namespace game::test {

class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { Close(); }

  // A fresh store unless `keepStore` (a restart of the program).
  void Open(bool keepStore = false, int width = 720, int height = 1280) {
    if (!keepStore) {
      store = engine::MakeMemoryPreferenceStore();
      profile::ProfileStorage::Use(store.get());
      profile::GameData::ResetInstance();
      profile::CommonSetting::ResetInstance();
      profile::PlayerData::ResetInstance();
      auto& player = profile::PlayerData::Instance();
      player.NotFirstGame = true;
      auto& setting = profile::CommonSetting::Instance();
      setting.Version128 = true;
      setting.IsRated = true;
      setting.PlayCardMode = 4;
      setting.ScreenOrientation = 0;
      setting.TapToMove = false;
      setting.UnlimitedDealCard = false;
      setting.WinAnimation = false;
    } else {
      profile::GameData::ResetInstance();
      profile::CommonSetting::ResetInstance();
      profile::PlayerData::ResetInstance();
    }
    PhoneScreenChange::DeviceOrientation = 0;
    PhoneScreenChange::startCheck = false;
    PhoneScreenChange::permissions = {};
    world = std::make_unique<engine::World>();
    EnsureGameServices(*world, QUENBY_RESOURCE_DIR);
    world->Service<engine::Screen>().SetSize(width, height);
    SeedGameRandom(*world, 12345);
    page = BuildGameScene(*world);
    driver = std::make_unique<GameDriver>(*world);
    driver->Wait(0.5f);
  }

  void Close() {
    driver.reset();
    world.reset();
    page = nullptr;
  }

  // Saves as the application does on quit, then builds everything again
  // from the store.
  void RestartApp() {
    page->SaveAllRecords();
    Close();
    Open(true);
  }

  // Sets up a recorded deal and waits for the initial deal to end.
  void Deal(const std::vector<CardFace>& order) {
    ASSERT_TRUE(page->PlayRecordedDeal(DealText(order), false));
    driver->Wait(2.2f);
  }
  void NewGame() {
    page->NewRandomGame(false);
    driver->Wait(2.2f);
  }

  // Continues the table of `setup` as a saved game.
  void Continue(const TableSetup& setup) {
    ASSERT_TRUE(WriteSavedTable(setup));
    page->StartGame(false);
    driver->Frames(2);
  }

  void ExpectCardsOk() {
    std::string why;
    EXPECT_TRUE(page->CheckCardInvariant(&why)) << why;
  }

  std::unique_ptr<engine::PreferenceStore> store;
  std::unique_ptr<engine::World> world;
  NewGamePage* page = nullptr;
  std::unique_ptr<GameDriver> driver;
};

}  // namespace game::test
