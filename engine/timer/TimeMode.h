#pragma once
// Which clock drives a tween or timer: the game's scaled time (stops while the
// time scale is 0) or unscaled real frame time (interface motions, card moves).
namespace engine {

enum class TimeMode { Scaled, Unscaled };

// Frame deltas arrive as floats; a tween or timer this close (in seconds) to a
// boundary counts as having reached it, so three frames of 0.1f end a 0.3 s wait.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
