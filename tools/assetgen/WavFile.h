#pragma once
// 16-bit PCM mono WAV writing.
#include <string>
#include <vector>

namespace quenby::assets {

std::vector<unsigned char> EncodeWav(const std::vector<float>& samples, int sampleRate);
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace quenby::assets
