#pragma once
// Standard input for the command mode that a stop signal ends at once. A read
// waits on the input and on a wake pipe together; the signal handler writes to
// the pipe, so the read ends whichever thread caught the signal, and also when
// the signal came just before the read began.
#include <streambuf>

namespace engine {

// The wake pipe of the process, made on first use. `SignalWake` is safe to
// call from a signal handler; after it every read of an InterruptibleInput
// ends as the end of the input.
void PrepareSignalWake();
void SignalWake();

class InterruptibleInput final : public std::streambuf {
 public:
  explicit InterruptibleInput(int fd);

 protected:
  int_type underflow() override;

 private:
  int fd_;
  char buffer_[4096];
};

}  // namespace engine
