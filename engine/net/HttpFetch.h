#pragma once
// The blocking half of HttpClient: one GET (curl) or file read, run on a worker
// thread. `cancelled` is polled during the transfer and aborts it.
#include <atomic>
#include <string>

#include "engine/net/Http.h"

namespace engine::detail {

// Fills `out` (never throws). `cancelled` may be set from any thread.
void FetchUrl(const std::string& url, const HttpOptions& options, const std::atomic<bool>& cancelled,
              const std::atomic<bool>& stopping, HttpResponse& out);

// Reads a file:// URL (file:///absolute/path, %-escapes decoded) into `out`:
// status 200 and the body, 404 for a missing file, 403 for an unreadable one,
// HttpError::TooLarge above options.maxBytes, BadUrl for another host or a
// relative path. Does not set out.url.
void FetchFile(const std::string& url, const HttpOptions& options, HttpResponse& out);

// Lets libcurl go: it is unloaded as soon as no transfer holds it, and the
// next http(s) request loads it again.
void RestHttpLibrary();

// The scheme of a URL in lower case ("http", "file", ...), empty when there is none.
std::string UrlScheme(const std::string& url);

}  // namespace engine::detail
