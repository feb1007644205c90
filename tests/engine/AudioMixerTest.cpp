/*
 * Checks the mixer by feeding it clips of constant or rising samples and comparing the mixed
 * output number by number. Play takes a voice for a clip, Mix adds the active voices into an
 * interleaved buffer and moves them on, and a voice is given back when its clip ends or is
 * stopped. Because each Mix continues where the last one ended, the order of the calls decides
 * what is heard.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

std::shared_ptr<const PcmClip> Flat(std::size_t samples, std::int16_t value) {
  auto c = std::make_shared<PcmClip>();
  c->samples.assign(samples, value);
  return c;
}

// The buffer starts with a value that is not silence, so samples the mixer fails to write show up
// in the comparison.
std::vector<std::int16_t> MixFrames(AudioMixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * m.Channels(), 1234);  // not silence
  m.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixerTest, SumsVoicesScaledByVolumeAndClamps) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::int16_t, float>> voices;  // sample value, volume
    std::int16_t expected;
  };
  const std::vector<Case> cases = {
      {"nothing playing is silence", {}, 0},
      {"one voice at full volume", {{1000, 1.f}}, 1000},
      {"half volume", {{1000, 0.5f}}, 500},
      {"zero volume", {{1000, 0.f}}, 0},
      {"volume above 1 counts as 1", {{1000, 7.f}}, 1000},
      {"two voices add", {{1000, 1.f}, {-300, 1.f}}, 700},
      {"loud sum clamps high", {{30000, 1.f}, {30000, 1.f}}, 32767},
      {"loud sum clamps low", {{-30000, 1.f}, {-30000, 1.f}, {-30000, 1.f}}, -32768},
      {"negative full scale keeps its value", {{-32768, 1.f}}, -32768},
  };
  for (const Case& c : cases) {
    AudioMixer m(2);
    for (auto [value, volume] : c.voices) ASSERT_TRUE(m.Play(Flat(64, value), volume)) << c.what;
    const auto out = MixFrames(m, 8);
    for (std::int16_t s : out) ASSERT_EQ(s, c.expected) << c.what;
  }
}

TEST(AudioMixerTest, VoicesEndWithTheirClipAndFreeTheirSlot) {
  AudioMixer m(2);
  ASSERT_TRUE(m.Play(Flat(6, 100), 1.f));   // 3 stereo frames
  ASSERT_TRUE(m.Play(Flat(10, 10), 1.f));   // 5 stereo frames
  EXPECT_EQ(m.ActiveVoices(), 2);
  const auto out = MixFrames(m, 4);
  // Three frames hold both clips, 100 + 10 = 110 in each channel; the fourth holds only the longer
  // one.
  const std::vector<std::int16_t> want = {110, 110, 110, 110, 110, 110, 10, 10};
  EXPECT_EQ(out, want);
  EXPECT_EQ(m.ActiveVoices(), 1) << "the short clip is over";
  const auto rest = MixFrames(m, 3);
  EXPECT_EQ(rest, (std::vector<std::int16_t>{10, 10, 0, 0, 0, 0}));
  EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(AudioMixerTest, LongBuffersKeepEverySampleInOrder) {
  // More samples than the mixer's internal chunk, on an odd channel count.
  AudioMixer m(3);
  auto ramp = std::make_shared<PcmClip>();
  // The 4500 values stay below 20000 and so never repeat, which makes a skipped or swapped sample
  // visible. The 100 extra frames mixed below must come out as zeros.
  for (int i = 0; i < 3 * 1500; ++i) ramp->samples.push_back(static_cast<std::int16_t>(i % 20000));
  ASSERT_TRUE(m.Play(ramp, 1.f));
  std::vector<std::int16_t> out(3 * 1600, 99);
  m.Mix(out.data(), 1600);
  for (std::size_t i = 0; i < out.size(); ++i)
    ASSERT_EQ(out[i], i < ramp->samples.size() ? ramp->samples[i] : 0) << "sample " << i;
}

TEST(AudioMixerTest, BusyVoicesStopAndEmptyClips) {
  AudioMixer m(1);
  auto a = Flat(100, 1), b = Flat(100, 2);
  EXPECT_FALSE(m.Play(Flat(0, 0), 1.f)) << "an empty clip takes no voice";
  EXPECT_FALSE(m.Play(nullptr, 1.f));
  for (int i = 0; i < AudioMixer::kVoices; ++i) ASSERT_TRUE(m.Play(i % 2 ? a : b, 1.f));
  EXPECT_FALSE(m.Play(a, 1.f)) << "every voice is busy";
  m.Stop(a.get());
  EXPECT_EQ(m.ActiveVoices(), AudioMixer::kVoices / 2);
  // Half of the voices play b, each adding 2, so the sum equals kVoices; a remaining voice of a
  // would raise it.
  EXPECT_EQ(MixFrames(m, 1)[0], 2 * AudioMixer::kVoices / 2) << "only b's voices remain";
  m.StopAll();
  EXPECT_EQ(m.ActiveVoices(), 0);
  EXPECT_EQ(MixFrames(m, 1)[0], 0);
}

}  // namespace
}  // namespace engine
