#pragma once
// The game's small content server: serves the files under one or more root
// folders (the deal sets, theme and promotion files) at their relative paths,
// answers "/time" with the whole seconds since 1970 as decimal text, and "/"
// with a short page, so that its "Date" header can serve as a time source.
// Every answer carries a "Date" header and "Cache-Control: no-cache" (a
// browser revalidates the page and its service worker each time); every
// request is logged as one line. The web build's files get the types a browser
// needs (.wasm, .webmanifest, .data, .js); a file with a precompressed
// "NAME.gz" beside it is sent as that to clients that accept gzip, other text
// is compressed on the fly. Files carry a weak ETag; a matching If-None-Match
// is answered 304.
// Paths that leave a root ("..", absolute paths) are refused by the file
// mount. Query strings ("?t=123") are ignored.
//
//   ContentServer server({"/srv/quenby/content"});
//   int port = server.Bind("127.0.0.1", 8642);   // 0: any free port; -1 on failure
//   server.Listen();                             // blocks until Stop()
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace quenby::server {

// An HTTP date ("Tue, 07 May 2024 10:00:00 GMT") of seconds since 1970.
std::string HttpDateOf(int64_t unixSeconds);

class ContentServer {
 public:
  explicit ContentServer(std::vector<std::string> roots);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // The clock behind "/time" and the Date header (default: the system clock).
  std::function<int64_t()> unixNow;
  // Where the request lines go (default: standard error).
  std::function<void(const std::string&)> log;

  // Binds the address; `port` 0 takes any free one. Returns the port, or -1.
  int Bind(const std::string& address, int port);
  void Listen();
  void Stop();
  bool IsRunning() const;

 private:
  int64_t Now() const;
  bool ServeFile(const httplib::Request& req, httplib::Response& res) const;
  std::unique_ptr<httplib::Server> server_;
  std::vector<std::string> roots_;
};

}  // namespace quenby::server
