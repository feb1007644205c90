#include "engine/app/InterruptibleInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Read end and write end; -1 while not made (or when the pipe could not be
// made: then a read waits on the input alone, as a plain read does).
int gWake[2] = {-1, -1};

}  // namespace

void PrepareSignalWake() {
  if (gWake[0] >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    Log::Warning("Command mode: no wake pipe (errno " + std::to_string(errno) +
                 "); a stop signal may wait for the next input line");
    return;
  }
  gWake[0] = fds[0];
  gWake[1] = fds[1];
}

void SignalWake() {
  if (gWake[1] < 0) return;
  const int saved = errno;
  const char byte = 1;
  // Never drained: the pipe stays readable, so every later read ends too.
  [[maybe_unused]] const ssize_t n = write(gWake[1], &byte, 1);
  errno = saved;
}

InterruptibleInput::InterruptibleInput(int fd) : fd_(fd) {}

InterruptibleInput::int_type InterruptibleInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {gWake[0], POLLIN, 0}};
    const int ready = poll(fds, gWake[0] >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return traits_type::eof();
    }
    if (gWake[0] >= 0 && (fds[1].revents & POLLIN)) return traits_type::eof();
    if (fds[0].revents == 0) continue;
    const ssize_t n = read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(buffer_[0]);
  }
}

}  // namespace engine
