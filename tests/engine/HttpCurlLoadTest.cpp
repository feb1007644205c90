// libcurl comes in with the first http(s) request, not with the program, and
// leaves once the requests are over.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/CurlLibrary.h"
#include "engine/net/Http.h"

namespace engine {
namespace {

bool CurlMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcurl") != std::string::npos) return true;
  return false;
}

// Runs in a fresh copy of the test program (the "threadsafe" death-test style
// starts it again with only this test), so earlier tests cannot have loaded
// libcurl already. Exit codes tell which step went wrong.
int FileAndBadUrlsThenHttp() {
  if (CurlMapped() || detail::CurlLibrary::SharedRequested()) return 10;  // linked at start
  const auto file = std::filesystem::temp_directory_path() / ("quenby-curl-load-" + std::to_string(getpid()));
  std::ofstream(file) << "local";
  HttpClient http;
  HttpRequestHandle local = http.Get("file://" + file.string());
  HttpRequestHandle empty = http.Get("");
  HttpRequestHandle other = http.Get("ftp://127.0.0.1/x");
  if (!http.WaitUntilIdle(5)) return 11;
  std::filesystem::remove(file);
  if (!local->Response().Ok() || local->Response().text != "local") return 12;
  if (empty->Response().error != HttpError::BadUrl || other->Response().error != HttpError::BadUrl) return 13;
  if (CurlMapped() || detail::CurlLibrary::SharedRequested()) return 14;  // loaded without need
  // Port 1 on loopback: nobody listens, so libcurl itself must report the refusal.
  HttpOptions quick;
  quick.timeoutSeconds = 5;
  HttpRequestHandle remote = http.Get("http://127.0.0.1:1/", quick);
  if (!http.WaitUntilIdle(10)) return 15;
  if (!CurlMapped()) return 16;
  if (remote->Response().error != HttpError::Refused) return 17;
  return 0;
}

// Waits (a few seconds at most) until the workers have let libcurl go.
bool Unloaded() {
  for (int i = 0; i < 5000 && detail::CurlLibrary::Loaded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return !detail::CurlLibrary::Loaded() && !CurlMapped();
}

// Once the requests are over libcurl leaves the process, and the next request
// brings it back.
int UnloadedWhenIdleThenBack() {
  HttpClient http;
  http.SetLibraryRest(0);
  HttpOptions quick;
  quick.timeoutSeconds = 5;
  for (int round = 0; round < 2; ++round) {
    HttpRequestHandle remote = http.Get("http://127.0.0.1:1/", quick);
    if (!http.WaitUntilIdle(10)) return 20;
    if (remote->Response().error != HttpError::Refused) return 21;
    if (!Unloaded()) return 22;
  }
  // A transfer given up half-way (a peer that never answers) keeps it for good.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(listener, 4) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size) != 0)
    return 23;
  HttpRequestHandle silent = http.Get("http://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/", quick);
  for (int i = 0; i < 5000 && !detail::CurlLibrary::Loaded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // connected, waiting for an answer
  silent->Cancel();
  if (!http.WaitUntilIdle(10)) return 24;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the worker rests
  close(listener);
  if (!detail::CurlLibrary::Loaded() || !CurlMapped()) return 25;
  return 0;
}

TEST(HttpCurlLoadTest, LibcurlLeavesWhenTheRequestsAreOver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(UnloadedWhenIdleThenBack()), ::testing::ExitedWithCode(0), "");
}

TEST(HttpCurlLoadTest, OnlyTheFirstHttpRequestLoadsLibcurl) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(FileAndBadUrlsThenHttp()), ::testing::ExitedWithCode(0), "");
}

TEST(HttpCurlLoadTest, AMissingLibraryIsACleanError) {
  detail::CurlLibrary lib = detail::CurlLibrary::Open("libquenby-no-such-curl.so.4");
  EXPECT_FALSE(lib.Ok());
  EXPECT_NE(lib.Error().find("libquenby-no-such-curl.so.4"), std::string::npos) << lib.Error();
  EXPECT_EQ(lib.easy_init, nullptr);
  // A library that loads but lacks the functions is refused as well.
  detail::CurlLibrary notCurl = detail::CurlLibrary::Open("libm.so.6");
  EXPECT_FALSE(notCurl.Ok());
  EXPECT_NE(notCurl.Error().find("curl_global_init"), std::string::npos) << notCurl.Error();
}

}  // namespace
}  // namespace engine
