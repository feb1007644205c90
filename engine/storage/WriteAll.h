#pragma once
// Writes every byte to an open file descriptor, going on after short writes
// and interrupted calls; false when the file takes no more.
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace engine {

inline bool WriteAll(int fd, const void* from, std::size_t bytes) {
  const auto* p = static_cast<const char*>(from);
  while (bytes > 0) {
    const ssize_t n = ::write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace engine
