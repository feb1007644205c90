/*
 * Turns an entry into the sprites and texts that panels put on screen, and records the pick of a
 * promotion. A sprite that cannot be had stays null, which the full panel and the card take as the
 * sign to close or hide.
 */
#include "promo/panels/MoreGameDisplay.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "profile/ProfileStorage.h"
#include "promo/moregame/MoreGameLocalAdsList.h"
#include "promo/moregame/MoreGameManager.h"
#include "shell/localization/LanguageService.h"

namespace promo {

MoreGameDisplay DescribeMoreGame(engine::World& world, const MoreGameItem& item) {
  MoreGameDisplay d;
  if (item.IsBuiltIn()) {
    // Without the resource service the sprites stay null, but the texts below are still filled in.
    if (auto* res = world.FindService<engine::Resources>()) {
      d.icon = res->GetSpriteByName("Moregame", item.Icon);
      if (!item.DescIcon.empty()) d.picture = res->GetSprite("Textures/RecommendGame/" + item.DescIcon);
    }
    auto& lang = shell::LanguageService::Instance();
    d.name = lang.GetTextFromFile("UI", item.Name, MoreGameLocalAdsList::FallbackName(item.Name), {});
    d.desc = lang.GetTextFromFile("UI", item.Name + "Desc", MoreGameLocalAdsList::FallbackDesc(item.Name), {});
    return d;
  }
  if (MoreGameManager* m = MoreGameManager::Instance()) {
    d.icon = m->GetMoreGameItemIconSprite(item);
    d.picture = m->GetMoreGameItemAdSprite(item);
    d.name = m->GetMoreGameItemNameText(item);
    d.desc = m->GetMoreGameItemDescText(item);
    // Without a description the manager answers the entry's key: show no
    // description rather than the name a second time.
    if (d.desc == item.Name || d.desc == d.name) d.desc.clear();
  } else {
    // No manager means no sprites either; the entry's key serves as its name.
    d.name = item.Name;
  }
  return d;
}

void MarkMoreGameClicked(const MoreGameItem& item) {
  // An entry without a name has no key to store under.
  if (item.Name.empty()) return;
  auto& store = profile::ProfileStorage::Store();
  store.SetInt(item.Name, 0);
  // Flushed at once, before the callers go on to MoreGameManager::OnClick.
  store.Flush();
}

}  // namespace promo
