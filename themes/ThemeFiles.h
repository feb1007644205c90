#pragma once
// The theme files in the data folder: the cached catalogue ("ThemeConfig"),
// the thumbnail bundle ("ThemeBgAB"), the background pictures in "bg" and the
// card bundles in "ab". Every name that comes from the catalogue (BgIndex,
// ABName, ThemeBgName) must be a plain file name: a separator, "..", a drive
// or absolute path, a control character or a name above 128 bytes is refused
// and logged, and the file counts as missing. Writes go to a temporary name
// and are renamed over the old file, so a failed write keeps what was there.
//
// A download queue entry is folder + "\" + file name ("bg\7.jpg"); only the
// folders "bg" and "ab" are accepted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "promo/moregame/MoreGameFiles.h"

namespace themes {

class ThemeFiles {
 public:
  static constexpr const char* kBgFolder = "bg";
  static constexpr const char* kAbFolder = "ab";
  static constexpr const char* kConfigFile = "ThemeConfig";
  static constexpr const char* kThumbFile = "ThemeBgAB";
  static constexpr std::size_t kMaxConfigBytes = 1u << 20;
  static constexpr std::size_t kMaxPictureBytes = 8u << 20;
  static constexpr std::size_t kMaxBundleBytes = 24u << 20;

  struct Entry {
    std::string folder;
    std::string file;
  };

  explicit ThemeFiles(std::string dataFolder = "") : files_(std::move(dataFolder)) {}
  void SetDataFolder(std::string folder) { files_.SaveDataPath = std::move(folder); }
  const std::string& DataFolder() const { return files_.SaveDataPath; }

  static bool IsSafeName(const std::string& name) { return promo::MoreGameFiles::IsSafeName(name); }
  // "bg\7.jpg" for ("bg", "7.jpg"); empty (logged) when the name is refused.
  static std::string QueueEntry(const std::string& folder, const std::string& file);
  // The parts of a queue entry; none (logged) for anything that is not one
  // accepted folder, one backslash and a plain file name.
  static std::optional<Entry> SplitEntry(const std::string& entry);
  // The size cap of a file of that folder ("" is the data folder itself).
  static std::size_t MaxBytes(const std::string& folder, const std::string& file);

  bool Exists(const std::string& file, const std::string& folder = "") const;
  // "" when refused.
  std::string Path(const std::string& file, const std::string& folder = "") const;
  // The bytes of a file no larger than its cap; none when missing, refused,
  // above the cap (logged) or unreadable.
  std::optional<std::vector<std::uint8_t>> Read(const std::string& file, const std::string& folder = "") const;
  std::string ReadText(const std::string& file) const;
  bool Write(const std::string& file, const std::vector<std::uint8_t>& bytes, const std::string& folder = "") const;
  bool WriteText(const std::string& file, const std::string& text) const;
  bool Delete(const std::string& file, const std::string& folder = "") const;

 private:
  promo::MoreGameFiles files_;
};

}  // namespace themes
