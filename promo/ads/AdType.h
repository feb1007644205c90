#pragma once
// The kinds of ads and where they go: the ad types a provider record supports,
// the banner positions, and the native-ad placements and networks that the
// panels report.
namespace promo {

enum class AdType { Banner = 0, Fullscreen = 1, Video = 2, Custom = 3 };

enum class AdPosition { Bottom = 0, Top = 1 };

// Where a native ad is shown.
enum class NativeRequestType { Menu = 0, Setting = 1, Pause = 2, Quit = 3, Win = 4, Replay = 5 };

// The network a native ad came from; the panels are always told 1.
enum class NativeType { Network0 = 0, Network1 = 1 };

}  // namespace promo
