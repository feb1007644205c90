#pragma once
// The built-in cross-promotion entries: two sibling card games of ours, shown
// until a catalogue is available. Their pictures are packaged (icon in the
// sprite directory "Moregame", promotional picture under
// "Textures/RecommendGame/"); their store identifiers are build settings
// ("MoreGame20002Android", "MoreGame20002Amazon", "MoreGame20002WP",
// "MoreGame20002WSAPFN", the same for 20003), with our own defaults.
#include <string>
#include <vector>

#include "promo/moregame/MoreGameItem.h"

namespace engine {
class BuildSettings;
}

namespace promo {

struct MoreGameLocalAdsList {
  static std::vector<MoreGameItem> MoreGameAds(const engine::BuildSettings* settings = nullptr);
  // English name and description of a built-in entry, used when the "UI"
  // language file has no text under its Name (or Name + "Desc").
  static std::string FallbackName(const std::string& name);
  static std::string FallbackDesc(const std::string& name);
};

}  // namespace promo
