#pragma once
// Rewarded videos of the second ad network. Half a second after it starts it
// initialises the network with the build's app id (none: the network stays
// off), remembers the network's "playable" reports for its placement and pays
// the coin reward of a video watched to the end.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace promo {

class AdServices;

class VideoAdHelper : public engine::Component {
 public:
  static constexpr float kStartDelay = 0.5f;
  static VideoAdHelper* Instance() { return instance_.Get(); }

  // The network has a video for the placement.
  bool IsVideoAdAvailable() const;
  // Plays it (sound as CommonSetting.IsSound); false when none is available.
  bool PlayVideoAd();

  std::string appID;
  std::string placementId;
  // The network's last "playable" report for the placement.
  bool videoAdEnable = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Initialize();

  static inline engine::Weak<VideoAdHelper> instance_;
  AdServices* services_ = nullptr;
  float waited_ = 0;
  bool initialized_ = false;
};

}  // namespace promo
