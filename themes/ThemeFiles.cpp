/*
 * Reads, writes and deletes the theme files through promo::MoreGameFiles, adding name checks and
 * size caps on reading. Downloads are named by queue entries: QueueEntry joins folder and file,
 * and SplitEntry takes them apart again under a stricter folder rule. Failures come back as false,
 * none or empty text rather than as exceptions from the file checks.
 */
#include "themes/ThemeFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace themes {

namespace fs = std::filesystem;
using engine::Log;

std::string ThemeFiles::QueueEntry(const std::string& folder, const std::string& file) {
  if (!IsSafeName(folder) || !IsSafeName(file)) {
    Log::Error("themes: refused file name \"" + folder + "\\" + file + "\"");
    return "";
  }
  return folder + "\\" + file;
}

// Cuts at the first backslash, so "bg\7.jpg" gives "bg" and "7.jpg". In "bg\x\7.jpg" the second
// one stays in the file part, and the name check refuses it.
std::optional<ThemeFiles::Entry> ThemeFiles::SplitEntry(const std::string& entry) {
  const size_t cut = entry.find('\\');
  if (cut != std::string::npos) {
    Entry e{entry.substr(0, cut), entry.substr(cut + 1)};
    if ((e.folder == kBgFolder || e.folder == kAbFolder) && IsSafeName(e.file)) return e;
  }
  Log::Error("themes: refused queue entry \"" + entry + "\"");
  return std::nullopt;
}

// The catalogue's small cap holds in the data folder itself; everything else outside "bg", the
// thumbnail bundle included, gets the bundle cap.
std::size_t ThemeFiles::MaxBytes(const std::string& folder, const std::string& file) {
  if (folder == kBgFolder) return kMaxPictureBytes;
  if (folder.empty() && file == kConfigFile) return kMaxConfigBytes;
  return kMaxBundleBytes;
}

std::string ThemeFiles::Path(const std::string& file, const std::string& folder) const {
  return files_.GetPath(file, folder);
}

bool ThemeFiles::Exists(const std::string& file, const std::string& folder) const {
  if (!IsSafeName(file)) return false;
  return files_.ExistFile(file, folder);
}

std::optional<std::vector<std::uint8_t>> ThemeFiles::Read(const std::string& file, const std::string& folder) const {
  if (!IsSafeName(file)) return std::nullopt;
  const std::string path = Path(file, folder);
  // With an error code the filesystem calls report failure through it instead of throwing.
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  // Checked before the file is opened, so an oversized one is never loaded into memory.
  if (size > MaxBytes(folder, file)) {
    Log::Error("themes: " + path + " is above the size cap, refused");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("themes: cannot read " + path);
    return std::nullopt;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes;
}

// A missing, refused or empty file all give "", which UnpackThemeConfig turns into none.
std::string ThemeFiles::ReadText(const std::string& file) const {
  auto bytes = Read(file);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bool ThemeFiles::Write(const std::string& file, const std::vector<std::uint8_t>& bytes,
                       const std::string& folder) const {
  if (!IsSafeName(file)) return false;
  // Built from the byte range, so zero bytes in pictures and bundles do not cut the string short.
  return files_.SaveTxtFile(file, std::string(bytes.begin(), bytes.end()), folder);
}

bool ThemeFiles::WriteText(const std::string& file, const std::string& text) const {
  return files_.SaveTxtFile(file, text);
}

bool ThemeFiles::Delete(const std::string& file, const std::string& folder) const {
  if (!IsSafeName(file)) return false;
  return files_.DeleteFile(file, folder);
}

}  // namespace themes
