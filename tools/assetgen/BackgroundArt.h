#pragma once
// Table backgrounds: the light felt that the plain colours tint, and picture backgrounds.
#include "tools/assetgen/Canvas.h"

namespace quenby::assets {

void DrawFeltBackground(Canvas& canvas);
// index from kFirstPictureBackground; the landscape variant shares the design.
void DrawPictureBackground(Canvas& canvas, int index);

}  // namespace quenby::assets
