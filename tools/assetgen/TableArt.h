#pragma once
// Pictures of the table itself: the hint glows and the places of columns, stock and removed runs.
#include "tools/assetgen/Canvas.h"

namespace quenby::assets {

// kind 0: cardEffect (strong glow), 1: cardEffect_empty (soft glow).
void DrawHintGlow(Canvas& canvas, int kind);
// kind 0: empty column, 1: stock, 2: removed runs.
void DrawPlace(Canvas& canvas, int kind);

}  // namespace quenby::assets
