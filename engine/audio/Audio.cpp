// AudioService on SDL2_mixer, with a silent stand-in when there is no device.
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 16;  // one-shots that may overlap

bool DummyDriverRequested() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && std::strcmp(driver, "dummy") == 0;
}
}  // namespace

struct AudioService::Clip {
  Mix_Chunk* chunk = nullptr;  // null when silent
  ~Clip() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

AudioService::AudioService(AudioOutput output) {
  if (output == AudioOutput::Silent) {
    Log::Info("Audio: silent output");
    return;
  }
  if (output == AudioOutput::Auto && DummyDriverRequested()) {
    Log::Info("Audio: SDL_AUDIODRIVER=dummy, sound is off");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no audio system (") + SDL_GetError() + "), sound is off");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("Audio: no audio device (") + Mix_GetError() + "), sound is off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  deviceOpen_ = true;
}

AudioService::~AudioService() {
  if (deviceOpen_) Mix_HaltChannel(-1);
  clips_.clear();  // chunks go before the device
  if (deviceOpen_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioService::Store(const std::string& name, std::unique_ptr<Clip> clip) {
  if (deviceOpen_) {
    auto it = clips_.find(name);
    if (it != clips_.end()) {
      // A replaced chunk must not be playing when it is freed.
      for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == it->second->chunk) Mix_HaltChannel(ch);
    }
  }
  clips_[name] = std::move(clip);
  return true;
}

bool AudioService::LoadClip(const std::string& name, const std::string& path) {
  auto clip = std::make_unique<Clip>();
  if (deviceOpen_) {
    clip->chunk = Mix_LoadWAV(path.c_str());
    if (!clip->chunk) {
      Log::Warning("Audio: cannot load clip " + name + " from " + path + ": " + Mix_GetError());
      return false;
    }
  } else {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      Log::Warning("Audio: clip " + name + ": no file " + path);
      return false;
    }
  }
  return Store(name, std::move(clip));
}

bool AudioService::LoadClipFromBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    Log::Warning("Audio: clip " + name + ": no data");
    return false;
  }
  auto clip = std::make_unique<Clip>();
  if (deviceOpen_) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    clip->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!clip->chunk) {
      Log::Warning("Audio: cannot decode clip " + name + ": " + Mix_GetError());
      return false;
    }
  }
  return Store(name, std::move(clip));
}

int AudioService::LoadClipsFromFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    Log::Warning("Audio: no clip folder " + folder + ": " + ec.message());
    return 0;
  }
  std::vector<fs::path> files;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::string ext = it->path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((ext == ".wav" || ext == ".ogg") && it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());  // a stable winner when two files share a name
  int loaded = 0;
  std::map<std::string, bool> seen;
  for (const auto& f : files) {
    std::string name = f.stem().string();
    if (seen[name]) {
      Log::Warning("Audio: " + f.string() + " ignored; clip " + name + " is already taken");
      continue;
    }
    seen[name] = true;
    loaded += LoadClip(name, f.string()) ? 1 : 0;
  }
  return loaded;
}

void AudioService::UnloadClip(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return;
  if (deviceOpen_)
    for (int ch = 0; ch < kChannels; ++ch)
      if (Mix_GetChunk(ch) == it->second->chunk) Mix_HaltChannel(ch);
  clips_.erase(it);
}

void AudioService::PlayOneShot(const std::string& clipName, float volume) {
  if (muted_) return;
  auto it = clips_.find(clipName);
  if (it == clips_.end()) {
    Log::Warning("Audio: no clip named " + clipName);
    return;
  }
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (deviceOpen_) {
    // The volume is set on a free channel before the clip starts on it.
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel)) ++channel;
    if (channel == kChannels) {
      Log::Warning("Audio: " + clipName + " not played: every channel is busy");
      return;
    }
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    if (Mix_PlayChannel(channel, it->second->chunk, 0) < 0) {
      Log::Warning("Audio: " + clipName + " not played: " + Mix_GetError());
      return;
    }
  }
  lastPlayed_ = clipName;
  lastVolume_ = volume;
  ++playCount_;
  ++counts_[clipName];
}

void AudioService::SetMuted(bool muted) {
  muted_ = muted;
  if (muted && deviceOpen_) Mix_HaltChannel(-1);
}

bool AudioService::IsPlaying() const { return deviceOpen_ && Mix_Playing(-1) > 0; }

int AudioService::PlayCount(const std::string& clipName) const {
  auto it = counts_.find(clipName);
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace engine
