#pragma once
// The daily challenge's panel templates, by path.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace daily {

const std::vector<std::string>& DailyTemplatePaths();

}  // namespace daily
