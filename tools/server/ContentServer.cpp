#include "tools/server/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

namespace quenby::server {

namespace {

// Types httplib does not know, or names differently from what browsers want:
// a page of the web build needs application/wasm for streaming compilation,
// the manifest type for "add to home screen", and modules as text/javascript.
const std::pair<const char*, const char*> kSiteTypes[] = {
    {"wasm", "application/wasm"},
    {"webmanifest", "application/manifest+json"},
    {"data", "application/octet-stream"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"txt", "text/plain; charset=utf-8"},
    {"html", "text/html; charset=utf-8"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"sol", "text/plain"},  // deal files
};

std::string TypeOfPath(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "application/octet-stream";
  const std::string ext = path.substr(dot + 1);
  for (const auto& [e, type] : kSiteTypes)
    if (ext == e) return type;
  return "application/octet-stream";
}

bool AcceptsGzip(const httplib::Request& req) {
  // "gzip, deflate, br" or "gzip;q=0.5"; "gzip;q=0" refuses it.
  const std::string accept = req.get_header_value("Accept-Encoding");
  auto trim = [](std::string t) {
    const auto b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
  };
  size_t start = 0;
  while (start <= accept.size()) {
    const size_t end = std::min(accept.find(',', start), accept.size());
    const std::string item = accept.substr(start, end - start);
    const size_t semi = item.find(';');
    const std::string name = trim(item.substr(0, semi));
    if (name == "gzip") {
      if (semi == std::string::npos) return true;
      const std::string param = trim(item.substr(semi + 1));
      if (param.rfind("q=", 0) != 0) return true;
      return std::strtod(param.c_str() + 2, nullptr) > 0;
    }
    start = end + 1;
  }
  return false;
}

// Whether an If-None-Match list ("W/\"a\", \"b\"" or "*") names the tag; weak
// and strong forms of one tag match.
bool Matches(const std::string& list, const std::string& tag) {
  auto bare = [](std::string t) {
    const auto b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    return t.rfind("W/", 0) == 0 ? t.substr(2) : t;
  };
  const std::string want = bare(tag);
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    const std::string item = bare(list.substr(start, end - start));
    if (item == "*" || item == want) return true;
    start = end + 1;
  }
  return false;
}

// A request path made of plain segments (no "..", no empty or "." ones).
bool IsPlainPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  size_t start = 1;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string seg = path.substr(start, end - start);
    if (seg == ".." || seg == "." || (seg.empty() && end != path.size())) return false;
    if (seg.find('\\') != std::string::npos || seg.find('\0') != std::string::npos) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string HttpDateOf(int64_t unixSeconds) {
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

ContentServer::ContentServer(std::vector<std::string> roots)
    : server_(std::make_unique<httplib::Server>()), roots_(std::move(roots)) {
  server_->Get("/time", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::to_string(Now()), "text/plain");
  });
  server_->Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("quenby content server\n", "text/plain");
  });
  for (const std::string& root : roots_)
    if (!server_->set_mount_point("/", root)) std::cerr << "quenby-server: cannot serve " << root << "\n";
  // Deal files and bundles have no extension: plain bytes.
  for (const auto& [ext, type] : kSiteTypes) server_->set_file_extension_and_mimetype_mapping(ext, type);
  // A file goes out precompressed when the folder has "NAME.gz" beside "NAME"
  // (compressing the web build's code on every request would take longer than
  // sending it).
  // Files carry a validator (ETag), so that a revalidation is answered with a
  // 304 and no body.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return ServeFile(req, res) ? httplib::Server::HandlerResponse::Handled
                               : httplib::Server::HandlerResponse::Unhandled;
  });
  server_->set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", HttpDateOf(Now()));
    res.set_header("Cache-Control", "no-cache");
    if (!res.has_header("Vary")) res.set_header("Vary", "Accept-Encoding");
  });
  server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    // Bytes of the body as sent (a precompressed file goes out through a provider).
    const std::string length = res.get_header_value("Content-Length");
    std::string line = req.remote_addr + " " + req.method + " " + req.target + " " + std::to_string(res.status) +
                       " " + (length.empty() ? std::to_string(res.body.size()) : length);
    if (log) log(line);
    else std::cerr << line << std::endl;
  });
}

ContentServer::~ContentServer() { Stop(); }

bool ContentServer::ServeFile(const httplib::Request& req, httplib::Response& res) const {
  if (req.method != "GET" && req.method != "HEAD") return false;
  if (!IsPlainPath(req.path)) return false;  // httplib's mount refuses these
  std::string rel = req.path.substr(1);
  if (rel.empty() || rel.back() == '/') rel += "index.html";
  namespace fs = std::filesystem;
  for (const std::string& root : roots_) {
    std::error_code ec;
    const fs::path plain = fs::path(root) / rel;
    if (!fs::is_regular_file(plain, ec)) continue;
    const auto size = fs::file_size(plain, ec);
    const auto modified = fs::last_write_time(plain, ec);
    if (ec) return false;
    const fs::path packed = fs::path(plain.string() + ".gz");
    // A stale NAME.gz (older than NAME) is ignored; ranges are of NAME itself.
    const bool gzip = !req.has_header("Range") && AcceptsGzip(req) && fs::is_regular_file(packed, ec) &&
                      fs::last_write_time(packed, ec) >= modified && !ec;
    char tag[80];
    std::snprintf(tag, sizeof tag, "W/\"%llx-%llx%s\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(modified.time_since_epoch().count()), gzip ? "-gz" : "");
    res.set_header("ETag", tag);
    if (Matches(req.get_header_value("If-None-Match"), tag)) {
      res.status = 304;
      return true;
    }
    std::ifstream in(gzip ? packed : plain, std::ios::binary);
    auto body = std::make_shared<std::string>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    if (gzip) {
      res.set_header("Content-Encoding", "gzip");
      // Through a content provider: httplib compresses only bodies set as
      // text, so the bytes go out as they are.
      res.set_content_provider(body->size(), TypeOfPath(rel),
                               [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 sink.write(body->data() + offset, length);
                                 return true;
                               });
    } else {
      // httplib answers ranges of it and compresses text on the fly.
      res.set_content(*body, TypeOfPath(rel));
    }
    return true;
  }
  return false;
}

int64_t ContentServer::Now() const {
  if (unixNow) return unixNow();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int ContentServer::Bind(const std::string& address, int port) {
  if (port == 0) return server_->bind_to_any_port(address);
  return server_->bind_to_port(address, port) ? port : -1;
}

void ContentServer::Listen() { server_->listen_after_bind(); }

void ContentServer::Stop() {
  if (server_->is_running()) server_->stop();
}

bool ContentServer::IsRunning() const { return server_->is_running(); }

}  // namespace quenby::server
