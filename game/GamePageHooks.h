#pragma once
// What the game page asks of the subsystems built around it (alerts, the
// new-game panel, the back key, the win celebration, ads, theme pictures). Each
// subsystem fills in its hook when it starts; an empty hook falls back to the
// page's own behaviour, so the table works on its own.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Node;
class Sprite;
}

namespace game {

struct GamePageHooks {
  // Shows the alert of an AlertStatus value (3 = EmptyDealCard).
  std::function<void(int status)> showAlert;
  // Shows the new-game panel; false when there is none (the page then deals a
  // new random game itself).
  std::function<bool()> showNewGamePanel;
  // Registers the page's back-key handler under `key`; false when there is no
  // back-key manager (the page then listens to the back key itself).
  std::function<bool(const std::string& key, std::function<void()> handler)> registerBackKey;
  std::function<void(const std::string& key)> unregisterBackKey;
  // Starts a win celebration; it must call NewGamePage::WinGame() when it ends.
  // False when no celebration can run (the page then calls WinGame() itself).
  std::function<bool()> onTestAnimation;
  // The bottom banner and the full-screen ad of a new game (true: an ad showed).
  std::function<void()> requestBanner;
  std::function<bool()> showFullScreenAd;
  // Height in screen pixels of a banner on show along the bottom edge (0 when
  // none); the page stands its bottom bar on it.
  std::function<float()> bannerHeight;
  // Opens the rules walkthrough of the first-game guide, without the banner;
  // empty: the page opens the template itself.
  std::function<void()> openGuideRules;
  // The application root saves the table on pause and quit; when false the
  // page does it itself.
  bool rootSavesTable = false;
  // Pictures of the chosen theme (setting ThemeIndex other than -1): a card
  // face by name ("Diamond12") and the back; null falls back to the built-in sets.
  std::function<std::shared_ptr<engine::Sprite>(const std::string& name)> themeCardFace;
  std::function<std::shared_ptr<engine::Sprite>()> themeCardBack;
  // The background picture of theme `index` for the present orientation.
  std::function<std::shared_ptr<engine::Sprite>(int index)> themeBackground;
  // Puts the present appearance settings (Background, CardBack, CardFace,
  // ThemeIndex) on the table as the appearance panels do after a choice; empty:
  // the page redraws its background and cards from the built-in sets.
  std::function<void()> applyAppearance;
  // Localised text of `group` and `key`; empty when unknown.
  std::function<std::string(const std::string& group, const std::string& key)> localText;
};

}  // namespace game
