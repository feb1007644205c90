/*
 * Builds short sound effects from sine tones and filtered noise. Each recipe creates a Clip, mixes
 * its layers into one sample buffer at chosen times, and calls Finish last to set the loudness and
 * take the samples out. SynthesiseSound picks the recipe by name. The noise seeds are fixed
 * numbers, and layers add up, so their amplitudes matter only relative to each other until Finish
 * scales the sum.
 */
#include "tools/assetgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "tools/assetgen/Canvas.h"  // Noise

namespace quenby::assets {
namespace {

constexpr double kTwoPi = 2 * M_PI;

class Clip {
 public:
  explicit Clip(double seconds) : s_(size_t(seconds * kSampleRate), 0.0f) {}

  // A tone with a quick attack and an exponential decay; partials are
  // (frequency ratio, relative amplitude) pairs.
  void Tone(double start, double dur, double freq, double amp, double decay,
            std::initializer_list<std::pair<double, double>> partials = {{1, 1}}, double attack = 0.004,
            double glide = 0) {
    // Index clamps the start to the buffer, and the loop also stops at its end, so a layer that
    // runs past the clip is cut off rather than making it longer.
    size_t a = Index(start), n = size_t(dur * kSampleRate);
    double phase[8] = {};
    for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
      double t = double(i) / kSampleRate;
      double env = std::min(1.0, t / attack) * std::exp(-t / decay);
      double tail = std::min(1.0, (dur - t) / 0.01);  // no click at the end
      // The pitch moves in a straight line over the tone: 190 Hz with glide -0.35 ends near 123.5
      // Hz.
      double f = freq * (1 + glide * t / dur);
      double v = 0;
      int k = 0;
      for (auto [ratio, pa] : partials) {
        // Phase is summed step by step instead of computed from t, so a gliding pitch stays
        // continuous. There are eight slots, and further partials are ignored.
        phase[k] += kTwoPi * f * ratio / kSampleRate;
        v += pa * std::sin(phase[k]);
        if (++k == 8) break;
      }
      s_[a + i] += float(amp * env * std::max(0.0, tail) * v);
    }
  }

  // A burst of filtered noise: `tone` 0 dull .. 1 bright.
  void Noise(double start, double dur, double amp, double decay, double tone, unsigned seed,
             double attack = 0.001) {
    // The full name is needed because this method hides the generator class of the same name.
    quenby::assets::Noise rng(seed);
    size_t a = Index(start), n = size_t(dur * kSampleRate);
    double low = 0, prev = 0;
    double k = 0.05 + 0.9 * tone;
    for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
      double t = double(i) / kSampleRate;
      double white = rng.Unit() * 2 - 1;
      // A one-pole low-pass filter: a larger k follows the white noise more closely and sounds
      // brighter. Tone 0.55 gives k 0.545.
      low += k * (white - low);
      double band = low - prev * 0.6;  // take off some of the rumble
      prev = low;
      double env = std::min(1.0, t / attack) * std::exp(-t / decay) * std::max(0.0, std::min(1.0, (dur - t) / 0.005));
      s_[a + i] += float(amp * env * band);
    }
  }

  // Noise whose brightness and loudness swell and fade: a swish.
  void Swish(double start, double dur, double amp, bool rising, unsigned seed) {
    quenby::assets::Noise rng(seed);
    size_t a = Index(start), n = size_t(dur * kSampleRate);
    double low = 0;
    for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
      double x = double(i) / n;
      double shape = std::sin(M_PI * (rising ? x : 1 - x) * 0.5 + (rising ? 0 : M_PI * 0.5)) ;
      double env = std::sin(M_PI * x);
      // The squared half sine is 0 at both ends and 1 in the middle, so a swish needs no separate
      // attack or fade.
      env *= env;
      // The filter opens from 0.04 towards 0.39 when rising and closes the other way when falling.
      double k = 0.04 + 0.35 * (rising ? x : 1 - x);
      low += k * ((rng.Unit() * 2 - 1) - low);
      s_[a + i] += float(amp * env * low * (0.6 + 0.4 * shape));
    }
  }

  // Scales to a common loudness (the loudest 50 ms), softly limits peaks and
  // fades the ends.
  std::vector<float> Finish(double targetRms = 0.16) {
    size_t win = kSampleRate / 20;
    double loudest = 0;
    // Windows of 50 ms advance by half their length. A clip shorter than one window is never
    // measured, gets gain 0 and comes out silent.
    for (size_t i = 0; i + win <= s_.size(); i += win / 2) {
      double sum = 0;
      for (size_t j = i; j < i + win; ++j) sum += double(s_[j]) * s_[j];
      loudest = std::max(loudest, std::sqrt(sum / win));
    }
    const double kSoftness = 0.75;  // every clip sits well below full scale
    double gain = loudest > 0 ? kSoftness * targetRms / loudest : 0;
    // Quiet samples pass almost unchanged, while peaks bend over and never exceed 0.92.
    for (float& v : s_) v = float(0.92 * std::tanh(v * gain / 0.92));
    // A fade of 2 ms at each end, worked from both sides at once.
    size_t fade = kSampleRate / 500;
    for (size_t i = 0; i < fade && i < s_.size(); ++i) {
      double f = double(i) / fade;
      s_[i] *= float(f);
      s_[s_.size() - 1 - i] *= float(f);
    }
    return std::move(s_);
  }

 private:
  size_t Index(double t) const { return std::min(s_.size(), size_t(std::max(0.0, t) * kSampleRate)); }
  std::vector<float> s_;
};

// Partials of a small bell and of a soft brass.
const std::initializer_list<std::pair<double, double>> kBell = {{1, 1}, {2.01, 0.35}, {2.76, 0.18}, {5.4, 0.06}};
const std::initializer_list<std::pair<double, double>> kBrass = {{1, 1}, {2, 0.55}, {3, 0.35}, {4, 0.2}, {5, 0.12}, {6, 0.07}};
const std::initializer_list<std::pair<double, double>> kBuzz = {{1, 1}, {3, 0.33}, {5, 0.2}, {7, 0.14}};
const std::initializer_list<std::pair<double, double>> kWarm = {{1, 1}, {2, 0.3}, {3, 0.1}};

std::vector<float> Deal() {
  // A riffle: a run of soft card clicks that slows at the end.
  Clip c(0.42);
  double t = 0.005;
  for (int i = 0; i < 10; ++i) {
    c.Noise(t, 0.03, 0.9 - i * 0.03, 0.006, 0.55, 100 + i);
    c.Tone(t, 0.03, 1800 + 90 * (i % 3), 0.06, 0.004);
    // The gaps grow from 26 ms to 46 ms, so the tenth click starts at 0.329 s and ends within the
    // clip.
    t += 0.026 + i * 0.0025;
  }
  return c.Finish();
}

std::vector<float> MiniDeal() {
  Clip c(0.3);
  double t = 0.005;
  for (int i = 0; i < 6; ++i) {
    c.Noise(t, 0.025, 0.8, 0.005, 0.7, 200 + i);
    t += 0.022 + i * 0.003;
  }
  return c.Finish(0.14);
}

std::vector<float> Put() {
  Clip c(0.16);
  c.Tone(0, 0.12, 190, 0.8, 0.03, kWarm, 0.002, -0.35);
  c.Noise(0, 0.02, 0.5, 0.004, 0.6, 300);
  return c.Finish();
}

std::vector<float> Fling() {
  Clip c(0.3);
  c.Swish(0, 0.2, 1.0, true, 400);
  // The landing thud starts just before the swish ends at 0.2 s, so the two run together.
  c.Tone(0.19, 0.1, 210, 0.5, 0.025, kWarm, 0.002, -0.3);
  c.Noise(0.19, 0.02, 0.35, 0.004, 0.6, 401);
  return c.Finish();
}

std::vector<float> Error() {
  Clip c(0.34);
  c.Tone(0.0, 0.12, 150, 0.6, 0.2, kBuzz, 0.006);
  c.Tone(0.16, 0.14, 132, 0.6, 0.2, kBuzz, 0.006);
  return c.Finish(0.14);
}

std::vector<float> Undo() {
  Clip c(0.26);
  c.Swish(0, 0.14, 0.7, false, 500);
  c.Tone(0.04, 0.18, 720, 0.45, 0.07, kWarm, 0.004, -0.4);
  return c.Finish(0.14);
}

std::vector<float> Hint() {
  Clip c(0.5);
  c.Tone(0, 0.48, 1046.5, 0.5, 0.14, kBell);
  c.Tone(0.07, 0.4, 1568, 0.35, 0.12, kBell);
  return c.Finish(0.14);
}

std::vector<float> Collect() {
  Clip c(0.58);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  // Each note starts 65 ms after the last but is shortened by the same amount, so all four ring
  // until the clip ends.
  for (int i = 0; i < 4; ++i) c.Tone(0.065 * i, 0.58 - 0.065 * i, notes[i], 0.45, 0.12 + 0.04 * i, kBell);
  return c.Finish();
}

std::vector<float> Win() {
  // A short fanfare: three quick rising notes, then a held major chord.
  Clip c(1.25);
  const double lead[] = {392.0, 523.25, 659.25};
  for (int i = 0; i < 3; ++i) c.Tone(0.11 * i, 0.16, lead[i], 0.4, 0.12, kBrass, 0.01);
  const double chord[] = {523.25, 659.25, 783.99, 1046.5};
  // The chord enters at 0.34 s, while the last lead note still sounds until 0.38 s, which leaves
  // no gap.
  for (double f : chord) c.Tone(0.34, 0.9, f, 0.22, 0.45, kBrass, 0.02);
  c.Tone(0.34, 0.9, 2093, 0.05, 0.3, kBell);
  return c.Finish();
}

std::vector<float> Lost() {
  Clip c(1.2);
  const double notes[] = {392.0, 311.13, 261.63};
  // The last note is held about twice as long and decays more slowly; it ends at 0.56 + 0.62 =
  // 1.18 s, inside the clip.
  for (int i = 0; i < 3; ++i) c.Tone(0.28 * i, i == 2 ? 0.62 : 0.3, notes[i], 0.5, i == 2 ? 0.35 : 0.2, kWarm, 0.015);
  return c.Finish(0.13);
}

std::vector<float> FireBoom() {
  Clip c(1.25);
  c.Swish(0, 0.25, 0.35, true, 600);
  c.Tone(0.24, 0.6, 70, 0.9, 0.18, kWarm, 0.003, -0.4);
  c.Noise(0.24, 0.6, 1.1, 0.14, 0.12, 601);
  quenby::assets::Noise rng(602);
  for (int i = 0; i < 26; ++i) {
    double t = 0.42 + rng.Unit() * 0.75;
    // Later crackles are quieter: one at 0.42 s gets amplitude 0.30, one at 1.17 s about 0.11.
    c.Noise(t, 0.02, 0.25 * (1.2 - (t - 0.42)), 0.004, 0.9, 603 + i);
  }
  return c.Finish();
}

std::vector<float> AddCoins() {
  Clip c(0.55);
  const double notes[] = {1568, 2093, 1760, 2349};
  for (int i = 0; i < 4; ++i) c.Tone(0.07 * i, 0.55 - 0.07 * i, notes[i], 0.3, 0.1, kBell, 0.002);
  return c.Finish(0.14);
}

std::vector<float> Unlock() {
  Clip c(0.5);
  c.Noise(0, 0.02, 0.6, 0.004, 0.8, 700);
  c.Tone(0.02, 0.05, 2400, 0.1, 0.01);
  c.Tone(0.08, 0.42, 659.25, 0.4, 0.14, kBell);
  c.Tone(0.17, 0.33, 987.77, 0.4, 0.14, kBell);
  return c.Finish();
}

std::vector<float> ButtonClick() {
  // This is the nominal length of one loudness window in Finish, so a shorter clip would turn
  // silent.
  Clip c(0.05);
  c.Noise(0, 0.03, 0.5, 0.003, 0.7, 800);
  c.Tone(0, 0.03, 1500, 0.2, 0.006);
  return c.Finish(0.1);
}

std::vector<float> CrownDrop() {
  Clip c(0.55);
  const double notes[] = {1568, 1318.5, 1046.5};
  for (int i = 0; i < 3; ++i) c.Tone(0.06 * i, 0.3, notes[i], 0.3, 0.08, kBell);
  c.Tone(0.22, 0.3, 260, 0.5, 0.06, kWarm, 0.002, -0.3);
  c.Noise(0.22, 0.03, 0.3, 0.006, 0.5, 900);
  return c.Finish();
}

}  // namespace

std::vector<float> SynthesiseSound(const std::string& name) {
  static const std::map<std::string, std::function<std::vector<float>()>> recipes = {
      {"deal", Deal},         {"miniDeal", MiniDeal}, {"put", Put},         {"flingcard1", Fling},
      {"error", Error},       {"undo", Undo},         {"hint", Hint},       {"collect", Collect},
      {"win", Win},           {"lost", Lost},         {"fireboom", FireBoom}, {"addcoins", AddCoins},
      {"unlock", Unlock},     {"button_click", ButtonClick}, {"crown_drop", CrownDrop},
  };
  auto it = recipes.find(name);
  // The empty result tells GenerateEntry that there is no recipe.
  if (it == recipes.end()) return {};
  return it->second();
}

}  // namespace quenby::assets
