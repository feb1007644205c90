#pragma once
// The coin counter: it shows a value that runs towards the real balance one
// step a frame (a fifth of the difference while it is above 9, then by ones),
// starting after a delay.
#include <cstdint>
#include <string>

#include "profile/SceneSingleton.h"

namespace engine {
class Text;
}

namespace shell {

class UserCoinElement : public profile::SceneSingleton<UserCoinElement> {
 public:
  // Adds `coin` to the balance now; the counter starts moving after `delay`.
  void AddCoinDelay(float delay, int coin);
  // One counting step towards `balance`.
  static int64_t Step(int64_t current, int64_t balance);
  // The counter text: plain below a million, then "2.50M" / "3M", from a
  // billion "1.235B" (digits grouped with ",").
  static std::string FormatCoins(int64_t coins);

  engine::Text* CoinText = nullptr;
  int64_t currentCoin = 0;
  float delayTime = 0;

  void Awake() override;
  void Start() override { RefreshText(); }
  void Update() override;

 private:
  void RefreshText();
};

}  // namespace shell
