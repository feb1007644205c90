/*
 * Reads solution steps from text and writes them back in the same line format.
 */
#include "game/solver/Solution.h"

#include <sstream>

namespace quenby::solver {

bool ParseSolution(const std::string& text, std::vector<SolutionStep>& out, std::string* error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Keeps the carriage return of a "\r\n" line end out of the quoted error text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string head;
    if (!(words >> head) || head[0] == '#') continue;
    SolutionStep step;
    bool ok = false;
    if (head == "d") {
      step.kind = SolutionStep::Kind::kDeal;
      ok = true;
    } else if (head == "m") {
      // Only the form is checked here: "m -1 50 0" parses, and StepMove refuses it on replay.
      ok = static_cast<bool>(words >> step.from >> step.to >> step.count);
    }
    std::string rest;
    // Anything after a complete step spoils the line, so "d 3" and "m 1 2 3x" are both refused.
    if (ok && (words >> rest)) ok = false;
    if (!ok) {
      if (error) *error = "line " + std::to_string(lineNo) + " is not a step: \"" + line.substr(0, 30) + "\"";
      out.clear();
      return false;
    }
    out.push_back(step);
  }
  return true;
}

std::string FormatSolution(const std::vector<SolutionStep>& steps) {
  std::string text;
  for (const auto& s : steps) {
    if (s.kind == SolutionStep::Kind::kDeal) {
      text += "d\n";
    } else {
      text += "m " + std::to_string(s.from) + " " + std::to_string(s.to) + " " + std::to_string(s.count) + "\n";
    }
  }
  return text;
}

}  // namespace quenby::solver
