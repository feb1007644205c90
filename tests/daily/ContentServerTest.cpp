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

// Starts a content server on a loopback port for each test and checks its answers over real HTTP.
// SetUp builds a temporary folder with a served content directory and a file beside it that must
// stay out of reach, then runs the blocking Listen on its own thread and waits until the server is
// running. Tests add files with Write, fetch them with Get and compare status, headers and body.
// The log callback and the test share lines_, so both take mutex_.
class ContentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart; tests within one process
    // share this path, so the folder is emptied first.
    root_ = std::filesystem::temp_directory_path() / ("quenby-server-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content" / "data1");
    std::ofstream(root_ / "content" / "data1" / "7") << "13|Spade_1|Heart";
    // Lies one level above the served root, so finding this text in an answer proves that a path
    // escaped.
    std::ofstream(root_ / "secret.txt") << "outside the root";
    server_ = std::make_unique<quenby::server::ContentServer>(std::vector<std::string>{(root_ / "content").string()});
    server_->unixNow = [] { return int64_t{1798174800}; };
    server_->log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    };
    // Port 0 lets the system pick a free port, and Bind returns the one chosen. Get needs it to
    // reach the server.
    port_ = server_->Bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->Listen(); });
    while (!server_->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // Stop makes Listen return; joining first would wait forever.
    server_->Stop();
    thread_.join();
    std::filesystem::remove_all(root_);
  }
  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", port_);
    // Bodies stay as they were sent. The .gz files in these tests hold plain text, which a client
    // that unpacks them would fail on.
    client.set_decompress(false);
    return client.Get(path.c_str(), headers);
  }
  void Write(const std::string& rel, const std::string& bytes) {
    // The folder must exist already, since a stream that fails to open drops the bytes without an
    // error. An existing file is replaced.
    std::ofstream(root_ / "content" / rel, std::ios::binary) << bytes;
  }
  std::filesystem::path root_;
  std::unique_ptr<quenby::server::ContentServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

TEST_F(ContentServerTest, ServesFilesTimeAndADateHeaderTheGameReads) {
  // The query is not part of the file name: data1/7 is served, while the log line below keeps
  // ?t=42.
  auto deal = Get("/data1/7?t=42");
  ASSERT_TRUE(deal);
  EXPECT_EQ(deal->status, 200);
  EXPECT_EQ(deal->body, "13|Spade_1|Heart");
  EXPECT_EQ(daily::ParseHttpDate(deal->get_header_value("Date")), 1798174800);

  auto time = Get("/time");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  EXPECT_EQ(time->body, "1798174800");

  // No index.html exists here, yet the root answers 200 with a Date header, so a bare address can
  // serve as a time source.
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
      // The inner block releases the lock before the sleep, so the server can add its line
      // meanwhile. The loop ends at four lines, one for each request above, or after 2000 tries.
      std::lock_guard<std::mutex> lock(mutex_);
      if (lines_.size() >= 4) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  ASSERT_EQ(lines_.size(), 4u);
  // Each request has its line (the lines of answers on different threads may come in any order).
  auto logged = [this](const std::string& part) {
    // Reads lines_ without locking because the caller already holds mutex_, and a std::mutex must
    // not be locked twice by one thread.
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
    // Any status but 200 will do; the body is checked too, in case an error answer carries the
    // file's text.
    EXPECT_NE(r->status, 200);
    EXPECT_EQ(r->body.find("outside the root"), std::string::npos);
  }
}

// The web build's folder: the types a browser insists on, no caching of the
// page and its worker, and the big files sent from their precompressed copies.
TEST_F(ContentServerTest, ServesTheWebBuildWithTheTypesAndHeadersBrowsersNeed) {
  Write("index.html", "<!doctype html><title>Quenby</title>");
  Write("sw.js", "self.addEventListener('fetch', () => {});");
  Write("quenby.js", "var Module;");
  Write("manifest.webmanifest", "{\"name\":\"Quenby\"}");
  // The length is given because the literal begins with a zero byte; without it the string would
  // end there and be empty.
  Write("quenby.wasm", std::string("\0asm\1\0\0\0", 8));
  Write("quenby.data", std::string(4096, 'd'));
  std::filesystem::create_directories(root_ / "content" / "icons");
  Write("icons/icon-192.png", "\x89PNG");
  const struct {
    const char* path;
    const char* type;
  } cases[] = {
      {"/", "text/html; charset=utf-8"},
      {"/index.html", "text/html; charset=utf-8"},
      {"/sw.js", "text/javascript"},
      {"/quenby.js", "text/javascript"},
      {"/quenby.wasm", "application/wasm"},
      {"/quenby.data", "application/octet-stream"},
      {"/manifest.webmanifest", "application/manifest+json"},
      {"/icons/icon-192.png", "image/png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = Get(c.path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache");
  }
  EXPECT_EQ(Get("/")->body, "<!doctype html><title>Quenby</title>");
}

TEST_F(ContentServerTest, SendsAPrecompressedCopyOnlyToClientsThatTakeIt) {
  const std::string wasm(20000, 'w');
  Write("quenby.wasm", wasm);
  Write("quenby.wasm.gz", "gzip bytes of quenby.wasm");
  const httplib::Headers gzip = {{"Accept-Encoding", "gzip, deflate, br"}};

  auto packed = Get("/quenby.wasm", gzip);
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->status, 200);
  EXPECT_EQ(packed->body, "gzip bytes of quenby.wasm");
  EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(packed->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding");

  // q=0 means gzip is not acceptable although it is named. A range counts bytes of the plain file,
  // both ends included: 0-99 gives 100 bytes and status 206.
  const struct {
    const char* why;
    httplib::Headers headers;
  } plain[] = {
      {"no Accept-Encoding", {}},
      {"gzip refused", {{"Accept-Encoding", "br, gzip;q=0"}}},
      {"a range of the file", {{"Accept-Encoding", "gzip"}, {"Range", "bytes=0-99"}}},
  };
  for (const auto& c : plain) {
    SCOPED_TRACE(c.why);
    auto r = Get("/quenby.wasm", c.headers);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->has_header("Content-Encoding"));
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/wasm");
    if (c.headers.count("Range")) {
      EXPECT_EQ(r->status, 206);
      EXPECT_EQ(r->body, wasm.substr(0, 100));
    } else {
      EXPECT_EQ(r->status, 200);
      EXPECT_EQ(r->body, wasm);
    }
  }

  // Text types too, and the copy is not compressed a second time.
  Write("quenby.js", std::string(20000, 'j'));
  Write("quenby.js.gz", "gzip bytes of quenby.js");
  auto script = Get("/quenby.js", gzip);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->body, "gzip bytes of quenby.js");
  EXPECT_EQ(script->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(script->get_header_value("Content-Type"), "text/javascript");
  // 23 is the length of the copy's text; compressing it again would change the bytes sent.
  EXPECT_EQ(script->get_header_value("Content-Length"), "23");

  // A copy older than the file it stands for is stale: the file goes out as it is.
  const auto now = std::filesystem::last_write_time(root_ / "content" / "quenby.wasm");
  std::filesystem::last_write_time(root_ / "content" / "quenby.wasm.gz", now - std::chrono::hours(1));
  auto stale = Get("/quenby.wasm", gzip);
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->body, wasm);
  EXPECT_FALSE(stale->has_header("Content-Encoding"));

  // Precompressed copies are looked for only inside the root.
  Write("data1/x.wasm", wasm);
  // Two steps up from /data1/ lead to this folder, where both the file and a copy exist, so a
  // missing file cannot explain the refusal.
  std::ofstream(root_ / "x.wasm") << "outside the root";
  std::ofstream(root_ / "x.wasm.gz") << "outside the root";
  auto outside = Get("/data1/../../x.wasm", gzip);
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->body.find("outside the root"), std::string::npos);
}

// A browser (or the service worker) revalidating a file it has gets a 304
// without the body while the file is unchanged, and the new file after.
TEST_F(ContentServerTest, ARevalidationOfAnUnchangedFileIsAnsweredWithoutTheBody) {
  Write("quenby.js", std::string(5000, 'a'));
  auto first = Get("/quenby.js");
  ASSERT_TRUE(first);
  const std::string tag = first->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());

  // If-None-Match may list several tags; the matching one comes second, so comparing only the
  // whole header or its first entry would miss it.
  auto same = Get("/quenby.js", {{"If-None-Match", "\"other\", " + tag}});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
  EXPECT_TRUE(same->body.empty());
  EXPECT_EQ(same->get_header_value("Cache-Control"), "no-cache");

  // The precompressed copy is another form of the file: its own tag.
  Write("quenby.js.gz", "gzip bytes");
  auto packed = Get("/quenby.js", {{"Accept-Encoding", "gzip"}, {"If-None-Match", tag}});
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->status, 200);
  EXPECT_EQ(packed->body, "gzip bytes");
  EXPECT_NE(packed->get_header_value("ETag"), tag);

  std::filesystem::remove(root_ / "content" / "quenby.js.gz");
  // One byte longer than before, so the change shows in the size even if both writes fall on the
  // same file time.
  Write("quenby.js", std::string(5001, 'b'));
  auto changed = Get("/quenby.js", {{"If-None-Match", tag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, std::string(5001, 'b'));
  EXPECT_NE(changed->get_header_value("ETag"), tag);
}

}  // namespace
