#pragma once
// Asynchronous HTTP GET for the game, completed on the main loop.
//
//   HttpClient& http = world.Service<HttpClient>();          // or EmplaceService<HttpClient>()
//   HttpOptions o; o.timeoutSeconds = 5; o.maxBytes = 1 << 20; o.body = HttpBody::Bytes;
//   HttpRequestHandle r = http.Get(url, o, Weak<Node>(owner), [](const HttpResponse& res) {
//     if (res.Ok()) Use(res.status, res.date, res.text /* or res.bytes */);
//     else Log::Warning(res.errorMessage);
//   });
//   r->IsDone(); r->Response(); r->Cancel();
//
// - The transfer runs on one of the client's worker threads (libcurl, TLS
//   certificates verified, up to 5 redirects, http and https only); the result
//   is handed over in HttpClient::Update (= Poll), on the main thread, which
//   sets the handle's response and then calls the callback.
// - A callback bound to a Weak owner is skipped when the owner is gone by then;
//   a cancelled request gets no callback at all.
// - "file://" URLs (file:///absolute/path) read the file; a missing file is
//   status 404 with HttpError::Status (HttpOptions::allowFileUrls = false
//   refuses them). An empty or malformed URL, or another scheme, fails with
//   HttpError::BadUrl in the next Poll without any I/O.
// - HttpClient::WaitUntilIdle(seconds) polls until everything is delivered
//   (headless command mode, tests).
// - HttpClient::Hold() keeps new transfers waiting in the queue (the window's
//   start: the first frame is made without libcurl loading beside it);
//   Release() or WaitUntilIdle sends them.
// - status >= 400 is HttpError::Status (the body is still delivered).
// - Destroying the client aborts running transfers, joins the workers and drops
//   every completion not yet delivered.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

enum class HttpError {
  None,       // the transfer finished with a status below 400
  BadUrl,     // empty, malformed or of a scheme other than http, https, file
  Timeout,
  TooLarge,   // the body is above HttpOptions::maxBytes
  Refused,    // nobody listens at the address
  Dns,        // the host name does not resolve
  Tls,        // certificate or TLS handshake failure
  Status,     // the server (or file) answered with status >= 400
  Network,    // anything else: connection closed, garbage reply, I/O error
};

const char* HttpErrorName(HttpError e);

enum class HttpBody { Text, Bytes };

struct HttpOptions {
  double timeoutSeconds = 30;
  std::size_t maxBytes = 16u << 20;
  HttpBody body = HttpBody::Text;
  // Addresses that come from downloaded data should not reach local files:
  // with false, a file:// URL fails as HttpError::BadUrl.
  bool allowFileUrls = true;
};

struct HttpResponse {
  std::string url;
  HttpError error = HttpError::None;
  std::string errorMessage;
  int status = 0;                  // 0 when no answer arrived
  std::string date;                // the "Date" response header, empty if none
  std::string text;                // the body for HttpBody::Text
  std::vector<std::uint8_t> bytes; // the body for HttpBody::Bytes

  bool Ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// The caller's view of one request. Only the main thread changes it (in Poll).
class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}
  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  const HttpResponse& Response() const { return response_; }
  // Stops the transfer as soon as possible; no completion is delivered.
  void Cancel() { cancelled_ = true; }
  bool IsCancelled() const { return cancelled_; }

 private:
  friend class HttpClient;
  std::string url_;
  bool done_ = false;
  HttpResponse response_;
  std::atomic<bool> cancelled_{false};
};

using HttpRequestHandle = std::shared_ptr<HttpRequest>;

class HttpClient : public WorldService {
 public:
  explicit HttpClient(int workers = 2);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient() override;

  HttpRequestHandle Get(const std::string& url, const HttpOptions& options = {}, HttpCallback onDone = {});

  // The callback runs only while `owner` is alive.
  template <class T>
  HttpRequestHandle Get(const std::string& url, const HttpOptions& options, Weak<T> owner, HttpCallback onDone) {
    return Get(url, options, [owner, cb = std::move(onDone)](const HttpResponse& r) {
      if (owner && cb) cb(r);
    });
  }

  // Delivers finished requests: sets each handle's response, then calls back.
  void Update(World&) override { Poll(); }
  void Poll();
  // Requests asked for and not yet delivered (tests and shutdown use it).
  std::size_t Pending() const { return pending_; }
  // Polls (on the calling thread, so callbacks run here) until nothing is
  // pending or `maxSeconds` of real time have passed; true when idle. For the
  // headless command mode and tests that must not race the workers.
  bool WaitUntilIdle(double maxSeconds);
  // How long the workers keep libcurl loaded after their last transfer; then
  // it and the ~40 libraries it brings leave the process (a few megabytes)
  // until the next request loads them again.
  void SetLibraryRest(double seconds) { libraryRest_ = seconds; }
  // While held, requests wait in the queue without a transfer (and without
  // loading libcurl and its libraries, whose loading would stall every other
  // thread that loads a library meanwhile). Release sends what waits.
  void Hold();
  void Release();
  bool Held() const;

 private:
  struct Job {
    HttpRequestHandle request;
    HttpOptions options;
    HttpCallback onDone;
    HttpResponse result;
  };

  void WorkerLoop();
  void StartWorkers();  // main thread: once, when the first transfer may run
  void Finish(std::unique_ptr<Job> job);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finishedSignal_;
  std::deque<std::unique_ptr<Job>> queue_;
  std::vector<std::unique_ptr<Job>> finished_;
  std::atomic<bool> stopping_{false};
  bool held_ = false;  // under mutex_
  std::atomic<double> libraryRest_{0.5};
  int workerCount_;
  std::vector<std::thread> workers_;  // started by the first transfer (main thread)
  std::size_t pending_ = 0;  // main thread only
};

}  // namespace engine
