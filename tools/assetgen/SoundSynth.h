#pragma once
// Short synthesised sound effects, chosen by clip name.
#include <string>
#include <vector>

namespace quenby::assets {

inline constexpr int kSampleRate = 44100;

// Mono samples in -1..1, normalised to a common loudness; empty for an unknown name.
std::vector<float> SynthesiseSound(const std::string& name);

}  // namespace quenby::assets
