#pragma once
// The sound mixer behind AudioService: a fixed set of voices, each playing one
// clip once at its own volume, summed into interleaved signed 16-bit frames.
//
//   AudioMixer mixer(2);                                   // channels of the output
//   auto pcm = std::make_shared<const PcmClip>(PcmClip{samples});  // already in output format
//   mixer.Play(pcm, 0.5f);                                 // false when every voice is busy
//   mixer.Mix(out, frames);                                // fills `out` (clamped to 16 bits)
//
// The mixer itself does no locking: AudioService calls Mix from the device's
// callback and everything else with the device locked. Mix never allocates.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// One clip converted to the output format: interleaved samples, frames * channels.
struct PcmClip {
  std::vector<std::int16_t> samples;
};

class AudioMixer {
 public:
  static constexpr int kVoices = 16;  // one-shots that may overlap

  explicit AudioMixer(int channels) : channels_(channels < 1 ? 1 : channels) {}

  int Channels() const { return channels_; }
  // Starts `clip` from its beginning at `volume` (clamped to 0..1) on a free
  // voice; false when all voices are busy or the clip is empty.
  bool Play(std::shared_ptr<const PcmClip> clip, float volume);
  // Silences every voice that plays `clip`.
  void Stop(const PcmClip* clip);
  void StopAll();
  int ActiveVoices() const;

  // Writes `frames` frames into `out`: the sum of the active voices, each
  // scaled by its volume, clamped to the 16-bit range; silence when none.
  // A voice that reaches its clip's end is freed.
  void Mix(std::int16_t* out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const PcmClip> clip;  // null when free
    std::size_t next = 0;                 // next sample index
    std::int32_t gain = 0;                // volume in 1/65536 steps
  };
  static constexpr int kChunkSamples = 1024;

  int channels_;
  std::array<Voice, kVoices> voices_{};
  std::array<std::int32_t, kChunkSamples> sum_{};
};

}  // namespace engine
