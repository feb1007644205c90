/*
 * Turns the command line into a ToolOptions and prints the help text. The first argument is taken
 * as the command without being checked here; the rest are read left to right into fields that
 * already hold their defaults, so a later option overrides an earlier one. Failure is a false
 * return, with o possibly half filled, and the variant is checked once at the end.
 */
#include "tools/solve/ToolOptions.h"

#include <cstdio>
#include <cstdlib>

namespace quenby::tool {

// Goes to stderr, which keeps stdout for results. The order of names after --weights must match
// the fields array in ParseToolOptions.
void PrintUsage() {
  std::fputs(
      "usage: quenby-solve <command> [options]\n"
      "  solve [FILE|-]            solve a deal text (stdin when no file); --out FILE writes the solution\n"
      "  seeds                     solve the seeded deals --from..--to of --variant, one line each\n"
      "  verify DIR...             replay every deal file in DIR against its .sol file beside it\n"
      "  bench                     solved %, median, p90 and worst time for seeds --from..--to\n"
      "  make-set                  write --count proven deals of --variant to --out (--layout server|packaged)\n"
      "options: --variant 1|2|4  --from N --to N  --seed-base N  --count N  --jobs N\n"
      "         --weights removed,deal,empty,down,king,suit,rank,broken,buried,longrun\n"
      "         --first-pass N (nodes of the first pruned pass)  --noise N\n"
      "         --nodes N  --seconds S  --allow-empty (deal onto empty columns)  --verbose\n",
      stderr);
}

bool ParseToolOptions(int argc, char** argv, ToolOptions& o) {
  if (argc < 2) return false;
  o.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so the loop's own ++i then steps past it.
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    // The two flags are matched first because the branch after them always takes the following
    // argument as a value.
    if (a == "--allow-empty") {
      o.rule = solver::DealRule::kAllowEmpty;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
      if (!value(v)) {
        std::fprintf(stderr, "option %s needs a value\n", a.c_str());
        return false;
      }
      if (a == "--variant") o.variant = std::atoi(v);
      else if (a == "--from") o.from = std::strtoull(v, nullptr, 10);
      else if (a == "--to") o.to = std::strtoull(v, nullptr, 10);
      else if (a == "--seed-base") o.seedBase = std::strtoull(v, nullptr, 10);
      else if (a == "--count") o.count = std::atoi(v);
      else if (a == "--jobs") o.jobs = std::max(1, std::atoi(v));
      else if (a == "--nodes") o.limits.maxNodes = std::strtoull(v, nullptr, 10);
      else if (a == "--seconds") o.limits.maxSeconds = std::atof(v);
      else if (a == "--out") o.out = v;
      else if (a == "--first-pass") o.limits.firstPassNodes = std::strtoll(v, nullptr, 10);
      else if (a == "--noise") o.limits.noise = std::atoi(v);
      else if (a == "--weights") {
        auto& w = o.limits.weights;
        int* fields[] = {&w.removedRun, &w.stockDeal, &w.emptyColumn, &w.faceDown,
                         &w.kingAtBack, &w.suitLink, &w.rankLink, &w.brokenLink, &w.buriedBlock, &w.longRun};
        std::string list = v;
        std::size_t pos = 0;
        // atoi stops at the comma, so no splitting is needed. With 5,,7 the first three weights
        // become 5, 0 and 7; then pos is size() + 1, which ends the loop and leaves the other
        // seven as they were.
        for (int* f : fields) {
          if (pos > list.size()) break;
          *f = std::atoi(list.c_str() + pos);
          auto comma = list.find(',', pos);
          pos = comma == std::string::npos ? list.size() + 1 : comma + 1;
        }
      }
      else if (a == "--layout") o.layout = v;
      else {
        std::fprintf(stderr, "unknown option %s\n", a.c_str());
        return false;
      }
    } else {
      // A lone - ends up here too, and RunSolve takes it as stdin.
      o.paths.push_back(a);
    }
  }
  if (o.variant != 1 && o.variant != 2 && o.variant != 4) {
    std::fprintf(stderr, "variant must be 1, 2 or 4\n");
    return false;
  }
  return true;
}

}  // namespace quenby::tool
