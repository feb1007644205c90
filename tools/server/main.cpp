// quenby-server [--port N] [--root DIR]... [--bind ADDRESS]
//
// Serves the game's content tree (deal sets, theme and promotion files) and
// the "/time" endpoint on one machine, so that every online part of the game
// can be tried against it with the local build settings:
//
//   build/quenby-server &
//   build/quenby --settings build/resources/settings-local.json
//
// Defaults: port 8642, address 127.0.0.1, and the roots beside the program
// (resources/content, the deal sets, resources/themes, the packaged themes, and
// promo-content, the cross-promotion example) when they exist.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/server/ContentServer.h"

namespace {

quenby::server::ContentServer* g_server = nullptr;

void OnSignal(int) {
  if (g_server) g_server->Stop();
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

int Usage(int status) {
  std::fprintf(status ? stderr : stdout,
               "usage: quenby-server [--port N] [--root DIR]... [--bind ADDRESS]\n"
               "  --port N        port to listen on (default 8642)\n"
               "  --root DIR      a folder to serve at / (repeatable; default: resources/content,\n"
               "                  resources/themes and promo-content beside this program)\n"
               "  --bind ADDRESS  address to listen on (default 127.0.0.1)\n");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8642;
  std::string bind = "127.0.0.1";
  std::vector<std::string> roots;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "quenby-server: %s needs a value\n", what);
        std::exit(Usage(2));
      }
      return argv[++i];
    };
    if (a == "--port") {
      const std::string v = value("--port");
      char* end = nullptr;
      const long p = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || p < 0 || p > 65535) {
        std::fprintf(stderr, "quenby-server: bad port %s\n", v.c_str());
        return 2;
      }
      port = static_cast<int>(p);
    } else if (a == "--root") {
      roots.push_back(value("--root"));
    } else if (a == "--bind") {
      bind = value("--bind");
    } else if (a == "--help" || a == "-h") {
      return Usage(0);
    } else {
      std::fprintf(stderr, "quenby-server: unknown option %s\n", a.c_str());
      return Usage(2);
    }
  }
  if (roots.empty()) {
    const auto dir = ExecutableDir();
    for (const auto& p : {dir / "resources" / "content", dir / "resources" / "themes", dir / "promo-content"})
      if (std::filesystem::is_directory(p)) roots.push_back(p.string());
    if (roots.empty()) roots.push_back("content");
  }
  for (std::string& r : roots) {
    std::error_code ec;
    if (!std::filesystem::is_directory(r, ec)) {
      std::fprintf(stderr, "quenby-server: %s is not a folder\n", r.c_str());
      return 2;
    }
    r = std::filesystem::canonical(r, ec).string();
  }
  quenby::server::ContentServer server(roots);
  const int bound = server.Bind(bind, port);
  if (bound < 0) {
    std::fprintf(stderr, "quenby-server: cannot listen on %s:%d\n", bind.c_str(), port);
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::fprintf(stderr, "quenby-server: http://%s:%d/ serving", bind.c_str(), bound);
  for (const std::string& r : roots) std::fprintf(stderr, " %s", r.c_str());
  std::fprintf(stderr, "\n");
  server.Listen();
  g_server = nullptr;
  return 0;
}
