#pragma once
// Decodes picture files on worker threads ahead of their first draw. The
// window's start-up hands it the pictures that the last run's first frame
// showed, so that their decoding overlaps connecting to the display, opening
// the window and building the scene instead of following them. Pictures the
// start's pack holds (PicturePack: the big ones, decoded at an earlier start)
// are read from it instead of decoded.
//
//   auto prefetch = std::make_shared<PicturePrefetch>(PicturePrefetch::ReadList(path), packPath);
//   ...
//   SDL_Surface* s = prefetch->Take(file);   // ARGB8888, or nullptr: decode it yourself
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace engine {

class PicturePack;

class PicturePrefetch {
 public:
  // Starts decoding `files` in order on a few worker threads (one less than
  // the cores, at most kMaxWorkers): the big felt and the many small pictures
  // decode side by side.
  static constexpr unsigned kMaxWorkers = 4;
  explicit PicturePrefetch(std::vector<std::string> files, const std::string& packFile = {});
  // Waits for the worker and frees what was not taken.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // The decoded picture (ARGB8888, the caller owns it) of a listed file,
  // waiting while it is being decoded; nullptr when the file is not listed,
  // already taken or could not be decoded.
  SDL_Surface* Take(const std::string& file);

  // The list file: one picture path a line (at most kMaxFiles are read).
  static constexpr std::size_t kMaxFiles = 64;
  static std::vector<std::string> ReadList(const std::string& listFile);
  // Writes the list (replacing the file through a temporary one); false on failure.
  static bool WriteList(const std::string& listFile, const std::vector<std::string>& files);

 private:
  void Work();

  std::vector<std::string> files_;
  std::unique_ptr<const PicturePack> pack_;  // set before the workers start
  std::mutex mutex_;
  std::condition_variable done_;
  std::map<std::string, SDL_Surface*> ready_;  // decoded (or nullptr: failed), not yet taken
  std::size_t next_ = 0;                       // files_[next_..] are not taken up by a worker yet
  std::size_t finished_ = 0;                   // files decoded (or given up)
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine
