#pragma once
// The game booted with a trusted date from a loopback time server (the device
// clock says something else), past the welcome panel, with helpers to open
// the calendar as a player does and to read its state.
#include <string>

#include <nlohmann/json.hpp>

#include "DailyFixture.h"
#include "LoopbackTimeServer.h"

namespace dailytest {

class CalendarApp : public DailyApp {
 protected:
  // `httpDate`: the server's date, e.g. "Sat, 01 Mar 2031 09:00:00 GMT".
  void BootOn(const std::string& httpDate) {
    server.date = httpDate;
    SetTimeSources({server.Url("/good")}, "");
    Boot();
    ASSERT_TRUE(Time()->TimeSync);
    ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
    Wait(3);
  }
  // The new-game panel's daily button.
  void OpenCalendar() {
    ASSERT_TRUE(Ok(Run("openpanel Prefabs/NewGamePanel")));
    Wait(0.6f);
    const std::string answer = Run("click NewGamePanel 4");
    ASSERT_TRUE(Ok(answer)) << answer;
    Wait(0.5f);
    ASSERT_TRUE(Open("DailyChallengePanel"));
  }
  void Click(int index) {
    const std::string answer = Run("click DailyChallengePanel " + std::to_string(index));
    ASSERT_TRUE(Ok(answer)) << answer;
    Wait(0.2f);
  }
  nlohmann::json State() { return nlohmann::json::parse(Run("state")); }
  nlohmann::json Calendar() { return State()["daily"]["calendar"]; }
  nlohmann::json Cell(int day) {
    const nlohmann::json cal = Calendar();
    for (const auto& c : cal["cells"])
      if (c["day"] == day) return c;
    return {};
  }
  std::string AlertText() {
    const nlohmann::json state = State();
    for (const auto& p : state["panels"])
      if (p["name"] == "AlertPanel") {
        std::string all;
        for (const auto& t : p["texts"]) all += t.get<std::string>() + "|";
        return all;
      }
    return "";
  }
  static profile::DateTime Day(int y, int m, int d) { return profile::DateTime::FromParts(y, m, d); }

  TimeServer server;
};

}  // namespace dailytest
