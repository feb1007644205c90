#include "tools/server/ContentServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace quenby::server {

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
  server_->set_file_extension_and_mimetype_mapping("sol", "text/plain");
  server_->set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", HttpDateOf(Now()));
    res.set_header("Cache-Control", "no-cache");
  });
  server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    std::string line = req.remote_addr + " " + req.method + " " + req.target + " " + std::to_string(res.status) +
                       " " + std::to_string(res.body.size());
    if (log) log(line);
    else std::cerr << line << std::endl;
  });
}

ContentServer::~ContentServer() { Stop(); }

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
