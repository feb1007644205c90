// quenby-prefs over a data folder the records code has written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "ProfileFixture.h"
#include "profile/PreferenceKeys.h"
#include "profile/PrefsTool.h"
#include "profile/RecordSave.h"
#include "profile/SerializerHelper.h"

using namespace profile;

namespace {

// Runs the tool in-process against a real SQLite preference file that the records' own save code
// has filled, so both sides must agree on the stored format. SetUp leaves the file closed and the
// singletons forgotten; a test that wants the game's view opens the store again itself.
class PrefsToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    dir_ = (std::filesystem::temp_directory_path() / ("quenby-prefs-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Values left in the singletons by an earlier test would otherwise be saved into this file.
    profile_test::ForgetRecords();
    // The game's full save.
    auto store = engine::OpenSqlitePreferenceStore(ProfileStorage::PreferenceFilePath(dir_));
    ProfileStorage::Use(store.get());
    CommonSetting::Instance().Coin = 4321;
    GameData::Instance().cardMode = 2;
    store->SetInt(PreferenceKeys::ThemeConfigVersion, 7);
    store->SetString(PreferenceKeys::GamePuaseTime, "639000000000000000");
    SaveAllRecordsAndFlush();
    // ProfileStorage holds a bare pointer, so it is detached before `store` goes out of scope.
    ProfileStorage::Use(nullptr);
    profile_test::ForgetRecords();
  }
  void TearDown() override {
    profile_test::ForgetRecords();
    std::filesystem::remove_all(dir_);
  }
  // Runs the tool with `--data-dir dir_` and the given arguments.
  int Run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--data-dir", dir_});
    std::istringstream in(input);
    // Cleared on each run, so checks see the output of the latest command alone.
    out_.str("");
    err_.str("");
    return RunPrefsTool(args, in, out_, err_);
  }
  std::string dir_;
  std::ostringstream out_, err_;
};

TEST_F(PrefsToolTest, ListsGetsAndDecodesWhatTheGameWrote) {
  ASSERT_EQ(Run({"list"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "CommonSetting\nGameData\nGamePuaseTime\nPlayerData\nThemeConfigVersion\n");
  ASSERT_EQ(Run({"get", "ThemeConfigVersion"}), 0);
  EXPECT_EQ(out_.str(), "7\n");
  ASSERT_EQ(Run({"get", "GamePuaseTime"}), 0);
  EXPECT_EQ(out_.str(), "639000000000000000\n");
  ASSERT_EQ(Run({"decode", "CommonSetting"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("<Coin>4321</Coin>"), std::string::npos);
  EXPECT_EQ(out_.str().rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CommonSetting>", 0), 0u);
  // This value is plain digits rather than an encrypted record, so get can print it but decode
  // fails.
  EXPECT_EQ(Run({"decode", "GamePuaseTime"}), 1);
  EXPECT_EQ(Run({"get", "Nothing"}), 1);
}

TEST_F(PrefsToolTest, EncodedRepairIsReadByTheGame) {
  ASSERT_EQ(Run({"decode", "CommonSetting"}), 0);
  std::string xml = out_.str();
  // 17 is the length of "<Coin>4321</Coin>": 6 + 4 + 7 characters.
  xml.replace(xml.find("<Coin>4321</Coin>"), 17, "<Coin>99</Coin>");
  ASSERT_EQ(Run({"encode", "CommonSetting"}, xml), 0) << err_.str();
  // A text that is not the record is refused unless forced.
  EXPECT_EQ(Run({"encode", "PlayerData"}, "<CommonSetting />"), 1);
  // The right root name is not enough; this text is refused as well.
  EXPECT_EQ(Run({"encode", "GameData"}, "<GameData><StepActionList>1_2</StepActionList></GameData>"), 1);
  // The value comes from the input stream, and its final line break is not stored, as the read
  // further down shows.
  EXPECT_EQ(Run({"set", "DailyChallenge/202612221"}, "13|Spade_1|Heart\n"), 0);
  EXPECT_EQ(Run({"set-int", "MoreGameConfigVersion", "-1"}), 0);
  EXPECT_EQ(Run({"delete", "GameData"}), 0);
  // The key is already gone, and deleting a missing key counts as a failure.
  EXPECT_EQ(Run({"delete", "GameData"}), 1);

  // The singletons are still empty from SetUp, so Instance() below reads what the tool has just
  // written.
  auto store = engine::OpenSqlitePreferenceStore(ProfileStorage::PreferenceFilePath(dir_));
  ProfileStorage::Use(store.get());
  EXPECT_EQ(CommonSetting::Instance().Coin, 99);
  EXPECT_EQ(store->GetString("DailyChallenge/202612221"), "13|Spade_1|Heart");
  EXPECT_EQ(store->GetInt("MoreGameConfigVersion"), -1);
  EXPECT_FALSE(store->HasKey("GameData"));
  EXPECT_TRUE(store->HasKey("PlayerData"));
  ProfileStorage::Use(nullptr);
}

// Exit code 2 marks a command line that makes no sense: no command, an unknown one or a missing
// argument. Code 1 marks a well-formed command that could not be carried out.
TEST_F(PrefsToolTest, BadUsage) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"frobnicate"}), 2);
  EXPECT_EQ(Run({"get"}), 2);
  EXPECT_EQ(Run({"set-int", "K", "12x"}), 1);
  std::istringstream in;
  std::ostringstream out, err;
  const std::string missing = dir_ + "/absent";
  // Called directly because Run would put the existing folder in front.
  EXPECT_EQ(RunPrefsTool({"--data-dir", missing, "list"}, in, out, err), 1);
  EXPECT_FALSE(std::filesystem::exists(missing));  // reading creates nothing
}

}  // namespace

namespace {

// Each case puts one out-of-range value into an otherwise valid record. Plain encode must refuse
// it, --force must store it unchanged, and the game must replace it with the default when loading.
TEST_F(PrefsToolTest, ValuesTheGameCannotUseAreRefusedUnlessForced) {
  struct Case {
    const char* key;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"CommonSetting", "<PlayCardMode>1</PlayCardMode>", "<PlayCardMode>3</PlayCardMode>"},
      {"CommonSetting", "<ScreenOrientation>0</ScreenOrientation>", "<ScreenOrientation>7</ScreenOrientation>"},
      {"CommonSetting", "<CardFace>1</CardFace>", "<CardFace>1000</CardFace>"},
      {"GameData", "<score>0</score>", "<score>-5</score>"},
      {"PlayerData", "<OnePairPlayCounts>0</OnePairPlayCounts>", "<OnePairPlayCounts>-2</OnePairPlayCounts>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    ASSERT_EQ(Run({"decode", c.key}), 0) << err_.str();
    // Kept so the end of the loop can restore the record; the next case then starts from undamaged
    // data, and all five checks below hold each time.
    const std::string original = out_.str();
    std::string xml = original;
    const auto at = xml.find(c.from);
    ASSERT_NE(at, std::string::npos) << xml;
    xml.replace(at, std::string(c.from).size(), c.to);
    EXPECT_EQ(Run({"encode", c.key}, xml), 1);
    EXPECT_NE(err_.str().find("not"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"encode", "--force", c.key}, xml), 0) << err_.str();
    ASSERT_EQ(Run({"decode", c.key}), 0);
    EXPECT_NE(out_.str().find(c.to), std::string::npos) << "forced: stored as given";
    {  // The game repairs it when it reads the record.
      // The inner block closes this store before the tool opens the file again.
      auto store = engine::OpenSqlitePreferenceStore(ProfileStorage::PreferenceFilePath(dir_));
      ProfileStorage::Use(store.get());
      // Forces a fresh load, since the repair happens while a record is being read.
      profile_test::ForgetRecords();
      EXPECT_EQ(CommonSetting::Instance().PlayCardMode, 1);
      EXPECT_EQ(CommonSetting::Instance().ScreenOrientation, 0);
      EXPECT_EQ(CommonSetting::Instance().CardFace, 1);
      EXPECT_EQ(GameData::Instance().score, 0);
      EXPECT_EQ(PlayerData::Instance().OnePairPlayCounts, 0);
      profile_test::ForgetRecords();
      ProfileStorage::Use(nullptr);
    }
    ASSERT_EQ(Run({"encode", c.key}, original), 0) << err_.str();
  }
}

}  // namespace
