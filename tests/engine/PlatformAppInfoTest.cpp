#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one scope and puts the old values back.
class EnvScope {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name saves the old value. XDG_DATA_HOME is set three times in one
    // test, and the later calls must not replace the saved original with a test value.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // nullopt means the variable did not exist, so the destructor removes it instead of leaving
      // it empty.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~EnvScope() {
    for (auto& [name, value] : saved_)
      if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PlatformAppInfo, DataFolderFollowsXdgThenHomeThenOverride) {
  EnvScope env;
  env.Set("HOME", "/home/tester");
  env.Set("XDG_DATA_HOME", "/xdg/data");
  EXPECT_EQ(AppInfo().DataFolder(), "/xdg/data/quenby");
  // A relative path is passed over, and the folder falls back to the one under HOME, just as when
  // the variable is unset.
  env.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(AppInfo().DataFolder(), "/home/tester/.local/share/quenby");
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(AppInfo().DataFolder(), "/home/tester/.local/share/quenby");
  // A folder given to the constructor is used as it is, with no "quenby" added.
  EXPECT_EQ(AppInfo("/tmp/elsewhere").DataFolder(), "/tmp/elsewhere");
}

TEST(PlatformAppInfo, EnsureDataFolderCreatesOrReports) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  fs::path base = fs::temp_directory_path() / ("quenby-app-" + std::to_string(getpid()));
  fs::remove_all(base);
  AppInfo app((base / "a" / "b").string());
  EXPECT_TRUE(app.EnsureDataFolder());
  EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
  std::ofstream(base / "file") << "x";
  // A regular file already has this name, so no folder can be made there.
  app.SetDataFolder((base / "file").string());
  // The count is shared by the whole program, so the test looks for growth, not for a fixed
  // number.
  int errors = Log::Count(LogLevel::Error);
  EXPECT_FALSE(app.EnsureDataFolder());
  EXPECT_GT(Log::Count(LogLevel::Error), errors);
  fs::remove_all(base);
}

TEST(PlatformAppInfo, OnlyOurSchemesAreOpened) {
  AppInfo app("/tmp/unused");
  std::vector<std::string> opened;
  app.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // Schemes match in either case, and spaces in a mail address are accepted, but a line break is
  // refused even after https.
  const std::pair<std::string, bool> cases[] = {
      {"https://quenby.example/help", true},
      {"HTTP://quenby.example", true},
      {"mailto:help@quenby.example?subject=Quenby Support 2.0.3-Linux&body=", true},
      {"quenby-store:com.quenby.game", true},
      {"market://details?id=com.quenby.game", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://x.example/\nrm -rf", false},
      {"https:no-slashes", false},
      {"mailto:", false},
      {"", false},
      {"no scheme", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(app.OpenUrl(url), allowed) << url;
  EXPECT_EQ(opened.size(), 4u) << "refused addresses never reach the opener";
  // The refused addresses that follow the store link do not replace it as the last one opened.
  EXPECT_EQ(app.LastOpenedUrl(), "quenby-store:com.quenby.game");
}

TEST(PlatformAppInfo, QuitIsARequestTheLoopReads) {
  AppInfo app("/tmp/unused");
  EXPECT_FALSE(app.QuitRequested());
  app.RequestQuit();
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(app.TargetFrameRate(), 60);
  EXPECT_EQ(app.Version(), QUENBY_VERSION);
}

}  // namespace
}  // namespace engine
