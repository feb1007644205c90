#pragma once
// Decoded pictures kept in one file of the data folder, so that the next start
// reads their pixels in one go instead of decoding them: the start's big
// pictures (the table's felt alone is a ~20 ms PNG decode, longer than the
// window takes to open). Each entry keeps its source file's size and time of
// change; a picture whose file changed since is decoded anew.
//
//   auto pack = PicturePack::Open(packFile);      // nullptr: none, or unusable
//   SDL_Surface* s = pack ? pack->Take(file) : nullptr;   // nullptr: decode it
//   PicturePack::Write(packFile, files, PicturePack::kMinBytes, stop);
//
// The file is private to this program (written by Write, read by Open): native
// byte order, a version number, and every entry checked against the file's size.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class PicturePack {
 public:
  // Pictures of fewer pixel bytes decode about as fast as they would be read.
  static constexpr std::size_t kMinBytes = 1u << 20;

  // The pack's index (nullptr when the file is missing, of another version or
  // damaged). Its pictures are read when taken.
  static std::unique_ptr<PicturePack> Open(const std::string& packFile);
  ~PicturePack();
  PicturePack(const PicturePack&) = delete;
  PicturePack& operator=(const PicturePack&) = delete;

  // Whether `file` is packed and unchanged since.
  bool Has(const std::string& file) const;
  // Its picture as an ARGB8888 surface the caller owns; nullptr when it is not
  // packed, its file changed since, or the pack cannot be read. Any thread.
  SDL_Surface* Take(const std::string& file) const;

  // Whether a pack written now for `files` would hold what the one at
  // `packFile` holds (so that writing it again can be left out).
  static bool UpToDate(const std::string& packFile, const std::vector<std::string>& files,
                       std::size_t minBytes = kMinBytes);
  // Decodes those of `files` whose pictures have at least `minBytes` of pixels
  // and writes them as the pack (through a temporary file; no pack when none
  // qualifies). Gives up, leaving no file behind, once `stop` is set.
  static bool Write(const std::string& packFile, const std::vector<std::string>& files, std::size_t minBytes,
                    const std::atomic<bool>& stop);

 private:
  struct Entry {
    std::string file;
    std::uint64_t size = 0;
    std::int64_t changed = 0;  // nanoseconds
    std::uint32_t width = 0, height = 0;
    std::uint64_t offset = 0;
  };
  PicturePack() = default;
  const Entry* Current(const std::string& file) const;

  int fd_ = -1;
  std::vector<Entry> entries_;
};

}  // namespace engine
