#pragma once
// Loopback servers for the daily challenge's tests (127.0.0.1, any free port):
// time sources whose answer a test chooses per path, and a deal server whose
// first and second address can be broken separately.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace dailytest {

class Loopback {
 public:
  Loopback() {}
  ~Loopback() { Stop(); }
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    Release();
    if (server_.is_running()) server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_[path];
  }
  // Requests whose path starts with `prefix`.
  int HitsUnder(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& [path, count] : hits_)
      if (path.rfind(prefix, 0) == 0) n += count;
    return n;
  }
  // Answers held by Gate() go out once released.
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    gate_.notify_all();
  }

 protected:
  void Count(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++hits_[req.path];
  }
  void Gate() {
    std::unique_lock<std::mutex> lock(mutex_);
    gate_.wait(lock, [this] { return released_; });
  }
  httplib::Server server_;
  std::mutex mutex_;

 private:
  std::condition_variable gate_;
  bool released_ = false;
  std::map<std::string, int> hits_;
  std::thread thread_;
  int port_ = 0;
};

// Paths:
//   /good     200 with the Date header `date`
//   /nodate   200 without a Date header
//   /baddate  200 with an unreadable Date header
//   /olddate  200 with a Date in the obsolete RFC 850 form
//   /error    500 with a good Date header
//   /slow     the good answer after `slowMs`
//   /time     200 with the body `timeBody`
//   /held     held until Release(), then 200 with `timeBody`
class TimeServer : public Loopback {
 public:
  std::string date = "Tue, 07 May 2024 10:00:00 GMT";
  std::string timeBody = "1715076000";
  int slowMs = 1500;

  TimeServer() {
    server_.Get("/good", [this](const httplib::Request& q, httplib::Response& r) { Good(q, r); });
    server_.Get("/nodate", [this](const httplib::Request& q, httplib::Response& r) {
      Count(q);
      r.set_content("hello", "text/plain");
    });
    server_.Get("/baddate", [this](const httplib::Request& q, httplib::Response& r) {
      Count(q);
      r.set_header("Date", "yesterday at noon");
      r.set_content("hello", "text/plain");
    });
    server_.Get("/olddate", [this](const httplib::Request& q, httplib::Response& r) {
      Count(q);
      r.set_header("Date", "Tuesday, 07-May-24 10:00:00 GMT");
      r.set_content("hello", "text/plain");
    });
    server_.Get("/error", [this](const httplib::Request& q, httplib::Response& r) {
      Good(q, r);
      r.status = 500;
    });
    server_.Get("/slow", [this](const httplib::Request& q, httplib::Response& r) {
      std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
      Good(q, r);
    });
    server_.Get("/time", [this](const httplib::Request& q, httplib::Response& r) {
      Count(q);
      std::lock_guard<std::mutex> lock(mutex_);
      r.set_content(timeBody, "text/plain");
    });
    server_.Get("/held", [this](const httplib::Request& q, httplib::Response& r) {
      Count(q);
      Gate();
      std::lock_guard<std::mutex> lock(mutex_);
      r.set_content(timeBody, "text/plain");
    });
    Start();
  }
  // The server thread reads the members below: it stops before they go.
  ~TimeServer() { Stop(); }
  std::string Url(const std::string& path) const { return Base() + path; }

 private:
  void Good(const httplib::Request& q, httplib::Response& r) {
    Count(q);
    std::lock_guard<std::mutex> lock(mutex_);
    r.set_header("Date", date);
    r.set_content("hello", "text/plain");
  }
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// /{server}/data{v}/{i}: "a" and "b" serve the deal files of the source tree;
// "short" serves the deal with its last card cut off; "missing" answers 404.
class DealServer : public Loopback {
 public:
  DealServer() {
    server_.Get(R"(/(\w+)/data(\d)/(\d+))", [this](const httplib::Request& q, httplib::Response& r) {
      Count(q);
      const std::string which = q.matches[1];
      const std::string file =
          std::string(QUENBY_SOURCE_DIR) + "/content/data" + std::string(q.matches[2]) + "/" + std::string(q.matches[3]);
      std::string text = ReadFile(file);
      if (which == "missing" || text.empty()) {
        r.status = 404;
        r.set_content("not here", "text/plain");
        return;
      }
      if (which == "short") text = text.substr(0, text.rfind('_'));
      if (which == "held") Gate();  // answers once Release() is called
      r.set_content(text, "application/octet-stream");
    });
    Start();
  }
  std::string Format(const std::string& server) const { return Base() + "/" + server + "/data{0}/{1}"; }
  int Requests(const std::string& server) { return HitsUnder("/" + server + "/"); }
};

}  // namespace dailytest
