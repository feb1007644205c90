// Costs of the cross-promotion catalogue: reading a large catalogue text,
// turning it around, and drawing an entry to promote.
#include <benchmark/benchmark.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "promo/moregame/MoreGameItem.h"
#include "promo/moregame/MoreGameManager.h"

namespace {

// Weights run 0 to 6 and repeat, so every seventh entry has weight 0: i = 7 gives Id 8 with
// Probability 0.
promo::MoreGameConfig BigCatalogue(int n) {
  promo::MoreGameConfig c;
  c.Version = 7;
  for (int i = 0; i < n; ++i) {
    promo::MoreGameItem item;
    item.Id = i + 1;
    item.Name = "Game" + std::to_string(i);
    item.Icon = "icon_" + item.Name;
    item.DescIcon = "ad_" + item.Name;
    item.LinkAndroid = "com.brevane.game" + std::to_string(i);
    item.LinkAmazon = item.LinkAndroid + ".amz";
    item.Probability = i % 7;
    item.IsHot = i % 5 == 0;
    c.MoreGameList.push_back(item);
  }
  return c;
}

void BM_ReadCatalogue(benchmark::State& state) {
  // Built outside the loop, so only turning the text back and parsing it are timed.
  const std::string reversed = promo::ReverseText(promo::SerializeMoreGameConfig(BigCatalogue(state.range(0))));
  for (auto _ : state) {
    auto c = promo::DeserializeMoreGameConfig(promo::ReverseText(reversed));
    benchmark::DoNotOptimize(c);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reversed.size()));
}
BENCHMARK(BM_ReadCatalogue)->Arg(10)->Arg(200);

void BM_DrawEntry(benchmark::State& state) {
  engine::World world;
  // A fixed seed gives the same series of draws in each run.
  world.EmplaceService<engine::Random>(1u);
  auto* m = world.CreateNode("MoreGame")->AddComponent<promo::MoreGameManager>();
  m->MoreGameItemList = BigCatalogue(state.range(0)).MoreGameList;
  // Marks every second entry as not installed by hand, and keeps totalProbability equal to the sum
  // over just those entries. With 4 entries these are indexes 0 and 2, and the total is 0 + 2 = 2.
  for (int i = 0; i < static_cast<int>(m->MoreGameItemList.size()); i += 2) {
    m->AppNotInstalledIndex.push_back(i);
    m->totalProbability += m->MoreGameItemList[i].Probability;
  }
  for (auto _ : state) benchmark::DoNotOptimize(m->GetRandomMoreGameItem(1, false));
}
BENCHMARK(BM_DrawEntry)->Arg(4)->Arg(200);

}  // namespace
