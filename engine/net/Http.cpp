// HttpClient: a small pool of worker threads running FetchUrl, and the hand-over
// of finished requests to the main thread in Poll().
#include "engine/net/Http.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/net/HttpFetch.h"

namespace engine {

// The workers start with the first transfer: most runs make none, and two
// threads fewer make a faster start.
HttpClient::HttpClient(int workers) : workerCount_(workers < 1 ? 1 : workers) {}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

HttpRequestHandle HttpClient::Get(const std::string& url, const HttpOptions& options, HttpCallback onDone) {
  auto request = std::make_shared<HttpRequest>(url);
  auto job = std::make_unique<Job>();
  job->request = request;
  job->options = options;
  job->onDone = std::move(onDone);
  ++pending_;

  std::string scheme = detail::UrlScheme(url);
  const bool fileRefused = scheme == "file" && !options.allowFileUrls;
  if ((scheme != "http" && scheme != "https" && scheme != "file") || fileRefused) {
    // Nothing to fetch: fail in the next frame, like any other completion.
    job->result.url = url;
    job->result.error = HttpError::BadUrl;
    job->result.errorMessage = url.empty() ? "empty URL" : fileRefused ? "local files not allowed here" : "unsupported URL";
    Finish(std::move(job));
    return request;
  }
  bool held = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    held = held_;
  }
  if (held) return request;
  StartWorkers();
  wake_.notify_one();
  return request;
}

void HttpClient::StartWorkers() {
  if (workers_.empty())
    for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void HttpClient::Hold() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void HttpClient::Release() {
  bool waiting = false;
  {
    std::lock_guard lock(mutex_);
    if (!held_) return;
    held_ = false;
    waiting = !queue_.empty();
  }
  if (!waiting) return;
  StartWorkers();
  wake_.notify_all();
}

bool HttpClient::Held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void HttpClient::Finish(std::unique_ptr<Job> job) {
  {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(job));
  }
  finishedSignal_.notify_all();
}

void HttpClient::WorkerLoop() {
  bool fetched = false;  // since this worker last let the HTTP library go
  for (;;) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      auto ready = [this] { return stopping_ || (!held_ && !queue_.empty()); };
      if (fetched && !wake_.wait_for(lock, std::chrono::duration<double>(libraryRest_.load()), ready)) {
        // No request for a while: libcurl goes once no transfer holds it.
        fetched = false;
        lock.unlock();
        detail::RestHttpLibrary();
        continue;
      }
      wake_.wait(lock, ready);
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    if (!job->request->IsCancelled()) {
      detail::FetchUrl(job->request->Url(), job->options, job->request->cancelled_, stopping_, job->result);
      fetched = true;
    }
    Finish(std::move(job));
  }
}

namespace {
// Query strings can carry tokens; the log gets the address without them.
std::string LoggableUrl(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }
}  // namespace

void HttpClient::Poll() {
  std::vector<std::unique_ptr<Job>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  for (auto& job : ready) {
    --pending_;
    HttpRequest& r = *job->request;
    if (r.IsCancelled()) continue;
    if (job->result.error != HttpError::None)
      Log::Warning("GET " + LoggableUrl(r.Url()) + ": " + HttpErrorName(job->result.error) + ": " + job->result.errorMessage);
    r.response_ = std::move(job->result);
    r.done_ = true;
    if (job->onDone) job->onDone(r.response_);
  }
}

}  // namespace engine

namespace engine {

bool HttpClient::WaitUntilIdle(double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
  // Held requests would never arrive.
  Release();
  for (;;) {
    Poll();
    if (pending_ == 0) return true;
    if (Clock::now() >= end) return false;
    std::unique_lock lock(mutex_);
    // Woken early when a worker finishes a job.
    const Clock::time_point step = Clock::now() + std::chrono::milliseconds(20);
    finishedSignal_.wait_until(lock, std::min(end, step),
                               [this] { return !finished_.empty(); });
  }
}

}  // namespace engine
