// quenby_assetgen --out DIR [--only PREFIX]
// Draws the game's pictures and synthesises its sounds into DIR.
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/assetgen/Generator.h"

// Exits with 0 when all went well, 1 when GenerateAll reports failures and 2 for bad usage.
int main(int argc, char** argv) {
  std::string out;
  std::string prefix;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last, without its value, fails the bounds test and ends in the usage
    // message.
    if (arg == "--out" && i + 1 < argc) out = argv[++i];
    else if (arg == "--only" && i + 1 < argc) prefix = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s --out DIR [--only PATH_PREFIX]\n", argv[0]);
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: %s --out DIR [--only PATH_PREFIX]\n", argv[0]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  int failures = quenby::assets::GenerateAll(out, prefix);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The entry count is the catalogue's size, taken without the prefix, so --only does not lower
  // it.
  std::printf("assetgen: %zu entries in %.2f s, %d failures\n", quenby::assets::AssetCatalog().size(),
              seconds, failures);
  return failures == 0 ? 0 : 1;
}
