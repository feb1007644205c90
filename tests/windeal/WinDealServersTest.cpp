// Deal server addresses: base addresses from the build settings become the
// "data{0}/{1}" formats, relative paths land in the resources folder.
#include <gtest/gtest.h>

#include "engine/platform/BuildSettings.h"
#include "game/windeal/WinDealServers.h"
#include "profile/AppConfig.h"

namespace game::test {
namespace {

struct BaseCase {
  std::string base;
  std::string root;
  std::string format;
};

TEST(WinDealServers, BaseAddressesBecomeFormats) {
  // The rows pin the edge cases: an empty base stays empty, a missing final slash is added, and a
  // base that already holds both placeholders keeps its own ending. Relative bases resolve against
  // root, so "../content" under /opt/quenby/resources climbs to /opt/quenby/content; an absolute
  // path ignores root, and its space becomes %20.
  const BaseCase cases[] = {
      {"", "/res", ""},
      {"https://deals.example/quenby/", "/res", "https://deals.example/quenby/data{0}/{1}"},
      {"https://deals.example/quenby", "/res", "https://deals.example/quenby/data{0}/{1}"},
      {"file:///srv/deals/", "/res", "file:///srv/deals/data{0}/{1}"},
      {"http://h/x/data{0}/{1}.txt", "/res", "http://h/x/data{0}/{1}.txt"},
      {"content/", "/opt/quenby/resources", "file:///opt/quenby/resources/content/data{0}/{1}"},
      {"../content", "/opt/quenby/resources", "file:///opt/quenby/content/data{0}/{1}"},
      {"/srv/my deals", "/res", "file:///srv/my%20deals/data{0}/{1}"},
  };
  // All rows fail on this same line, so the streamed base tells which one broke.
  for (const BaseCase& c : cases) EXPECT_EQ(DealUrlFormatFromBase(c.base, c.root), c.format) << c.base;
}

TEST(WinDealServers, FormatsTakeTheServerVariantAndIndex) {
  // The variant is not the index itself: 4 is expected to give 3, and 3 to give 0.
  EXPECT_EQ(FormatDealUrl("https://h/data{0}/{1}", ServerVariantOf(4), 64), "https://h/data3/64");
  EXPECT_EQ(FormatDealUrl("https://h/data{0}/{1}", ServerVariantOf(2), 0), "https://h/data2/0");
  EXPECT_EQ(FormatDealUrl("", 1, 5), "");
  EXPECT_EQ(ServerVariantOf(1), 1);
  EXPECT_EQ(ServerVariantOf(3), 0);
}

TEST(WinDealServers, SettingsFillTheRemoteAddressesOnly) {
  auto remote = profile::AppConfig::Remote();
  // The remote settings outlive this test, so a copy is kept for the last line to put back. The
  // EXPECT checks carry on after a failure; an ASSERT would return early and skip that.
  const auto saved = remote;
  // A marker outside the deal addresses, to show that applying them leaves other fields alone.
  remote.TimeServer = "https://time.example/time";
  profile::AppConfig::SetRemote(remote);

  engine::BuildSettings settings;
  settings.Set(engine::BuildSettings::kDealServer, "content/");
  settings.Set(engine::BuildSettings::kDealServerBackup, "https://mirror.example/d/");
  ApplyDealServerSettings(settings, "/r");
  EXPECT_EQ(profile::AppConfig::Remote().WinDealServerLoadUrl[0], "file:///r/content/data{0}/{1}");
  EXPECT_EQ(profile::AppConfig::Remote().WinDealServerLoadUrl[1], "https://mirror.example/d/data{0}/{1}");
  EXPECT_EQ(profile::AppConfig::Remote().TimeServer, "https://time.example/time");
  profile::AppConfig::SetRemote(saved);
}

}  // namespace
}  // namespace game::test
