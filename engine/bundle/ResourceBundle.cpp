// ResourceBundle on libzip: the archive bytes stay in memory and libzip reads
// them through a buffer source.
#include "engine/bundle/ResourceBundle.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Works byte by byte; the cast to unsigned char keeps std::tolower defined for bytes above 127, as
// in UTF-8 names.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsPictureExtension(const std::string& ext) {
  static const char* kExt[] = {"png", "jpg", "jpeg", "bmp", "tga", "webp"};
  std::string e = Lower(ext);
  return std::any_of(std::begin(kExt), std::end(kExt), [&](const char* k) { return e == k; });
}

// "cards/bg_3.png" -> "bg_3" (and "png" as its extension).
std::string StemOf(const std::string& entry, std::string* extension = nullptr) {
  size_t slash = entry.find_last_of('/');
  std::string file = slash == std::string::npos ? entry : entry.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  // A leading dot belongs to the name: ".png" stays whole with no extension, while "a.tar.gz"
  // splits at the last dot into "a.tar" and "gz".
  if (dot == std::string::npos || dot == 0) {
    if (extension) extension->clear();
    return file;
  }
  if (extension) *extension = file.substr(dot + 1);
  return file.substr(0, dot);
}

// The picture name of an entry; empty when the entry is not a picture.
std::string PictureNameOf(const std::string& entry) {
  std::string extension;
  std::string stem = StemOf(entry, &extension);
  return IsPictureExtension(extension) ? stem : std::string();
}

}  // namespace

// Keeps the bytes and the libzip handle that reads from them together. The destructor body runs
// before the members are destroyed, so the handle is discarded while its bytes still exist.
struct ResourceBundle::Archive {
  std::vector<std::uint8_t> bytes;
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

// Defaulted here and not in the header, because unique_ptr can only delete an Archive where that
// type is complete.
ResourceBundle::ResourceBundle() = default;
ResourceBundle::ResourceBundle(ResourceBundle&&) noexcept = default;
ResourceBundle& ResourceBundle::operator=(ResourceBundle&&) noexcept = default;
ResourceBundle::~ResourceBundle() = default;

bool ResourceBundle::IsLoaded() const { return archive_ != nullptr; }

// Drops the archive and every index built from it, but keeps label_ and limits_. Both load methods
// call it before their first check, which is what leaves the bundle empty after a failure.
void ResourceBundle::Unload() {
  archive_.reset();
  entries_.clear();
  entryIndex_.clear();
  pictures_.clear();
  pictureEntry_.clear();
  pictureEntryLower_.clear();
  assetEntry_.clear();
  assetEntryLower_.clear();
}

bool ResourceBundle::LoadFromFile(const std::string& path, const BundleLimits& limits) {
  Unload();
  label_ = path;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Error("Bundle " + path + ": cannot read: " + ec.message());
    return false;
  }
  if (size > limits.maxBundleBytes) {
    Log::Error("Bundle " + path + ": " + std::to_string(size) + " bytes is above the limit of " +
               std::to_string(limits.maxBundleBytes));
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::Error("Bundle " + path + ": read failed");
    return false;
  }
  return LoadFromBytes(std::move(bytes), limits, path);
}

bool ResourceBundle::LoadFromBytes(std::vector<std::uint8_t> bytes, const BundleLimits& limits,
                                   const std::string& label) {
  Unload();
  label_ = label;
  limits_ = limits;
  if (bytes.size() > limits.maxBundleBytes) {
    Log::Error("Bundle " + label + ": " + std::to_string(bytes.size()) + " bytes is above the limit of " +
               std::to_string(limits.maxBundleBytes));
    return false;
  }
  if (bytes.empty()) {
    Log::Error("Bundle " + label + ": empty");
    return false;
  }
  auto archive = std::make_unique<Archive>();
  archive->bytes = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer: archive->bytes stays the owner and must not be
  // resized while the source is in use.
  zip_source_t* source = zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &error);
  if (source) {
    // On success the archive takes over the source; on failure it still belongs to the caller,
    // hence the zip_source_free.
    archive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive->zip) zip_source_free(source);
  }
  // Also reached when the source could not be created, as zip is then still null. The error text
  // must be read before zip_error_fini releases it.
  if (!archive->zip) {
    Log::Error("Bundle " + label + ": not a readable zip archive: " + zip_error_strerror(&error));
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(archive->zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!raw) continue;
    std::string name(raw);
    if (name.empty() || name.back() == '/') continue;  // folders
    // The first entry of a name keeps its libzip index i, which ReadIndex later uses to open it
    // directly.
    if (!entryIndex_.emplace(name, i).second) {
      Log::Warning("Bundle " + label + ": duplicate entry " + name + " ignored");
      continue;
    }
    entries_.push_back(name);
    std::string stem = StemOf(name);
    // emplace leaves an existing key alone, so the earliest entry wins. After "data/Menu.json" and
    // "ui/menu.png", AssetEntry finds both by their exact stems, while "MENU" falls back to the
    // lower-case map and gives "data/Menu.json".
    assetEntry_.emplace(stem, name);
    assetEntryLower_.emplace(Lower(stem), name);
    std::string picture = PictureNameOf(name);
    if (picture.empty()) continue;
    // A second picture of the same stem loses only its picture name: ReadEntry still finds it by
    // its full entry name.
    if (!pictureEntry_.emplace(picture, name).second) {
      Log::Warning("Bundle " + label + ": picture " + picture + " appears twice; " + name + " ignored");
      continue;
    }
    pictures_.push_back(picture);
    pictureEntryLower_.emplace(Lower(picture), name);
  }
  // Set last, so IsLoaded answers true only once the indexes are filled.
  archive_ = std::move(archive);
  return true;
}

std::vector<std::string> ResourceBundle::EntryNames() const { return entries_; }

bool ResourceBundle::HasEntry(const std::string& name) const { return entryIndex_.count(name) != 0; }

bool ResourceBundle::ReadEntry(const std::string& name, std::vector<std::uint8_t>& out) const {
  out.clear();
  auto it = entryIndex_.find(name);
  if (!archive_ || it == entryIndex_.end()) {
    Log::Warning("Bundle " + label_ + ": no entry " + name);
    return false;
  }
  return ReadIndex(it->second, name, out);
}

// Needs a non-null archive_ and an out already cleared, both seen to by ReadEntry; out is then
// empty on each false return.
bool ResourceBundle::ReadIndex(std::int64_t index, const std::string& name, std::vector<std::uint8_t>& out) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_->zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    Log::Error("Bundle " + label_ + ": cannot read entry " + name);
    return false;
  }
  // The stated size is tested before out grows to it, so an entry claiming a huge size costs no
  // memory.
  if (st.size > limits_.maxEntryBytes) {
    Log::Error("Bundle " + label_ + ": entry " + name + " is above the limit of " +
               std::to_string(limits_.maxEntryBytes) + " bytes");
    return false;
  }
  zip_file_t* file = zip_fopen_index(archive_->zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    Log::Error("Bundle " + label_ + ": cannot open entry " + name + ": " + zip_strerror(archive_->zip));
    return false;
  }
  out.resize(static_cast<size_t>(st.size));
  zip_int64_t got = out.empty() ? 0 : zip_fread(file, out.data(), out.size());
  // A read past the stated size must find nothing: the header does not lie.
  std::uint8_t extra;
  zip_int64_t more = zip_fread(file, &extra, 1);
  // A short read, a read error (-1) or leftover data makes the entry count as damaged: 100 stated
  // bytes need got == 100 and more == 0. An empty entry passes with both at 0.
  bool ok = got == static_cast<zip_int64_t>(out.size()) && more == 0;
  // The message is taken before zip_fclose, which ends the life of file.
  if (!ok) Log::Error("Bundle " + label_ + ": entry " + name + " is damaged: " + zip_file_strerror(file));
  zip_fclose(file);
  if (!ok) out.clear();
  return ok;
}

// An empty result can stand for "not found" because LoadFromBytes skips entries with empty names.
std::string ResourceBundle::AssetEntry(const std::string& assetName) const {
  auto it = assetEntry_.find(assetName);
  if (it != assetEntry_.end()) return it->second;
  auto lower = assetEntryLower_.find(Lower(assetName));
  return lower == assetEntryLower_.end() ? std::string() : lower->second;
}

bool ResourceBundle::ReadAsset(const std::string& assetName, std::vector<std::uint8_t>& out) const {
  std::string entry = AssetEntry(assetName);
  if (entry.empty()) {
    out.clear();
    Log::Warning("Bundle " + label_ + ": no asset " + assetName);
    return false;
  }
  return ReadEntry(entry, out);
}

std::vector<std::string> ResourceBundle::PictureNames() const { return pictures_; }

std::string ResourceBundle::PictureEntry(const std::string& pictureName) const {
  auto it = pictureEntry_.find(pictureName);
  if (it != pictureEntry_.end()) return it->second;
  auto lower = pictureEntryLower_.find(Lower(pictureName));
  return lower == pictureEntryLower_.end() ? std::string() : lower->second;
}

bool ResourceBundle::HasPicture(const std::string& pictureName) const { return !PictureEntry(pictureName).empty(); }

bool ResourceBundle::ReadPicture(const std::string& pictureName, std::vector<std::uint8_t>& encoded) const {
  std::string entry = PictureEntry(pictureName);
  if (entry.empty()) {
    encoded.clear();
    Log::Warning("Bundle " + label_ + ": no picture " + pictureName);
    return false;
  }
  return ReadEntry(entry, encoded);
}

// Goes from picture name to entry, to encoded bytes, to pixels. DecodePictureBytes is given no
// name, so the log line here adds which picture it was.
bool ResourceBundle::DecodePicture(const std::string& pictureName, DecodedPicture& out) const {
  std::vector<std::uint8_t> encoded;
  out = {};
  if (!ReadPicture(pictureName, encoded)) return false;
  if (!DecodePictureBytes(encoded.data(), encoded.size(), out)) {
    Log::Error("Bundle " + label_ + ": picture " + pictureName + " cannot be decoded");
    return false;
  }
  return true;
}

}  // namespace engine
