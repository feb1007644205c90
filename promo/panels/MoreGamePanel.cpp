/*
 * Lists the promoted games as rows in a scrolling popup. BuildTemplate makes the sheet, the scroll
 * view and one inactive row; each Show picks the entries and has FillRows clone that row once per
 * entry. LayoutFor sizes sheet and list for the screen's orientation. Content, RowTemplate and
 * ScrollView tie these together, and the methods that use them return early when one they need is
 * null.
 */
#include "promo/panels/MoreGamePanel.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "promo/moregame/MoreGameLocalAdsList.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/MoreGameElement.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace promo {

using engine::Node;
namespace kit = shell::kit;
namespace style = shell::style;

// The manager's downloaded or otherwise filled list wins; when it is empty the manager's local ads
// are used, and without a manager the built-in list.
std::vector<MoreGameItem> MoreGamePanel::Entries() {
  if (MoreGameManager* m = MoreGameManager::Instance()) {
    if (!m->MoreGameItemList.empty()) return m->MoreGameItemList;
    return m->LocalAds();
  }
  return MoreGameLocalAdsList::MoreGameAds();
}

void MoreGamePanel::Show() {
  MarkShown(true);
  // The callback holds a bare this, so the key must not stay registered once the panel is gone;
  // Hide and OnDestroy both release it.
  RegisterKey(kBackKey, [this] { Hide(); });
  FillRows();
  RegisterScreenChangeAction();
}

void MoreGamePanel::Hide() {
  MarkShown(false);
  CancelScreenChangeEvent();
  UnRegisterKey(kBackKey);
  DestroySelfGo();
}

void MoreGamePanel::OnDestroy() {
  UnRegisterKey(kBackKey);
  BasePopupPanel::OnDestroy();
}

void MoreGamePanel::FillRows() {
  if (!Content || !RowTemplate) return;
  // Rows of an earlier Show go first, otherwise the new ones would lie on top of them.
  for (Node* row : Rows) row->Destroy();
  Rows.clear();
  const std::vector<MoreGameItem> entries = Entries();
  // Clones are taken from an active template so that they start out visible; it is switched off
  // again after the loop, or it would show as an extra row on top of the first.
  RowTemplate->SetActive(true);
  const engine::Vec2 origin = RowTemplate->AnchoredPosition();
  for (size_t i = 0; i < entries.size(); ++i) {
    Node* row = RowTemplate->Clone(Content);
    row->SetName("Row" + std::to_string(i));
    // Rows step downwards from the template's place: with its y at -6, row 2 lies at -6 - 2 *
    // kRowHeight.
    row->SetAnchoredPosition({origin.x, origin.y - kRowHeight * static_cast<float>(i)});
    row->SetLocalScale({1, 1, 1});
    if (auto* e = row->GetComponent<MoreGameElement>()) e->Setup(entries[i], static_cast<int>(i));
    Rows.push_back(row);
  }
  RowTemplate->SetActive(false);
  // The scrollable height follows the number of entries, zero for an empty list, while the width
  // setting is left as it was.
  Content->SetSizeDelta({Content->SizeDelta().x, kRowHeight * static_cast<float>(entries.size())});
}

void MoreGamePanel::LayoutFor(bool portrait) {
  Node* root = GetNode();
  if (!root || !ScrollView) return;
  const float width = portrait ? 680.f : 1000.f;
  const float sheetH = TallSheetHeight(portrait, portrait ? 1000.f : 660.f, root->Size());
  if (Node* sheet = root->Find("Fit/Sheet")) {
    // The sheet is 20 wider than the list: 700 around 680 in portrait, 1020 around 1000 in
    // landscape.
    sheet->SetSize({width + 20, sheetH});
    sheet->SetAnchoredPosition({0, TallSheetY(portrait, sheetH, root->Size())});
    // The spread counts twice because the shadow reaches past the sheet on both sides.
    if (Node* shadow = sheet->Find("Shadow"))
      shadow->SetSize({width + 20 + 2 * style::ShadowSpread, sheetH + 2 * style::ShadowSpread});
    // Title and close button are placed from the sheet's middle, so they have to move with its
    // height: at 1000 the title sits at 444 and the close button at 448.
    if (Node* title = sheet->Find("TitleText")) title->SetAnchoredPosition({0, sheetH * 0.5f - 56});
    if (Node* close = sheet->Find("BtnClose")) close->SetAnchoredPosition({(width + 20) * 0.5f - 52, sheetH * 0.5f - 52});
  }
  // With a sheet 1000 high the list is 860 high around -40, from 390 down to -470. That leaves 110
  // above for the title and 30 below.
  ScrollView->SetSize({width, sheetH - 140});
  ScrollView->SetAnchoredPosition({0, -40});
}

namespace {

// The row template: background, icon, name, "new" badge and download button.
Node* BuildRow(Node* content) {
  Node* row = content->CreateChild("RowTemplate");
  row->SetAnchors({0, 1}, {1, 1});
  row->SetPivot({0.5f, 1});
  // Twelve less than the row step, which leaves a gap of 12 between neighbours; the offset of -6
  // below puts half of it above the first row and half under the last.
  row->SetSizeDelta({-20, MoreGamePanel::kRowHeight - 12});
  row->SetAnchoredPosition({0, -6});
  row->AddComponent<engine::Image>()->SetColor(style::Divider);
  // MoreGameElement::Awake needs this button; without it the row would not react at all.
  row->AddComponent<engine::Button>();
  Node* icon = row->CreateChild("Icon");
  icon->SetAnchors({0, 0.5f}, {0, 0.5f});
  icon->SetSize({88, 88});
  icon->SetAnchoredPosition({62, 0});
  icon->AddComponent<engine::Image>()->SetRaycastTarget(false);
  // The name ends a little before the download button (which starts 185
  // units from the row's right edge); long names shrink.
  engine::Text* name = kit::Label(row, "NameText", {0, 0}, {340, 60}, style::BodySize, style::Ink, "", "",
                                  engine::TextAnchor::MiddleLeft);
  name->GetNode()->SetAnchors({0, 0.5f}, {0, 0.5f});
  // Centre 290 with width 340 covers 120 to 460 from the left edge, clear of the icon that ends at
  // 106. A portrait row is 660 wide, so the download button starts at 475.
  name->GetNode()->SetAnchoredPosition({290, 0});
  name->SetRaycastTarget(false);
  Node* badge = row->CreateChild("NewBadge");
  badge->SetAnchors({0, 1}, {0, 1});
  badge->SetSize({64, 30});
  badge->SetAnchoredPosition({40, -16});
  badge->AddComponent<engine::Image>()->SetColor(style::Gold);
  kit::Label(badge, "NewText", {0, 0}, {64, 30}, style::SmallSize, style::Ink, "MoreGame.New", "NEW")
      ->SetRaycastTarget(false);
  Node* download = row->CreateChild("BtnDownload");
  download->SetAnchors({1, 0.5f}, {1, 0.5f});
  download->SetSize({170, 70});
  download->SetAnchoredPosition({-100, 0});
  download->AddComponent<engine::Image>()->SetColor(style::Primary);
  download->AddComponent<engine::Button>();
  // The caption keeps clear of the button's rounded ends, as every button's does.
  kit::Label(download, "DownloadText", {0, 0}, {170 - 28, 70 - 12}, style::SmallSize, style::PrimaryText,
             "MoreGame.Download", "Get")
      ->SetRaycastTarget(false);
  // Added after the buttons, so its Awake finds both of them.
  row->AddComponent<MoreGameElement>();
  return row;
}

}  // namespace

engine::Node* MoreGamePanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "MoreGamePanel");
  auto* panel = root->AddComponent<MoreGamePanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), {700, 1000});
  kit::Title(sheet, "Setting.MoreGames");
  kit::CloseButton(panel, sheet, 0);
  Node* view = sheet->CreateChild("ScrollView");
  // The same size LayoutFor gives in portrait for a sheet 1000 high.
  view->SetSize({680, 860});
  view->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  Node* content = view->CreateChild("Content");
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, kRowHeight});
  view->AddComponent<engine::ScrollList>();
  panel->ScrollView = view;
  panel->Content = content;
  panel->RowTemplate = BuildRow(content);
  // Stays hidden until FillRows needs it as the source for its clones.
  panel->RowTemplate->SetActive(false);
  return root;
}

}  // namespace promo
