// The records on the SQLite store in a temporary data folder: what the game
// writes survives a reopen, and a save that never reaches its flush leaves the
// previous records readable.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ProfileFixture.h"
#include "profile/PreferenceKeys.h"
#include "profile/RecordSave.h"

using namespace profile;

namespace {

// Gives each test a folder named from the process id and the test name, so parallel runs do not
// share a database. The records are process-wide objects behind Instance(), so they are forgotten
// before and after each test; otherwise values set by one test would show up in the next.
class StoredRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quenby-profile-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = ProfileStorage::PreferenceFilePath(dir_.string());
    profile_test::ForgetRecords();
  }
  void TearDown() override {
    profile_test::ForgetRecords();
    // The store is a local of the test body and ends with it, so the pointer handed to Use has to
    // be withdrawn before another test runs.
    ProfileStorage::Use(nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(StoredRecordsTest, FullSaveSurvivesAReopen) {
  {
    auto store = engine::OpenSqlitePreferenceStore(path_);
    ProfileStorage::Use(store.get());
    GameData::Instance().cardMode = 4;
    GameData::Instance().state = GameState::Playing;
    PlayerData::Instance().OnePairHighScore = 812;
    CommonSetting::Instance().Coin = 1200;
    SaveAllRecordsAndFlush();
    // Detaches the store before the end of the scope destroys it.
    ProfileStorage::Use(nullptr);
  }
  // Without this the checks below would read the values still in memory and pass even if nothing
  // had been written.
  profile_test::ForgetRecords();
  auto store = engine::OpenSqlitePreferenceStore(path_);
  ProfileStorage::Use(store.get());
  EXPECT_EQ(GameData::Instance().cardMode, 4);
  EXPECT_EQ(GameData::Instance().state, GameState::Playing);
  EXPECT_EQ(PlayerData::Instance().OnePairHighScore, 812);
  EXPECT_EQ(CommonSetting::Instance().Coin, 1200);
  for (const char* key : {PreferenceKeys::GameData, PreferenceKeys::PlayerData, PreferenceKeys::CommonSetting})
    EXPECT_TRUE(store->HasKey(key)) << key;
}

TEST_F(StoredRecordsTest, ACrashBeforeTheFlushKeepsThePreviousRecords) {
  {
    auto store = engine::OpenSqlitePreferenceStore(path_);
    ProfileStorage::Use(store.get());
    CommonSetting::Instance().Coin = 100;
    PlayerData::Instance().TwoPairsWonCounts = 3;
    SaveAllRecordsAndFlush();
    ProfileStorage::Use(nullptr);
  }
  profile_test::ForgetRecords();
  // The child process plays the crash: _exit runs no destructors and no exit handlers, so its
  // store gets no chance to write on the way out. The first store was closed before the fork
  // because an open SQLite connection must not be carried into a child process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Write every record, then die before the flush.
    auto store = engine::OpenSqlitePreferenceStore(path_);
    ProfileStorage::Use(store.get());
    CommonSetting::Instance().Coin = 999;
    PlayerData::Instance().TwoPairsWonCounts = 77;
    GameData::Instance().SaveData();
    PlayerData::Instance().SaveData();
    CommonSetting::Instance().SaveData();
    ::_exit(0);
  }
  int status = 0;
  // Once the child has ended, its writes are over and its file locks are released, so the parent
  // can open the same database.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  auto store = engine::OpenSqlitePreferenceStore(path_);
  ProfileStorage::Use(store.get());
  // The child saved 999 and 77 without a flush, so the reopened file must still give 100 and 3.
  EXPECT_EQ(CommonSetting::Instance().Coin, 100);
  EXPECT_EQ(PlayerData::Instance().TwoPairsWonCounts, 3);
}

TEST_F(StoredRecordsTest, DataFolderAndFileName) {
  EXPECT_EQ(ProfileStorage::PreferenceFilePath("/data/q"), "/data/q/prefs.sqlite");
  // A trailing slash must not lead to a doubled one in the path.
  EXPECT_EQ(ProfileStorage::PreferenceFilePath("/data/q/"), "/data/q/prefs.sqlite");
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the text getenv points to may change once setenv runs; after this, old only
  // tells whether the variable was set at all, which decides between restoring and unsetting it.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/xdg/here", 1);
  EXPECT_EQ(ProfileStorage::DefaultDataDir(), "/xdg/here/quenby");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_NE(ProfileStorage::DefaultDataDir(), "relative/quenby");
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
