/*
 * Plays clips by adding their samples into one output stream. Play claims a voice whose clip
 * pointer is null, Mix moves that voice forward and lets the pointer go at the last sample, and
 * Stop or StopAll let it go early. That pointer alone tells whether a voice is taken.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cstring>

namespace engine {

bool AudioMixer::Play(std::shared_ptr<const PcmClip> clip, float volume) {
  if (!clip || clip->samples.empty()) return false;
  for (Voice& v : voices_) {
    if (v.clip) continue;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Rounded to the nearest step: volume 0.5 gives 32768, and Mix then turns a sample of 1000
    // into 500.
    v.gain = static_cast<std::int32_t>(volume * 65536.0f + 0.5f);
    v.next = 0;
    v.clip = std::move(clip);
    return true;
  }
  return false;
}

void AudioMixer::Stop(const PcmClip* clip) {
  for (Voice& v : voices_)
    if (v.clip.get() == clip) v.clip.reset();
}

void AudioMixer::StopAll() {
  for (Voice& v : voices_) v.clip.reset();
}

int AudioMixer::ActiveVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

void AudioMixer::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  std::size_t total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  // Whole frames per chunk, so that a voice never ends in the middle of one.
  const std::size_t chunk = static_cast<std::size_t>(kChunkSamples / channels_) * channels_;
  while (total > 0) {
    const std::size_t n = std::min(total, chunk);
    std::fill(sum_.begin(), sum_.begin() + n, 0);
    for (Voice& v : voices_) {
      if (!v.clip) continue;
      const std::vector<std::int16_t>& s = v.clip->samples;
      // Cannot wrap below zero: Play refuses empty clips, and a voice at its end is freed below.
      const std::size_t take = std::min(n, s.size() - v.next);
      const std::int16_t* src = s.data() + v.next;
      // 16-bit sample times a gain of at most 65536, shifted back: fits in 32 bits.
      for (std::size_t i = 0; i < take; ++i)
        sum_[i] += static_cast<std::int32_t>((static_cast<std::int64_t>(src[i]) * v.gain) >> 16);
      v.next += take;
      if (v.next >= s.size()) v.clip.reset();
    }
    // Clamped only after all voices are added, so 30000 + 10000 - 15000 still comes out as 25000.
    for (std::size_t i = 0; i < n; ++i)
      out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[i], INT16_MIN, INT16_MAX));
    out += n;
    total -= n;
  }
}

}  // namespace engine
