// One GET on a worker thread: http/https through libcurl (loaded by the first
// such request, held while it runs), file:// from disk.
#include "engine/net/HttpFetch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <memory>

#include "engine/net/CurlLibrary.h"

namespace engine::detail {
namespace {

// Handed to CURLOPT_MAXREDIRS: a sixth redirect in a row ends the transfer with an error, which
// MapCurlError reports as Network.
constexpr long kMaxRedirects = 5;

// State that curl's callbacks get back through their `user` pointer. It lives on FetchHttp's stack
// for one request, and its three pointers borrow that call's arguments.
struct Transfer {
  const HttpOptions* options;
  const std::atomic<bool>* cancelled;
  const std::atomic<bool>* stopping;
  std::string body;
  std::string date;
  bool tooLarge = false;
};

// Collects the body chunk by chunk and refuses the chunk that would pass the limit, before copying
// it. With maxBytes 10 and 8 bytes held, a chunk of 2 fits and a chunk of 3 ends the transfer. The
// tooLarge flag tells FetchHttp why it ended.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->options->maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// Strips white space from both ends. A string of spaces is emptied by the first erase, and the
// second then has nothing to do. The lambda takes unsigned char because std::isspace is undefined
// for negative values.
std::string Trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// Curl calls this for each header line, status lines included. The data has no terminating NUL, so
// it is copied by length. Returning anything but n would make curl abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    t->date.clear();  // a new response (after a redirect) starts
  } else if (line.size() > 5 && strncasecmp(line.c_str(), "date:", 5) == 0) {
    // The prefix is 5 characters long: "Date: Mon\r\n" leaves " Mon\r\n", which Trim reduces to
    // "Mon".
    t->date = Trim(line.substr(5));
  }
  return n;
}

// A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK. When Perform falls back to
// easy_perform, this is the one place where the two flags are checked.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return (t->cancelled->load() || t->stopping->load()) ? 1 : 0;
}

// Codes not listed become Network. That includes CURLE_ABORTED_BY_CALLBACK, so a cancelled request
// also ends as Network.
HttpError MapCurlError(CURLcode rc) {
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    case CURLE_COULDNT_CONNECT: return HttpError::Refused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Dns;
    case CURLE_URL_MALFORMAT: return HttpError::BadUrl;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return HttpError::Tls;
    default: return HttpError::Network;
  }
}

// Holds a plain pointer to the library, so the library must outlive the handle. FetchHttp ensures
// this by declaring `held` before the handle, as locals are destroyed in reverse order.
struct CurlDeleter {
  const CurlLibrary* lib;
  void operator()(CURL* c) const { lib->easy_cleanup(c); }
};
struct MultiDeleter {
  const CurlLibrary* lib;
  void operator()(CURLM* m) const { lib->multi_cleanup(m); }
};

// Runs the transfer through a multi handle so that a cancel or shutdown is
// noticed within a few tens of milliseconds even while the peer is silent.
CURLcode Perform(const CurlLibrary& curl, CURL* c, const std::atomic<bool>& cancelled,
                 const std::atomic<bool>& stopping) {
  std::unique_ptr<CURLM, MultiDeleter> multi(curl.multi_init(), MultiDeleter{&curl});
  // Without a working multi handle the transfer still runs, blocking, and a cancel is then noticed
  // through OnProgress.
  if (!multi || curl.multi_add_handle(multi.get(), c) != CURLM_OK) return curl.easy_perform(c);
  // The answer if the loop is left by a flag before curl reports an end; a DONE message below
  // replaces it.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  // Starts at 1 so that the loop is entered; multi_perform then writes the real number of
  // unfinished transfers.
  int running = 1;
  while (running > 0) {
    if (cancelled.load() || stopping.load()) break;
    if (curl.multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    // Sleeps until a socket has activity or 40 ms have passed, which bounds how long a raised flag
    // waits to be seen.
    if (running > 0) curl.multi_poll(multi.get(), nullptr, 0, 40, nullptr);
  }
  // Left before curl finished (a cancel, the program closing): a name lookup
  // of it may still run on curl's own thread.
  if (running > 0) CurlLibrary::Abandoned();
  int left = 0;
  // The result must be read before multi_remove_handle, because a message does not survive that
  // call.
  while (CURLMsg* msg = curl.multi_info_read(multi.get(), &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) result = msg->data.result;
  }
  // Curl wants the easy handle detached before either handle is cleaned up. The multi handle goes
  // on return, the easy one later in FetchHttp.
  curl.multi_remove_handle(multi.get(), c);
  return result;
}

void FetchHttp(const std::string& url, const HttpOptions& options, const std::atomic<bool>& cancelled,
               const std::atomic<bool>& stopping, HttpResponse& out) {
  // Keeps the library loaded until this function returns, even if RestHttpLibrary is called
  // meanwhile.
  const std::shared_ptr<const CurlLibrary> held = CurlLibrary::Hold();
  const CurlLibrary& lib = *held;
  if (!lib.Ok()) {
    out.error = HttpError::Network;
    out.errorMessage = "no HTTP support: " + lib.Error();
    return;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(lib.easy_init(), CurlDeleter{&lib});
  if (!curl) {
    out.error = HttpError::Network;
    out.errorMessage = "cannot start a transfer";
    return;
  }
  Transfer t{&options, &cancelled, &stopping, {}, {}, false};
  // Starts empty, so the message below can fall back to easy_strerror when curl writes no detail.
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  CURL* c = curl.get();
  // Seconds to milliseconds: 2.5 becomes 2500. The lower bound gives 1 ms for zero or negative
  // input, since curl reads a time limit of 0 as no limit.
  long timeoutMs = static_cast<long>(std::max(0.001, options.timeoutSeconds) * 1000.0);
  lib.easy_setopt(c, CURLOPT_URL, url.c_str());
  lib.easy_setopt(c, CURLOPT_HTTPGET, 1L);
  // Keeps curl from using signals for its time limits, which do not work reliably in a program
  // with several threads.
  lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  lib.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes curl require that the certificate names the requested host.
  lib.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  lib.easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
  lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Lets curl give up early when the announced length is too large. OnBody still counts what
  // arrives, as a server may announce no length.
  lib.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  lib.easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  lib.easy_setopt(c, CURLOPT_USERAGENT, "Quenby/" QUENBY_VERSION);
  lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  lib.easy_setopt(c, CURLOPT_WRITEDATA, &t);
  lib.easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
  lib.easy_setopt(c, CURLOPT_HEADERDATA, &t);
  // Curl leaves progress reports off by default, and OnProgress would not be called without this.
  lib.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  lib.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  lib.easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  lib.easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

  CURLcode rc = Perform(lib, c, cancelled, stopping);
  // Ended by a time limit or an abort, a name lookup may not have come back.
  if (rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_ABORTED_BY_CALLBACK) CurlLibrary::Abandoned();
  // Stays 0 when no response arrived, for example after a failed connection.
  long status = 0;
  lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  out.status = static_cast<int>(status);
  out.date = t.date;
  if (rc != CURLE_OK) {
    // The flag is tested first: a refusal by OnBody comes back as CURLE_WRITE_ERROR, which
    // MapCurlError would turn into Network.
    out.error = t.tooLarge ? HttpError::TooLarge : MapCurlError(rc);
    out.errorMessage = t.tooLarge ? "body larger than " + std::to_string(options.maxBytes) + " bytes"
                                  : std::string(errorBuffer[0] ? errorBuffer : lib.easy_strerror(rc));
    return;  // no partial bodies
  }
  // There is no return here, so the body of an error page is delivered along with the Status
  // error.
  if (status >= 400) {
    out.error = HttpError::Status;
    out.errorMessage = "HTTP status " + std::to_string(status);
  }
  if (options.body == HttpBody::Bytes)
    out.bytes.assign(t.body.begin(), t.body.end());
  else
    out.text = std::move(t.body);
}

}  // namespace

void RestHttpLibrary() { CurlLibrary::LetGo(); }

void FetchUrl(const std::string& url, const HttpOptions& options, const std::atomic<bool>& cancelled,
              const std::atomic<bool>& stopping, HttpResponse& out) {
  out.url = url;
  std::string scheme = UrlScheme(url);
  // UrlScheme alone would accept "file:/a". The longer test sends that to BadUrl and guarantees
  // the 7 characters that FilePathOf skips.
  if (scheme == "file" && url.size() >= 7 && strncasecmp(url.c_str(), "file://", 7) == 0) {
    FetchFile(url, options, out);
  } else if (scheme == "http" || scheme == "https") {
    FetchHttp(url, options, cancelled, stopping, out);
  } else {
    out.error = HttpError::BadUrl;
    out.errorMessage = "unsupported URL";
  }
}

}  // namespace engine::detail
