#pragma once
// The application's one persistent root object. It owns the sound source,
// does the start-up bookkeeping (daily reset, launch counters, crediting a won
// game left uncredited, analytics) and loads the main scene; it saves every
// stored record when the application pauses or quits and re-checks the day and
// the trusted clock when it resumes.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "profile/DateTime.h"

namespace engine {
class AudioService;
}
namespace profile {
class GameData;
class PlayerData;
}  // namespace profile

namespace shell {

class AppGameRoot : public engine::Component {
 public:
  static AppGameRoot* Instance() { return instance_.Get(); }
  static bool AmazonPlatform;
  static constexpr const char* kMainScene = "NewMain";
  static constexpr const char* kPauseTimeKey = "GamePuaseTime";

  // The local time the root uses (tests replace it).
  static std::function<profile::DateTime()> Now;

  void PlayOneShot(const std::string& sound);
  void CheckNewDay();
  void DataSave();
  bool PlayFreeCoinVideo();
  bool ShowWinAd();
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  // The score bonus for finishing in `playTotalTime` seconds (none for 0).
  static int TimeBonus(int playTotalTime);
  // Credits a saved game in state Win: bonus, won and streak counts, bests,
  // then LevelClear so it is never counted twice. False when it was not won.
  static bool CreditUncreditedWin(profile::GameData& data, profile::PlayerData& player);

  engine::AudioService* SoundSource = nullptr;
  bool GetFreeCoin = false;
  // Whether the start-up loads the main scene (tests of the bookkeeping say no).
  bool LoadMainScene = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadClips();
  static inline engine::Weak<AppGameRoot> instance_;
  int pauseSub_ = 0, resumeSub_ = 0, quitSub_ = 0;
};

}  // namespace shell
