/*
 * Keeps decoded pictures in one file: a fixed header, an index, then the raw pixels of each
 * picture at an aligned offset. Write decodes the pictures that are big enough, lays out the index
 * and replaces the pack by a rename. Open reads and checks the header and index only, and keeps
 * the descriptor from which Take later reads pixels. Has and Take both go through Current, which
 * compares the source file's size and time of change with those in the index, so a stale entry
 * counts as absent.
 */
#include "engine/render/PicturePack.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/render/ImageFile.h"
#include "engine/render/PngFile.h"
#include "engine/storage/WriteAll.h"

namespace engine {

namespace {

// "QPICPACK" then the version of the layout below.
constexpr char kMagic[8] = {'Q', 'P', 'I', 'C', 'P', 'A', 'C', 'K'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxEntries = 64;
// Open checks this limit before it sizes a buffer by the header's value, so a damaged header
// cannot ask for a huge one.
constexpr std::uint32_t kMaxIndexBytes = 1u << 20;
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kAlign = 64;
// 8 + 3 * 4 = 20 bytes; the index starts right behind them.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 3 * sizeof(std::uint32_t);  // magic, version, count, index size

struct Stamp {
  std::uint64_t size = 0;
  std::int64_t changed = 0;
};

bool StampOf(const std::string& file, Stamp& out) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.size = static_cast<std::uint64_t>(st.st_size);
  // Nanoseconds, so that two changes within the same second can still differ.
  out.changed = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

// Reads exactly the given range or fails; a short read goes on where it stopped, and the end of
// the file counts as failure. pread takes its own offset and leaves the descriptor's position
// alone, so several threads can read through one descriptor.
bool ReadAll(int fd, void* to, std::size_t bytes, std::uint64_t at) {
  auto* p = static_cast<char*>(to);
  while (bytes > 0) {
    const ssize_t n = pread(fd, p, bytes, static_cast<off_t>(at));
    if (n <= 0) return false;
    p += n;
    at += static_cast<std::uint64_t>(n);
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

template <class T>
void Put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
bool Get(const std::string& in, std::size_t& at, T& v) {
  // Needs at <= in.size(), otherwise the unsigned difference wraps. The callers move it only past
  // bytes they have checked.
  if (in.size() - at < sizeof v) return false;
  // Names of varying length come before the numbers, so these may be unaligned and have to be
  // copied out.
  std::memcpy(&v, in.data() + at, sizeof v);
  at += sizeof v;
  return true;
}

// The files (each once, in order) whose pictures are big enough to pack.
std::vector<std::string> Packable(const std::vector<std::string>& files, std::size_t minBytes) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const std::string& f : files) {
    int w = 0, h = 0;
    if (!seen.insert(f).second || !ReadImageSize(f, w, h) || w <= 0 || h <= 0) continue;
    // In 64 bits, so that the product does not overflow an int. A 512 x 512 picture has 1048576
    // bytes, which just meets a minimum of 1 << 20.
    if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4 >= minBytes) out.push_back(f);
  }
  return out;
}

}  // namespace

PicturePack::~PicturePack() {
  if (fd_ >= 0) close(fd_);
}

std::unique_ptr<PicturePack> PicturePack::Open(const std::string& packFile) {
  const int fd = open(packFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::unique_ptr<PicturePack> pack(new PicturePack());
  // From here on the pack owns the descriptor, and the early returns below close it through the
  // destructor.
  pack->fd_ = fd;
  struct stat st {};
  std::string head(kHeaderBytes, '\0');
  if (fstat(fd, &st) != 0 || !ReadAll(fd, head.data(), head.size(), 0) || std::memcmp(head.data(), kMagic, 8) != 0)
    return nullptr;
  std::size_t at = sizeof kMagic;
  std::uint32_t version = 0, count = 0, indexBytes = 0;
  // These three cannot run short: head has exactly kHeaderBytes bytes.
  Get(head, at, version);
  Get(head, at, count);
  Get(head, at, indexBytes);
  if (version != kVersion || count > kMaxEntries || indexBytes > kMaxIndexBytes) return nullptr;
  const auto fileBytes = static_cast<std::uint64_t>(st.st_size);
  std::string index(indexBytes, '\0');
  if (!ReadAll(fd, index.data(), index.size(), kHeaderBytes)) return nullptr;
  at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    Entry e;
    std::uint32_t length = 0;
    if (!Get(index, at, length) || length == 0 || length > index.size() - at) return nullptr;
    e.file.assign(index, at, length);
    at += length;
    if (!Get(index, at, e.size) || !Get(index, at, e.changed) || !Get(index, at, e.width) ||
        !Get(index, at, e.height) || !Get(index, at, e.offset))
      return nullptr;
    if (e.width == 0 || e.height == 0 || e.width > kMaxSide || e.height > kMaxSide) return nullptr;
    const std::uint64_t bytes = std::uint64_t{e.width} * e.height * 4;
    // The offset is held against the file's size first, so that the subtraction after it cannot
    // wrap. The picture has to lie behind the index and end within the file.
    if (e.offset < kHeaderBytes + indexBytes || e.offset > fileBytes || bytes > fileBytes - e.offset) return nullptr;
    pack->entries_.push_back(std::move(e));
  }
  return pack;
}

const PicturePack::Entry* PicturePack::Current(const std::string& file) const {
  for (const Entry& e : entries_) {
    if (e.file != file) continue;
    Stamp now;
    // The source file is looked at again on each call, so a change made while the pack is open is
    // noticed too.
    return StampOf(file, now) && now.size == e.size && now.changed == e.changed ? &e : nullptr;
  }
  return nullptr;
}

bool PicturePack::Has(const std::string& file) const { return Current(file) != nullptr; }

SDL_Surface* PicturePack::Take(const std::string& file) const {
  const Entry* e = Current(file);
  if (!e) return nullptr;
  const int w = static_cast<int>(e->width), h = static_cast<int>(e->height);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  bool ok = true;
  // The pack stores rows without padding. Only a surface without padding can be filled in one
  // read; otherwise each row goes to its own pitch offset.
  if (static_cast<std::size_t>(s->pitch) == row) {
    ok = ReadAll(fd_, s->pixels, row * static_cast<std::size_t>(h), e->offset);
  } else {
    for (int y = 0; ok && y < h; ++y)
      ok = ReadAll(fd_, static_cast<char*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch, row,
                   e->offset + static_cast<std::uint64_t>(y) * row);
  }
  if (!ok) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool PicturePack::UpToDate(const std::string& packFile, const std::vector<std::string>& files, std::size_t minBytes) {
  const std::vector<std::string> wanted = Packable(files, minBytes);
  const std::unique_ptr<PicturePack> pack = Open(packFile);
  // Without a usable pack, nothing is left to do only if no picture qualifies and no file is
  // there. A damaged file still calls for Write, which replaces or removes it.
  if (!pack) return wanted.empty() && access(packFile.c_str(), F_OK) != 0;
  if (pack->entries_.size() != wanted.size()) return false;
  // The wanted files are distinct, so an equal count and a current entry for each of them mean the
  // same set.
  return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& f) { return pack->Has(f); });
}

bool PicturePack::Write(const std::string& packFile, const std::vector<std::string>& files, std::size_t minBytes,
                        const std::atomic<bool>& stop) {
  struct Picture {
    Entry entry;
    SDL_Surface* surface = nullptr;
  };
  std::vector<Picture> pictures;
  // The surfaces are plain pointers that Picture does not free, so each return after the decoding
  // loop has to come after this call or with an empty list.
  auto freeAll = [&pictures] {
    for (Picture& p : pictures) SDL_FreeSurface(p.surface);
    pictures.clear();
  };
  for (const std::string& file : Packable(files, minBytes)) {
    if (stop) break;
    Stamp stamp;
    // Taken before decoding: if the file changes meanwhile, the entry keeps the old stamp and
    // Current refuses it, instead of old pixels passing under a new stamp.
    if (!StampOf(file, stamp)) continue;
    SDL_Surface* s = LoadPictureSurface(file);
    if (!s) continue;
    // The index has no field for the pixel format, and Take reads the bytes as ARGB8888.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_FreeSurface(s);
      continue;
    }
    Picture p;
    p.entry.file = file;
    p.entry.size = stamp.size;
    p.entry.changed = stamp.changed;
    p.entry.width = static_cast<std::uint32_t>(s->w);
    p.entry.height = static_cast<std::uint32_t>(s->h);
    p.surface = s;
    pictures.push_back(std::move(p));
  }
  if (stop) {
    freeAll();
    return false;
  }
  if (pictures.empty()) {
    // An earlier pack must not stay behind when nothing qualifies any more.
    unlink(packFile.c_str());
    return true;
  }
  // The index, with each picture's place after it (aligned).
  auto indexOf = [&pictures] {
    std::string index;
    for (const Picture& p : pictures) {
      Put(index, static_cast<std::uint32_t>(p.entry.file.size()));
      index += p.entry.file;
      Put(index, p.entry.size);
      Put(index, p.entry.changed);
      Put(index, p.entry.width);
      Put(index, p.entry.height);
      Put(index, p.entry.offset);
    }
    return index;
  };
  // The offsets are still zero here, but they have a fixed width, so the index keeps this size
  // once they are filled in.
  const std::size_t indexBytes = indexOf().size();
  std::uint64_t at = kHeaderBytes + indexBytes;
  for (Picture& p : pictures) {
    // Rounds up to a multiple of 64. One entry with a 10-byte name makes an index of 46 bytes, so
    // the pixels would start at 20 + 46 = 66 and move to 128.
    at = (at + kAlign - 1) / kAlign * kAlign;
    p.entry.offset = at;
    at += std::uint64_t{p.entry.width} * p.entry.height * 4;
  }
  std::string head(kMagic, sizeof kMagic);
  Put(head, kVersion);
  Put(head, static_cast<std::uint32_t>(pictures.size()));
  Put(head, static_cast<std::uint32_t>(indexBytes));
  head += indexOf();

  const std::string temporary = packFile + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && WriteAll(fd, head.data(), head.size());
  std::uint64_t written = head.size();
  for (const Picture& p : pictures) {
    if (!ok || stop) break;
    // Zeros up to the aligned offset: 62 bytes in the case of 66 and 128.
    const std::string gap(p.entry.offset - written, '\0');
    ok = WriteAll(fd, gap.data(), gap.size());
    const std::size_t row = std::size_t{p.entry.width} * 4;
    // Row by row, because the surface's pitch may include padding that the pack leaves out.
    for (std::uint32_t y = 0; ok && y < p.entry.height; ++y)
      ok = WriteAll(fd, static_cast<const char*>(p.surface->pixels) + std::size_t{y} * p.surface->pitch, row);
    written = p.entry.offset + row * p.entry.height;
  }
  freeAll();
  // On disk before it takes the pack's name: a crash never leaves a pack
  // that passes the checks but holds other pixels.
  ok = ok && !stop && fdatasync(fd) == 0;
  // close comes first in the condition, so that it runs even after an earlier failure.
  if (fd >= 0) ok = close(fd) == 0 && ok;
  // The rename swaps the whole file at once; a pack that is already open goes on reading the old
  // one through its descriptor.
  if (ok && rename(temporary.c_str(), packFile.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace engine
