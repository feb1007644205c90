/*
 * Replays the solution of each server deal that is found.
 */
#include <gtest/gtest.h>

#include "tests/solver/DealSetFiles.h"

namespace quenby::solver::testing {
namespace {

TEST(ServerDealsLong, EveryDealOfEverySetIsValidAndWins) {
  for (auto [folder, variant] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 4}}) {
    auto files = DealFilesIn(SourcePath("content/data" + std::to_string(folder)), false);
    // Without this, a missing folder would pass, since the loop would check nothing.
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) EXPECT_EQ(CheckDeal(f, variant), "");
  }
}

}  // namespace
}  // namespace quenby::solver::testing
