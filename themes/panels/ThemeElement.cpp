/*
 * Takes a theme tile from catalogue entry to selectable picture. Init copies the entry and tries
 * the thumbnail, LoadThumb hands over to CheckFiles, and CheckFiles sets the last stage once
 * ThemeManager reports the files present. showsuccess records how far the tile has got, and Update
 * repeats the unfinished step. The two button handlers act through ThemeManager and then bring the
 * tile, or the whole list, up to date.
 */
#include "themes/panels/ThemeElement.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "profile/CommonSetting.h"
#include "shell/localization/LanguageInfo.h"
#include "shell/localization/LanguageService.h"
#include "shell/popup/BasePopupPanel.h"
#include "themes/ThemeManager.h"
#include "themes/panels/ThemePanel3.h"

namespace themes {

namespace {
// The coin video panel of the advertising layer.
constexpr const char* kBuyCoinPanel = "Prefabs/BuyCoinPanel";
}  // namespace

void ThemeElement::Awake() {
  // The click handlers hold this weak handle instead of a raw pointer, so a click that arrives
  // after the tile is gone does nothing.
  engine::Weak<ThemeElement> self(this);
  // A clone copies the template's references and handlers: take this tile's own.
  if (engine::Node* n = GetNode()) {
    Btn = n->GetComponent<engine::Button>();
    engine::Node* bg = n->Find("BgImage");
    BgImage = bg ? bg->GetComponent<engine::Image>() : nullptr;
    engine::Node* t = n->Find("NameText");
    NameText = t ? t->GetComponent<engine::Text>() : nullptr;
    LoadingImage = n->Find("LoadingImage");
    engine::Node* u = n->Find("BtnUnlock");
    BtnUnlock = u ? u->GetComponent<engine::Button>() : nullptr;
    engine::Node* p = u ? u->Find("PriceText") : nullptr;
    PriceText = p ? p->GetComponent<engine::Text>() : nullptr;
  }
  if (Btn) {
    Btn->OnClick.Clear();
    Btn->OnClick.Subscribe([self] {
      if (auto* e = self.Get()) e->OnClick();
    });
  }
  if (BtnUnlock) {
    BtnUnlock->OnClick.Clear();
    BtnUnlock->OnClick.Subscribe([self] {
      if (auto* e = self.Get()) e->OnUnlock();
    });
  }
}

void ThemeElement::Init(int index) {
  if (BgImage) BgImage->SetColor(kGrey);
  ThemeManager* m = ThemeManager::Instance();
  const ThemeItem* item = m ? m->Item(index) : nullptr;
  // On a new tile data stays empty here, so Update and both button handlers return early and the
  // tile keeps its grey picture and loading note.
  if (!item) {
    if (LoadingImage) LoadingImage->SetActive(true);
    return;
  }
  data = *item;
  // The catalogue names a theme in English and in Chinese: readers of either
  // Chinese get the Chinese name, every other language the English one.
  const shell::LanguageInfo& language = shell::LanguageService::Instance().Language();
  const bool chinese = language.Equals(shell::LanguageInfo::Chinese) || language.Name == "Traditional";
  if (NameText) NameText->SetText(chinese ? item->NameCN : item->NameEN);
  if (PriceText) PriceText->SetText(std::to_string(item->Price));
  RefreshLock();
  // This has to precede LoadThumb, which can reach stage 2 within this same call and then switch
  // the button on through RefreshLock.
  if (Btn) Btn->SetInteractable(false);
  LoadThumb();
}

void ThemeElement::LoadThumb() {
  ThemeManager* m = ThemeManager::Instance();
  engine::SpritePtr thumb = (m && data) ? m->GetThemeBg(data->Thumb) : nullptr;
  if (!thumb) {
    if (LoadingImage) LoadingImage->SetActive(true);
    return;
  }
  if (BgImage) BgImage->SetSprite(thumb);
  // Stage 1 is set first, so that when files are still missing Update goes on with CheckFiles
  // instead of fetching the thumbnail again.
  showsuccess = 1;
  CheckFiles();
}

void ThemeElement::CheckFiles() {
  ThemeManager* m = ThemeManager::Instance();
  if (!m || !data) return;
  // Only the first check of a tile passes true; the repeats from Update pass false.
  const bool ready = m->CheckResourceLoad(&*data, reloadData);
  reloadData = false;
  if (!ready) {
    if (LoadingImage) LoadingImage->SetActive(true);
    return;
  }
  if (LoadingImage) LoadingImage->SetActive(false);
  // RefreshLock reads showsuccess, so the stage must be 2 before it is called below.
  showsuccess = 2;
  if (BgImage) BgImage->SetColor(engine::Color::White());
  RefreshLock();
}

void ThemeElement::RefreshLock() {
  if (!data) return;
  ThemeManager* m = ThemeManager::Instance();
  const bool unlocked = m && m->IsUnlocked(data->Id);
  if (BtnUnlock && BtnUnlock->GetNode()) BtnUnlock->GetNode()->SetActive(!unlocked);
  if (Btn) Btn->SetInteractable(unlocked && showsuccess == 2);
}

void ThemeElement::Update() {
  if (!data || showsuccess >= 2) return;
  deltaTime += GetWorld()->GetClock().UnscaledDeltaTime();
  if (deltaTime <= 1.f) return;
  deltaTime = 0;
  if (showsuccess == 0) LoadThumb();
  else CheckFiles();
}

void ThemeElement::OnUnlock() {
  ThemeManager* m = ThemeManager::Instance();
  if (!m || !data) return;
  auto& setting = profile::CommonSetting::Instance();
  // Tested before the price, so a second tap on an owned theme neither reaches Unlock nor offers
  // coins.
  if (m->IsUnlocked(data->Id)) return;
  // A balance equal to the price is enough: at a price of 500, 499 coins open the coin panel and
  // 500 go on to Unlock.
  if (setting.Coin < data->Price) {
    if (game::NewGamePage* page = game::NewGamePage::Instance()) page->OpenPanel(kBuyCoinPanel, false);
    else shell::BasePopupPanel::OpenPanel(*GetWorld(), kBuyCoinPanel);
    return;
  }
  if (!m->Unlock(data->Id)) return;
  // Coins spent are stored at once.
  setting.SaveData();
  RefreshLock();
  if (game::NewGamePage* page = game::NewGamePage::Instance()) page->PlayOneShot("unlock");
}

void ThemeElement::OnClick() {
  ThemeManager* m = ThemeManager::Instance();
  if (!m || !data || showsuccess != 2 || !m->IsUnlocked(data->Id)) return;
  if (!m->Choose(data->Id)) return;
  // The list moves its frame to the new choice and re-dresses the table.
  if (ThemePanel3* list = ThemePanel3::Instance()) list->Refresh();
}

}  // namespace themes
