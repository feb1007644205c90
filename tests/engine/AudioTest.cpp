/*
 * Checks the audio service against silent output, SDL's dummy driver and SDL's disk driver, and
 * checks how clip files are found in a folder. Each test works in its own temporary folder, where
 * the fixture has written one tone WAV; other WAVs are built in memory. The same bookkeeping
 * checks run on a silent service and on a mixing one. Tests choose the SDL driver through
 * environment variables, which must be set before the service is constructed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/ClipFolder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A short 16-bit mono PCM WAV: a tone, or one value throughout when `flat` is set.
std::vector<std::uint8_t> MakeWav(float seconds, int flat = 0) {
  // The cast drops any fraction of a sample: 2 s gives 44100 samples, so 88200 data bytes after a
  // 44-byte header.
  const int rate = 22050;
  const int samples = static_cast<int>(seconds * rate);
  std::vector<std::uint8_t> w;
  // Writes the low `bytes` bytes of v, least significant first, as RIFF requires: put(16, 4) gives
  // 10 00 00 00.
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own 8 leading bytes, hence 36 for the rest of the 44-byte header,
  // plus the samples.
  put(36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  // From here: PCM format, one channel, sample rate, bytes per second, bytes per frame and bits
  // per sample. A change to the channels or sample width must be carried through all of them and
  // the data size.
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(samples * 2, 4);
  // Zero selects the tone, so `flat` cannot ask for a clip of zeros.
  for (int i = 0; i < samples; ++i)
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(flat ? flat : 8000 * std::sin(i * 0.1))), 2);
  return w;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test programs running side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("quenby-audio-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    wav_ = (dir_ / "deal.wav").string();
    // Two seconds is long enough for the clip to be still sounding when a test asks IsPlaying
    // right after starting it.
    auto bytes = MakeWav(2.0f);
    std::ofstream(wav_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string wav_;
};

// The same bookkeeping whether or not a device plays the sound.
void CheckBookkeeping(AudioService& audio, const std::string& wav) {
  // Counts are compared with these starting values because the service may have played before: the
  // mixer test plays "deal" once first.
  const int total = audio.PlayCount(), deals = audio.PlayCount("deal"), puts = audio.PlayCount("put");
  EXPECT_TRUE(audio.LoadClip("deal", wav));
  EXPECT_TRUE(audio.LoadClipFromBytes("put", MakeWav(0.1f)));
  EXPECT_FALSE(audio.LoadClip("missing", wav + ".none"));
  EXPECT_FALSE(audio.HasClip("missing"));

  audio.PlayOneShot("deal", 0.5f);
  audio.PlayOneShot("put");
  // 3.0 lies above the range on purpose, and this is the last play, so LastVolume must show the
  // clamped 1.0.
  audio.PlayOneShot("deal", 3.0f);
  EXPECT_EQ(audio.LastPlayed(), "deal");
  EXPECT_FLOAT_EQ(audio.LastVolume(), 1.0f) << "volume is clamped to 0..1";
  EXPECT_EQ(audio.PlayCount(), total + 3);
  EXPECT_EQ(audio.PlayCount("deal"), deals + 2);

  // The log counter is shared by the whole process, so only its growth says anything.
  int warnings = Log::Count(LogLevel::Warning);
  audio.PlayOneShot("missing");
  EXPECT_GT(Log::Count(LogLevel::Warning), warnings);
  EXPECT_EQ(audio.PlayCount(), total + 3) << "an unknown clip plays nothing";

  audio.SetMuted(true);
  audio.PlayOneShot("put");
  EXPECT_EQ(audio.PlayCount("put"), puts + 1) << "muted calls are not heard";
  EXPECT_FALSE(audio.IsPlaying());
  audio.SetMuted(false);
  audio.PlayOneShot("put");
  EXPECT_EQ(audio.LastPlayed(), "put");
  // Playing the unloaded clip adds nothing, so "put" ends at puts + 2: the first play and the one
  // after unmuting.
  audio.UnloadClip("put");
  audio.PlayOneShot("put");
  EXPECT_EQ(audio.PlayCount("put"), puts + 2);
}

TEST_F(AudioTest, SilentOutputRecordsWhatWasPlayed) {
  AudioService audio(AudioOutput::Silent);
  EXPECT_FALSE(audio.IsAudible());
  CheckBookkeeping(audio, wav_);
}

TEST_F(AudioTest, FolderLoadingNamesClipsByFile) {
  // The content "x" is no audio, yet silent output still registers these files. Five files lie in
  // the folder, but notes.txt is no clip and "deal" occurs twice, which leaves 3.
  for (const char* f : {"put.wav", "undo.OGG", "notes.txt", "deal.ogg"})
    std::ofstream(dir_ / f) << "x";
  fs::create_directories(dir_ / "sub");
  std::ofstream(dir_ / "sub" / "win.wav") << "x";
  AudioService audio(AudioOutput::Silent);
  // deal.wav (SetUp) and deal.ogg share a name: the first in name order wins.
  EXPECT_EQ(audio.LoadClipsFromFolder(dir_.string()), 3);
  EXPECT_TRUE(audio.HasClip("deal"));
  EXPECT_TRUE(audio.HasClip("put"));
  EXPECT_TRUE(audio.HasClip("undo"));
  EXPECT_FALSE(audio.HasClip("notes"));
  EXPECT_FALSE(audio.HasClip("win")) << "subfolders are not searched";
  EXPECT_EQ(audio.LoadClipsFromFolder((dir_ / "none").string()), 0);
}

TEST_F(AudioTest, ClipFilesOfAFolderKeepTheFirstFileOfEachNameInNameOrder) {
  // Upper case sorts before lower case, so Put.WAV comes first. Names keep their case, which makes
  // "Put" and "put" two clips.
  for (const char* f : {"put.wav", "deal.ogg", "Put.WAV", "undo.txt"}) std::ofstream(dir_ / f) << "x";
  // deal.ogg sorts before deal.wav (SetUp), so it is the clip "deal".
  std::vector<std::pair<std::string, std::string>> want = {
      {"Put", (dir_ / "Put.WAV").string()},
      {"deal", (dir_ / "deal.ogg").string()},
      {"put", (dir_ / "put.wav").string()},
  };
  EXPECT_EQ(ClipFilesInFolder(dir_.string()), want);
  EXPECT_TRUE(ClipFilesInFolder((dir_ / "none").string()).empty());
}

TEST_F(AudioTest, DummyDriverMeansSilence) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioService audio;
  // Restored before any check, so that later tests see the driver setting they started with.
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(audio.IsAudible());
  audio.LoadClip("deal", wav_);
  audio.PlayOneShot("deal");
  EXPECT_EQ(audio.LastPlayed(), "deal");
}

// A real mixer on SDL's file-writing driver: clips decode, play and stop.
TEST_F(AudioTest, MixerPlaysOnARealDriver) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  AudioService audio(AudioOutput::Device);
  unsetenv("SDL_AUDIODRIVER");
  if (!audio.IsAudible()) GTEST_SKIP() << "SDL has no disk audio driver here";
  // Unlike silent output, the mixer decodes on loading, so bytes that are not audio are refused
  // here.
  EXPECT_FALSE(audio.LoadClipFromBytes("junk", {1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(audio.LoadClip("text", __FILE__));
  ASSERT_TRUE(audio.LoadClip("deal", wav_));
  audio.PlayOneShot("deal");
  EXPECT_TRUE(audio.IsPlaying());
  audio.SetMuted(true);
  EXPECT_FALSE(audio.IsPlaying()) << "muting stops what is sounding";
  audio.SetMuted(false);
  CheckBookkeeping(audio, wav_);
}

// What reaches the device: the disk driver writes the mixed 16-bit stream to
// a file, where a flat clip at half volume shows up at half its value.
TEST_F(AudioTest, DeviceGetsTheClipAtItsVolume) {
  const std::string out = (dir_ / "out.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);  // no real-time pacing
  {
    AudioService audio(AudioOutput::Device);
    unsetenv("SDL_AUDIODRIVER");
    if (!audio.IsAudible()) GTEST_SKIP() << "SDL has no disk audio driver here";
    ASSERT_TRUE(audio.LoadClipFromBytes("flat", MakeWav(0.2f, 12000)));
    audio.PlayOneShot("flat", 0.5f);
    // Waits at most 400 x 5 ms = 2 s for a 0.2 s clip, so a clip that never ends fails the test
    // instead of hanging it.
    for (int i = 0; i < 400 && audio.IsPlaying(); ++i) usleep(5000);
    EXPECT_FALSE(audio.IsPlaying()) << "the clip ends";
  }
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  // Read only after the block above has destroyed the service, when the device no longer writes to
  // the file.
  std::ifstream in(out, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(raw.size(), 4u);
  std::vector<std::int16_t> s(raw.size() / 2);
  std::memcpy(s.data(), raw.data(), s.size() * 2);
  // 12000 at volume 0.5 should come out as 6000; values within 60 of it, or 1 %, count as a match.
  // At least 6616 of them are needed.
  int atHalf = 0, louder = 0;
  for (std::int16_t v : s) {
    if (std::abs(v - 6000) <= 60) ++atHalf;
    if (std::abs(v) > 6100) ++louder;
  }
  // 0.2 s resampled to the device rate and channels: at least 0.15 s of samples.
  EXPECT_GT(atHalf, 44100 * 15 / 100);
  EXPECT_LT(louder, 16) << "only resampling ripples at the edges may exceed the level";
}

}  // namespace
}  // namespace engine
