/*
 * Parses the options and hands them to the one function that runs the named command, whose return
 * value becomes the exit code; a bad command line exits with 2.
 */
#include "tools/solve/DealSetCommands.h"
#include "tools/solve/SolveCommands.h"
#include "tools/solve/ToolOptions.h"

int main(int argc, char** argv) {
  using namespace quenby::tool;
  ToolOptions o;
  if (!ParseToolOptions(argc, argv, o)) {
    PrintUsage();
    return 2;
  }
  if (o.command == "solve") return RunSolve(o);
  if (o.command == "seeds") return RunSeeds(o);
  if (o.command == "bench") return RunBench(o);
  if (o.command == "make-set") return RunMakeSet(o);
  if (o.command == "verify") return RunVerify(o);
  PrintUsage();
  return 2;
}
