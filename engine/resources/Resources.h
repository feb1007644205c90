#pragma once
// Packaged resources by path below one root directory (the "resources" folder
// beside the program, overridable): sprites by path without extension
// ("Textures/GameScreen/Card/card_spade1"), sprites by short directory name and
// picture name (directories registered by the game: "Card" ->
// "Textures/GameScreen/Card"), texts ("Data/1/0", "Localization/English/UI"
// tried as is, then with .txt and .json), fonts by name ("Fonts/arialbd" ->
// Fonts/arialbd.ttf, or the font a "Fonts/NAME.alias" names) and sound clips
// under "Sounds".
// Sprites are cached by path and decoded only when first drawn. 9-slice
// borders come from an optional "sprite_borders.json" in the picture's folder:
// {"panel_bg": [left, bottom, right, top], ...} in picture pixels. A missing
// resource gives null/empty and logs one warning per path.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace engine {

class Resources : public WorldService {
 public:
  explicit Resources(std::string root = "");
  // Where a program in `exeDir` finds its packaged resources: <exeDir>/resources
  // in the build tree, else the data folder of the install prefix
  // (<exeDir>/../share/quenby). Every lookup of the packaged root goes here.
  static std::string DefaultRoot(const std::string& exeDir);

  const std::string& Root() const { return root_; }
  // Changing the root empties the caches.
  void SetRoot(std::string root);

  // Sprites.
  SpritePtr GetSprite(const std::string& path);
  void RegisterSpriteDirectory(const std::string& name, const std::string& folder);
  bool HasSpriteDirectory(const std::string& name) const;
  std::string SpriteDirectoryFolder(const std::string& name) const;
  // A picture of a registered directory; null when either name is empty, the
  // directory is unknown or lacks the picture. A directory's list of pictures
  // is read once; a miss never rereads it.
  SpritePtr GetSpriteByName(const std::string& directory, const std::string& name);
  // Names (without extension) of the pictures in a resource folder, sorted.
  std::vector<std::string> ListSprites(const std::string& folder) const;
  // Pixels per layout unit given to sprites made from now on. Default 1, or
  // what the root's "asset_manifest.txt" states in its first line ("... N
  // pixels per layout unit ..."; the generated pictures are made at 2).
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 1; }
  // Drops decoded textures that only the cache still holds.
  void UnloadUnused();

  // Files.
  // Full path of an existing file: the path as is, then with each extension.
  std::string ResolveFile(const std::string& path, const std::vector<std::string>& extensions) const;
  std::optional<std::string> LoadText(const std::string& path);
  std::optional<std::vector<unsigned char>> LoadBytes(const std::string& path,
                                                       const std::vector<std::string>& extensions = {});
  // Fonts: full path of the font file, empty when missing. A font packed
  // once for two names has a file "NAME.alias" for the second name, holding
  // the first name ("Fonts/MuseoSans_700.alias": "arialbd").
  std::string FontPath(const std::string& name);
  // Sound clips under "Sounds": full path by clip name, empty when missing.
  std::string AudioClipPath(const std::string& clipName);
  // Clip names (without extension) under "Sounds", sorted.
  std::vector<std::string> ListAudioClips() const;

  // Number of warnings logged for missing resources (one per path).
  int MissingWarnings() const { return static_cast<int>(warned_.size()); }

 private:
  void WarnMissing(const std::string& what, const std::string& path);
  // The font an alias file NAME.alias names ("" when there is none).
  std::string FontAliasPath(const std::string& name) const;
  void ReadManifest();
  SpriteBorder BorderFor(const std::string& folder, const std::string& name);
  std::string Join(const std::string& relative) const;

  std::string root_;
  std::map<std::string, SpritePtr> sprites_;          // by path; null = known missing
  std::map<std::string, std::string> directories_;    // short name -> folder
  std::map<std::string, std::set<std::string>> directoryListing_;
  std::map<std::string, std::string> fontPaths_;
  std::map<std::string, std::map<std::string, SpriteBorder>> borders_;  // by folder
  std::set<std::string> warned_;
  float pixelsPerUnit_ = 1;
};

}  // namespace engine
