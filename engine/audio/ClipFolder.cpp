/*
 * Lists a folder once, sorts the paths it kept and then drops repeated clip names, so the result
 * does not depend on the order in which the file system hands out entries.
 */
#include "engine/audio/ClipFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

std::vector<std::pair<std::string, std::string>> ClipFilesInFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> clips;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    Log::Warning("Audio: no clip folder " + folder + ": " + ec.message());
    return clips;
  }
  std::vector<fs::path> files;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::string ext = it->path().extension().string();
    // std::tolower needs a value in unsigned char range; a plain negative char would be undefined
    // behaviour.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((ext == ".wav" || ext == ".ogg") && it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());  // a stable winner when two files share a name
  std::set<std::string> seen;
  for (const auto& f : files) {
    std::string name = f.stem().string();
    // With hit.ogg and hit.wav the .ogg sorts first and takes the name hit.
    if (!seen.insert(name).second) {
      Log::Warning("Audio: " + f.string() + " ignored; clip " + name + " is already taken");
      continue;
    }
    clips.emplace_back(name, f.string());
  }
  return clips;
}

}  // namespace engine
