#pragma once
// Card faces in four styles: 0 "card" (index across the top band), 1 "bigcard"
// (the same with a larger index, drawn larger), 2 "standard" (classic corners),
// 3 "fourcolor" (the bigcard face with one colour per suit).
#include "tools/assetgen/Canvas.h"

namespace quenby::assets {

// Draws suit (0..3) and number (1..13) onto a canvas of the style's pixel size.
void DrawCardFace(Canvas& canvas, int style, int suit, int number);

// Suit colours shared with the other pictures.
Rgb SuitInk(int suit);

}  // namespace quenby::assets
