/*
 * Tests text lookup at two levels: a language service run on small folders written for each test,
 * and the packaged language files, read directly as JSON. In the first kind a test writes the
 * configuration and text files under a temporary root and only then builds the service, which
 * loads them as it is made. Missing or broken input must give a fallback, often with a log entry,
 * so some tests compare log counts before and after. The packaged tests take English as the
 * measure for the other languages. Small tables in between cover placeholder formatting, device
 * language names and fonts.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "shell/localization/DeviceLanguage.h"
#include "shell/localization/LanguageService.h"
#include "shell/localization/TextFontHelper.h"

namespace {

namespace fs = std::filesystem;
using shell::LanguageService;

// A resources folder of its own with a configuration and language files.
class LocalizationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders. Clearing the folder first removes what a crashed run with the same id may
    // have left, since its TearDown never ran.
    root = fs::temp_directory_path() / ("quenby-loc-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& relative, const std::string& text) {
    fs::path p = root / relative;
    // An ofstream does not create folders, so the parents come first. The stream is a temporary
    // that closes at the end of its statement, so the text is written out before a service reads
    // it.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Call this after the Write calls: the service reads the configuration and the language's files
  // while it is constructed.
  LanguageService Make(const std::string& device) { return LanguageService(root.string(), device); }
  fs::path root;
};

TEST_F(LocalizationFixture, DeviceLanguageChoosesAmongConfiguredLanguages) {
  // The table walks the order of choice: the device's language if it is configured, else the
  // default, else English. Korean gives German where that is the default and English where there
  // is none; a configuration that does not parse gives English even for a French device.
  struct Case {
    const char* config;
    const char* device;
    const char* expected;
  } cases[] = {
      {R"({"Default":"German","a":"French"})", "French", "French"},
      {R"({"Default":"German","a":"French"})", "Korean", "German"},    // not shipped: the default
      {R"({"a":"French"})", "Korean", "English"},                      // no default: English
      {R"({"a":"Chinese","b":"Traditional"})", "Traditional", "Traditional"},
      {R"({"a":"Chinese","b":"Traditional"})", "Chinese", "Chinese"},
      {R"(not json)", "French", "English"},
  };
  for (const Case& c : cases) {
    Write("LocalizationConfig.json", c.config);
    // All five folders exist in every case, so only the configuration can decide. Each file holds
    // its own language's name, so the lookup below shows which folder was read.
    for (const char* lang : {"English", "German", "French", "Chinese", "Traditional"})
      Write(std::string("Localization/") + lang + "/UI.json", std::string(R"({"Name":")") + lang + "\"}");
    LanguageService s = Make(c.device);
    EXPECT_EQ(s.Language().Name, c.expected) << c.config << " / " << c.device;
    EXPECT_EQ(s.GetTextFromFile("UI", "Name"), c.expected) << "the folder of the chosen language is read";
  }
}

TEST_F(LocalizationFixture, SameKeyInTwoFilesKeepsEachFilesTextAndTheFirstForGetStringByKey) {
  Write("LocalizationConfig.json", R"({"Default":"English"})");
  Write("Localization/English/Help.json", R"({"Shared":"from help","Only":"h"})");
  Write("Localization/English/UI.json", R"({"Shared":"from ui"})");
  // Taken before the service is made, because the duplicate is reported during loading.
  const int warnings = engine::Log::Count(engine::LogLevel::Warning);
  LanguageService s = Make("English");
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings + 1);
  EXPECT_NE(engine::Log::LastMessage().find("Duplicate string : UI : Shared"), std::string::npos);
  EXPECT_EQ(s.GetTextFromFile("UI", "Shared"), "from ui");
  EXPECT_EQ(s.GetTextFromFile("Help", "Shared"), "from help");
  // The lookup without a file name keeps the text loaded first. Help is loaded before UI, so the
  // warning names UI as the duplicate and this answer comes from Help.
  EXPECT_EQ(s.GetStringByKey("Shared", "x"), "from help");
  // A directory listing has no guaranteed order, so this order must come from the service; it also
  // decides which file wins a shared key.
  EXPECT_EQ(s.FileName, (std::vector<std::string>{"Help", "UI"}));
}

TEST_F(LocalizationFixture, MissingFileKeyOrFolderAnswersTheFallbackWithAWarning) {
  // The second entry configures a language that has no folder on disk, for the switch further
  // down.
  Write("LocalizationConfig.json", R"({"Default":"English","x":"Empty"})");
  Write("Localization/English/UI.json", R"({"A":"a"})");
  LanguageService s = Make("English");
  struct Case {
    const char* file;
    const char* key;
    const char* message;
  } cases[] = {{"Nope", "A", "Localization File Not Found : Nope"}, {"UI", "B", "Localization Key Not Found : B"}};
  for (const Case& c : cases) {
    const int warnings = engine::Log::Count(engine::LogLevel::Warning);
    // The empty braces pass no arguments, which differs from leaving them out: the two-argument
    // form supplies one empty string.
    EXPECT_EQ(s.GetTextFromFile(c.file, c.key, "fallback", {}), "fallback");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings + 1);
    EXPECT_NE(engine::Log::LastMessage().find(c.message), std::string::npos);
  }
  EXPECT_EQ(s.GetStringByKey("B", "fb"), "fb");
  // A configured language without files: every lookup falls back.
  const int errors = engine::Log::Count(engine::LogLevel::Error);
  // The language is configured, so it is accepted, but its folder is missing: one error is logged
  // and the English texts are dropped, so even key A now gives the fallback.
  s.SetLanguage({"Empty"});
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), errors + 1);
  EXPECT_EQ(s.GetTextFromFile("UI", "A", "fb", {}), "fb");
  // A language that is not configured is replaced by English.
  s.SetLanguage({"Klingon"});
  // Only the last message is looked at, so the complaint must not be followed by another one,
  // although the service also loads English here.
  EXPECT_NE(engine::Log::LastMessage().find("Invalid Language Klingon"), std::string::npos);
  EXPECT_EQ(s.Language().Name, "English");
  EXPECT_EQ(s.GetTextFromFile("UI", "A"), "a");
}

TEST_F(LocalizationFixture, MalformedFileIsSkippedAndTheOthersStillLoad) {
  Write("LocalizationConfig.json", R"({"Default":"English"})");
  Write("Localization/English/Broken.json", R"({"A": )");
  // This one parses, but its top level is a list and not an object, so it is skipped like the
  // broken one and only UI is kept.
  Write("Localization/English/List.json", R"(["not", "an object"])");
  Write("Localization/English/UI.json", R"({"A":"a","N":5})");
  LanguageService s = Make("English");
  EXPECT_EQ(s.FileName, (std::vector<std::string>{"UI"}));
  EXPECT_EQ(s.GetTextFromFile("UI", "A"), "a");
  // The value is the number 5, not a string, so the lookup answers the fallback and not "5".
  EXPECT_EQ(s.GetTextFromFile("UI", "N", "fb", {}), "fb");
}

TEST_F(LocalizationFixture, PlaceholdersAndTheTwoArgumentLookup) {
  Write("LocalizationConfig.json", R"({"Default":"English"})");
  Write("Localization/English/UI.json", R"({"Only":"{0}","Hint":"Hint {0} of {1}","Brace":"{{x}} {0}"})");
  LanguageService s = Make("English");
  // The single empty argument replaces the placeholder with nothing; with no arguments, as in the
  // next check, the stored pattern comes back untouched.
  EXPECT_EQ(s.GetTextFromFile("UI", "Only"), "");  // one empty argument
  EXPECT_EQ(s.GetTextFromFile("UI", "Only", "", {}), "{0}");
  EXPECT_EQ(s.GetTextFromFile("UI", "Hint", "", {"2", "7"}), "Hint 2 of 7");
  // One argument for two placeholders leaves the whole pattern alone; {0} is not filled in either.
  EXPECT_EQ(s.GetTextFromFile("UI", "Hint", "", {"2"}), "Hint {0} of {1}");  // too few: as stored
  // Doubled braces stand for single ones, so {{x}} becomes {x} while {0} takes the argument.
  EXPECT_EQ(s.GetTextFromFile("UI", "Brace", "", {"y"}), "{x} y");
}

TEST(LanguageFormat, Cases) {
  // Placeholders go by number, so they may be swapped or repeated. Braces without a number or
  // without an end are copied as they are, and doubled braces shrink to one even when there are no
  // arguments.
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {"{1}/{0}", {"a", "b"}, "b/a"},
      {"{0}{0}", {"x"}, "xx"},
      {"no placeholders", {"x"}, "no placeholders"},
      {"{a}", {"x"}, "{a}"},
      {"{}", {"x"}, "{}"},
      {"open {0", {"x"}, "open {0"},
      {"}} and {{", {}, "} and {"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageService::Format(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(DeviceLanguage, EngineNamesMapToFolderNames) {
  struct Case {
    const char* system;
    const char* folder;
  } cases[] = {{"ChineseSimplified", "Chinese"}, {"ChineseTraditional", "Traditional"}, {"German", "German"},
               {"Unknown", "Unknown"}, {"", "Unknown"}};
  for (const Case& c : cases) EXPECT_EQ(shell::DeviceLanguage::FromSystemName(c.system), c.folder);
  std::string system = "French";
  // The provider captures the local by reference, so the assignments below change what the system
  // reports.
  shell::DeviceLanguage::SetSystemLanguageProvider([&] { return system; });
  EXPECT_EQ(shell::DeviceLanguage::Language(), "French");
  system = "German";  // other names are read once
  EXPECT_EQ(shell::DeviceLanguage::Language(), "French");
  system = "ChineseTraditional";  // the Chinese forms are read on every call
  EXPECT_EQ(shell::DeviceLanguage::Language(), "Traditional");
  // The provider is static and refers to a local of this test, so it has to be cleared before that
  // local goes away.
  shell::DeviceLanguage::SetSystemLanguageProvider({});
}

TEST(TextFontHelper, OnlyMuseoSansStyleTakesMuseoSans) {
  using shell::TextStyle;
  for (TextStyle s : {TextStyle::DefaultFont, TextStyle::Title, TextStyle::Normal, TextStyle::Arialbd}) {
    EXPECT_EQ(shell::TextFontHelper::FontKey(s), "Fonts/arialbd");
    EXPECT_EQ(shell::TextFontHelper::FontResource(s), "Fonts/arialbd");
  }
  EXPECT_EQ(shell::TextFontHelper::FontKey(TextStyle::MuseoSans700), "Fonts/MuseoSans700");
  // The key and the resource path differ for this style by an underscore, so one cannot stand in
  // for the other.
  EXPECT_EQ(shell::TextFontHelper::FontResource(TextStyle::MuseoSans700), "Fonts/MuseoSans_700");
}

// The packaged language files: every language says everything English says,
// with the same placeholders, and the configuration names existing folders.
TEST(PackagedLanguages, EveryLanguageIsCompleteWithTheSamePlaceholders) {
  const fs::path source = fs::path(QUENBY_SOURCE_DIR) / "assets";
  const auto config = nlohmann::json::parse(std::ifstream(source / "LocalizationConfig.json"));
  // English is put in by hand because the service falls back to it even when the configuration
  // does not name it. The set also drops a language listed twice, such as one that is the default
  // too.
  std::set<std::string> languages{"English"};
  for (const auto& [name, value] : config.items()) languages.insert(value.get<std::string>());
  for (const char* required : {"Chinese", "Traditional", "German", "French", "Spanish", "Portuguese", "Russian",
                               "Japanese"})
    EXPECT_TRUE(languages.count(required)) << required;
  const std::regex placeholder(R"(\{\d+\})");
  // A multiset ignores order but keeps counts: a translation may turn "{0} of {1}" into "{1}:
  // {0}", but it may not drop or repeat a number.
  auto placeholders = [&](const std::string& s) {
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder); it != std::sregex_iterator(); ++it)
      out.insert(it->str());
    return out;
  };
  for (const char* group : {"UI", "Help"}) {
    const auto english =
        nlohmann::json::parse(std::ifstream(source / "Localization" / "English" / (std::string(group) + ".json")));
    // An almost empty English file would let the loops below pass with nothing compared.
    ASSERT_GT(english.size(), 5u);
    for (const std::string& lang : languages) {
      const fs::path file = source / "Localization" / lang / (std::string(group) + ".json");
      ASSERT_TRUE(fs::exists(file)) << file;
      const auto doc = nlohmann::json::parse(std::ifstream(file));
      for (const auto& [key, text] : english.items()) {
        // This has to stop the test: reading a missing key with [] from a const nlohmann object is
        // undefined.
        ASSERT_TRUE(doc.contains(key)) << lang << " lacks " << group << " " << key;
        const std::string t = doc[key].get<std::string>();
        EXPECT_FALSE(t.empty()) << lang << " " << key;
        EXPECT_EQ(placeholders(t), placeholders(text.get<std::string>())) << lang << " " << key;
      }
      // All English keys were found above, so equal sizes rule out extra ones.
      EXPECT_EQ(doc.size(), english.size()) << lang << " has keys English lacks";
    }
  }
}

// The rules name the bar's buttons as the bar shows them, in every language.
TEST(PackagedLanguages, TheHelpNamesTheUndoAndHintButtonsByTheirCaptions) {
  const fs::path source = fs::path(QUENBY_SOURCE_DIR) / "assets";
  const auto config = nlohmann::json::parse(std::ifstream(source / "LocalizationConfig.json"));
  std::set<std::string> languages{"English"};
  for (const auto& [name, value] : config.items()) languages.insert(value.get<std::string>());
  for (const std::string& lang : languages) {
    const auto ui = nlohmann::json::parse(std::ifstream(source / "Localization" / lang / "UI.json"));
    const auto help = nlohmann::json::parse(std::ifstream(source / "Localization" / lang / "Help.json"));
    const std::string tools = help["Help.Tools"].get<std::string>();
    // The caption must appear in the help text letter for letter, case included, so renaming a
    // button in UI.json means changing Help.Tools in the same language.
    for (const char* key : {"Play.Undo", "Play.Hint"})
      EXPECT_NE(tools.find(ui[key].get<std::string>()), std::string::npos) << lang << " " << key;
  }
}

// A missing key does not break the build; the lookup would only answer its fallback at run time.
// Reading English is enough, since the completeness test above carries every key over to the other
// languages.
TEST(PackagedLanguages, KeysThatTheProgramAsksForExist) {
  const auto ui = nlohmann::json::parse(
      std::ifstream(fs::path(QUENBY_SOURCE_DIR) / "assets" / "Localization" / "English" / "UI.json"));
  for (const char* key :
       {"UI.OK", "UI.TryAgain", "Alert.VegasAlert", "Alert.DailyNetFailAlert", "Alert.DailyDataErrorAlert",
        "Alert.EmptyDealCard", "Alert.ChangePlayMode", "Alert.DailyNetCheckTimeAlert", "Alert.NoVideoAlert",
        "Play.HintDesc", "Win.BestScore", "Win.BestTime", "Win.BestMoves", "Win.New", "Win.And", "Win.DailyChallenge",
        "GameOver.Replay", "GameOver.PlayAdReplay", "UI.Play", "DailyChallenge.DateShow",
        "DailyChallenge.TodayComplete", "DailyChallenge.TodayNotComplete", "DailyChallenge.Tip",
        "DailyChallenge.Tip1", "DailyChallenge.Tip2", "MonthPanel.Title", "MonthPanel.Cup1", "MonthPanel.Cup2",
        "MonthPanel.Cup3", "MonthPanel.CupFinish", "MonthPanel.CupNotFinish0", "MonthPanel.CupNotFinish1",
        "MonthPanel.DoingStatus0", "MonthPanel.DoingStatus1"})
    EXPECT_TRUE(ui.contains(key)) << key;
  // The month keys end in a plain number without a leading zero, from Month1 to Month12.
  for (int m = 1; m <= 12; ++m) {
    EXPECT_TRUE(ui.contains("DailyChallenge.Month" + std::to_string(m)));
    EXPECT_TRUE(ui.contains("DailyChallenge.DateMonth" + std::to_string(m)));
  }
}

}  // namespace
