/*
 * Runs the app-wide side of the game: start-up, daily counters, saving, sounds and the choice of
 * ads. Awake makes the node persistent and subscribes to the app's lifecycle; Start then loads
 * sounds, settles what the last run left open and goes to the main scene. Pausing and quitting
 * both go through DataSave, and resuming checks the day and the length of the absence. The state
 * lives in the shared profile objects, so most methods change those and leave the writing to a
 * later save.
 */
#include "shell/AppGameRoot.h"

#include <string>

#include "engine/app/AppLifecycle.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "game/NewGamePage.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/ExtensionFile.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"
#include "profile/Saturating.h"
#include "shell/PromoCalls.h"
#include "shell/TimeCalls.h"

namespace shell {

bool AppGameRoot::AmazonPlatform = false;
// The time checks here read the clock through this function, so replacing it moves them all.
std::function<profile::DateTime()> AppGameRoot::Now = [] { return profile::DateTime::Now(); };

namespace {
// Marks the child that carries the sound source.
class AudioSourceHolder : public engine::Component {};
}  // namespace

// Integer division, so 300 gives 3333 and anything above 1000000 gives 0. A time of zero or less
// earns no bonus and is never divided by.
int AppGameRoot::TimeBonus(int playTotalTime) { return playTotalTime > 0 ? 1000000 / playTotalTime : 0; }

bool AppGameRoot::CreditUncreditedWin(profile::GameData& data, profile::PlayerData& player) {
  if (data.state != profile::GameState::Win) return false;
  data.score = profile::SaturatingAdd(data.score, TimeBonus(data.playTotalTime));
  // RecordGameWon counts the win and the streak and updates the bests of
  // the variant GameData::cardMode (none for another mode).
  player.RecordGameWon(data.score);
  // Leaving the Win state is what keeps a win from being credited twice: a second call returns
  // false at the top.
  data.state = profile::GameState::LevelClear;
  return true;
}

void AppGameRoot::Awake() {
  instance_ = this;
  engine::World* w = GetWorld();
  if (!w) return;
  w->DontDestroyOnLoad(GetNode());
  if (auto* app = w->FindService<engine::AppInfo>()) app->SetTargetFrameRate(60);
  if (auto* life = w->FindService<engine::AppLifecycle>()) {
    // The handlers capture this, so the subscriptions are kept for OnDestroy to remove before the
    // object goes.
    pauseSub_ = life->OnPause.Subscribe([this] { OnApplicationPause(true); });
    resumeSub_ = life->OnResume.Subscribe([this] { OnApplicationPause(false); });
    quitSub_ = life->OnQuit.Subscribe([this] { OnApplicationQuit(); });
  }
}

void AppGameRoot::OnDestroy() {
  if (engine::World* w = GetWorld())
    if (auto* life = w->FindService<engine::AppLifecycle>()) {
      life->OnPause.Unsubscribe(pauseSub_);
      life->OnResume.Unsubscribe(resumeSub_);
      life->OnQuit.Unsubscribe(quitSub_);
    }
  // Cleared only if it still points here, so a root that has taken over in the meantime stays
  // registered.
  if (instance_.Get() == this) instance_ = {};
}

void AppGameRoot::Start() {
  engine::World* w = GetWorld();
  // 1. The sound source.
  if (engine::Node* audio = profile::ExtensionFile::AddChildObject(GetNode(), "AudioManager"))
    audio->AddComponent<AudioSourceHolder>();
  if (w) {
    SoundSource = w->FindService<engine::AudioService>();
    if (!SoundSource) SoundSource = w->EmplaceService<engine::AudioService>();
    LoadClips();
  }
  // 2. The daily reset.
  CheckNewDay();
  // 3. Launch counters (saved with the next DataSave).
  profile::SaturatingIncrement(profile::CommonSetting::Instance().LaunchCount);
  profile::SaturatingIncrement(profile::PlayerData::Instance().LaunchCountForQuenby);
  // 4. A game won but never credited (the program ended on the win panel).
  CreditUncreditedWin(profile::GameData::Instance(), profile::PlayerData::Instance());
  // 5. Analytics.
  PromoCalls::AnalyticsInit();
  PromoCalls::LogEvent("app_open");
  if (AmazonPlatform) PromoCalls::LogEvent("AmazonPlatform");
  // 6. The main scene.
  if (LoadMainScene && w) w->LoadScene(kMainScene);
}

void AppGameRoot::LoadClips() {
  auto* res = GetWorld()->FindService<engine::Resources>();
  if (!res || !SoundSource) return;
  for (const std::string& name : res->ListAudioClips())
    if (!SoundSource->HasClip(name)) SoundSource->LoadClip(name, res->AudioClipPath(name));
}

void AppGameRoot::PlayOneShot(const std::string& sound) {
  // The sound "button_click" is dropped even when sound is on.
  if (!profile::CommonSetting::Instance().IsSound || sound == "button_click") return;
  if (!SoundSource || !SoundSource->HasClip(sound)) return;
  SoundSource->PlayOneShot(sound);
}

void AppGameRoot::CheckNewDay() {
  auto& player = profile::PlayerData::Instance();
  const profile::DateTime now = Now();
  // Measures a full 24 hours since the stored time and not a change of date: opened at 23:00, the
  // counters stay at 01:00 and reset from 23:00 on.
  if (now.Ticks() - player.OpenDateTime.Ticks() >= profile::DateTime::TicksPerDay) {
    player.VideoPlayCount = 0;
    player.VideoRewardPlayCount = 0;
    player.OpenDateTime = now;
    player.SaveData();
  }
}

void AppGameRoot::DataSave() {
  profile::PlayerData::Instance().SaveData();
  auto& data = profile::GameData::Instance();
  if (game::NewGamePage* page = game::NewGamePage::Instance()) {
    // Settling comes before the state is read, since it may still change what has to be saved.
    page->SettleBeforeSave();
    if (data.state == profile::GameState::Playing) {
      data.IsContinue = true;
      page->GameDataSave();
    } else if (data.state == profile::GameState::Win) {
      data.IsContinue = false;
      page->GameDataSave();
    }
  }
  // Stored after the page has put its state into the data; the flush comes last so that it covers
  // all three profile objects.
  data.SaveData();
  profile::CommonSetting::Instance().SaveData();
  profile::ProfileStorage::Store().Flush();
}

void AppGameRoot::OnApplicationPause(bool paused) {
  auto& store = profile::ProfileStorage::Store();
  if (paused) {
    DataSave();
    // Written after the save and flushed separately, so the time is stored even if the app does
    // not come back from the pause.
    store.SetString(kPauseTimeKey, std::to_string(Now().Ticks()));
    store.Flush();
    return;
  }
  CheckNewDay();
  if (!store.HasKey(kPauseTimeKey) || !TimeCalls::Exists()) return;
  const std::string text = store.GetString(kPauseTimeKey);
  long long ticks = 0;
  try {
    size_t used = 0;
    ticks = std::stoll(text, &used);
    // stoll accepts a number followed by other text, so "123x" is turned away here and handled
    // like any unreadable value.
    if (used != text.size()) throw std::invalid_argument("trailing characters");
  } catch (const std::exception&) {
    engine::Log::Warning("AppGameRoot: unreadable " + std::string(kPauseTimeKey) + " '" + text + "'");
    return;
  }
  const long long twoMinutes = 120LL * profile::DateTime::TicksPerSecond;
  // The sync starts only after more than 120 seconds away; exactly two minutes is not enough.
  if (Now().Ticks() > ticks + twoMinutes) TimeCalls::StartTimeSync();
}

void AppGameRoot::OnApplicationQuit() { DataSave(); }

bool AppGameRoot::PlayFreeCoinVideo() {
  auto& player = profile::PlayerData::Instance();
  if (player.VideoRewardPlayCount <= profile::AppConfig::VideoRewardPlayCount && PromoCalls::IsVideoAdAvailable()) {
    // A video that fails to start gives no coin and uses up no play, and the reward ad below is
    // not tried in its place.
    if (!PromoCalls::PlayVideoAd()) {
      GetFreeCoin = false;
      return false;
    }
    profile::SaturatingIncrement(player.VideoRewardPlayCount);
    GetFreeCoin = true;
    return true;
  }
  GetFreeCoin = PromoCalls::ShowRewardAdVideo();
  return GetFreeCoin;
}

bool AppGameRoot::ShowWinAd() {
  if (profile::PlayerData::Instance().GetPlayGameCount() > profile::AppConfig::NoAdsGameCount)
    return PromoCalls::RefreshFullAd(1);
  // Without a Random service the roll stays at 99 and no ad is shown. Otherwise the values 0 to 39
  // out of 100 ask for one, a chance of 40 percent.
  int roll = 99;
  if (engine::World* w = GetWorld())
    if (auto* rng = w->FindService<engine::Random>()) roll = rng->Range(0, 100);
  if (roll < 40) return PromoCalls::RefreshFullAd(1);
  return false;
}

}  // namespace shell
