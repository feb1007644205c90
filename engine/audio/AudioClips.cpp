// The parts of AudioService that are the same on every platform: loading a
// folder, playing by name and what was played. The platform's file
// (engine/audio/Audio.cpp on the desktop, engine/web/audio/WebAudio.cpp in the
// browser) opens the output, decodes, keeps and unloads the clips (their type
// is its own) and starts and stops their sound.
#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/ClipFolder.h"
#include "engine/core/Log.h"

namespace engine {

int AudioService::LoadClipsFromFolder(const std::string& folder) {
  int loaded = 0;
  for (const auto& [name, file] : ClipFilesInFolder(folder)) loaded += LoadClip(name, file) ? 1 : 0;
  return loaded;
}

void AudioService::PlayOneShot(const std::string& clipName, float volume) {
  if (muted_) return;
  auto it = clips_.find(clipName);
  if (it == clips_.end()) {
    Log::Warning("Audio: no clip named " + clipName);
    return;
  }
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (!StartClip(clipName, *it->second, volume)) return;
  lastPlayed_ = clipName;
  lastVolume_ = volume;
  ++playCount_;
  ++counts_[clipName];
}

int AudioService::PlayCount(const std::string& clipName) const {
  auto it = counts_.find(clipName);
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace engine
