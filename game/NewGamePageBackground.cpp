// The table background: the chosen theme's picture, a plain tint of the felt
// or a picture background, for the present orientation.
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/NewGamePage.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"

namespace game {

void NewGamePage::RefreshBackground() {
  if (!GameBg) return;
  const auto& setting = profile::CommonSetting::Instance();
  if (setting.ThemeIndex != -1 && Hooks().themeBackground)
    if (auto sprite = Hooks().themeBackground(setting.ThemeIndex)) {
      GameBg->SetSprite(sprite);
      GameBg->SetColor(engine::Color::White());
      return;
    }
  auto* res = GetWorld()->FindService<engine::Resources>();
  if (!res) return;
  const auto& colors = profile::AppConfig::BackgroundColor;
  const int index = setting.Background;
  if (index >= 0 && index < static_cast<int>(colors.size())) {
    GameBg->SetSprite(res->GetSprite("Textures/GameScreen/background_0"));
    GameBg->SetColor(colors[static_cast<size_t>(index)]);
    return;
  }
  const std::string name = "Textures/GameScreen/background_" + std::to_string(index) + (IsLandscape() ? "_h" : "");
  if (auto sprite = index > 0 ? res->GetSprite(name) : nullptr) {
    GameBg->SetSprite(sprite);
    GameBg->SetColor(engine::Color::White());
    return;
  }
  // An index without a picture shows the default tint.
  GameBg->SetSprite(res->GetSprite("Textures/GameScreen/background_0"));
  GameBg->SetColor(colors[1]);
}

}  // namespace game
