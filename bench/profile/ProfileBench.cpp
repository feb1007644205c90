// The full save and the first load of the three records on the SQLite store in
// a temporary data folder, with a full table saved: 104 cards and 300 undo steps.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"
#include "profile/RecordSave.h"

using namespace profile;

namespace {

// Drops the instances held in memory, so the next Instance() call of each record has to build it
// anew from the store in use.
void ForgetRecords() {
  GameData::ResetInstance();
  PlayerData::ResetInstance();
  CommonSetting::ResetInstance();
}

// Fills the records in memory only; the benchmarks save them afterwards.
void FillRecords() {
  GameData& g = GameData::Instance();
  g.cardMode = 4;
  g.state = GameState::Playing;
  g.IsContinue = true;
  g.PokerCardOptionsLists.assign(12, {});
  g.PokerCardsListForRestart.clear();
  for (int i = 0; i < 104; ++i) {
    // Cards 0-49 go to list 0, cards 50-90 in turn to lists 1-10, and cards 91-103 to list 11.
    // Card 73 gives 1 + 23 % 10 = list 4, which is column 3 below. List 1 ends with five cards,
    // lists 2-10 with four each.
    const int list = i < 50 ? 0 : (i < 91 ? 1 + (i - 50) % 10 : 11);
    PokerCardOptions c;
    // Taken before the push, so the Id is the card's index within its own list.
    c.Id = static_cast<int>(g.PokerCardOptionsLists[list].size());
    c.CardSuit = static_cast<Suit>(i % 4);
    c.CardNumber = i % 13 + 1;
    c.CardColumn = list == 0 ? -2 : (list == 11 ? 11 : list - 1);
    c.Isback = list == 0 || i % 3 == 0;
    c.CardPosition = {-201.5f + 100 * (list % 10), 126.25f - 10 * c.Id, 0};
    g.PokerCardOptionsLists[list].push_back(c);
    g.PokerCardsListForRestart.push_back({c.CardNumber, c.CardSuit});
  }
  g.stepActions.clear();
  // Step 8 becomes {8, 1, 4, false}. The second number is always three on from the first, modulo
  // 10, so the two never match.
  for (int i = 0; i < 300; ++i) g.stepActions.push_back({i % 10, (i + 3) % 10, i % 5 + 1, i % 3 == 0});
  PlayerData& p = PlayerData::Instance();
  for (int d = 0; d < 60; ++d) p.DayDailyInfoDic[DateTime::FromParts(2026, 11, 1).AddDays(d).Ticks()] = d % 3;
  p.MonthDailyInfoDic["202611"] = 20;
  p.MonthDailyInfoDic["202612"] = 20;
  CommonSetting::Instance().ThemeUnlockList.assign(30, true);
}

struct TempStore {
  TempStore() {
    // The process id keeps two runs at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("quenby-profile-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = engine::OpenSqlitePreferenceStore(ProfileStorage::PreferenceFilePath(dir.string()));
    ProfileStorage::Use(store.get());
  }
  // The records go while the store is still set, then the global pointer, then the store, which
  // closes its file before the folder is deleted.
  ~TempStore() {
    ForgetRecords();
    ProfileStorage::Use(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::PreferenceStore> store;
};

void BM_SaveAllRecords(benchmark::State& state) {
  // Keeps messages below Warning off the console, where writing them would count in the measured
  // time.
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  TempStore temp;
  ForgetRecords();
  FillRecords();
  for (auto _ : state) SaveAllRecordsAndFlush();
}
BENCHMARK(BM_SaveAllRecords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadAllRecords(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  TempStore temp;
  ForgetRecords();
  FillRecords();
  SaveAllRecordsAndFlush();
  for (auto _ : state) {
    // Without this the Instance() calls below would return the records already in memory and
    // nothing would be loaded.
    ForgetRecords();
    benchmark::DoNotOptimize(GameData::Instance());
    benchmark::DoNotOptimize(PlayerData::Instance());
    benchmark::DoNotOptimize(CommonSetting::Instance());
  }
  // Guards the result: a load that fell back to an empty record would be fast but meaningless.
  if (GameData::Instance().stepActions.size() != 300) state.SkipWithError("the saved game did not load");
}
BENCHMARK(BM_LoadAllRecords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
