/*
 * Builds and checks folders of numbered deals, each with a .sol file beside it that proves it can
 * be won. Making a set walks the seeds upward in batches through SolveSeeds, keeps winnable ones
 * and replays the exact text before writing it. Verifying walks the given folders and replays each
 * pair it finds. Both rest on solver::ReplayDealText and on one naming rule: digits for the deal,
 * with an optional .txt, and the same digits plus .sol for the solution.
 */
#include "tools/solve/DealSetCommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "game/solver/DealGenerator.h"
#include "game/solver/DealText.h"
#include "game/solver/Replayer.h"
#include "tools/solve/SolveCommands.h"

namespace quenby::tool {
namespace fs = std::filesystem;
namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The variant a folder holds by its name: server folders data1, data2, data3
// and packaged folders 1, 2, 4; 0 when the name tells nothing.
int VariantOfFolder(const fs::path& dir) {
  std::string name = dir.filename().string();
  if (name == "data1" || name == "1") return 1;
  if (name == "data2" || name == "2") return 2;
  if (name == "data3" || name == "4") return 4;
  return 0;
}

}  // namespace

int RunMakeSet(const ToolOptions& o) {
  if (o.out.empty() || o.count <= 0) {
    std::fprintf(stderr, "make-set needs --out DIR and --count N\n");
    return 2;
  }
  fs::create_directories(o.out);
  const bool packaged = o.layout == "packaged";
  int written = 0;
  std::uint64_t seed = o.seedBase;
  std::size_t tried = 0;
  // Four seeds per thread, so with 4 jobs the first batch from seed 1 is 1..16 and the next
  // 17..32.
  const std::uint64_t batch = static_cast<std::uint64_t>(o.jobs) * 4;
  while (written < o.count) {
    auto results = SolveSeeds(o.variant, seed, seed + batch - 1, o.jobs, o.rule, o.limits, true);
    // Stops in mid-batch once the set is full, so tried counts only the seeds looked at: for count
    // 2 with seeds 1 and 3 winnable, it ends at 3.
    for (std::size_t i = 0; i < results.size() && written < o.count; ++i, ++tried) {
      const auto& r = results[i];
      if (r.result != solver::SolveResult::kWinnable) continue;
      std::string deal = solver::FormatDealText(solver::GenerateDeal(o.variant, seed + i));
      std::string solution = "# variant " + std::to_string(o.variant) + " seed " + std::to_string(seed + i) +
                             ", no deal onto empty columns\n" + solver::FormatSolution(r.steps);
      // Replays the formatted text, not the steps in memory, and under kForbidEmpty whatever
      // o.rule was, to match the promise in the solution's header line.
      auto check = solver::ReplayDealText(deal, solution, solver::DealRule::kForbidEmpty, o.variant);
      if (!check.won) {
        std::fprintf(stderr, "seed %llu: solution does not replay: %s\n",
                     static_cast<unsigned long long>(seed + i), check.error.c_str());
        continue;
      }
      std::string index = std::to_string(written);
      // written moves on only after both files are stored, so names run 0, 1, 2 without gaps; the
      // layout changes only the deal's extension.
      fs::path dealPath = fs::path(o.out) / (packaged ? index + ".txt" : index);
      if (!WriteFile(dealPath, deal) || !WriteFile(fs::path(o.out) / (index + ".sol"), solution)) {
        std::fprintf(stderr, "cannot write into %s\n", o.out.c_str());
        return 1;
      }
      ++written;
    }
    seed += batch;
    std::fprintf(stderr, "\r%d/%d deals from %zu seeds", written, o.count, tried);
  }
  std::fprintf(stderr, "\n");
  std::printf("wrote %d deals of variant %d into %s (%zu seeds tried)\n", written, o.variant, o.out.c_str(), tried);
  return 0;
}

int RunVerify(const ToolOptions& o) {
  static const std::regex kDealName(R"(\d+(\.txt)?)");
  int checked = 0, failed = 0;
  for (const auto& root : o.paths) {
    std::vector<fs::path> deals;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file() && std::regex_match(it->path().filename().string(), kDealName)) {
        deals.push_back(it->path());
      }
    }
    // An error ends the walk just as the end of the tree does; only ec tells them apart.
    if (ec) {
      std::fprintf(stderr, "cannot read %s\n", root.c_str());
      return 2;
    }
    std::sort(deals.begin(), deals.end());
    for (const auto& deal : deals) {
      // stem() drops .txt, so 12 and 12.txt both look for 12.sol.
      fs::path solution = deal.parent_path() / (deal.stem().string() + ".sol");
      ++checked;
      if (!fs::exists(solution)) {
        ++failed;
        std::printf("FAIL %s: no solution file\n", deal.string().c_str());
        continue;
      }
      auto r = solver::ReplayDealText(ReadFile(deal), ReadFile(solution), o.rule, VariantOfFolder(deal.parent_path()));
      if (!r.won) {
        ++failed;
        std::printf("FAIL %s: %s\n", deal.string().c_str(), r.error.c_str());
      } else if (o.verbose) {
        std::printf("ok   %s\n", deal.string().c_str());
      }
    }
  }
  std::printf("verified %d deals: %d passed, %d failed\n", checked, checked - failed, failed);
  // Finding no deals at all counts as failure, so a wrong folder can't pass.
  return failed == 0 && checked > 0 ? 0 : 1;
}

}  // namespace quenby::tool
