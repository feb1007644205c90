#pragma once
// Finding the committed deal sets and replaying their deals in the tests.
#include <string>
#include <vector>

namespace quenby::solver::testing {

struct DealFile {
  std::string deal;      // path of the deal text
  std::string solution;  // path of its solution beside it
};

// The deals of one folder in index order: "<i>.txt" (packaged) or "<i>"
// (server), each with "<i>.sol".
std::vector<DealFile> DealFilesIn(const std::string& folder, bool packaged);

// Empty when the deal is a valid deal of `variant` whose solution replays to
// eight removed runs without dealing onto empty columns; else the reason.
std::string CheckDeal(const DealFile& file, int variant);

std::string SourcePath(const std::string& relative);

}  // namespace quenby::solver::testing
