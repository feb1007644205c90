/*
 * Loads a list of pictures on worker threads and hands each one over when it is asked for. Each
 * worker claims the next index under mutex_, loads the picture without the lock, then stores the
 * result in ready_ and wakes the callers waiting in Take. The destructor stops the claiming, joins
 * the workers and frees what nobody took.
 */
#include "engine/render/PicturePrefetch.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/PicturePack.h"
#include "engine/render/PngFile.h"

namespace engine {

PicturePrefetch::PicturePrefetch(std::vector<std::string> files, const std::string& packFile)
    : files_(std::move(files)) {
  if (files_.size() > kMaxFiles) files_.resize(kMaxFiles);
  if (files_.empty()) return;
  if (!packFile.empty()) pack_ = PicturePack::Open(packFile);
  // hardware_concurrency may return 0; at least 2 here leaves at least one worker. With 8 cores
  // and 20 files the count is min(20, 7, 4) = 4.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const std::size_t count = std::min<std::size_t>({files_.size(), cores - 1, kMaxWorkers});
  for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

PicturePrefetch::~PicturePrefetch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A worker sees this only before its next file, so the join below waits for pictures already
    // begun.
    stop_ = true;
  }
  for (std::thread& w : workers_) w.join();
  for (auto& [file, surface] : ready_)
    if (surface) SDL_FreeSurface(surface);
}

void PicturePrefetch::Work() {
  for (;;) {
    std::string file;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_ || next_ >= files_.size()) break;
      file = files_[next_++];
    }
    SDL_Surface* surface = pack_ ? pack_->Take(file) : nullptr;
    if (!surface) surface = LoadPictureSurface(file);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ready_.count(file) == 0)
        ready_[file] = surface;
      else if (surface)
        SDL_FreeSurface(surface);  // listed twice
      ++finished_;
    }
    done_.notify_all();
  }
  {
    // Stopped early: what no worker took up counts as given up.
    std::lock_guard<std::mutex> lock(mutex_);
    // Keeps Take from waiting for files that nobody will load. With 10 files and next_ at 6, the
    // first worker to leave adds 4; the others then add 0.
    finished_ += files_.size() - next_;
    next_ = files_.size();
    done_.notify_all();
  }
  // SDL keeps this thread's error text (a failed load sets one) until told.
  SDL_TLSCleanup();
}

SDL_Surface* PicturePrefetch::Take(const std::string& file) {
  std::unique_lock<std::mutex> lock(mutex_);
  // An unlisted file would otherwise wait until the whole list is finished.
  if (std::find(files_.begin(), files_.end(), file) == files_.end()) return nullptr;
  done_.wait(lock, [&] { return ready_.count(file) > 0 || finished_ >= files_.size(); });
  auto it = ready_.find(file);
  if (it == ready_.end()) return nullptr;
  SDL_Surface* surface = it->second;
  // The key stays, so a later call returns at once, and a second listing of the file does not fill
  // it again.
  it->second = nullptr;  // taken: a second ask decodes it anew
  return surface;
}

std::vector<std::string> PicturePrefetch::ReadList(const std::string& listFile) {
  std::vector<std::string> files;
  std::ifstream in(listFile);
  std::string line;
  while (files.size() < kMaxFiles && std::getline(in, line))
    if (!line.empty() && line.size() < 4096) files.push_back(line);
  return files;
}

bool PicturePrefetch::WriteList(const std::string& listFile, const std::vector<std::string>& files) {
  const std::string temporary = listFile + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    // A path with a newline in it would read back as two paths, so it is left out.
    for (std::size_t i = 0; i < files.size() && i < kMaxFiles; ++i)
      if (files[i].find('\n') == std::string::npos) out << files[i] << '\n';
    if (!out.good()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, listFile, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

}  // namespace engine
