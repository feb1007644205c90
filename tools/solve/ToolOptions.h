#pragma once
// Command-line options shared by the commands of quenby-solve.
#include <cstdint>
#include <string>
#include <vector>

#include "game/solver/Position.h"
#include "game/solver/Solver.h"

namespace quenby::tool {

struct ToolOptions {
  std::string command;
  std::vector<std::string> paths;  // positional arguments after the command
  int variant = 2;
  std::uint64_t from = 1;
  std::uint64_t to = 1000;
  std::uint64_t seedBase = 1;
  int count = 0;
  int jobs = 1;
  std::string out;
  std::string layout = "server";
  bool verbose = false;
  solver::DealRule rule = solver::DealRule::kForbidEmpty;
  solver::SolverLimits limits;
};

// False with a message on stderr when an option is unknown or lacks a value.
bool ParseToolOptions(int argc, char** argv, ToolOptions& options);
void PrintUsage();

}  // namespace quenby::tool
