#pragma once
// Easing curves: pure functions from normalised time (0..1) to progress.
// Every curve answers exactly 0 at t <= 0 and exactly 1 at t >= 1; the "Back"
// and "Elastic" curves overshoot in between. The default ease of a tween is
// OutQuad.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress at normalised time t (clamped to 0..1).
float Evaluate(Ease ease, float t);

// Names as written in layout data: "Linear", "OutQuad", "InOutBack", ...
// (case-insensitive when parsing; "out-quad" and "out_quad" are accepted too).
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
