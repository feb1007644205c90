#pragma once
// Sound effects: one source that plays named clips once, overlapping, mixed
// by our own AudioMixer on SDL's audio device (16-bit, the device's rate and
// channels; clips are converted once when they load).
//
//   auto& audio = *world.EmplaceService<AudioService>();      // AudioOutput::Auto
//   audio.LoadClip("deal", dir + "/Sounds/deal.wav");         // false + log when unreadable
//   audio.LoadClipsFromFolder(dir + "/Sounds");               // every .wav/.ogg by file name
//                                                             // (the device decodes WAV only)
//   audio.PlayOneShot("deal", 0.8f);                           // unknown clip: log, nothing
//   audio.SetMuted(true);                                      // stops and silences everything
//   audio.LastPlayed(); audio.PlayCount("deal");               // what was played (tests)
//
// With AudioOutput::Silent, with SDL_AUDIODRIVER=dummy, or when no audio device
// opens, the service logs that once and goes silent: LoadClip only checks that
// the file (or bytes) exist, and PlayOneShot records the clip as played, so
// tests and headless runs can check what would have been heard. A muted
// PlayOneShot is not recorded. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

enum class AudioOutput {
  Auto,    // the audio device, or silence when there is none
  Device,  // the audio device even with SDL_AUDIODRIVER=dummy (still silent on failure)
  Silent,  // never touch the device
};

class AudioService : public WorldService {
 public:
  explicit AudioService(AudioOutput output = AudioOutput::Auto);
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;
  ~AudioService() override;

  // True when sound actually reaches a device.
  bool IsAudible() const { return deviceOpen_; }

  // Loads (or replaces) a clip by name from a WAV/OGG file or from its bytes.
  bool LoadClip(const std::string& name, const std::string& path);
  bool LoadClipFromBytes(const std::string& name, const std::vector<std::uint8_t>& bytes);
  // Every .wav/.ogg file in `folder` (not its subfolders) under its file name
  // without extension ("Sounds/deal.wav" -> "deal"); returns how many loaded.
  int LoadClipsFromFolder(const std::string& folder);
  bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
  void UnloadClip(const std::string& name);

  // Plays the clip once at `volume` (0..1) over whatever is playing.
  void PlayOneShot(const std::string& clipName, float volume = 1.0f);
  void SetMuted(bool muted);
  bool IsMuted() const { return muted_; }
  // Whether any clip is still sounding (always false when silent).
  bool IsPlaying() const;

  // What PlayOneShot played, for tests and headless runs.
  const std::string& LastPlayed() const { return lastPlayed_; }
  float LastVolume() const { return lastVolume_; }
  int PlayCount() const { return playCount_; }
  int PlayCount(const std::string& clipName) const;

 private:
  struct Clip;
  struct Output;
  bool Store(const std::string& name, std::unique_ptr<Clip> clip);
  std::unique_ptr<Clip> Decode(const std::string& name, void* rwops, const std::string& from);
  // Starts one sound of the clip (a silent service plays nothing and says
  // yes); false, logged, when it cannot start.
  bool StartClip(const std::string& name, const Clip& clip, float volume);
  void StopClip(const Clip& clip);

  bool deviceOpen_ = false;
  bool muted_ = false;
  std::unique_ptr<Output> output_;  // the open device and its mixer, when audible
  std::map<std::string, std::unique_ptr<Clip>> clips_;
  std::string lastPlayed_;
  float lastVolume_ = 0;
  int playCount_ = 0;
  std::map<std::string, int> counts_;
};

}  // namespace engine
