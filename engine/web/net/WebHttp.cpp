// HttpClient of the web build: the browser's fetch, answered on the main loop.
//
// - http(s) and addresses without a scheme (resolved against the page, such
//   as "content/daily/1") go to fetch. What the browser lets the page read
//   decides what arrives: a cross-origin server must allow the page (CORS),
//   and the Date header is readable from the page's own origin only.
// - file:// addresses read the packaged files (the file system the page
//   mounts at the resource root). A file under the resource root that is not
//   packaged is asked of the page's own site at the same relative place
//   (file:///resources/content/data1/7 -> content/data1/7): the build
//   settings name the site's folders the way the desktop names packaged ones.
// - Nothing waits: WaitUntilIdle only delivers what has already arrived.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/net/HttpFetch.h"

extern "C" {
// engine/web/net/web_fetch.js
void quenby_web_fetch_start(int id, const char* url, double timeoutSeconds, double maxBytes);
void quenby_web_fetch_abort(int id);
}

namespace engine {

namespace {

// Where the packaged files are mounted; unpackaged files under it come from the site.
constexpr const char* kResourcePath = "/resources/";

int gNextId = 1;
// Requests in the browser's hands: id -> the client that keeps the job.
std::map<int, HttpClient*>& Flights() {
  static std::map<int, HttpClient*> flights;
  return flights;
}

// "file:///resources/content/x%20y" -> "content/x%20y" (still escaped, as a
// relative address); empty when the address is not under the resource root.
std::string SiteAddressOfFileUrl(const std::string& url) {
  const std::string prefix = std::string("file://") + kResourcePath;
  if (url.compare(0, prefix.size(), prefix) != 0) return {};
  std::string rest = url.substr(prefix.size());
  if (rest.empty() || rest[0] == '/' || rest.find("..") != std::string::npos) return {};
  return rest;
}

std::string LoggableUrl(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace

// The web build keeps the jobs in the browser's hands keyed by id; the worker
// members of the class stay unused.
struct WebHttpJobs {
  struct Job {
    HttpRequestHandle request;
    HttpOptions options;
    HttpCallback onDone;
    HttpResponse result;
  };
  std::map<int, Job> flying;           // in fetch
  std::vector<Job> finished;           // to deliver in the next Poll
};

namespace {
std::map<const HttpClient*, WebHttpJobs>& JobsOf() {
  static std::map<const HttpClient*, WebHttpJobs> jobs;
  return jobs;
}
}  // namespace

HttpClient::HttpClient(int workers) : workerCount_(workers < 1 ? 1 : workers) { JobsOf()[this]; }

HttpClient::~HttpClient() {
  stopping_ = true;
  auto& jobs = JobsOf()[this];
  for (auto& [id, job] : jobs.flying) {
    Flights().erase(id);
    quenby_web_fetch_abort(id);
  }
  JobsOf().erase(this);
}

HttpRequestHandle HttpClient::Get(const std::string& url, const HttpOptions& options, HttpCallback onDone) {
  auto request = std::make_shared<HttpRequest>(url);
  WebHttpJobs::Job job;
  job.request = request;
  job.options = options;
  job.onDone = std::move(onDone);
  job.result.url = url;
  ++pending_;
  WebHttpJobs& jobs = JobsOf()[this];

  const std::string scheme = detail::UrlScheme(url);
  std::string address = url;
  if (url.empty() || (!scheme.empty() && scheme != "http" && scheme != "https" && scheme != "file") ||
      (scheme == "file" && !options.allowFileUrls)) {
    job.result.error = HttpError::BadUrl;
    job.result.errorMessage = url.empty() ? "empty URL" : scheme == "file" ? "local files not allowed here" : "unsupported URL";
    jobs.finished.push_back(std::move(job));
    return request;
  }
  if (scheme == "file") {
    detail::FetchFile(url, options, job.result);
    const std::string site = job.result.status == 404 ? SiteAddressOfFileUrl(url) : std::string();
    if (site.empty()) {
      jobs.finished.push_back(std::move(job));
      return request;
    }
    job.result = HttpResponse{};
    job.result.url = url;
    address = site;
  }
  const int id = gNextId++;
  Flights()[id] = this;
  jobs.flying.emplace(id, std::move(job));
  quenby_web_fetch_start(id, address.c_str(), options.timeoutSeconds, static_cast<double>(options.maxBytes));
  return request;
}

void HttpClient::Poll() {
  WebHttpJobs& jobs = JobsOf()[this];
  // Cancelled requests in flight are aborted (their completion is dropped).
  for (auto it = jobs.flying.begin(); it != jobs.flying.end();) {
    if (it->second.request->IsCancelled()) {
      quenby_web_fetch_abort(it->first);
      Flights().erase(it->first);
      --pending_;
      it = jobs.flying.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<WebHttpJobs::Job> ready;
  ready.swap(jobs.finished);
  for (auto& job : ready) {
    --pending_;
    HttpRequest& r = *job.request;
    if (r.IsCancelled()) continue;
    if (job.result.error != HttpError::None)
      Log::Warning("GET " + LoggableUrl(r.Url()) + ": " + HttpErrorName(job.result.error) + ": " + job.result.errorMessage);
    r.response_ = std::move(job.result);
    r.done_ = true;
    if (job.onDone) job.onDone(r.response_);
  }
}

bool HttpClient::WaitUntilIdle(double) {
  // The browser answers between frames only: deliver what is there.
  Poll();
  return pending_ == 0;
}

}  // namespace engine

// The browser's answer to request `id`: error 0 none, 1 time-out, 2 too large,
// 3 network (refused, blocked by CORS, offline); body and date as given.
extern "C" EMSCRIPTEN_KEEPALIVE void quenby_web_fetch_done(int id, int status, int error, const char* date,
                                                           const unsigned char* body, int length,
                                                           const char* message) {
  using namespace engine;
  auto flight = Flights().find(id);
  if (flight == Flights().end()) return;  // cancelled or its client is gone
  HttpClient* client = flight->second;
  Flights().erase(flight);
  WebHttpJobs& jobs = JobsOf()[client];
  auto it = jobs.flying.find(id);
  if (it == jobs.flying.end()) return;
  WebHttpJobs::Job job = std::move(it->second);
  jobs.flying.erase(it);
  HttpResponse& out = job.result;
  out.status = status;
  out.date = date ? date : "";
  switch (error) {
    case 0: out.error = HttpError::None; break;
    case 1: out.error = HttpError::Timeout; break;
    case 2: out.error = HttpError::TooLarge; break;
    default: out.error = HttpError::Network; break;
  }
  if (out.error != HttpError::None) {
    out.errorMessage = message && *message ? message : HttpErrorName(out.error);
  } else {
    if (status >= 400) {
      out.error = HttpError::Status;
      out.errorMessage = "HTTP status " + std::to_string(status);
    }
    if (job.options.body == HttpBody::Bytes)
      out.bytes.assign(body, body + (length > 0 ? length : 0));
    else
      out.text.assign(reinterpret_cast<const char*>(body), length > 0 ? static_cast<size_t>(length) : 0);
  }
  jobs.finished.push_back(std::move(job));
}
