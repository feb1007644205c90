/*
 * Shows a coin number that runs after the balance kept in CommonSetting. AddCoinDelay changes the
 * balance at once and sets only the wait; Update notices the difference, lets delayTime run out,
 * then moves currentCoin with Step and rewrites the text until both are equal.
 */
#include "shell/results/UserCoinElement.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "profile/CommonSetting.h"

namespace shell {

namespace {

// "1234567.891" -> "1,234,567.891"
std::string Group(const std::string& fixed) {
  const size_t dot = fixed.find('.');
  std::string whole = fixed.substr(0, dot), frac = dot == std::string::npos ? "" : fixed.substr(dot);
  bool negative = !whole.empty() && whole[0] == '-';
  if (negative) whole.erase(0, 1);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    // Counts the digits still to come: in "1234567" the commas fall before i = 1 (6 left) and i =
    // 4 (3 left), never before the first digit.
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return (negative ? "-" : "") + out + frac;
}

std::string Fixed(float value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
  return Group(buf);
}

}  // namespace

std::string UserCoinElement::FormatCoins(int64_t coins) {
  if (coins < 1000000) return std::to_string(coins);
  if (coins >= 1000000000) return Fixed(static_cast<float>(coins) / 1e9f, 3) + "B";
  const float millions = static_cast<float>(coins) / 1e6f;
  if (coins % 1000000 == 0) return Fixed(millions, 0) + "M";
  return Fixed(millions, 2) + "M";
}

int64_t UserCoinElement::Step(int64_t current, int64_t balance) {
  const int64_t d = balance - current;
  // Integer division drops the remainder, so a fifth of a difference below 5 would be 0 and the
  // counter would stop short; from 10 on the step is at least 2.
  if (d > 9 || d < -9) return current + d / 5;
  if (d > 0) return current + 1;
  if (d < 0) return current - 1;
  return current;
}

void UserCoinElement::Awake() {
  SceneSingleton::Awake();
  currentCoin = profile::CommonSetting::Instance().Coin;
  RefreshText();
}

void UserCoinElement::AddCoinDelay(float delay, int coin) {
  profile::CommonSetting::Instance().Coin += coin;
  delayTime = delay;
}

void UserCoinElement::Update() {
  const int64_t balance = profile::CommonSetting::Instance().Coin;
  if (currentCoin == balance) return;
  delayTime -= GetWorld() ? GetWorld()->GetClock().DeltaTime() : 0.f;
  if (delayTime > 0) return;
  currentCoin = Step(currentCoin, balance);
  RefreshText();
}

void UserCoinElement::RefreshText() {
  if (CoinText) CoinText->SetText(FormatCoins(currentCoin));
}

}  // namespace shell
