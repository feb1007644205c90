#include <gtest/gtest.h>

#include "tests/solver/DealSetFiles.h"

namespace quenby::solver::testing {
namespace {

// Packaged deals: resource "Data/<variant>/<index>" is assets/Data/<variant>/<index>.txt.
TEST(PackagedDeals, EveryDealIsValidAndItsSolutionWins) {
  struct Case {
    int variant;
    std::size_t count;  // AppConfig.WinDealDraw{1,2,4}LocalCount
  } cases[] = {{1, 6}, {2, 10}, {4, 1}};
  for (const auto& c : cases) {
    auto files = DealFilesIn(SourcePath("assets/Data/" + std::to_string(c.variant)), true);
    EXPECT_EQ(files.size(), c.count) << "variant " << c.variant;
    for (const auto& f : files) EXPECT_EQ(CheckDeal(f, c.variant), "");
  }
}

// Server sets content/data<n>/<index>: a spread of a hundred per set by
// default; the "long" tests replay all of them.
TEST(ServerDeals, SampleOfEachSetIsValidAndWins) {
  struct Case {
    int folder;
    int variant;
    std::size_t count;  // AppConfig.WinDealDrawServerCount
  } cases[] = {{1, 1, 2068}, {2, 2, 4430}, {3, 4, 65}};
  for (const auto& c : cases) {
    auto files = DealFilesIn(SourcePath("content/data" + std::to_string(c.folder)), false);
    EXPECT_EQ(files.size(), c.count) << "data" << c.folder;
    std::size_t stride = std::max<std::size_t>(1, files.size() / 100);
    for (std::size_t i = 0; i < files.size(); i += stride) EXPECT_EQ(CheckDeal(files[i], c.variant), "");
  }
}

}  // namespace
}  // namespace quenby::solver::testing
