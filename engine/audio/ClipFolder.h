#pragma once
// The sound clip files of a folder, shared by every platform's audio service.
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The .wav and .ogg files (extension in any case) directly in `folder` as
// (clip name, file path) pairs in name order; the clip name is the file name
// without its extension. Of two files with one clip name the first in name
// order wins and the other is logged and left out. A missing or unreadable
// folder is logged and gives no files.
std::vector<std::pair<std::string, std::string>> ClipFilesInFolder(const std::string& folder);

}  // namespace engine
