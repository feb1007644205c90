/*
 * Runs an httplib server on its own thread and answers from strings read once, at construction.
 * Handlers run beside the test's thread, so they copy their text under a mutex, while the counters
 * and fault switches are atomics. A fault or catalogue set while the server runs applies to later
 * requests. Requests are counted before the fault is applied, so failed answers count too.
 */
#pragma once
// A catalogue host on 127.0.0.1 for the cross-promotion tests: it serves the
// example content (reversed catalogue and zipped bundle) and can be told to
// answer with a fault instead.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace promo::testing {

enum class Fault { None, Status500, Slow, Garbage, Truncated, Huge };

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class LoopbackServer {
 public:
  // The tests expect a Slow catalogue to count as no answer, so this pause must stay longer than
  // the client's timeout.
  static constexpr int kSlowMs = 600;

  // The handlers look up config_ and data_ at each request, so the routes can be registered before
  // the two strings are filled. Both are filled before listening starts.
  explicit LoopbackServer(std::string contentDir) : content_(std::move(contentDir)) {
    Serve("/Android/moregameconfig", configRequests, [this] { return config_; }, configFault);
    Serve("/Android/moregamedata", dataRequests, [this] { return data_; }, dataFault);
    Serve("/Amazon/moregameconfig", amazonRequests, [this] { return config_; }, configFault);
    config_ = ReadFile(content_ + "/Android/moregameconfig");
    data_ = ReadFile(content_ + "/Android/moregamedata");
    // The system picks a free port, so test runs side by side do not collide.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that is already in its accept loop.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_.stop();
    // The thread has to end before the members its handlers refer to are destroyed; destroying a
    // joinable std::thread would also terminate the program.
    if (thread_.joinable()) thread_.join();
  }

  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void SetConfig(std::string reversedText) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_ = std::move(reversedText);
  }
  // Needs no lock, as data_ is not written after the constructor.
  const std::string& Bundle() const { return data_; }

  std::atomic<int> configRequests{0}, dataRequests{0}, amazonRequests{0};
  std::atomic<Fault> configFault{Fault::None}, dataFault{Fault::None};

 private:
  template <class Body>
  void Serve(const char* path, std::atomic<int>& counter, Body body, std::atomic<Fault>& fault) {
    // The counter and the fault are members and are captured by reference; body is a parameter of
    // Serve and has to be copied to outlive the call.
    server_.Get(path, [this, &counter, body, &fault](const httplib::Request& req, httplib::Response& res) {
      ++counter;
      std::string text;
      {
        // Held only for the copy, so a Slow answer does not sleep with the lock and hold up
        // SetConfig or other requests.
        std::lock_guard<std::mutex> lock(mutex_);
        text = body();
      }
      switch (fault.load()) {
        case Fault::None: break;
        case Fault::Status500:
          res.status = 500;
          res.set_content("server error", "text/plain");
          return;
        case Fault::Slow: std::this_thread::sleep_for(std::chrono::milliseconds(kSlowMs)); break;
        case Fault::Garbage: text = "\x01\x02 this is not what you asked for <<<"; break;
        // The cut text goes out as a complete response with a matching length, so the transfer
        // itself succeeds and only the content can reveal the damage.
        case Fault::Truncated: text = text.substr(0, text.size() / 2); break;
        case Fault::Huge: text = text + std::string(17u << 20, 'x'); break;  // above the 16 MB cap
      }
      res.set_content(text, "application/octet-stream");
    });
  }

  std::string content_;
  std::string config_, data_;
  std::mutex mutex_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace promo::testing
