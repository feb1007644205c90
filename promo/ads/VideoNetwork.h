#pragma once
// Our face of the second rewarded-video network: initialised with an app id,
// it reports per placement whether a video is playable and how a shown video
// ended. Events come on the main thread.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace promo {

enum class VideoResult { Finished, Skipped, Failed };

struct VideoShowOptions {
  int orientation = 6;
  std::string alertText = "Are you sure you want to skip this ad?";
  bool sound = true;
};

class VideoNetwork {
 public:
  virtual ~VideoNetwork() = default;
  virtual const char* Name() const = 0;
  virtual void Initialize(const std::string& appId) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsReady(const std::string& placement) const = 0;
  // Starts the video; false when the placement has none.
  virtual bool Show(const std::string& placement, const VideoShowOptions& options) = 0;
  virtual void OnBackKey() {}
  virtual void Update(engine::World& world, float unscaledDt) {}
  virtual bool IsShowing() const { return false; }
  // A placement the game will ask for; its playable reports follow.
  virtual void AddPlacement(const std::string& placement) {}

  std::function<void(const std::string& placement, bool playable)> OnPlayable;
  std::function<void(const std::string& placement, VideoResult result)> OnFinished;
};

// The network of a build without one: never ready, every call logged.
class NoVideoNetwork : public VideoNetwork {
 public:
  const char* Name() const override { return "none"; }
  void Initialize(const std::string& appId) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady(const std::string&) const override { return false; }
  bool Show(const std::string& placement, const VideoShowOptions&) override;

 private:
  bool initialized_ = false;
};

}  // namespace promo
