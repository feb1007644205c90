// libcurl comes in with the first http(s) request, not with the program.
#include <gtest/gtest.h>
#include <unistd.h>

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
