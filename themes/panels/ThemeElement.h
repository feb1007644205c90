#pragma once
// One tile of the theme list: the theme's thumbnail (grey until the theme's
// files are all on disk), its name, and while it is locked a price button.
// The tile asks again every second for a thumbnail that has not arrived and
// for files that are still downloading. A tap on the price button spends the
// coins (or, when they do not suffice, offers the coin video); a tap on an
// unlocked, ready tile chooses the theme.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "themes/ThemeConfig.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace themes {

class ThemeElement : public engine::Clonable<ThemeElement> {
 public:
  static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

  void Init(int index);
  void OnUnlock();
  void OnClick();
  // Price button shown while locked; the tile reacts only when unlocked.
  void RefreshLock();

  std::optional<ThemeItem> data;
  engine::Image* BgImage = nullptr;
  engine::Text* NameText = nullptr;
  engine::Text* PriceText = nullptr;
  engine::Node* LoadingImage = nullptr;
  engine::Button* BtnUnlock = nullptr;
  engine::Button* Btn = nullptr;
  // 0: no thumbnail yet, 1: thumbnail shown but files missing, 2: ready.
  int showsuccess = 0;
  bool reloadData = true;
  float deltaTime = 0;

  void Awake() override;
  void Update() override;

 private:
  void LoadThumb();
  void CheckFiles();
};

}  // namespace themes
