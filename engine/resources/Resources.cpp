/*
 * Finds packaged files below one root directory and remembers the costly answers. Lookups by path
 * pass through ResolveFile, which checks the relative path and tries the allowed extensions in
 * order; a miss is reported through WarnMissing. Sprites, borders, font paths and directory
 * listings are kept in maps, misses included, so a file added later can stay unseen until SetRoot
 * empties them. Texts, bytes and sound clips are looked up on disk at each call. The constructor
 * and SetRoot both run ReadManifest, whose scale is handed to sprites as they are made.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Order matters when one name exists twice: ResolveFile takes the first extension that fits, so
// "a.png" wins over "a.jpg".
const std::vector<std::string> kPictureExtensions = {".png", ".jpg", ".jpeg"};
const std::vector<std::string> kTextExtensions = {".txt", ".json", ".xml", ".bytes"};
const std::vector<std::string> kFontExtensions = {".ttf", ".otf", ".ttc"};
// A font packed once under another name: "Fonts/B.alias" holds "A", and
// "Fonts/B" is then Fonts/A.ttf.
constexpr const char* kFontAliasExtension = ".alias";
const std::vector<std::string> kSoundExtensions = {".wav", ".ogg", ".mp3"};

bool IsPicture(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  return std::find(kPictureExtensions.begin(), kPictureExtensions.end(), ext) != kPictureExtensions.end();
}

// Resource paths are relative and stay below the root.
bool SafeRelative(const std::string& path) {
  // On POSIX, joining an absolute path with fs::path's / operator drops the left side, so Join
  // would lose the root.
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  // Compares whole components: "a/../b" is refused while "a..b" passes.
  for (const auto& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

std::string LastComponent(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Resources::Resources(std::string root) : root_(std::move(root)) { ReadManifest(); }

void Resources::ReadManifest() {
  pixelsPerUnit_ = 1;
  if (root_.empty()) return;
  std::ifstream in(fs::path(root_) / "asset_manifest.txt");
  std::string first;
  if (!in || !std::getline(in, first)) return;
  const auto at = first.find(" pixels per layout unit");
  if (at == std::string::npos) return;
  // Cuts out the number that stands right before the phrase. In "Sprites (2 pixels per layout
  // unit)" the phrase is found at 10, the search back from 9 stops at the bracket at 8, and the
  // text from 9 up to 10 is "2".
  auto start = first.find_last_of(" (;", at == 0 ? 0 : at - 1);
  start = start == std::string::npos ? 0 : start + 1;
  try {
    const float ppu = std::stof(first.substr(start, at - start));
    // A value outside this range is dropped without a warning and leaves the 1 set at the top.
    if (ppu > 0 && ppu <= 8) pixelsPerUnit_ = ppu;
  } catch (...) {
    Log::Warning("Resources: unreadable pixels per unit in asset_manifest.txt");
  }
}

std::string Resources::DefaultRoot(const std::string& exeDir) {
  const fs::path beside = fs::path(exeDir) / "resources";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside.string();
  // Reached when no folder lies beside the program. lexically_normal folds ".." parts by text
  // alone, so the result is not checked to exist.
  return (fs::path(exeDir) / QUENBY_DATA_FROM_BIN).lexically_normal().string();
}

// Keeps directories_, since registered folders are relative and apply to the new root as well.
// Clearing warned_ lets misses be logged again and restarts MissingWarnings() at zero.
// ReadManifest comes last because it reads root_; it also replaces a scale set earlier through
// SetPixelsPerUnit.
void Resources::SetRoot(std::string root) {
  root_ = std::move(root);
  sprites_.clear();
  directoryListing_.clear();
  fontPaths_.clear();
  borders_.clear();
  warned_.clear();
  ReadManifest();
}

// With an empty root the path is left as is, and so counts from the working directory.
std::string Resources::Join(const std::string& relative) const {
  return root_.empty() ? relative : (fs::path(root_) / relative).string();
}

void Resources::WarnMissing(const std::string& what, const std::string& path) {
  // insert() reports true only for a new entry, which limits the log to one line. The kind is part
  // of the key, so one path missing as "text" and as "file" counts twice.
  if (warned_.insert(what + ":" + path).second)
    Log::Warning("Resources: missing " + what + " \"" + path + "\" under " + root_);
}

std::string Resources::ResolveFile(const std::string& path,
                                   const std::vector<std::string>& extensions) const {
  if (!SafeRelative(path)) return {};
  std::error_code ec;
  const std::string base = Join(path);
  if (fs::is_regular_file(base, ec)) return base;
  // Extensions are appended, not swapped in, so a dot in the name survives: "card.v2" is tried as
  // "card.v2.png". The error_code overload turns a failed check into "not found" instead of an
  // exception.
  for (const auto& ext : extensions)
    if (fs::is_regular_file(base + ext, ec)) return base + ext;
  return {};
}

SpritePtr Resources::GetSprite(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  SpritePtr sprite;
  const std::string file = ResolveFile(path, kPictureExtensions);
  if (!file.empty()) sprite = Sprite::FromFile(LastComponent(path), file);
  if (sprite) {
    sprite->SetPixelsPerUnit(pixelsPerUnit_);
    const auto slash = path.find_last_of('/');
    sprite->SetBorder(BorderFor(slash == std::string::npos ? "" : path.substr(0, slash), sprite->Name()));
  }
  if (!sprite) WarnMissing("sprite", path);
  // Null is stored too: a missing picture costs the file checks once, and later calls return from
  // the first line.
  sprites_[path] = sprite;
  return sprite;
}

SpriteBorder Resources::BorderFor(const std::string& folder, const std::string& name) {
  auto it = borders_.find(folder);
  if (it == borders_.end()) {
    // The empty entry goes in before the file is opened, so a folder without borders, or with an
    // unreadable file, is not read again for each of its sprites.
    it = borders_.emplace(folder, std::map<std::string, SpriteBorder>()).first;
    std::ifstream in(Join(folder.empty() ? "sprite_borders.json" : folder + "/sprite_borders.json"));
    if (in) {
      try {
        const nlohmann::json j = nlohmann::json::parse(in);
        for (auto e = j.begin(); e != j.end(); ++e) {
          const auto& v = e.value();
          if (!v.is_array() || v.size() != 4) continue;
          it->second[e.key()] = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        }
      } catch (const std::exception& ex) {
        // A syntax error leaves the folder without borders. A value of the wrong type stops the
        // loop, but entries stored before it stay in use.
        Log::Warning("Resources: unreadable sprite_borders.json in " + folder + ": " + ex.what());
      }
    }
  }
  auto b = it->second.find(name);
  return b == it->second.end() ? SpriteBorder{} : b->second;
}

void Resources::RegisterSpriteDirectory(const std::string& name, const std::string& folder) {
  directories_[name] = folder;
  // The name may now mean another folder, so its listing is read afresh at the next
  // GetSpriteByName.
  directoryListing_.erase(name);
}

bool Resources::HasSpriteDirectory(const std::string& name) const { return directories_.count(name) != 0; }

std::string Resources::SpriteDirectoryFolder(const std::string& name) const {
  auto it = directories_.find(name);
  return it == directories_.end() ? std::string() : it->second;
}

SpritePtr Resources::GetSpriteByName(const std::string& directory, const std::string& name) {
  if (directory.empty() || name.empty()) return nullptr;
  auto dir = directories_.find(directory);
  if (dir == directories_.end()) {
    WarnMissing("sprite directory", directory);
    return nullptr;
  }
  auto listing = directoryListing_.find(directory);
  if (listing == directoryListing_.end()) {
    const auto names = ListSprites(dir->second);
    listing = directoryListing_.emplace(directory, std::set<std::string>(names.begin(), names.end())).first;
  }
  // The listing answers for missing pictures without touching the disk; only a listed name goes on
  // to GetSprite and its cache.
  if (!listing->second.count(name)) {
    WarnMissing("sprite", directory + "/" + name);
    return nullptr;
  }
  return GetSprite(dir->second + "/" + name);
}

std::vector<std::string> Resources::ListSprites(const std::string& folder) const {
  std::vector<std::string> names;
  if (!SafeRelative(folder)) return names;
  std::error_code ec;
  // A folder that is missing or cannot be read sets ec and ends the loop, giving an empty or
  // shortened list rather than an exception.
  for (fs::directory_iterator it(Join(folder), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsPicture(it->path())) names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  // "a.png" and "a.jpg" both yield "a". unique() drops only neighbours, hence the sort before it.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// A use count of 1 means that the map holds the sole reference. The Sprite object itself stays
// cached, so the next GetSprite for that path returns the same one without searching for its file.
void Resources::UnloadUnused() {
  for (auto& [path, sprite] : sprites_)
    if (sprite && sprite.use_count() == 1) sprite->Unload();
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& path,
                                                                const std::vector<std::string>& extensions) {
  const std::string file = ResolveFile(path, extensions);
  if (file.empty()) {
    WarnMissing("file", path);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    WarnMissing("file", path);
    return std::nullopt;
  }
  // An existing empty file gives an empty vector; nullopt is kept for a file that is missing or
  // cannot be opened.
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  const std::string file = ResolveFile(path, kTextExtensions);
  if (file.empty()) {
    WarnMissing("text", path);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    WarnMissing("text", path);
    return std::nullopt;
  }
  std::ostringstream ss;
  // Inserting an empty buffer sets failbit on ss, yet str() still returns "", so an empty text is
  // not taken for a missing one.
  ss << in.rdbuf();
  return ss.str();
}

std::string Resources::FontPath(const std::string& name) {
  if (auto it = fontPaths_.find(name); it != fontPaths_.end()) return it->second;
  std::string file = ResolveFile(name, kFontExtensions);
  // An alias counts only when no real font file has the name. The outcome is cached below even
  // when empty.
  if (file.empty()) file = FontAliasPath(name);
  if (file.empty()) WarnMissing("font", name);
  fontPaths_[name] = file;
  return file;
}

std::string Resources::FontAliasPath(const std::string& name) const {
  // The alias file is opened directly, not through ResolveFile, so the path check has to be made
  // here.
  if (!SafeRelative(name)) return {};
  std::ifstream in(Join(name + kFontAliasExtension));
  std::string target;
  if (!in || !std::getline(in, target)) return {};
  while (!target.empty() && (target.back() == '\r' || target.back() == ' ')) target.pop_back();
  // Another font of the same folder, by its plain name: no folders, no
  // further alias.
  if (target.empty() || target.find_first_of("/\\") != std::string::npos || target == "." || target == "..") {
    Log::Warning("Resources: font alias " + name + kFontAliasExtension + " names no font of its folder");
    return {};
  }
  const auto slash = name.find_last_of('/');
  // For "Fonts/MuseoSans_700" holding "arialbd", the folder part "Fonts/" is kept and
  // "Fonts/arialbd" is resolved. Calling ResolveFile instead of FontPath means that a target
  // having only an alias of its own gives empty, so two aliases naming each other cannot loop.
  return ResolveFile(slash == std::string::npos ? target : name.substr(0, slash + 1) + target, kFontExtensions);
}

std::string Resources::AudioClipPath(const std::string& clipName) {
  if (clipName.empty()) return {};
  // The direct path is tried first, which spares the walk through the whole tree and also lets a
  // clip be named with its subfolder, as in "ui/click".
  std::string file = ResolveFile("Sounds/" + clipName, kSoundExtensions);
  if (file.empty()) {
    // Clips may sit in subfolders of "Sounds"; they are known by their own name.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(Join("Sounds"), ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && it->path().stem() == clipName) {
        std::string ext = it->path().extension().string();
        // A file of another kind with the same stem, such as "click.txt" beside "click.ogg", must
        // not end the search.
        if (std::find(kSoundExtensions.begin(), kSoundExtensions.end(), ext) != kSoundExtensions.end()) {
          file = it->path().string();
          break;
        }
      }
  }
  if (file.empty()) WarnMissing("sound clip", clipName);
  return file;
}

std::vector<std::string> Resources::ListAudioClips() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(Join("Sounds"), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string ext = it->path().extension().string();
    if (std::find(kSoundExtensions.begin(), kSoundExtensions.end(), ext) != kSoundExtensions.end())
      names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  // Clips of one name in different subfolders or formats are listed once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace engine
