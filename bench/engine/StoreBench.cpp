// The cost of a save: three records of about 20 KB of text written to the
// SQLite preference store and flushed (one durable commit).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace {

void BM_StoreSaveThreeRecords(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("quenby-storebench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto store = engine::OpenSqlitePreferenceStore((dir / "prefs.db").string());
  std::string records[3];
  for (int i = 0; i < 3; ++i) records[i] = std::string(20 * 1024, static_cast<char>('a' + i));
  int round = 0;
  for (auto _ : state) {
    // Change the texts a little each round, as a real save does.
    for (auto& r : records) r[static_cast<size_t>(round) % r.size()] ^= 1;
    store->SetString("GameData", records[0]);
    store->SetString("PlayerData", records[1]);
    store->SetString("CommonSetting", records[2]);
    store->Flush();
    ++round;
  }
  state.SetBytesProcessed(state.iterations() * 3 * 20 * 1024);
  store.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_StoreSaveThreeRecords)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
