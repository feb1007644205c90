// AudioService on SDL's audio device and our AudioMixer, with a silent
// stand-in when there is no device.
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kRate = 44100;
// At 44100 Hz, 1024 frames are about 23 ms of sound for each callback.
constexpr Uint16 kBufferFrames = 1024;

bool DummyDriverRequested() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && std::strcmp(driver, "dummy") == 0;
}

// Holds the device lock for a scope: the mixer is shared with the callback.
class DeviceLock {
 public:
  // SDL does not run the callback while the lock is held, so keep the scope short or the device
  // runs out of sound.
  explicit DeviceLock(SDL_AudioDeviceID id) : id_(id) { SDL_LockAudioDevice(id_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(id_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID id_;
};
}  // namespace

struct AudioService::Clip {
  std::shared_ptr<const PcmClip> pcm;  // null when silent
};

// The callback gets this object's address as its user data, so it lives on the heap and must stay
// at that address while the device is open.
struct AudioService::Output {
  SDL_AudioDeviceID id = 0;
  SDL_AudioSpec format{};
  AudioMixer mixer;

  explicit Output(int channels) : mixer(channels) {}
  ~Output() {
    if (id) SDL_CloseAudioDevice(id);  // waits for a running callback
  }

  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Output*>(user);
    // A frame is one 16-bit sample for each channel: in stereo, 4096 bytes are 4096 / 4 = 1024
    // frames.
    const int frames = len / static_cast<int>(sizeof(std::int16_t) * self->mixer.Channels());
    self->mixer.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
    // A stray tail shorter than one frame (never with 16-bit frames) is silence.
    const int used = frames * static_cast<int>(sizeof(std::int16_t)) * self->mixer.Channels();
    if (used < len) std::memset(stream + used, 0, static_cast<size_t>(len - used));
  }
};

// Every early return leaves output_ null and deviceOpen_ false, the state the other methods read
// as silent. Only Auto heeds the dummy driver setting; Device goes on to open whatever SDL offers.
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
  // The callback needs the mixer's channel count, which only the opened device
  // knows; it is fixed up before the device starts playing.
  auto out = std::make_unique<Output>(2);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &Output::Callback;
  want.userdata = out.get();
  // Rate and channel count may come back different from the request, and out->format records them
  // for Decode. The sample format may not change, so the callback can rely on 16-bit samples.
  out->id = SDL_OpenAudioDevice(nullptr, 0, &want, &out->format,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (out->id == 0) {
    Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "), sound is off");
    // Balances the successful init above; the destructor will not do it, since deviceOpen_ stays
    // false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens a device paused, so the mixer can be replaced here without the lock. Unpausing has
  // to come after this line.
  out->mixer = AudioMixer(out->format.channels);
  SDL_PauseAudioDevice(out->id, 0);
  output_ = std::move(out);
  deviceOpen_ = true;
}

AudioService::~AudioService() {
  output_.reset();  // the callback stops before any clip goes
  clips_.clear();
  // Output has closed the device by now, which must happen before its subsystem quits.
  if (deviceOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The mixer finds the sound by the address of its PcmClip, so callers stop a clip before they
// replace or erase it.
void AudioService::StopClip(const Clip& clip) {
  if (!output_ || !clip.pcm) return;
  DeviceLock lock(output_->id);
  output_->mixer.Stop(clip.pcm.get());
}

bool AudioService::Store(const std::string& name, std::unique_ptr<Clip> clip) {
  auto it = clips_.find(name);
  // A replaced clip stops sounding, as an unloaded one does.
  if (it != clips_.end()) StopClip(*it->second);
  clips_[name] = std::move(clip);
  return true;
}

// Needs an open device, since it reads output_->format; both callers check deviceOpen_ first.
// Takes over rwops, which may be null when opening failed, and returns null after logging on any
// failure.
std::unique_ptr<AudioService::Clip> AudioService::Decode(const std::string& name, void* rwops,
                                                         const std::string& from) {
  SDL_AudioSpec clipFormat{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close the stream, also when loading fails.
  if (!rwops || !SDL_LoadWAV_RW(static_cast<SDL_RWops*>(rwops), 1, &clipFormat, &data, &length)) {
    Log::Warning("Audio: cannot load clip " + name + " from " + from + ": " + SDL_GetError());
    return nullptr;
  }
  const SDL_AudioSpec& dev = output_->format;
  SDL_AudioCVT cvt;
  // A negative result is an error; zero means that the clip already matches the device, and then
  // cvt.needed is 0 and the bytes are used as they are.
  if (SDL_BuildAudioCVT(&cvt, clipFormat.format, clipFormat.channels, clipFormat.freq, AUDIO_S16SYS, dev.channels, dev.freq) < 0) {
    Log::Warning("Audio: clip " + name + " has a format the device cannot take: " + SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  // The conversion runs in place in a buffer len_mult times the input.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning("Audio: cannot convert clip " + name + ": " + SDL_GetError());
    return nullptr;
  }
  // Conversion changes the length: 16-bit mono to stereo at the same rate doubles it.
  const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  const size_t frameBytes = sizeof(std::int16_t) * dev.channels;
  auto pcm = std::make_shared<PcmClip>();
  // The division drops an incomplete last frame: 10 bytes in stereo give 10 / 4 = 2 frames, so 4
  // samples.
  pcm->samples.resize(bytes / frameBytes * dev.channels);
  if (pcm->samples.empty()) {
    Log::Warning("Audio: clip " + name + " from " + from + " holds no sound");
    return nullptr;
  }
  std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(std::int16_t));
  auto clip = std::make_unique<Clip>();
  clip->pcm = std::move(pcm);
  return clip;
}

// A failed load returns before Store, so a clip already held under this name stays usable.
bool AudioService::LoadClip(const std::string& name, const std::string& path) {
  std::unique_ptr<Clip> clip;
  if (deviceOpen_) {
    clip = Decode(name, SDL_RWFromFile(path.c_str(), "rb"), path);
    if (!clip) return false;
  } else {
    // With the error code overload a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      Log::Warning("Audio: clip " + name + ": no file " + path);
      return false;
    }
    clip = std::make_unique<Clip>();
  }
  return Store(name, std::move(clip));
}

bool AudioService::LoadClipFromBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // The upper bound keeps the cast to int below from overflowing, as SDL takes the size as an int.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    Log::Warning("Audio: clip " + name + ": no data");
    return false;
  }
  std::unique_ptr<Clip> clip;
  if (deviceOpen_) {
    // The stream reads the caller's bytes in place; Decode finishes with it before returning, so
    // they need to live only for this call.
    clip = Decode(name, SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), "memory");
    if (!clip) return false;
  } else {
    clip = std::make_unique<Clip>();
  }
  return Store(name, std::move(clip));
}

void AudioService::UnloadClip(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return;
  // Stops the sound while the clip still exists to be identified; erasing first would leave
  // nothing to pass.
  StopClip(*it->second);
  clips_.erase(it);
}

bool AudioService::StartClip(const std::string& name, const Clip& clip, float volume) {
  // Success without a device lets PlayOneShot record the clip as played.
  if (!output_) return true;
  bool started = false;
  {
    // The inner block releases the lock before the warning is logged, so logging does not hold up
    // the callback.
    DeviceLock lock(output_->id);
    started = output_->mixer.Play(clip.pcm, volume);
  }
  if (!started) Log::Warning("Audio: " + name + " not played: every voice is busy");
  return started;
}

void AudioService::SetMuted(bool muted) {
  // PlayOneShot checks this flag, so nothing new starts while muted. Sounds stopped here do not
  // resume on unmuting.
  muted_ = muted;
  if (muted && output_) {
    DeviceLock lock(output_->id);
    output_->mixer.StopAll();
  }
}

bool AudioService::IsPlaying() const {
  if (!output_) return false;
  // The callback changes the voices on SDL's audio thread, so even this read takes the lock.
  DeviceLock lock(output_->id);
  return output_->mixer.ActiveVoices() > 0;
}

}  // namespace engine
