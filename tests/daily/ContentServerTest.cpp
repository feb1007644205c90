// quenby-server's core: files under its roots, "/time", the Date header that
// the game reads as a time source, refused paths and the request log.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "daily/HttpDate.h"
#include "tools/server/ContentServer.h"

namespace {

class ContentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("quenby-server-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content" / "data1");
    std::ofstream(root_ / "content" / "data1" / "7") << "13|Spade_1|Heart";
    std::ofstream(root_ / "secret.txt") << "outside the root";
    server_ = std::make_unique<quenby::server::ContentServer>(std::vector<std::string>{(root_ / "content").string()});
    server_->unixNow = [] { return int64_t{1798174800}; };
    server_->log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    };
    port_ = server_->Bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->Listen(); });
    while (!server_->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    server_->Stop();
    thread_.join();
    std::filesystem::remove_all(root_);
  }
  httplib::Result Get(const std::string& path) {
    httplib::Client client("127.0.0.1", port_);
    return client.Get(path.c_str());
  }
  std::filesystem::path root_;
  std::unique_ptr<quenby::server::ContentServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

TEST_F(ContentServerTest, ServesFilesTimeAndADateHeaderTheGameReads) {
  auto deal = Get("/data1/7?t=42");
  ASSERT_TRUE(deal);
  EXPECT_EQ(deal->status, 200);
  EXPECT_EQ(deal->body, "13|Spade_1|Heart");
  EXPECT_EQ(daily::ParseHttpDate(deal->get_header_value("Date")), 1798174800);

  auto time = Get("/time");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  EXPECT_EQ(time->body, "1798174800");

  auto root = Get("/?t=5");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 200);
  EXPECT_EQ(daily::ParseHttpDate(root->get_header_value("Date")), 1798174800);

  auto missing = Get("/data1/8");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_TRUE(missing->has_header("Date"));

  // The line of a request is written after its answer went out.
  for (int i = 0; i < 2000; ++i) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (lines_.size() >= 4) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  ASSERT_EQ(lines_.size(), 4u);
  // Each request has its line (the lines of answers on different threads may come in any order).
  auto logged = [this](const std::string& part) {
    for (const std::string& line : lines_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(logged("GET /data1/7?t=42 200"));
  EXPECT_TRUE(logged("GET /time 200"));
  EXPECT_TRUE(logged("GET /data1/8 404"));
}

TEST_F(ContentServerTest, PathsOutsideTheRootAreRefused) {
  for (const char* path : {"/../secret.txt", "/data1/../../secret.txt", "/%2e%2e/secret.txt", "//etc/passwd"}) {
    SCOPED_TRACE(path);
    auto r = Get(path);
    ASSERT_TRUE(r);
    EXPECT_NE(r->status, 200);
    EXPECT_EQ(r->body.find("outside the root"), std::string::npos);
  }
}

}  // namespace
