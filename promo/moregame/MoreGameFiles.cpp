/*
 * Keeps texts and bundles as files under one data folder. The load, save, existence and delete
 * calls turn a name into a path through GetPath, which answers an unsuitable name with an empty
 * string that its callers treat as failure. Both kinds of save end in WriteBytes, which fills a
 * temporary file and renames it over the target.
 */
#include "promo/moregame/MoreGameFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/WriteAll.h"

namespace promo {

namespace fs = std::filesystem;
using engine::Log;

// Accepts a single path component of at most 128 bytes. Two dots in a row are refused anywhere, so
// "a..b" fails while "a.b" passes.
bool MoreGameFiles::IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  if (name.find("..") != std::string::npos) return false;
  // Unsigned, because with a signed char the bytes from 0x80 up would be negative and fail the
  // 0x20 test, refusing every UTF-8 name beyond ASCII.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
  return true;
}

// Creates the folder as a side effect, even when the caller only checks or loads a file. If that
// fails, the error is logged and the path is still returned.
std::string MoreGameFiles::GetPath(const std::string& fileName, const std::string& folder) const {
  if (SaveDataPath.empty()) {
    Log::Error("promo: no data folder for " + fileName);
    return "";
  }
  if (!IsSafeName(fileName) || (!folder.empty() && !IsSafeName(folder))) {
    Log::Error("promo: refused file name \"" + folder + (folder.empty() ? "" : "/") + fileName + "\"");
    return "";
  }
  const std::string dir = folder.empty() ? SaveDataPath : SaveDataPath + "/" + folder;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("promo: cannot make " + dir + ": " + ec.message());
  return dir + "/" + fileName;
}

bool MoreGameFiles::ExistFile(const std::string& fileName, const std::string& folder) const {
  const std::string path = GetPath(fileName, folder);
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::string MoreGameFiles::LoadTxtFile(const std::string& fileName, const std::string& folder) const {
  const std::string path = GetPath(fileName, folder);
  if (path.empty()) return "";
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return "";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("promo: cannot read " + path);
    return "";
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool MoreGameFiles::WriteBytes(const std::string& path, const char* data, size_t size) const {
  if (path.empty()) return false;
  // Placed beside the target because a rename works only within one file system.
  const std::string temp = path + ".part";
  // The new text is on disk before it takes the file's name.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && engine::WriteAll(fd, data, size);
  ok = ok && ::fdatasync(fd) == 0;
  // close stands before ok so that it runs after a failed write too; the other order would skip it
  // and leak the descriptor.
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok) {
    Log::Error("promo: cannot write " + temp);
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  // rename replaces the old file in one step, so a crash here leaves either
  // the old file or the new one, never neither.
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    Log::Error("promo: cannot replace " + path + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool MoreGameFiles::SaveTxtFile(const std::string& fileName, const std::string& text, const std::string& folder) const {
  return WriteBytes(GetPath(fileName, folder), text.data(), text.size());
}

engine::ResourceBundle MoreGameFiles::LoadBundle(const std::string& fileName, const engine::BundleLimits& limits) const {
  engine::ResourceBundle bundle;
  const std::string path = GetPath(fileName);
  if (path.empty()) return bundle;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    Log::Error("promo: cannot read " + path + ": " + ec.message());
    return bundle;
  }
  // Tested on the size alone, before any content is loaded; a file exactly at the cap is still
  // accepted.
  if (size > limits.maxBundleBytes) {
    Log::Error("promo: cached bundle " + path + " is above the size cap, refused");
    return bundle;
  }
  bundle.LoadFromFile(path, limits);
  return bundle;
}

bool MoreGameFiles::SaveBundle(const std::string& fileName, const std::vector<std::uint8_t>& bytes) const {
  return WriteBytes(GetPath(fileName), reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool MoreGameFiles::DeleteFile(const std::string& fileName, const std::string& folder) const {
  const std::string path = GetPath(fileName, folder);
  if (path.empty()) return false;
  std::error_code ec;
  // A file that was not there also gives false, but without an error, so only real failures are
  // logged.
  const bool removed = fs::remove(path, ec);
  if (ec) Log::Error("promo: cannot delete " + path + ": " + ec.message());
  return removed;
}

bool MoreGameFiles::DeleteBundle(const std::string& fileName) const { return DeleteFile(fileName); }

}  // namespace promo
