/*
 * Checks how named handlers on a stack share the back key: a press goes to the newest entry and
 * travels down only while handlers answer true. The fixture builds a world with a pointer service
 * and one manager component, and its recording handlers append their key to one list, so a test
 * reads the route of a press from that list. Presses come through the input service or straight
 * through OnBackKey. The ad hooks are reached through a static call and outlive the test's world,
 * so they are cleared after each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "shell/PromoCalls.h"
#include "shell/popup/BackKeyManager.h"

namespace {

using shell::BackKeyManager;

class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = world.EmplaceService<engine::PointerInput>(world);
    keys = world.CreateNode("BackKeyManager")->AddComponent<BackKeyManager>();
  }
  void TearDown() override { shell::PromoCalls::Wire() = {}; }
  // A handler that records its key and answers `passOn`.
  shell::BackKeyPressed Recorder(bool passOn = false) {
    // The list is declared after the world and so destroyed before it; no handler may run while
    // the world is being torn down.
    return [this, passOn](const std::string& key) {
      calls.push_back(key);
      return passOn;
    };
  }
  engine::World world;
  engine::PointerInput* input = nullptr;
  BackKeyManager* keys = nullptr;
  std::vector<std::string> calls;
};

TEST_F(BackKeyTest, PressesReachOnlyTheTopHandlerInStackOrder) {
  keys->Register("NewGamePage", Recorder());
  keys->Register("SettingPanel", Recorder());
  keys->Register("RulesPanel", Recorder());
  input->Back();
  // Each handler answers false, so a press adds one key, and taking off the top entry exposes the
  // next one down.
  keys->UnRegister("RulesPanel");
  input->Back();
  keys->UnRegister("SettingPanel");
  input->Back();
  EXPECT_EQ(calls, (std::vector<std::string>{"RulesPanel", "SettingPanel", "NewGamePage"}));
}

TEST_F(BackKeyTest, HandlerAnsweringTruePassesThePressDown) {
  keys->Register("Bottom", Recorder(false));
  keys->Register("Middle", Recorder(true));
  keys->Register("Top", Recorder(true));
  keys->OnBackKey();
  EXPECT_EQ(calls, (std::vector<std::string>{"Top", "Middle", "Bottom"}));
}

TEST_F(BackKeyTest, EmptyKeysGetNumberedDefaultNames) {
  EXPECT_EQ(keys->Register("", Recorder()), "DefaultName0");
  EXPECT_EQ(keys->Register("", Recorder()), "DefaultName1");
  // The counter holds the next number to hand out, so two unnamed registrations leave it at 2.
  EXPECT_EQ(keys->panelindex, 2);
  EXPECT_EQ(keys->Keys(), (std::vector<std::string>{"DefaultName0", "DefaultName1"}));
}

TEST_F(BackKeyTest, SecondRegistrationOfAKeyIsRefusedAndTheFirstStays) {
  int first = 0, second = 0;
  keys->Register("AlertPanel", [&](const std::string&) { ++first; return false; });
  // The log count is static, so the check compares with a count taken just before the refused
  // call, not with zero.
  const int errors = engine::Log::Count(engine::LogLevel::Error);
  EXPECT_EQ(keys->Register("AlertPanel", [&](const std::string&) { ++second; return false; }), "");
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), errors + 1);
  EXPECT_EQ(engine::Log::LastMessage().find("AlertPanel") != std::string::npos, true);
  keys->OnBackKey();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(keys->Stack.size(), 1u);
}

TEST_F(BackKeyTest, UnregisteringALowerKeyKeepsTheEntriesAbove) {
  keys->Register("A", Recorder());
  keys->Register("B", Recorder());
  keys->Register("C", Recorder());
  keys->UnRegister("B");
  keys->UnRegister("missing");
  keys->UnRegister("");
  EXPECT_EQ(keys->Keys(), (std::vector<std::string>{"A", "C"}));
  keys->OnBackKey();
  EXPECT_EQ(calls, (std::vector<std::string>{"C"}));
}

TEST_F(BackKeyTest, TopEntrySetsTheTimeScaleAndAnEmptyStackLeavesIt) {
  keys->Register("Slow", Recorder(), 0.5f);
  EXPECT_FLOAT_EQ(world.GetClock().TimeScale(), 0.5f);
  keys->Register("Paused", Recorder(), 0.f);
  EXPECT_FLOAT_EQ(world.GetClock().TimeScale(), 0.f);
  keys->UnRegister("Paused");
  EXPECT_FLOAT_EQ(world.GetClock().TimeScale(), 0.5f);
  // No entry is left to supply a scale, so the clock keeps the last one, 0.5.
  keys->UnRegister("Slow");
  EXPECT_FLOAT_EQ(world.GetClock().TimeScale(), 0.5f);
}

TEST_F(BackKeyTest, FullScreenAdOrDisabledKeySwallowsPresses) {
  keys->Register("Panel", Recorder());
  int adBacks = 0;
  shell::PromoCalls::Wire().isFullScreenAdShowing = [] { return true; };
  shell::PromoCalls::Wire().fullScreenAdBackKey = [&] { ++adBacks; };
  keys->OnBackKey();
  EXPECT_EQ(adBacks, 1);
  // With the hooks cleared, only BackKeyEnable can hold back the next press.
  shell::PromoCalls::Wire() = {};
  keys->BackKeyEnable = false;
  keys->OnBackKey();
  EXPECT_TRUE(calls.empty());
  keys->BackKeyEnable = true;
  keys->OnBackKey();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BackKeyTest, HandlerMayUnregisterItselfWhileRunning) {
  keys->Register("Under", Recorder());
  keys->Register("Self", [&](const std::string& k) {
    // The entry goes away while its own handler is still running, and the true answer must still
    // carry the press on to Under.
    keys->UnRegister(k);
    return true;
  });
  keys->OnBackKey();
  EXPECT_EQ(keys->Keys(), (std::vector<std::string>{"Under"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"Under"}));
}

}  // namespace
