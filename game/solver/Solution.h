#pragma once
// The solution text: one step per line, "m <from> <to> <count>" moves the last
// <count> cards of column <from> (0..9) onto column <to>, "d" deals ten cards
// from the stock. Completed King-to-Ace runs leave the table by themselves, as
// in the game. Empty lines and lines starting with "#" are ignored.
#include <string>
#include <vector>

namespace quenby::solver {

struct SolutionStep {
  enum class Kind { kMove, kDeal };
  Kind kind = Kind::kMove;
  int from = 0;
  int to = 0;
  int count = 0;
  bool operator==(const SolutionStep&) const = default;
};

// False (and `out` cleared) when a line is neither form; `error` names the line.
bool ParseSolution(const std::string& text, std::vector<SolutionStep>& out, std::string* error = nullptr);
std::string FormatSolution(const std::vector<SolutionStep>& steps);

}  // namespace quenby::solver
