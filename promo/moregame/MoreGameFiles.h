#pragma once
// The cross-promotion files in the data folder: the cached catalogue text and
// resource bundle. A path is the folder, "/" (or "/" + sub-folder + "/") and
// the file name; the directory is made when missing. Names and sub-folders must
// be plain names (no separator, no "..", not absolute): anything else is
// refused and logged. Every file error is logged and answered with an empty
// result; writes go through a temporary file, so a failed write keeps the old file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bundle/ResourceBundle.h"

namespace promo {

class MoreGameFiles {
 public:
  explicit MoreGameFiles(std::string saveDataPath = "") : SaveDataPath(std::move(saveDataPath)) {}

  // A plain file name that stays inside the folder.
  static bool IsSafeName(const std::string& name);

  // "" when the name or folder is refused or there is no data folder.
  std::string GetPath(const std::string& fileName, const std::string& folder = "") const;
  bool ExistFile(const std::string& fileName, const std::string& folder = "") const;
  std::string LoadTxtFile(const std::string& fileName, const std::string& folder = "") const;
  // Replaces the file (the old one is deleted first).
  bool SaveTxtFile(const std::string& fileName, const std::string& text, const std::string& folder = "") const;
  // The bundle in the file; an unloaded bundle when it is missing, too large or not a zip.
  engine::ResourceBundle LoadBundle(const std::string& fileName, const engine::BundleLimits& limits) const;
  bool SaveBundle(const std::string& fileName, const std::vector<std::uint8_t>& bytes) const;
  bool DeleteBundle(const std::string& fileName) const;
  bool DeleteFile(const std::string& fileName, const std::string& folder = "") const;

  std::string SaveDataPath;

 private:
  bool WriteBytes(const std::string& path, const char* data, size_t size) const;
};

}  // namespace promo
