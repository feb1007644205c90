#pragma once
// The panels' one visual language: colours, the rounded sheet with its shadow,
// filled primary and outlined secondary buttons (same corner radius), title and
// body text sizes. The rounded pictures are drawn here once, as 9-slice sprites.
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace shell::style {

// Palette: felt green, deep blue, gold for records and coins, white sheets.
inline constexpr engine::Color Sheet = engine::Color::Rgb255(250, 249, 245);
inline constexpr engine::Color SheetHeader = engine::Color::Rgb255(24, 84, 58);
inline constexpr engine::Color Ink = engine::Color::Rgb255(33, 43, 54);
inline constexpr engine::Color InkSoft = engine::Color::Rgb255(96, 108, 120);
inline constexpr engine::Color Primary = engine::Color::Rgb255(30, 76, 150);
inline constexpr engine::Color PrimaryText = engine::Color::Rgb255(255, 255, 255);
inline constexpr engine::Color Felt = engine::Color::Rgb255(28, 110, 70);
inline constexpr engine::Color Gold = engine::Color::Rgb255(242, 182, 50);
inline constexpr engine::Color Record = engine::Color::Rgb255(255, 235, 4);
inline constexpr engine::Color Divider = engine::Color::Rgb255(224, 226, 222);
inline constexpr engine::Color Dim{0, 0, 0, 0.55f};

inline constexpr float Radius = 24;       // every sheet and button
inline constexpr float ButtonHeight = 88;  // touch area of a panel button
inline constexpr int TitleSize = 40;
inline constexpr int BodySize = 28;
inline constexpr int ButtonTextSize = 30;
inline constexpr int SmallSize = 22;
inline constexpr const char* Font = "Fonts/arialbd";
inline constexpr const char* TitleFont = "Fonts/MuseoSans_700";

// Rounded pictures are drawn at the size they are shown (one unit a pixel) and
// shown as one quad, so no seams open between slices at any canvas scale.
enum class Rounded { Fill, Outline, Shadow };
// A white rounded rectangle of `w` x `h` (radius `Radius`, smaller for small
// boxes); the outline is 3 units thick; the shadow is the box spread by
// ShadowSpread on every side (pass the box's size). Cached by kind and size.
engine::SpritePtr RoundedSprite(Rounded kind, int w, int h);
inline constexpr float ShadowSpread = 18;
// One corner of a rounded box, `Radius` square, opaque inside the quarter
// circle: 0 lower-left, 1 lower-right, 2 upper-left, 3 upper-right.
engine::SpritePtr RoundedCorner(int corner);
// A white disc (dots, the countdown circle).
engine::SpritePtr Disc();
// A white ring (the spinner).
engine::SpritePtr Ring();

}  // namespace shell::style
