/*
 * Runs the tabbed panel around the four appearance pages. OnClick receives the button numbers,
 * opens a page on first use and afterwards only switches which page is active. The pages are held
 * in SubPanelList by weak handles, so each use checks whether the page still exists. Hide undoes
 * what Show registered, saves the settings and destroys the panel, while the static Refresh
 * redraws the table without needing a panel at all. BuildTemplate creates the nodes that LayoutFor
 * later sizes for the orientation.
 */
#include "themes/panels/ThemePanel.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "profile/CommonSetting.h"
#include "shell/PromoCalls.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"
#include "shell/ui/SameTextSize.h"
#include "themes/ThemeManager.h"
#include "themes/panels/AppearancePicker.h"
#include "themes/panels/ThemePanel3.h"

namespace themes {

using engine::Node;
using engine::Vec2;
namespace kit = shell::kit;
namespace style = shell::style;

namespace {
constexpr float kTabHeight = 76;
// A tab's caption keeps this far from the tab's rounded ends.
constexpr float kTabTextInset = 12;
// Height kept free for the title above the page area; landscape uses 16 units less.
constexpr float kTitleRow = 96;
}  // namespace

void ThemePanel::Show() {
  MarkShown(true);
  // backKey_ keeps the registration single when Show runs again, and tells Hide and OnDestroy
  // whether there is one to remove.
  if (!backKey_) {
    RegisterBackKey();
    backKey_ = true;
  }
  RegisterScreenChangeAction();
  OnClick(0);
  const auto coins = profile::CommonSetting::Instance().Coin;
  // The balance is limited to the int range before the cast: 3000000000 coins are logged as
  // 2147483647, a negative balance as 0.
  shell::PromoCalls::LogEvent("Coins", static_cast<int>(std::clamp<int64_t>(coins, 0, INT_MAX)));
}

void ThemePanel::OnClick(int index) {
  PlayBtnClick();
  if (index == -1) {
    Hide();
    return;
  }
  // The range is checked before the index is cast to size_t and used on the arrays.
  if (index < 0 || index >= kPageCount) return;
  // An empty slot means the page was not opened yet, could not be opened or is gone. In the last
  // two cases the tab is still highlighted, and the next press tries to open the page again.
  if (!SubPanelList[static_cast<size_t>(index)]) {
    Node* page = OpenPanel(*GetWorld(), kPath + std::to_string(index), PanelRectTransform);
    auto* panel = page ? page->GetComponent<shell::BasePopupPanel>() : nullptr;
    if (panel) {
      page->SetLocalScale({1, 1, 1});
      SubPanelList[static_cast<size_t>(index)] = panel;
      // A page opened here gets Show a second time at the end of this method, so a page's Show
      // must bear repetition. ThemePanel3 uses its init flag for that.
      panel->Show();
    }
  }
  currentPage_ = index;
  for (int i = 0; i < kPageCount; ++i) {
    const bool selected = i == index;
    if (shell::BasePopupPanel* page = SubPanelList[static_cast<size_t>(i)].Get())
      if (Node* n = page->GetNode()) n->SetActive(selected);
    if (Node* tab = BtnAllList[static_cast<size_t>(i)]) {
      if (auto* img = tab->GetComponent<engine::Image>()) img->SetColor(selected ? engine::Color::White() : blueColor);
      if (Node* label = tab->Find("Text"))
        if (auto* t = label->GetComponent<engine::Text>()) {
          t->SetColor(selected ? blueColor : style::PrimaryText);
          // A caption of several words may take two lines ("Dos des cartes");
          // a single word shrinks instead of breaking.
          t->SetWrap(t->GetText().find(' ') != std::string::npos);
        }
    }
  }
  // Called after the loop, when the page's node is already active.
  if (shell::BasePopupPanel* page = SubPanelList[static_cast<size_t>(index)].Get()) page->Show();
}

void ThemePanel::RefreshPages() {
  for (auto& weak : SubPanelList) {
    // The slots hold two kinds of page, told apart by the casts; an empty handle gives null in
    // both and is skipped.
    if (auto* picker = dynamic_cast<AppearancePicker*>(weak.Get())) {
      if (picker->SelectBgImage) picker->SelectBgImage->SetActive(false);
      // Refresh moves the frame back onto the current choice.
      const auto& s = profile::CommonSetting::Instance();
      // With a theme chosen the picker keeps its frame hidden, since the choice then belongs to
      // the theme list.
      if (s.ThemeIndex == -1) picker->Refresh();
    } else if (auto* list = dynamic_cast<ThemePanel3*>(weak.Get())) {
      list->Refresh();
    }
  }
}

void ThemePanel::Hide() {
  MarkShown(false);
  if (Node* n = GetNode()) n->SetActive(false);
  shell::PromoCalls::LoadBannerAd(false);
  if (backKey_) UnRegisterBackKey();
  // Cleared so that OnDestroy does not unregister the key a second time.
  backKey_ = false;
  CancelScreenChangeEvent();
  profile::CommonSetting::Instance().SaveData();
  // Each page gets the chance to drop its own registrations; ThemePanel3 cancels its screen change
  // event there.
  for (auto& weak : SubPanelList)
    if (shell::BasePopupPanel* page = weak.Get()) page->Hide();
  // This stays last because the steps above still use the panel's members.
  DestroySelfGo();
}

void ThemePanel::OnDestroy() {
  if (backKey_) UnRegisterBackKey();
  backKey_ = false;
  // A newer panel may already have put itself here in Awake; its entry must survive the end of
  // this one.
  if (instance_.Get() == this) instance_ = {};
  BasePopupPanel::OnDestroy();
}

void ThemePanel::Refresh(engine::World& world) {
  auto& setting = profile::CommonSetting::Instance();
  // While a theme is chosen its bundles stay loaded, because the redraw below needs its pictures.
  if (setting.ThemeIndex == -1)
    if (ThemeManager* m = ThemeManager::Instance()) {
      m->ResetCardBundle();
      m->UnloadBackground();
      m->UnloadCardBundle();
    }
  if (game::NewGamePage* page = game::NewGamePage::Instance()) {
    page->RefreshBackground();
    page->RefreshCardAppearance();
  }
}

void ThemePanel::LayoutFor(bool portrait) {
  Node* root = GetNode();
  if (!root) return;
  const float width = portrait ? 680.f : 1000.f;
  const float sheetH = TallSheetHeight(portrait, portrait ? 1160.f : 680.f, root->Size());
  Node* sheet = root->Find("Fit/Sheet");
  if (sheet) {
    sheet->SetAnchoredPosition({0, TallSheetY(portrait, sheetH, root->Size())});
    kit::ResizeSheet(sheet, {width + 20, sheetH});
    if (Node* title = sheet->Find("TitleText")) title->SetAnchoredPosition({0, sheetH * 0.5f - 52});
    if (Node* close = sheet->Find("BtnClose")) close->SetAnchoredPosition({(width + 20) * 0.5f - 52, sheetH * 0.5f - 50});
  }
  if (PanelRectTransform) {
    // The page area below the title; its top band holds the tabs.
    const float top = portrait ? kTitleRow : kTitleRow - 16;
    // The area runs from the title row down to 10 units above the sheet's lower edge. For a
    // portrait sheet 1160 high it is 1160 - 96 - 10 = 1054 high and sits 43 below the middle, so
    // its top is at 484, which is 96 under the sheet's top at 580.
    PanelRectTransform->SetSize({width, sheetH - top - 10});
    PanelRectTransform->SetAnchoredPosition({0, -(top - 10) * 0.5f});
    // In portrait this gives (680 - 30) / 4 = 162.5 for each tab with its gap. The tabs are 152.5
    // wide and the first is centred at -340 + 15 + 81.25 = -243.75.
    const float tabW = (width - 30) / kPageCount;
    if (Node* bar = PanelRectTransform->Find("TabBar")) {
      bar->SetSize({width - 20, kTabHeight + 12});
      bar->SetAnchoredPosition({0, -12 - kTabHeight * 0.5f});
    }
    for (int i = 0; i < kPageCount; ++i)
      if (Node* tab = BtnAllList[static_cast<size_t>(i)]) {
        tab->SetSize({tabW - 10, kTabHeight});
        tab->SetAnchoredPosition({-width * 0.5f + 15 + tabW * (i + 0.5f), -12 - kTabHeight * 0.5f});
        if (Node* label = tab->Find("Text")) label->SetSize({tabW - 10 - 2 * kTabTextInset, kTabHeight - 12});
      }
  }
  shell::PromoCalls::LoadBannerAd(true);
}

engine::Node* ThemePanel::BuildTemplate(engine::World& world, Node*) {
  Node* root = kit::PanelRoot(world, "ThemePanel");
  auto* panel = root->AddComponent<ThemePanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), {700, 1160});
  kit::Title(sheet, "Play.Theme");
  kit::CloseButton(panel, sheet, -1);
  Node* area = sheet->CreateChild("PanelRectTransform");
  area->SetSize({680, 1050});
  panel->PanelRectTransform = area;
  Node* bar = area->CreateChild("TabBar");
  bar->SetAnchors({0.5f, 1}, {0.5f, 1});
  bar->SetSize({660, kTabHeight + 12});
  shell::RoundedShape::Attach(bar, style::Rounded::Fill, blueColor)->SetRaycastTarget(false);
  // The order must follow the page numbers, because tab i is wired to open page i.
  const char* keys[kPageCount] = {"Setting.Background", "Setting.CardBack", "Setting.CardFace", "Theme.Themes"};
  std::vector<Node*> tabs;
  for (int i = 0; i < kPageCount; ++i) {
    Node* tab = area->CreateChild("Tab" + std::to_string(i));
    tab->SetAnchors({0.5f, 1}, {0.5f, 1});
    tab->SetSize({160, kTabHeight});
    auto* img = shell::RoundedShape::Attach(tab, style::Rounded::Fill, blueColor);
    img->SetRaycastTarget(true);
    kit::Label(tab, "Text", {0, 0}, {160 - 2 * kTabTextInset, kTabHeight - 12}, style::SmallSize, style::PrimaryText,
               keys[i]);
    kit::Wire(panel, tab, i);
    panel->BtnAllList[static_cast<size_t>(i)] = tab;
    tabs.push_back(tab);
  }
  // All captions share one text size, so a long translation does not leave the tabs uneven.
  shell::SameTextSize::Attach(area, tabs);
  return root;
}

}  // namespace themes
