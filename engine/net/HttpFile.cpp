// The parts of a request that need no network: URL schemes, file:// reads and
// the names of the errors. Every platform's HttpClient uses them.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/net/Http.h"
#include "engine/net/HttpFetch.h"

namespace engine {

// The names are string literals, so callers may keep the pointer and must not free it. A value
// outside the enum falls through to "unknown".
const char* HttpErrorName(HttpError e) {
  switch (e) {
    case HttpError::None: return "none";
    case HttpError::BadUrl: return "bad URL";
    case HttpError::Timeout: return "time-out";
    case HttpError::TooLarge: return "too large";
    case HttpError::Refused: return "refused";
    case HttpError::Dns: return "host not found";
    case HttpError::Tls: return "TLS failure";
    case HttpError::Status: return "error status";
    case HttpError::Network: return "network failure";
  }
  return "unknown";
}

}  // namespace engine

namespace engine::detail {
namespace {

// Value of one hex digit in either case, or -1 for another character: 'c' gives 2 + 10 = 12.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///a/b%20c" -> "/a/b c"; false for a host other than localhost, a
// relative path, a bad escape or an embedded NUL.
bool FilePathOf(const std::string& url, std::string& path) {
  // Needs a URL of at least 7 characters, since substr throws past the end; FetchUrl checks this
  // before it calls FetchFile.
  std::string rest = url.substr(std::strlen("file://"));
  // Drops the host but keeps its slash, so "localhost/tmp/a" becomes "/tmp/a".
  if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(std::strlen("localhost"));
  if (rest.empty() || rest[0] != '/') return false;
  // The query and fragment are cut before decoding, so an escaped "%3F" stays in the file name as
  // a question mark.
  size_t cut = rest.find_first_of("?#");
  if (cut != std::string::npos) rest.resize(cut);
  path.clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%') {
      // A missing digit counts as a bad one: a path ending in "%4" gets lo = -1 and is refused.
      int hi = i + 1 < rest.size() ? HexValue(rest[i + 1]) : -1;
      int lo = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      // "%20" gives 2 * 16 + 0 = 32, a space.
      char c = static_cast<char>(hi * 16 + lo);
      // The system would take a NUL as the end of the path and open a different file.
      if (c == '\0') return false;
      path.push_back(c);
      i += 2;
    } else {
      path.push_back(rest[i]);
    }
  }
  return true;
}

}  // namespace

void FetchFile(const std::string& url, const HttpOptions& options, HttpResponse& out) {
  std::string path;
  if (!FilePathOf(url, path)) {
    out.error = HttpError::BadUrl;
    out.errorMessage = "not a local absolute file URL";
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Read at once, before another call can change errno. ENOTDIR means that a parent in the path
    // is a file, so the target counts as missing.
    int err = errno;
    bool missing = err == ENOENT || err == ENOTDIR;
    out.status = missing ? 404 : 403;
    out.error = HttpError::Status;
    out.errorMessage = (missing ? "file not found: " : "file not readable: ") + path;
    return;
  }
  std::string body;
  char buffer[64 * 1024];
  // The last read usually comes up short and sets the fail state, yet gcount still tells how much
  // arrived. A file of 102400 bytes comes as 65536 and then 36864, and the loop ends after the
  // second append.
  while (in) {
    in.read(buffer, sizeof buffer);
    std::streamsize got = in.gcount();
    if (got <= 0) break;
    // Tested before appending, so a file of exactly maxBytes passes. On failure the partial body
    // is dropped and out.status is left untouched.
    if (body.size() + static_cast<size_t>(got) > options.maxBytes) {
      out.error = HttpError::TooLarge;
      out.errorMessage = "file larger than " + std::to_string(options.maxBytes) + " bytes";
      return;
    }
    body.append(buffer, static_cast<size_t>(got));
  }
  // A normal end of file sets only the eof and fail bits; bad() singles out a real read error.
  if (in.bad()) {
    out.error = HttpError::Network;
    out.errorMessage = "read error: " + path;  // e.g. a folder
    return;
  }
  out.status = 200;
  if (options.body == HttpBody::Bytes)
    out.bytes.assign(body.begin(), body.end());
  else
    out.text = std::move(body);
}


std::string UrlScheme(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char& ch : scheme) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    ch = static_cast<char>(std::tolower(c));
  }
  return scheme;
}

}  // namespace engine::detail
