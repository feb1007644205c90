#pragma once
// Shared by the fuzz targets: a failed check is a finding, so it aborts (the
// fuzzer keeps the input that did it), and the game's log stays off the console.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                           \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Quiets the log (every rejected input would print a line) once per process.
void QuietLog();

}  // namespace fuzz
