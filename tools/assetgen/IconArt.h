#pragma once
// Icons, trophies and small interface pictures, chosen by their resource name.
#include <string>

#include "tools/assetgen/Canvas.h"

namespace quenby::assets {

// False when the name is unknown.
bool DrawIcon(Canvas& canvas, const std::string& name);

}  // namespace quenby::assets
