/*
 * Pairs numbered deals with their solutions and checks a pair by validating the deal before
 * replaying it. DealFilesIn builds the paths that CheckDeal reads.
 */
#include "tests/solver/DealSetFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/solver/DealText.h"
#include "game/solver/Replayer.h"

namespace quenby::solver::testing {
namespace fs = std::filesystem;

std::string SourcePath(const std::string& relative) { return std::string(QUENBY_SOURCE_DIR) + "/" + relative; }

std::vector<DealFile> DealFilesIn(const std::string& folder, bool packaged) {
  std::vector<DealFile> files;
  for (int i = 0;; ++i) {
    fs::path deal = fs::path(folder) / (std::to_string(i) + (packaged ? ".txt" : ""));
    // The first missing number ends the list: with 0, 1 and 3 present, only 0 and 1 are returned.
    // A missing folder gives an empty list.
    if (!fs::exists(deal)) break;
    files.push_back({deal.string(), (fs::path(folder) / (std::to_string(i) + ".sol")).string()});
  }
  return files;
}

namespace {
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

std::string CheckDeal(const DealFile& file, int variant) {
  std::string deal = Read(file.deal);
  std::string why;
  if (!ValidateDeal(deal, variant, &why)) return file.deal + ": " + why;
  if (!fs::exists(file.solution)) return file.deal + ": no solution";
  auto r = ReplayDealText(deal, Read(file.solution), DealRule::kForbidEmpty, variant);
  return r.won ? std::string() : file.deal + ": " + r.error;
}

}  // namespace quenby::solver::testing
