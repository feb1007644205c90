#pragma once
// A provider that does what the test says: ads load, fail, open, reward and
// close on command, or load at once when `autoLoad` is set.
#include <memory>
#include <string>
#include <vector>

#include "promo/ads/AdProvider.h"
#include "promo/ads/VideoNetwork.h"

namespace promo::testing {

class ScriptedAd : public Ad {
 public:
  using Ad::Ad;
  bool autoLoad = false;
  int loads = 0, shows = 0, hides = 0;
  bool loaded = false, shown = false, visible = false;
  NativeAdContent content;

  void Load() override {
    ++loads;
    // The loaded event then fires before Load() returns, so a listener has to be attached before
    // the call.
    if (autoLoad) FinishLoad();
  }
  bool IsLoaded() const override { return loaded; }
  // `shown` is never cleared, so a full-screen ad can be shown once; a banner leaves it false and
  // can come back after Hide().
  bool CanShow() const override { return loaded && !shown && !IsDestroyed(); }
  void Show() override {
    ++shows;
    if (Format() == AdFormat::Banner) {
      visible = true;
      return;
    }
    shown = true;
    RaiseOpened();
  }
  void Hide() override {
    ++hides;
    visible = false;
  }
  const NativeAdContent* Native() const override { return Format() == AdFormat::Native && loaded ? &content : nullptr; }

  void FinishLoad() {
    loaded = true;
    RaiseLoaded();
  }
  void FailLoad(const std::string& m = "no fill") { RaiseFailedToLoad(m); }
  void FailShow(const std::string& m = "show failed") { RaiseFailedToShow(m); }
  void Reward() { RaiseEarnedReward(); }
  void Close() { RaiseClosed(); }
  void Custom(const std::string& action, const std::map<std::string, std::string>& params) {
    RaiseCustomEvent(action, params);
  }
};

class ScriptedAdProvider : public AdProvider {
 public:
  bool autoLoad = false;
  int backKeys = 0;
  std::vector<std::shared_ptr<ScriptedAd>> created;

  const char* Name() const override { return "scripted"; }
  std::shared_ptr<Ad> Create(AdFormat format, const std::string& unitId, AdPosition) override {
    auto ad = std::make_shared<ScriptedAd>(format, unitId);
    // Copied at creation: changing the provider's flag later affects only ads made after that.
    ad->autoLoad = autoLoad;
    created.push_back(ad);
    return ad;
  }
  void OnBackKey() override { ++backKeys; }

  int Count(const std::string& unit) const {
    int n = 0;
    for (auto& a : created) n += a->UnitId() == unit;
    return n;
  }
  // The latest ad made for a unit (nullptr if none).
  ScriptedAd* Last(const std::string& unit) const {
    // Searched from the newest, so after a reload this is the replacement and not the used-up ad.
    for (auto it = created.rbegin(); it != created.rend(); ++it)
      if ((*it)->UnitId() == unit) return it->get();
    return nullptr;
  }
};

class ScriptedVideoNetwork : public VideoNetwork {
 public:
  bool initialized = false;
  std::string appId;
  std::vector<std::string> placements;
  bool ready = false;
  int shows = 0;
  VideoShowOptions lastOptions;

  const char* Name() const override { return "scripted"; }
  void Initialize(const std::string& id) override {
    initialized = true;
    appId = id;
  }
  bool IsInitialized() const override { return initialized; }
  bool IsReady(const std::string&) const override { return ready; }
  bool Show(const std::string&, const VideoShowOptions& o) override {
    // A refused call changes neither `shows` nor `lastOptions`.
    if (!ready) return false;
    ++shows;
    lastOptions = o;
    return true;
  }
  void AddPlacement(const std::string& p) override { placements.push_back(p); }
  void Report(const std::string& p, bool playable) {
    // Set before the callback, so a handler that asks IsReady() sees the new state. The flag is
    // shared by all placements: a report for one makes the others ready too.
    ready = playable;
    if (OnPlayable) OnPlayable(p, playable);
  }
  void Finish(const std::string& p, VideoResult r) {
    if (OnFinished) OnFinished(p, r);
  }
};

}  // namespace promo::testing
