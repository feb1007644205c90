// Offline, the daily button of the new-game panel answers with the alert
// DailyNetFail, and the alert's "Try again" really starts a new
// synchronisation of the trusted clock.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "LoopbackTimeServer.h"
#include "shell/panels/AlertPanel.h"

namespace dailytest {

TEST_F(DailyApp, OfflineDailyButtonAlertsAndTryAgainSynchronises) {
  TimeServer server;
  Boot();
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
  Wait(3);
  ASSERT_FALSE(Time()->TimeSync);
  ASSERT_TRUE(Ok(Run("openpanel Prefabs/NewGamePanel")));
  Wait(0.6f);
  ASSERT_TRUE(Ok(Run("click NewGamePanel 4")));
  Wait(0.5f);
  ASSERT_TRUE(Open("AlertPanel"));
  EXPECT_NE(Run("panels").find("Try again"), std::string::npos);
  EXPECT_FALSE(Open("DailyChallengePanel"));
  // The network comes back; "Try again" asks the sources again.
  SetTimeSources({server.Url("/good")}, "");
  events.clear();
  ASSERT_TRUE(Ok(Run("click AlertPanel 0")));
  Settle();
  Wait(0.2f);
  EXPECT_FALSE(Open("AlertPanel"));
  EXPECT_TRUE(Time()->TimeSync);
  EXPECT_EQ(server.Hits("/good"), 1);
  EXPECT_EQ(EventsNamed("TimeManager"), (std::vector<Event>{{"TimeManager", "BingTime", 0}}));
}

// The application root asks for a new synchronisation when the game resumes
// more than two minutes after it was paused, and not after a short pause.
TEST_F(DailyApp, ResumeAfterALongPauseSynchronisesAgain) {
  TimeServer server;
  SetTimeSources({server.Url("/good")}, "");
  Boot();
  ASSERT_TRUE(Time()->TimeSync);
  ASSERT_EQ(server.Hits("/good"), 1);
  ASSERT_TRUE(Ok(Run("pause")));
  ASSERT_TRUE(Ok(Run("resume")));
  Settle();
  Wait(0.2f);
  EXPECT_EQ(server.Hits("/good"), 1) << "a short pause keeps the trusted clock";
  ASSERT_TRUE(Ok(Run("pause")));
  // The pause began three minutes ago.
  const long long ticks = std::stoll(store_->GetString("GamePuaseTime"));
  store_->SetString("GamePuaseTime", std::to_string(ticks - 180LL * profile::DateTime::TicksPerSecond));
  ASSERT_TRUE(Ok(Run("resume")));
  Settle();
  Wait(0.2f);
  EXPECT_EQ(server.Hits("/good"), 2);
  EXPECT_TRUE(Time()->TimeSync);
}

}  // namespace dailytest
