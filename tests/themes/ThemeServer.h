/*
 * Serves an in-memory copy of the packaged theme files over loopback HTTP and lets a test swap a
 * file's bytes or attach a fault to its path. The constructor loads the files, registers the
 * handler, binds a free port and returns once the server thread is running, so the address works
 * as soon as the object exists. Handlers run on the server's threads while tests call the
 * accessors from their own, so one mutex guards the maps and the log. A request is counted and
 * logged before its answer is chosen, so 404s and faults count too.
 */
#pragma once
// A configuration host on 127.0.0.1 for the theme tests: it serves the
// packaged theme content under /Android/ssf/..., and any path can be told to
// answer with a fault or with other bytes.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace themes::testing {

enum class Fault { None, Status500, Garbage, Huge, CutHalfway };

inline std::string ContentDir() { return QUENBY_THEME_CONTENT_DIR; }

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ThemeServer {
 public:
  ThemeServer() {
    const std::filesystem::path root = std::filesystem::path(ContentDir()) / "Android" / "ssf";
    // Keys are relative to Android/ssf with forward slashes, to equal what the route captures: the
    // file a/b.json is asked for as /Android/ssf/a/b.json.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.is_regular_file()) files_[std::filesystem::relative(e.path(), root).generic_string()] = ReadFile(e.path());
    server_.Get(R"(/Android/ssf/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string path = req.matches[1];
      std::string body;
      Fault fault = Fault::None;
      bool known = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requests_[path];
        log_.push_back(path);
        if (auto it = files_.find(path); it != files_.end()) body = it->second, known = true;
        if (auto it = faults_.find(path); it != faults_.end()) fault = it->second;
      }
      // A fault is played even for a path that has no file; only an unknown path without a fault
      // gives 404.
      if (!known && fault == Fault::None) {
        res.status = 404;
        return;
      }
      switch (fault) {
        case Fault::None: break;
        case Fault::Status500: res.status = 500; res.set_content("server error", "text/plain"); return;
        case Fault::Garbage: body = "\x01\x02 this is not what you asked for <<<"; break;
        // 26u << 20 is 27,262,976 bytes, that is 26 MiB.
        case Fault::Huge: body = std::string(26u << 20, 'x'); break;
        // The full length is announced but only half is sent. With 10 bytes the first call writes
        // 5, the next arrives at offset 5 and returns false, which ends the transfer short.
        case Fault::CutHalfway: {
          auto shared = std::make_shared<std::string>(body);
          res.set_content_provider(shared->size(), "application/octet-stream",
                                   [shared](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= shared->size() / 2) return false;  // the server goes away
                                     sink.write(shared->data(), shared->size() / 2);
                                     return true;
                                   });
          return;
        }
      }
      res.set_content(body, "application/octet-stream");
    });
    // Binding before the thread starts means port_ is set before anything reads it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ThemeServer() {
    // Stopping makes the listen call return, so the join can finish before the members the handler
    // uses are destroyed.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  // ThemeHost for the build settings.
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string ConfigBaseUrl() const { return Host() + "/Android"; }
  void Set(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = std::move(bytes);
  }
  std::string Get(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_[path];
  }
  void SetFault(const std::string& path, Fault f) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[path] = f;
  }
  int Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_[path];
  }
  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, int> requests_;
  std::vector<std::string> log_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace themes::testing
