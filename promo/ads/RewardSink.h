#pragma once
// Where a watched rewarded video pays: the "a coin video is pending" flag
// (AppGameRoot.GetFreeCoin, owned by the shell, which installs its own flag
// here) and the 50-coin payment into the coin balance.
#include <functional>

namespace promo {

class CoinRewardFlag {
 public:
  virtual ~CoinRewardFlag() = default;
  virtual bool GetFreeCoin() const = 0;
  virtual void SetGetFreeCoin(bool on) = 0;
};

// A flag of its own, for a build without the shell and for tests.
class LocalCoinRewardFlag : public CoinRewardFlag {
 public:
  bool GetFreeCoin() const override { return on_; }
  void SetGetFreeCoin(bool on) override { on_ = on; }

 private:
  bool on_ = false;
};

// A flag kept elsewhere, reached through two functions.
class FunctionCoinRewardFlag : public CoinRewardFlag {
 public:
  FunctionCoinRewardFlag(std::function<bool()> get, std::function<void(bool)> set)
      : get_(std::move(get)), set_(std::move(set)) {}
  bool GetFreeCoin() const override { return get_ && get_(); }
  void SetGetFreeCoin(bool on) override {
    if (set_) set_(on);
  }

 private:
  std::function<bool()> get_;
  std::function<void(bool)> set_;
};

// Pays AppConfig::VideoCoin into CommonSetting.Coin when the flag is set, then
// clears the flag and stores the setting record; true when it paid.
bool PayVideoReward(CoinRewardFlag* flag);

}  // namespace promo
