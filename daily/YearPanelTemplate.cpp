// The year view's template and its two layouts: the chosen month's cup and
// text above the grid of months in portrait, beside it in landscape.
#include "daily/DailyArt.h"
#include "daily/MonthItem.h"
#include "daily/YearPanel.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"

namespace daily {

using engine::Node;
using engine::Vec2;
namespace kit = shell::kit;
namespace style = shell::style;
using shell::ButtonKind;

namespace {

// Sizes of the one sheet both layouts share; LayoutFor switches between them.
constexpr Vec2 kPortraitSheet{680, 1110}, kLandscapeSheet{1240, 680};
// Where months start in each grid, measured from that layout's holder node.
constexpr Vec2 kPortraitFirst{-210, 120}, kLandscapeFirst{-80, 150};

// Builds one month's cell for either grid and returns it for the caller's list. The item gets its
// month number and a weak handle back to the panel; CupIcon starts as cup0 and the texts start
// empty, so the cell shows nothing of the player's progress yet.
MonthItem* Item(YearPanel* panel, Node* parent, int month, Vec2 at) {
  Node* n = parent->CreateChild("Month" + std::to_string(month));
  n->SetSize({190, 180});
  n->SetAnchoredPosition(at);
  auto* item = n->AddComponent<MonthItem>();
  item->MonthNumber = month;
  item->owner = engine::Weak<YearPanel>(panel);
  Node* ring = n->CreateChild("SelectRing");
  ring->SetSize({196, 196});
  ring->SetAnchoredPosition({0, -5});
  // At 196 square the ring covers the whole disc, so it is kept out of pointer hits; it also
  // starts hidden, since no month is chosen while the template is built.
  shell::RoundedShape::Attach(ring, style::Rounded::Outline, style::Gold)->SetRaycastTarget(false);
  ring->SetActive(false);
  item->SelectRing = ring;
  Node* disc = n->CreateChild("ImageBg");
  disc->SetSize({112, 112});
  disc->SetAnchoredPosition({0, 30});
  item->ImageBg = disc->AddComponent<engine::Image>(DailySprite(*parent->GetWorld(), "bg_cup_grey"));
  item->ImageBg->SetPreserveAspect(true);
  // The index carries the month: March gives 100 + 3 = 103, clear of the close button's 0. Wiring
  // comes before the Button lookup below, as nothing else here gives the disc one.
  kit::Wire(panel, disc, YearPanel::kMonthButton + month);
  item->Btn = disc->GetComponent<engine::Button>();
  item->CupIcon = kit::Picture(disc, "CupIcon", {0, 0}, {88, 88}, "DailyChallenge", "cup0");
  item->MonthBg = kit::Picture(n, "MonthBg", {0, -48}, {180, 48}, "DailyChallenge", "bg_month_blue");
  // The strip must fill its 180 by 48 box whatever the picture's own proportions, so the name fits
  // inside.
  item->MonthBg->SetPreserveAspect(false);
  item->MonthName = kit::Label(item->MonthBg->GetNode(), "MonthName", {0, 0}, {168, 40}, style::SmallSize + 2,
                               style::PrimaryText, "", "");
  item->DoingDesc = kit::Label(n, "DoingDesc", {0, -84}, {186, 26}, style::SmallSize - 2, style::InkSoft, "", "");
  return item;
}

// Cup, month title and text of the chosen month.
void Summary(Node* parent, engine::Image** cup, engine::Text** title, engine::Text** desc, Vec2 cupAt, Vec2 titleAt,
             Vec2 descAt, Vec2 descSize, engine::TextAnchor align) {
  *cup = kit::Picture(parent, "CurrentCup", cupAt, {150, 150}, "DailyChallenge", "cup0");
  *title = kit::Label(parent, "MonthTitle", titleAt, {descSize.x, 50}, style::TitleSize - 6, style::Primary, "", "",
                      align);
  *desc = kit::Label(parent, "DescText", descAt, descSize, style::BodySize - 2, style::Ink, "", "", align, true);
}

}  // namespace

// Builds both layouts at once under a single sheet, each with its own texts, cup and twelve items,
// so turning the screen only switches holders on and off. Anything that changes a month's look has
// to reach both sets. The parent argument is not used.
engine::Node* YearPanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "YearPanel", 0.55f);
  auto* panel = root->AddComponent<YearPanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), kPortraitSheet);
  kit::CloseButton(panel, sheet, 0);

  // A holder only: its children sit at offsets from it, far beyond its 10 by 10 size.
  panel->Panel = sheet->CreateChild("Panel");
  panel->Panel->SetSize({10, 10});
  panel->TitleText = kit::Label(panel->Panel, "TitleText", {0, 497}, {460, 60}, style::TitleSize, style::Ink, "", "");
  panel->TopRectTransform = panel->Panel->CreateChild("TopRect");
  panel->TopRectTransform->SetSize({10, 10});
  panel->TopRectTransform->SetAnchoredPosition({0, 330});
  Summary(panel->TopRectTransform, &panel->CurrentCup, &panel->MonthTitle, &panel->DescText, {-215, 0}, {85, 45},
          {85, -25}, {400, 90}, engine::TextAnchor::MiddleLeft);
  // All twelve are stacked on the first position here; firstPos keeps that origin for spreading
  // them. Month m lands at index m - 1, in calendar order and not in the order shown, and the
  // landscape list below matches it.
  for (int m = 1; m <= 12; ++m) panel->MonthItemList.push_back(Item(panel, panel->Panel, m, kPortraitFirst));
  panel->firstPos = kPortraitFirst;

  panel->LandscapePanelTransform = sheet->CreateChild("LandscapePanel");
  panel->LandscapePanelTransform->SetSize({10, 10});
  Node* side = panel->LandscapePanelTransform->CreateChild("TopRect");
  side->SetSize({10, 10});
  side->SetAnchoredPosition({-400, 0});
  panel->TitleTextForLandscape = kit::Label(side, "TitleText", {0, 270}, {380, 60}, style::TitleSize, style::Ink, "", "");
  Summary(side, &panel->CurrentCupForLandscape, &panel->MonthTitleForLandscape, &panel->DescTextForLandscape,
          {0, 110}, {0, -10}, {0, -110}, {380, 130}, engine::TextAnchor::MiddleCenter);
  for (int m = 1; m <= 12; ++m)
    panel->LandscapeMonthItemList.push_back(Item(panel, panel->LandscapePanelTransform, m, kLandscapeFirst));
  panel->landscapeFirstPos = kLandscapeFirst;
  // The template starts in portrait; LayoutFor turns this holder on when needed.
  panel->LandscapePanelTransform->SetActive(false);
  return root;
}

void YearPanel::LayoutFor(bool portrait) {
  Node* root = GetNode();
  Node* sheet = root ? root->Find("Fit/Sheet") : nullptr;
  // The path must match the nodes made by BuildTemplate; if it is not found, nothing of the layout
  // changes.
  if (!sheet) return;
  const Vec2 size = portrait ? kPortraitSheet : kLandscapeSheet;
  kit::ResizeSheet(sheet, size);
  // Keeps the button 52 in from the top right corner: (288, 503) on the portrait sheet, (568, 288)
  // on the landscape one.
  if (Node* close = sheet->Find("BtnClose")) close->SetAnchoredPosition({size.x * 0.5f - 52, size.y * 0.5f - 52});
  if (Panel) Panel->SetActive(portrait);
  if (LandscapePanelTransform) LandscapePanelTransform->SetActive(!portrait);
  // Only portrait moves its summary: 10 lower when ScreenLong holds, otherwise back at the
  // template's 330.
  if (portrait && TopRectTransform && GetWorld())
    TopRectTransform->SetAnchoredPosition({0, game::AppGameHelper::ScreenLong(*GetWorld()) ? 320.f : 330.f});
  // Comes last, once the sheet has its new size.
  FitSheet();
}

}  // namespace daily
