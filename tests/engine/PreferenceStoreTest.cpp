/*
 * Checks the preference stores, in memory and on SQLite, for typed values, durability and recovery
 * from files they cannot use. Most file tests write through one store, let its scope end so that
 * it closes, and open a second one on the same path to see what reached the disk. Unreadable or
 * foreign files must be moved aside, whereas a crash or another connection's lock must leave the
 * file where it is.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class PreferenceStoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quenby-prefs-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a folder behind, and process ids are reused.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::string path_;
};

// Both stores must behave alike; the same checks run on each.
void CheckTypedValues(PreferenceStore& s) {
  s.SetString("name", "ann");
  s.SetInt("count", -42);
  s.SetString("digits", "17");
  s.SetString("empty", "");
  // The explicit length keeps the zero byte inside the text; built from the bare literal, the
  // string would end after the "a".
  s.SetString("nul", std::string("a\0b", 3));

  EXPECT_EQ(s.GetString("name"), "ann");
  EXPECT_EQ(s.GetInt("count"), -42);
  EXPECT_EQ(s.GetInt("name", 5), 5) << "a text is not an integer";
  EXPECT_EQ(s.GetString("count", "x"), "x") << "an integer is not a text";
  // SQLite converts such a text to a number when its column has integer affinity, so the stored
  // type has to survive the round trip.
  EXPECT_EQ(s.GetInt("digits", 3), 3) << "a text of digits stays a text";
  EXPECT_EQ(s.GetString("digits"), "17");
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_EQ(s.GetString("empty", "fallback"), "");
  EXPECT_EQ(s.GetString("nul"), std::string("a\0b", 3));
  EXPECT_FALSE(s.HasKey("missing"));
  EXPECT_EQ(s.GetString("missing", "fb"), "fb");

  s.SetInt("name", 7);  // a key may change type
  EXPECT_EQ(s.GetInt("name"), 7);
  EXPECT_EQ(s.GetString("name", "none"), "none");

  s.DeleteKey("name");
  EXPECT_FALSE(s.HasKey("name"));
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"count", "digits", "empty", "nul"}));
  s.DeleteAll();
  EXPECT_TRUE(s.Keys().empty());
}

TEST(MemoryPreferenceStore, KeepsTextsAndIntegersApart) {
  auto s = MakeMemoryPreferenceStore();
  CheckTypedValues(*s);
}

TEST_F(PreferenceStoreFile, KeepsTextsAndIntegersApart) {
  auto s = OpenSqlitePreferenceStore(path_);
  CheckTypedValues(*s);
  EXPECT_TRUE(fs::exists(path_));
}

TEST_F(PreferenceStoreFile, HostileKeysAreOnlyData) {
  // Pasted into an SQL statement, the quote would end the literal and the rest would drop the
  // table; the second key shows that the table survived.
  const std::string key = "k'); DROP TABLE prefs; --";
  {
    auto s = OpenSqlitePreferenceStore(path_);
    s->SetString(key, "v\"'");
    s->SetString("other", "kept");
    s->Flush();
  }
  auto s = OpenSqlitePreferenceStore(path_);
  EXPECT_EQ(s->GetString(key), "v\"'");
  EXPECT_EQ(s->GetString("other"), "kept");
}

TEST_F(PreferenceStoreFile, ReopenSeesFlushedAndCleanlyClosedValues) {
  {
    auto s = OpenSqlitePreferenceStore(path_);
    // The text is longer than SQLite's default page of 4096 bytes, so it has to be spread over
    // several pages.
    s->SetString("a", std::string(20000, 'x'));
    s->SetInt("b", 2147483647);
    s->Flush();
    s->SetInt("c", 3);  // written after the flush; a clean close keeps it
  }
  auto s = OpenSqlitePreferenceStore(path_);
  EXPECT_EQ(s->GetString("a"), std::string(20000, 'x'));
  EXPECT_EQ(s->GetInt("b"), 2147483647);
  EXPECT_EQ(s->GetInt("c"), 3);
}

// Runs `body` in a child process; the body calls its argument at the point
// where it is to die, and the parent kills it there with SIGKILL.
void RunAndKill(const std::function<void(const std::function<void()>&)>& body) {
  // The child writes one byte through a pipe once it reaches the kill point, and the parent blocks
  // on that byte before it sends the signal. This makes the moment of death exact without any
  // sleeping.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    body([&] {
      char c = 1;
      if (write(fds[1], &c, 1) != 1) _exit(3);
      // Returning from here would let the body unwind and close its store cleanly, which would
      // save the very writes the test wants lost.
      for (;;) pause();
    });
    // Reached only if the body never asked to die. _exit leaves without running the rest of the
    // test program in the child.
    _exit(2);
  }
  // While the parent holds a write end, the read below could never see the end of the pipe, and a
  // child that exits early would hang the test instead of failing it.
  close(fds[1]);
  char c = 0;
  ASSERT_EQ(read(fds[0], &c, 1), 1) << "child did not reach the kill point";
  close(fds[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(PreferenceStoreFile, KilledBetweenFlushesKeepsLastFlushOnly) {
  {
    auto s = OpenSqlitePreferenceStore(path_);
    s->SetString("record", "v1");
    s->SetInt("moves", 1);
    s->Flush();
  }
  // The first store is already closed here, since an SQLite connection must not be carried across
  // a fork; the child opens its own.
  RunAndKill([&](const std::function<void()>& dieHere) {
    auto s = OpenSqlitePreferenceStore(path_);
    s->SetString("record", "v2");
    s->SetInt("moves", 2);
    s->Flush();                       // durable
    s->SetString("record", "v3");     // half of a save...
    s->SetString("added", "partial");
    s->DeleteKey("moves");            // ...killed before its flush
    dieHere();
  });
  auto s = OpenSqlitePreferenceStore(path_);
  // The three changes after the child's flush vanish together: the text stays at v2, the deleted
  // key is back and the added one is absent.
  EXPECT_EQ(s->GetString("record"), "v2");
  EXPECT_EQ(s->GetInt("moves"), 2);
  EXPECT_FALSE(s->HasKey("added"));
  EXPECT_FALSE(fs::exists(path_ + ".damaged")) << "a crash is not damage";
}

TEST_F(PreferenceStoreFile, GarbageFilesAreKeptAsideWithNumbers) {
  const std::string garbage1 = "this is not a database at all, just text\n";
  const std::string garbage2(5000, '\x7f');
  WriteFile(path_, garbage1);
  int errors = Log::Count(LogLevel::Error);
  {
    auto s = OpenSqlitePreferenceStore(path_);
    EXPECT_GT(Log::Count(LogLevel::Error), errors);
    EXPECT_FALSE(s->HasKey("x"));
    s->SetInt("x", 1);
    s->Flush();
  }
  EXPECT_EQ(ReadFile(path_ + ".damaged"), garbage1);
  {
    auto s = OpenSqlitePreferenceStore(path_);
    EXPECT_EQ(s->GetInt("x"), 1) << "the fresh database is a real one";
  }
  WriteFile(path_, garbage2);
  // SQLite may leave these side files beside a database, and they would not belong to the garbage
  // just written. Removing a file that does not exist is no error here.
  fs::remove(path_ + "-wal");
  fs::remove(path_ + "-shm");
  {
    auto s = OpenSqlitePreferenceStore(path_);
    s->SetInt("y", 2);
  }
  EXPECT_EQ(ReadFile(path_ + ".damaged"), garbage1) << "an older damaged file is not overwritten";
  EXPECT_EQ(ReadFile(path_ + ".damaged.1"), garbage2);
  auto s = OpenSqlitePreferenceStore(path_);
  EXPECT_EQ(s->GetInt("y"), 2);
}

TEST_F(PreferenceStoreFile, ForeignSchemaCountsAsDamaged) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // This is a valid database with a table of the expected name but other columns, so opening
  // without an error is not enough to accept a file.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a, b, c)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  auto s = OpenSqlitePreferenceStore(path_);
  s->SetString("k", "v");
  EXPECT_EQ(s->GetString("k"), "v");
  EXPECT_TRUE(fs::exists(path_ + ".damaged"));
}

TEST_F(PreferenceStoreFile, LockedByAnotherWriterIsLeftAlone) {
  {
    auto s = OpenSqlitePreferenceStore(path_);
    s->SetString("owner", "first");
    s->Flush();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // The second connection holds its lock until the COMMIT below, so the store meets a sound file
  // that it cannot use for now.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  int errors = Log::Count(LogLevel::Error);
  {
    auto s = OpenSqlitePreferenceStore(path_);
    EXPECT_GT(Log::Count(LogLevel::Error), errors);
    s->SetString("owner", "second");  // kept in memory only
    EXPECT_EQ(s->GetString("owner"), "second");
    s->Flush();
  }
  // The lock has to go before the last open, or that store would also work in memory only and not
  // find "first".
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_FALSE(fs::exists(path_ + ".damaged"));
  auto s = OpenSqlitePreferenceStore(path_);
  EXPECT_EQ(s->GetString("owner"), "first");
}

TEST_F(PreferenceStoreFile, UnopenablePathFallsBackToMemory) {
  // SQLite cannot open a folder as a database; the caller still gets a working store, and the
  // folder stays in place.
  fs::create_directories(path_);  // a folder where the file should be
  auto s = OpenSqlitePreferenceStore(path_);
  ASSERT_NE(s, nullptr);
  s->SetInt("k", 9);
  s->Flush();
  EXPECT_EQ(s->GetInt("k"), 9);
  EXPECT_TRUE(fs::is_directory(path_));
}

}  // namespace
}  // namespace engine
