#pragma once
// Card backs: a framed, point-symmetric geometric pattern per index, each in its own colourway.
#include "tools/assetgen/Canvas.h"

namespace quenby::assets {

void DrawCardBack(Canvas& canvas, int index);

}  // namespace quenby::assets
