// AudioService of the web build: each clip is decoded by the browser into a
// Web Audio buffer, and each PlayOneShot starts a buffer source of its own
// through a gain node (engine/web/audio/web_audio.js). Browsers start an
// AudioContext suspended until the player touches the page or presses a key;
// the script resumes it then, and a clip asked for before is not played late.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

extern "C" {
// engine/web/audio/web_audio.js
int quenby_web_audio_open();
int quenby_web_audio_decode(const unsigned char* bytes, int length);  // clip id, 0 when refused
int quenby_web_audio_play(int clip, double volume);  // 1 when started
void quenby_web_audio_stop(int clip);
void quenby_web_audio_stop_all();
void quenby_web_audio_free(int clip);
int quenby_web_audio_active();
}

namespace engine {

struct AudioService::Clip {
  int id = 0;  // the browser's buffer; 0 when silent
  ~Clip() {
    if (id) quenby_web_audio_free(id);
  }
};

struct AudioService::Output {};

AudioService::AudioService(AudioOutput output) {
  if (output == AudioOutput::Silent) return;
  deviceOpen_ = quenby_web_audio_open() != 0;
  if (!deviceOpen_) Log::Info("Audio: this browser has no Web Audio; sound is off");
}

AudioService::~AudioService() {
  if (deviceOpen_) quenby_web_audio_stop_all();
  clips_.clear();
}

void AudioService::StopClip(const Clip& clip) {
  if (clip.id) quenby_web_audio_stop(clip.id);
}

bool AudioService::Store(const std::string& name, std::unique_ptr<Clip> clip) {
  auto it = clips_.find(name);
  if (it != clips_.end()) StopClip(*it->second);
  clips_[name] = std::move(clip);
  return true;
}

std::unique_ptr<AudioService::Clip> AudioService::Decode(const std::string& name, void* bytesVector,
                                                         const std::string& from) {
  const auto& bytes = *static_cast<const std::vector<std::uint8_t>*>(bytesVector);
  auto clip = std::make_unique<Clip>();
  clip->id = quenby_web_audio_decode(bytes.data(), static_cast<int>(bytes.size()));
  if (!clip->id) {
    Log::Warning("Audio: cannot load clip " + name + " from " + from);
    return nullptr;
  }
  return clip;
}

bool AudioService::LoadClip(const std::string& name, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Audio: clip " + name + ": no file " + path);
    return false;
  }
  if (!deviceOpen_) return Store(name, std::make_unique<Clip>());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    Log::Warning("Audio: clip " + name + " from " + path + " holds no sound");
    return false;
  }
  auto clip = Decode(name, &bytes, path);
  return clip && Store(name, std::move(clip));
}

bool AudioService::LoadClipFromBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    Log::Warning("Audio: clip " + name + ": no data");
    return false;
  }
  if (!deviceOpen_) return Store(name, std::make_unique<Clip>());
  std::vector<std::uint8_t> copy = bytes;
  auto clip = Decode(name, &copy, "memory");
  return clip && Store(name, std::move(clip));
}

void AudioService::UnloadClip(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return;
  StopClip(*it->second);
  clips_.erase(it);
}

// A clip the browser has not started (its context still waits for the first
// touch) still counts as played: it is not played late.
bool AudioService::StartClip(const std::string&, const Clip& clip, float volume) {
  if (clip.id) quenby_web_audio_play(clip.id, volume);
  return true;
}

void AudioService::SetMuted(bool muted) {
  muted_ = muted;
  if (muted && deviceOpen_) quenby_web_audio_stop_all();
}

bool AudioService::IsPlaying() const { return deviceOpen_ && quenby_web_audio_active() > 0; }

}  // namespace engine
