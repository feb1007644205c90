/*
 * Checks the HTTP client against loopback servers and local files: answers, errors, limits,
 * holding back, cancelling and shutdown. A hand-written socket server sends exact bytes, including
 * broken replies, and where the library is linked a real HTTP server offers the main routes too.
 * Requests run on the client's worker threads, but results arrive only when the test polls, waits
 * for idle or ticks the world. Waiting loops therefore poll repeatedly and stop at a deadline, so
 * a lost answer fails a test rather than hanging it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/Http.h"

// The loopback web server comes from cpp-httplib, a compiled library; the build
// defines QUENBY_HAVE_HTTPLIB where the test program links it.
#ifdef QUENBY_HAVE_HTTPLIB
#include <httplib.h>
#endif
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#endif

namespace engine {
namespace {

using namespace std::chrono_literals;
// Both kinds of server send this fixed date with /ok, so the tests can compare the header text
// exactly.
constexpr const char* kDate = "Tue, 22 Dec 2026 21:00:00 GMT";

// A loopback listener that answers each connection with the raw bytes its
// handler returns for the request path (nothing: hang up), one thread per
// connection. It plays well-behaved and broken web servers alike.
class CannedServer {
 public:
  using Handler = std::function<std::string(const std::string& path, const std::atomic<bool>& stop)>;
  // The port is left at 0, so the system picks a free one and getsockname reads it back. The
  // socket listens before the constructor returns, so a client may connect at once, even if the
  // acceptor thread has not run yet.
  explicit CannedServer(Handler handler) : handler_(std::move(handler)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(fd_, 16);
    acceptor_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        // Accept fails once the destructor has shut the socket down, which ends this thread.
        if (c < 0) return;
        if (stop_) {
          close(c);
          return;
        }
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, c] { Serve(c); });
      }
    });
  }
  // The order matters. Setting stop_ first lets slow handlers finish early, and shutting the
  // socket down wakes the blocked accept. The acceptor is joined before the connection threads so
  // that none can be added while they are being joined.
  ~CannedServer() {
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (auto& t : connections_) t.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  // Reads one request head, passes its path to the handler and closes after the reply, so every
  // request needs a new connection.
  void Serve(int c) {
    // 200000 microseconds, so 0.2 s for each read.
    timeval wait{0, 200000};  // a peer that never ends its head (TLS hello) gets the default answer
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = read(c, buf, sizeof buf);
      if (n <= 0) break;
      head.append(buf, static_cast<size_t>(n));
    }
    // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, so the path is the 3 characters from 4.
    // Without two spaces the path stays empty, which CannedRoutes answers with 404.
    size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : head.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string reply = handler_(path, stop_);
    // write may take only part of a large reply, so it continues from where it stopped. An empty
    // reply skips the loop and the peer sees a close without a byte.
    for (size_t at = 0; at < reply.size();) {
      ssize_t n = write(c, reply.data() + at, reply.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    close(c);
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  // Set by the destructor and read by the acceptor and handler threads, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};

// Each header in `extra` must end with its own CRLF, because the Connection line follows it
// directly.
std::string Reply(const std::string& status, const std::string& body, const std::string& extra = "") {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
         "Connection: close\r\n\r\n" + body;
}

// The routes every test server offers, written out by hand.
std::string CannedRoutes(const std::string& path, const std::atomic<bool>& stop) {
  if (path == "/ok") return Reply("200 OK", "hello", std::string("Date: ") + kDate + "\r\n");
  if (path == "/missing") return Reply("404 Not Found", "nope");
  // The length is given because the first byte is zero; a plain C string would end there.
  if (path == "/bytes") return Reply("200 OK", std::string("\x00\x01\xff\x00", 4));
  if (path == "/big") return Reply("200 OK", std::string(100000, 'b'));
  // 25 chunks of hex 1000 = 4096 bytes make 102400. No length is announced, so a client can only
  // notice the excess while the body arrives.
  if (path == "/bigchunked") {
    std::string r = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    for (int i = 0; i < 25; ++i) r += "1000\r\n" + std::string(4096, 'c') + "\r\n";
    return r + "0\r\n\r\n";
  }
  if (path == "/slow") {
    // Takes 200 x 10 ms = 2 s unless the server is being stopped.
    for (int i = 0; i < 200 && !stop; ++i) std::this_thread::sleep_for(10ms);
    return Reply("200 OK", "late");
  }
  // Carries a different date from /ok, so a test can tell which of the two answers was reported.
  if (path == "/redirect") return Reply("302 Found", "", "Location: /ok\r\nDate: Mon, 01 Jan 2001 00:00:00 GMT\r\n");
  if (path == "/hangup") return "";
  if (path == "/garbage") return "garbage garbage\r\n\r\n";
  // Announces 50 bytes but sends 5 and closes.
  if (path == "/short") return "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort";
  return Reply("404 Not Found", "");
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() /
           ("quenby-http-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    okFile_ = (dir_ / "ok.txt").string();
    std::ofstream(okFile_) << "hello";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Polls like the frame loop until at most `until` requests are undelivered.
  static void Pump(HttpClient& http, std::size_t until = 0, std::chrono::milliseconds limit = 5000ms) {
    // The deadline bounds the wait, so callers must still check IsDone or the response.
    auto end = std::chrono::steady_clock::now() + limit;
    while (http.Pending() > until && std::chrono::steady_clock::now() < end) {
      http.Poll();
      std::this_thread::sleep_for(2ms);
    }
  }

  // Binds a port only to learn its number, then closes it without listening. A connection there is
  // refused as long as nothing else takes the port in between.
  static int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
  }

  std::filesystem::path dir_;
  std::string okFile_;
  CannedServer canned_{&CannedRoutes};
};

// The outcome of each route, checked against any server that offers them.
void CheckOutcomes(const std::string& base) {
  // One route with its options and the expected error, status and body.
  struct Case {
    std::string path;
    HttpOptions options;
    HttpError error;
    int status;
    std::string text;
  };
  HttpOptions small;
  // Both big routes send about 100 times this much. The status has arrived by then, so 200 is
  // expected, but with no partial text.
  small.maxBytes = 1000;
  HttpOptions quick;
  // Far shorter than the 2 s that /slow takes, so no status arrives and it stays 0.
  quick.timeoutSeconds = 0.3;
  const Case cases[] = {
      {"/ok", {}, HttpError::None, 200, "hello"},
      {"/redirect", {}, HttpError::None, 200, "hello"},
      {"/missing", {}, HttpError::Status, 404, "nope"},
      {"/big", small, HttpError::TooLarge, 200, ""},
      {"/bigchunked", small, HttpError::TooLarge, 200, ""},
      {"/slow", quick, HttpError::Timeout, 0, ""},
  };
  HttpClient http;
  std::vector<HttpRequestHandle> handles;
  // All requests are started before the first poll and run side by side. Handles keep the order of
  // the cases, which the lookups by index rely on.
  for (const Case& c : cases) handles.push_back(http.Get(base + c.path, c.options));
  auto end = std::chrono::steady_clock::now() + 5s;
  while (http.Pending() > 0 && std::chrono::steady_clock::now() < end) {
    http.Poll();
    std::this_thread::sleep_for(2ms);
  }
  for (size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    ASSERT_TRUE(handles[i]->IsDone());
    const HttpResponse& r = handles[i]->Response();
    EXPECT_EQ(r.error, cases[i].error) << r.errorMessage;
    EXPECT_EQ(r.status, cases[i].status);
    EXPECT_EQ(r.text, cases[i].text);
    // A 404 keeps its status and body but is still not Ok.
    EXPECT_EQ(r.Ok(), cases[i].error == HttpError::None);
  }
  // Indexes 0 and 1 are /ok and /redirect; keep those two first when adding cases.
  EXPECT_EQ(handles[0]->Response().date, kDate);
  EXPECT_EQ(handles[1]->Response().date, kDate) << "the Date of the final answer";
}

TEST_F(HttpClientTest, OutcomesOfServerAnswers) { CheckOutcomes(canned_.Base()); }

#ifdef QUENBY_HAVE_HTTPLIB
// The same routes served by a real HTTP server library (keep-alive, its own
// chunking and header handling).
TEST_F(HttpClientTest, OutcomesFromALibraryServer) {
  httplib::Server server;
  std::atomic<bool> stop{false};
  server.Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/ok") {
      res.set_header("Date", kDate);
      res.set_content("hello", "text/plain");
    } else if (req.path == "/missing") {
      res.status = 404;
      res.set_content("nope", "text/plain");
    } else if (req.path == "/big") {
      res.set_content(std::string(100000, 'b'), "text/plain");
    } else if (req.path == "/bigchunked") {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string chunk(4096, 'c');
        for (int i = 0; i < 25; ++i) sink.write(chunk.data(), chunk.size());
        sink.done();
        return true;
      });
    } else if (req.path == "/slow") {
      for (int i = 0; i < 200 && !stop; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    } else if (req.path == "/redirect") {
      res.set_redirect("/ok");
    } else {
      res.status = 404;
    }
  });
  // Binding happens here so that the port is known before the serving thread starts;
  // listen_after_bind blocks until the server is stopped.
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread t([&] { server.listen_after_bind(); });
  // Gives the server up to about half a second to start before requests are sent.
  for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
  CheckOutcomes("http://127.0.0.1:" + std::to_string(port));
  // Set before stopping the server, so that a /slow handler still sleeping ends soon and the join
  // does not wait out its 2 s.
  stop = true;
  server.stop();
  t.join();
}

#endif  // QUENBY_HAVE_HTTPLIB

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files.
bool WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (!key || !cert) return false;
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from an hour ago to an hour ahead, so the dates give no reason for a refusal.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Naming the subject as its own issuer, and signing with its own key below, is what makes it
  // self-signed.
  X509_set_issuer_name(cert, name);
  bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
  FILE* c = fopen(certPath.c_str(), "w");
  FILE* k = fopen(keyPath.c_str(), "w");
  // Files are written only if signing worked and both could be opened. The null cipher leaves the
  // key unencrypted, so the server can load it without a password.
  ok = ok && c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  if (c) fclose(c);
  if (k) fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

// The certificate is current and names the address, but no known authority signed it. The client
// must report a TLS error and hand over none of the body.
TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
  std::string cert = (dir_ / "cert.pem").string(), key = (dir_ / "key.pem").string();
  ASSERT_TRUE(WriteSelfSignedCertificate(cert, key));
  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
  HttpClient http;
  auto r = http.Get("https://127.0.0.1:" + std::to_string(port) + "/ok");
  Pump(http);
  // The server is stopped and joined before the first assertion that can leave the test, since
  // destroying a joinable thread ends the program.
  server.stop();
  t.join();
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(r->Response().error, HttpError::Tls) << r->Response().errorMessage;
  EXPECT_TRUE(r->Response().text.empty());
}
#endif

TEST_F(HttpClientTest, BytesKeepEveryOctet) {
  HttpClient http;
  HttpOptions o;
  // With this option the body goes into `bytes` and `text` stays empty.
  o.body = HttpBody::Bytes;
  auto r = http.Get(canned_.Base() + "/bytes", o);
  Pump(http);
  ASSERT_TRUE(r->Response().Ok());
  EXPECT_EQ(r->Response().bytes, (std::vector<std::uint8_t>{0, 1, 255, 0}));
  EXPECT_TRUE(r->Response().text.empty());
}

TEST_F(HttpClientTest, BrokenPeersAreNetworkFailures) {
  HttpOptions o;
  // Shorter than the 5 s Pump waits, so a stuck transfer would be delivered as a timeout and show
  // up as the wrong error.
  o.timeoutSeconds = 3;
  HttpClient http;
  // In turn: a close without an answer, a reply that is not HTTP, and a body 45 bytes short of its
  // announced length.
  for (const char* path : {"/hangup", "/garbage", "/short"}) {
    SCOPED_TRACE(path);
    auto r = http.Get(canned_.Base() + path, o);
    Pump(http);
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->Response().error, HttpError::Network) << r->Response().errorMessage;
    EXPECT_FALSE(r->Response().Ok());
    EXPECT_TRUE(r->Response().text.empty()) << "no partial bodies";
  }
  auto refused = http.Get("http://127.0.0.1:" + std::to_string(FreePort()) + "/", o);
  // Speaks TLS to the plain server by reusing the port after the last colon of its address. The
  // server's plain text reply is no valid handshake.
  auto tls = http.Get("https://127.0.0.1:" + canned_.Base().substr(canned_.Base().rfind(':') + 1) + "/ok", o);
  Pump(http);
  EXPECT_EQ(refused->Response().error, HttpError::Refused) << refused->Response().errorMessage;
  EXPECT_EQ(tls->Response().error, HttpError::Tls) << tls->Response().errorMessage;
}

TEST_F(HttpClientTest, CompletesOnlyInPollOnTheCallingThread) {
  HttpClient http;
  std::thread::id calledOn;
  int calls = 0;
  auto r = http.Get("file://" + okFile_, {}, [&](const HttpResponse& res) {
    ++calls;
    calledOn = std::this_thread::get_id();
    EXPECT_EQ(res.text, "hello");
  });
  // Long enough for a worker to have read the small file, so a callback made from a worker thread
  // would be noticed.
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(r->IsDone()) << "nothing changes outside the frame loop";
  EXPECT_EQ(calls, 0);
  // Waiting for idle delivers too, on this thread, just as polling does.
  EXPECT_TRUE(http.WaitUntilIdle(5));
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  http.Poll();
  EXPECT_EQ(calls, 1) << "delivered once";
}

TEST_F(HttpClientTest, BadUrlsFailInTheNextFrame) {
  HttpClient http;
  // Even a URL that can never be fetched is not failed inside Get: the handle is returned undone
  // and the error comes with a later poll.
  for (std::string url : {"", "ftp://127.0.0.1/x", "no scheme at all", "file://otherhost/etc/hosts", "gopher:x"}) {
    SCOPED_TRACE(url);
    auto r = http.Get(url);
    EXPECT_FALSE(r->IsDone());
    Pump(http);
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->Response().error, HttpError::BadUrl);
  }
}

TEST_F(HttpClientTest, FileUrls) {
  std::filesystem::path dir = dir_;
  // The name contains a space, so the request must use %20 and the client must decode it to find
  // the file.
  std::filesystem::path file = dir / "deal 1.txt";
  std::ofstream(file) << "1|Spade_2|Heart";
  HttpClient http;
  std::string spaced = dir.string() + "/deal%201.txt";
  auto present = http.Get("file://" + spaced);
  auto missing = http.Get("file://" + dir.string() + "/none.txt");
  HttpOptions small;
  // The file has 15 bytes, so a limit of 4 refuses it.
  small.maxBytes = 4;
  auto tooBig = http.Get("file://" + spaced, small);
  HttpOptions remoteOnly;
  remoteOnly.allowFileUrls = false;
  auto refused = http.Get("file://" + spaced, remoteOnly);
  Pump(http);
  EXPECT_TRUE(present->Response().Ok());
  // File URLs report HTTP-style statuses: 200 for a file that was read and 404 for one that does
  // not exist.
  EXPECT_EQ(present->Response().status, 200);
  EXPECT_EQ(present->Response().text, "1|Spade_2|Heart");
  EXPECT_EQ(missing->Response().status, 404);
  EXPECT_EQ(missing->Response().error, HttpError::Status);
  EXPECT_EQ(tooBig->Response().error, HttpError::TooLarge);
  EXPECT_EQ(refused->Response().error, HttpError::BadUrl);
  EXPECT_TRUE(refused->Response().text.empty());
}

TEST_F(HttpClientTest, GoneOwnerGetsNoCallback) {
  World world;
  auto& http = *world.EmplaceService<HttpClient>();
  Node* gone = world.CreateNode("gone");
  Node* alive = world.CreateNode("alive");
  int goneCalls = 0, aliveCalls = 0;
  // The weak reference ties the callback to the node without keeping the node alive.
  auto r1 = http.Get("file://" + okFile_, {}, Weak<Node>(gone), [&](const HttpResponse&) { ++goneCalls; });
  auto r2 = http.Get("file://" + okFile_, {}, Weak<Node>(alive), [&](const HttpResponse&) { ++aliveCalls; });
  gone->Destroy();
  // The node is really gone before the first tick, so its answer is delivered with no owner left.
  world.FlushDestroyed();
  auto end = std::chrono::steady_clock::now() + 5s;
  while (http.Pending() > 0 && std::chrono::steady_clock::now() < end) {
    world.Tick(1 / 60.f);  // the service delivers in the frame
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(goneCalls, 0);
  EXPECT_EQ(aliveCalls, 1);
  EXPECT_TRUE(r1->IsDone()) << "the handle still gets its answer";
}

// Threads of this process now (the workers of a client are made with its first transfer).
int ThreadCount() {
  // Linux lists one directory entry per thread here, including the calling one.
  int n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// While held, requests wait without a transfer: no worker thread is made and
// no server is asked, until a release (or a wait for the answers) sends them.
TEST_F(HttpClientTest, HeldRequestsWaitForTheRelease) {
  // Atomic because the handler counts on the server's connection threads while the test reads it
  // here.
  std::atomic<int> asked{0};
  CannedServer counting([&asked](const std::string& path, const std::atomic<bool>& stop) {
    ++asked;
    return CannedRoutes(path, stop);
  });
  for (bool releaseByWait : {false, true}) {
    SCOPED_TRACE(releaseByWait ? "released by WaitUntilIdle" : "released by Release");
    asked = 0;
    HttpClient http;
    http.Hold();
    EXPECT_TRUE(http.Held());
    // Taken once the client exists and both servers run, so any increase would come from the
    // requests below.
    const int threads = ThreadCount();
    int calls = 0;
    auto fromServer = http.Get(counting.Base() + "/ok", {}, [&](const HttpResponse&) { ++calls; });
    auto fromFile = http.Get("file://" + okFile_, {}, [&](const HttpResponse&) { ++calls; });
    auto bad = http.Get("");  // nothing to fetch: fails as ever in the next frame
    EXPECT_EQ(ThreadCount(), threads) << "no worker while held";
    http.Poll();
    EXPECT_TRUE(bad->IsDone());
    EXPECT_FALSE(fromServer->IsDone());
    EXPECT_FALSE(fromFile->IsDone());
    // The bad URL has been delivered, leaving the two held requests.
    EXPECT_EQ(http.Pending(), 2u);
    EXPECT_EQ(asked, 0);
    // Either way must also end the hold itself, which the Held check afterwards confirms.
    if (releaseByWait) {
      EXPECT_TRUE(http.WaitUntilIdle(5));
    } else {
      http.Release();
      Pump(http);
    }
    EXPECT_FALSE(http.Held());
    ASSERT_TRUE(fromServer->IsDone());
    EXPECT_EQ(fromServer->Response().text, "hello");
    ASSERT_TRUE(fromFile->IsDone());
    EXPECT_EQ(fromFile->Response().text, "hello");
    EXPECT_EQ(calls, 2);
    // The file request never reaches the server, so only /ok is counted.
    EXPECT_EQ(asked, 1);
  }
  // A client that ends while held drops what waits, without a call back.
  asked = 0;
  int dropped = 0;
  {
    // The client is destroyed at the end of this block, before the counters are checked.
    HttpClient http;
    http.Hold();
    http.Get(counting.Base() + "/ok", {}, [&](const HttpResponse&) { ++dropped; });
  }
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(asked, 0);
}

TEST_F(HttpClientTest, CancelAndShutdownStopRunningTransfers) {
  int calls = 0;
  auto start = std::chrono::steady_clock::now();
  {
    HttpClient http;
    auto cancelled = http.Get(canned_.Base() + "/slow", {}, [&](const HttpResponse&) { ++calls; });
    auto dropped = http.Get(canned_.Base() + "/slow", {}, [&](const HttpResponse&) { ++calls; });
    // Gives both requests time to get under way, so that running transfers are stopped and not
    // merely queued ones.
    std::this_thread::sleep_for(50ms);
    cancelled->Cancel();
    // Waits until one request is left. The cancelled one stops being pending, but its handle never
    // becomes done and its callback is not called.
    Pump(http, 1);
    EXPECT_FALSE(cancelled->IsDone());
    EXPECT_EQ(http.Pending(), 1u) << "only the cancelled one is finished";
    EXPECT_FALSE(http.WaitUntilIdle(0.1)) << "the slow one is still running";
  }  // the client aborts the other and joins its workers
  EXPECT_EQ(calls, 0);
  // Includes the client's destruction. The waits above take about 0.15 s, while either answer
  // would need 2 s, so staying under 1 s shows that the transfers were aborted.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms) << "did not wait for the slow server";
}

}  // namespace
}  // namespace engine
