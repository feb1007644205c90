#pragma once
// A resource bundle: a zip archive held in memory, read by entry name.
//
//   ResourceBundle b;
//   if (!b.LoadFromFile(path)) ...;          // or LoadFromBytes(bytes); false + log on failure
//   b.EntryNames();                          // every file entry, archive order
//   b.ReadEntry("config/theme.json", bytes); // raw bytes by full entry name
//   b.PictureNames();                        // "bg_3" for "bg_3.png" or "cards/bg_3.png"
//   b.ReadPicture("bg_3", encoded);          // the encoded PNG/JPEG bytes
//   b.DecodePicture("bg_3", picture);        // RGBA pixels for a texture
//   b.ReadAsset("catalogue", bytes);         // any entry by file name without extension
//   b.Unload();                              // releases everything (also in the destructor)
//
// Entry names are lookup keys only: nothing here turns one into a file path.
// A file that is not a zip, a bundle above `maxBundleBytes`, or an entry above
// `maxEntryBytes` is refused with a log line; a failed load leaves the bundle
// empty. Pictures are found by the entry's file name without its extension
// (png, jpg, jpeg, bmp, tga, webp), exactly first, then ignoring case.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct BundleLimits {
  std::size_t maxBundleBytes = 64u << 20;
  std::size_t maxEntryBytes = 64u << 20;  // uncompressed, per entry
};

// Straight-alpha RGBA, 4 bytes a pixel, rows top to bottom.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes PNG/JPEG/... bytes (SDL2_image on the desktop, libpng/libjpeg in the
// browser); false (and a log line) when they are not a picture.
bool DecodePictureBytes(const std::uint8_t* data, std::size_t size, DecodedPicture& out);

class ResourceBundle {
 public:
  ResourceBundle();
  ResourceBundle(ResourceBundle&&) noexcept;
  ResourceBundle& operator=(ResourceBundle&&) noexcept;
  ~ResourceBundle();

  bool LoadFromFile(const std::string& path, const BundleLimits& limits = {});
  bool LoadFromBytes(std::vector<std::uint8_t> bytes, const BundleLimits& limits = {},
                     const std::string& label = "bundle in memory");
  void Unload();
  bool IsLoaded() const;
  // Where the bundle came from (for log lines).
  const std::string& Label() const { return label_; }

  std::vector<std::string> EntryNames() const;
  bool HasEntry(const std::string& name) const;
  bool ReadEntry(const std::string& name, std::vector<std::uint8_t>& out) const;

  // Any entry by its file name without folder and extension ("catalogue" for
  // "data/catalogue.json"): exact first, then ignoring case; the first such
  // entry in archive order wins. Empty / false when there is none.
  std::string AssetEntry(const std::string& assetName) const;
  bool ReadAsset(const std::string& assetName, std::vector<std::uint8_t>& out) const;

  std::vector<std::string> PictureNames() const;
  bool HasPicture(const std::string& pictureName) const;
  // The full entry name of a picture, empty if there is none.
  std::string PictureEntry(const std::string& pictureName) const;
  bool ReadPicture(const std::string& pictureName, std::vector<std::uint8_t>& encoded) const;
  bool DecodePicture(const std::string& pictureName, DecodedPicture& out) const;

 private:
  struct Archive;
  bool ReadIndex(std::int64_t index, const std::string& name, std::vector<std::uint8_t>& out) const;

  std::unique_ptr<Archive> archive_;
  BundleLimits limits_;
  std::string label_;
  std::vector<std::string> entries_;
  std::unordered_map<std::string, std::int64_t> entryIndex_;
  std::vector<std::string> pictures_;
  std::unordered_map<std::string, std::string> pictureEntry_;       // exact name -> entry
  std::unordered_map<std::string, std::string> pictureEntryLower_;  // lower-case name -> entry
  std::unordered_map<std::string, std::string> assetEntry_;
  std::unordered_map<std::string, std::string> assetEntryLower_;
};

}  // namespace engine
