// The calendar's template and its two layouts. Portrait: title, the month row
// with its arrows, the weekday row and the grid, then the month's progress bar
// with the cup button and the selected day with the play and trophy buttons.
// Landscape: the grid on the left, the progress and the buttons on the right.
#include "daily/CalendarSwipe.h"
#include "daily/DailyArt.h"
#include "daily/DailyChallengeItem.h"
#include "daily/DailyChallengePanel.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "game/input/ButtonRelease.h"
#include "profile/AppConfig.h"
#include "shell/popup/PanelOpen.h"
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

// LayoutFor picks one of these by orientation and resizes the sheet to it; BuildTemplate starts
// from the portrait size.
constexpr Vec2 kPortraitSheet{690, 1130}, kLandscapeSheet{1240, 680};
// Centre of the top left cell, in MiddleBlock's frame rather than the grid's. Columns are 95
// apart, as the weekday labels show, so the seventh centre is -285 + 6 * 95 = 285 and the row is
// symmetric about 0.
constexpr Vec2 kFirstCell{-285, 75};
constexpr Vec2 kCell{88, 64};
// The day grid: six rows of seven cells below the weekday row; the cells are
// placed in its frame.
constexpr Vec2 kGridCentre{0, -105}, kGridSize{680, 440};

// A bare grouping node. Its children are placed relative to it, so LayoutFor can shift a whole
// group by setting one position; the 10 by 10 size draws nothing.
Node* Block(Node* parent, const std::string& name, Vec2 pos) {
  Node* n = parent->CreateChild(name);
  n->SetSize({10, 10});
  n->SetAnchoredPosition(pos);
  return n;
}

// An arrow button of two bars, pointing left (dir -1) or right (+1).
Node* Arrow(DailyChallengePanel* panel, Node* parent, const std::string& name, float x, int dir, int index) {
  // The button's own image becomes the round disc, and the two bars on top form the arrowhead.
  // Multiplying by dir mirrors offset and angle together: for -1 the upper bar sits at x 4 turned
  // by 45 degrees and the lower one by -45, so they meet on the left.
  Node* b = kit::Button(panel, parent, name, {x, 0}, {72, 72}, ButtonKind::Plain, "", index);
  auto* disc = b->GetComponent<engine::Image>();
  disc->SetSprite(style::Disc());
  disc->SetType(engine::ImageType::Simple);
  disc->SetColor(style::Primary);
  for (int i = 0; i < 2; ++i) {
    Node* bar = b->CreateChild(i == 0 ? "Bar1" : "Bar2");
    bar->SetSize({26, 6});
    bar->SetAnchoredPosition({-4.f * dir, i == 0 ? 8.f : -8.f});
    bar->SetRotation((i == 0 ? -45.f : 45.f) * dir);
    auto* img = bar->AddComponent<engine::Image>();
    img->SetColor(style::PrimaryText);
    // The bars must not catch touches, or they would cover the middle of the disc that is the
    // button's target.
    img->SetRaycastTarget(false);
  }
  // A disabled arrow fades to 0.3 alpha, which tells the player that the month cannot be turned
  // that way.
  if (auto* button = b->GetComponent<engine::Button>()) button->SetDisabledColor({1, 1, 1, 0.3f});
  return b;
}

// Builds one day cell with its number, background and two completion icons, and hands their
// pointers to the item that switches them later. Children are drawn in creation order, so the ring
// comes first and the icons last.
DailyChallengeItem* Cell(DailyChallengePanel* panel, engine::World& w, Node* parent, int day) {
  Node* cell = parent->CreateChild("Day" + std::to_string(day));
  cell->SetSize(kCell);
  // Converts from MiddleBlock's frame to the grid's: (-285, 75) - (0, -105) gives (-285, 180).
  // Each cell starts on this same slot, because the column and row depend on the month being
  // shown.
  cell->SetAnchoredPosition(kFirstCell - kGridCentre);
  // A soft ring keeps a white (won) cell apart from the sheet.
  kit::Box(cell, "Ring", {0, 0}, {kCell.x + 4, kCell.y + 4}, style::Divider);
  auto* item = cell->AddComponent<DailyChallengeItem>();
  item->DateNumber = day;
  // A weak handle, so the cell does not keep a bare pointer to a panel that may be destroyed.
  item->owner = engine::Weak<DailyChallengePanel>(panel);
  Node* bg = cell->CreateChild("NumberBg");
  bg->SetSize(kCell);
  item->NumberBg = shell::RoundedShape::Attach(bg, style::Rounded::Fill, profile::AppConfig::DailyChallengeNotCompleteColor);
  item->Btn = cell->AddComponent<engine::Button>();
  item->Btn->SetTargetGraphic(item->NumberBg);
  // Full white leaves the background colour untouched when the button is disabled, so a cell that
  // cannot be tapped is not dimmed by the button as well.
  item->Btn->SetDisabledColor({1, 1, 1, 1});
  // The handler holds the item weakly; a tap that arrives after the item is gone does nothing.
  engine::Weak<DailyChallengeItem> ref(item);
  item->Btn->OnClick.Subscribe([ref] {
    if (DailyChallengeItem* i = ref.Get()) i->OnClick();
  });
  item->DateText = kit::Label(cell, "NumberText", {0, 0}, {kCell.x - 8, kCell.y - 8}, 32, {1, 1, 1, 1}, "",
                              std::to_string(day));
  item->NumberTextGo = item->DateText->GetNode();
  item->CompleteIcon1 = kit::Picture(cell, "CompleteIcon1", {0, 0}, {56, 56}, "DailyChallenge", "crown")->GetNode();
  item->CompleteIcon2 = kit::Picture(cell, "CompleteIcon2", {0, 0}, {52, 52}, "DailyChallenge", "icon_complete2")->GetNode();
  (void)w;
  return item;
}

// The grid under the day cells: an invisible touch area whose swipe turns the
// month as the arrows do (left: the next month, right: the previous one).
Node* MakeDayGrid(DailyChallengePanel* panel, Node* parent) {
  // Centred and sized to enclose the cells: the first row's centre is at y 180 in this frame and a
  // cell is 64 high, so its top edge at 212 stays inside the half height of 220.
  Node* grid = parent->CreateChild("DayGrid");
  grid->SetSize(kGridSize);
  grid->SetAnchoredPosition(kGridCentre);
  // Alpha 0 keeps the image invisible while it still gives the touch area a graphic to be hit.
  grid->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  auto* release = grid->AddComponent<game::ButtonRelease>();
  release->IsAutoScale = false;
  auto* swipe = grid->AddComponent<CalendarSwipe>();
  swipe->Release = release;
  engine::Weak<DailyChallengePanel> ref(panel);
  engine::Weak<CalendarSwipe> swipeRef(swipe);
  // The reported direction is passed on only if CalendarSwipe agrees that the touch was a swipe.
  // Both components are held weakly and checked on each call.
  release->DragAction = [ref, swipeRef](int direction) {
    DailyChallengePanel* p = ref.Get();
    CalendarSwipe* s = swipeRef.Get();
    if (p && s && s->Swiped()) p->OnSwipe(direction);
  };
  return grid;
}

// The month's progress: a rounded track, its fill and the "won/days" text,
// with the number of days at the end.
void MonthBar(Node* parent, Vec2 pos, float width, engine::Image** fill, engine::Text** text, engine::Text** total,
              const std::string& suffix) {
  // Called once per orientation; the three out parameters are the panel's fields for that
  // orientation, and the suffix keeps the two bars' node names apart.
  Node* bar = parent->CreateChild("MonthBar" + suffix);
  bar->SetSize({width, 40});
  bar->SetAnchoredPosition(pos);
  kit::Box(bar, "Track", {0, 0}, {width, 40}, {0, 0, 0, 0.12f});
  Node* fillNode = bar->CreateChild("Fill");
  // Smaller than the track so that a rim shows: for width 400 the fill is 392 by 30 inside 400 by
  // 40, leaving 4 at each end and 5 above and below.
  fillNode->SetSize({width - 8, 30});
  *fill = fillNode->AddComponent<engine::Image>();
  (*fill)->SetColor(profile::AppConfig::DailyChallengeReachClickColor);
  (*fill)->SetType(engine::ImageType::Filled);
  (*fill)->SetFillMethod(engine::FillMethod::Horizontal);
  (*fill)->SetFillAmount(0);
  (*fill)->SetRaycastTarget(false);
  *text = kit::Label(bar, "MonthBarText", {0, 0}, {width - 20, 36}, style::SmallSize + 2, style::Ink, "", "0/31");
  *total = kit::Label(bar, "TotalDayText", {width * 0.5f + 34, 0}, {60, 40}, style::SmallSize, style::InkSoft, "", "31");
}

void SelectedDayBlock(DailyChallengePanel* panel, Node* parent, engine::Text** date, engine::Text** state,
                 engine::Text** play, float width) {
  *date = kit::Label(parent, "DateText", {0, 62}, {width, 44}, style::BodySize + 2, style::Ink, "", "");
  *state = kit::Label(parent, "NotOpenYetText", {0, 20}, {width, 34}, style::SmallSize, style::InkSoft, "", "");
  // The two buttons share a row without touching: this one spans x -290 to 70 and the trophy
  // button 85 to 275. The width parameter affects the labels alone.
  Node* playButton = kit::Button(panel, parent, "BtnPlay", {-110, -62}, {360, style::ButtonHeight},
                                 ButtonKind::Primary, "", 5);
  *play = kit::Label(playButton, "PlayText", {0, 0}, {320, 70}, style::ButtonTextSize, style::PrimaryText, "", "");
  Node* trophies = kit::Button(panel, parent, "BtnTrophies", {180, -62}, {190, style::ButtonHeight},
                               ButtonKind::Secondary, "MonthPanel.Title", 6);
  (void)trophies;
}

}  // namespace

// Hands back the panel that already exists instead of building a second one, since Instance()
// refers to a single panel. The parent argument is ignored. Otherwise the tree is built in its
// portrait form, with both orientations' bars present from the start.
engine::Node* DailyChallengePanel::BuildTemplate(engine::World& world, engine::Node*) {
  if (Node* open = shell::ExistingSingleton<DailyChallengePanel>()) return open;
  Node* root = kit::PanelRoot(world, "DailyChallengePanel", 0.55f);
  auto* panel = root->AddComponent<DailyChallengePanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), kPortraitSheet);

  // Placed at the origin for now; LayoutFor gives TopBlock and MiddleBlock their real positions.
  panel->TopBlock = Block(sheet, "TopBlock", {0, 0});
  kit::Label(panel->TopBlock, "TitleText", {0, 0}, {460, 60}, style::TitleSize, style::Ink, "DailyChallenge.Title");
  kit::CloseButton(panel, sheet, 0);

  panel->MiddleBlock = Block(sheet, "MiddleBlock", {0, 0});
  Node* monthRow = Block(panel->MiddleBlock, "MonthRow", {0, 200});
  panel->BtnLeft = Arrow(panel, monthRow, "BtnLeft", -250, -1, 2)->GetComponent<engine::Button>();
  panel->BtnRight = Arrow(panel, monthRow, "BtnRight", 250, 1, 3)->GetComponent<engine::Button>();
  panel->MonthTitle = kit::Label(monthRow, "MonthTitle", {0, 0}, {380, 56}, style::TitleSize - 4, style::Primary, "", "");
  Node* week = Block(panel->MiddleBlock, "WeekRow", {0, 134});
  // Fallback texts for the weekday keys. The week starts on Sunday, so the cells' columns have to
  // follow the same order.
  static const char* kWeekFallback[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int d = 0; d < 7; ++d)
    kit::Label(week, "Week" + std::to_string(d), {kFirstCell.x + 95.f * d, 0}, {90, 36}, style::SmallSize,
               style::InkSoft, "DailyChallenge.Week" + std::to_string(d), kWeekFallback[d]);
  panel->DayGrid = MakeDayGrid(panel, panel->MiddleBlock);
  // Makes 31 cells, enough for the longest month, and stores day d at index d - 1. The cells are
  // children of DayGrid, which therefore has to be created first.
  for (int day = 1; day <= 31; ++day) panel->DailyChallengeItemList.push_back(Cell(panel, world, panel->DayGrid, day));

  // The cup button: the month's cup on its disc; it moves between the bars.
  panel->CupButton = kit::Button(panel, sheet, "BtnCup", {0, 0}, {112, 112}, ButtonKind::Plain, "", 4);
  auto* disc = panel->CupButton->GetComponent<engine::Image>();
  disc->SetSprite(style::Disc());
  disc->SetType(engine::ImageType::Simple);
  disc->SetColor({0.95f, 0.71f, 0.2f, 0.18f});
  panel->CurrentCup = kit::Picture(panel->CupButton, "CurrentCup", {0, 0}, {96, 96}, "DailyChallenge", "cup0");

  panel->PortraitMonthBar = Block(sheet, "PortraitMonthBar", {0, -222});
  // Offset to the right to make room for the cup: the track spans x -130 to 270, while the cup
  // button, 112 wide at -225, ends at -169.
  MonthBar(panel->PortraitMonthBar, {70, 0}, 400, &panel->MonthBarImage, &panel->MonthBarText, &panel->TotalDayText, "");
  panel->PortraitBottomBar = Block(sheet, "PortraitBottomBar", {0, -420});
  SelectedDayBlock(panel, panel->PortraitBottomBar, &panel->DateText, &panel->NotOpenYetText, &panel->PlayText, 600);

  panel->LandscapeMonthBar = Block(sheet, "LandscapeMonthBar", {340, 120});
  MonthBar(panel->LandscapeMonthBar, {0, -70}, 420, &panel->MonthBarImageForLandscape, &panel->MonthBarTextForLandscape,
           &panel->TotalDayHText, "H");
  panel->MonthTitleForLandscape = kit::Label(panel->LandscapeMonthBar, "MonthTitle", {0, 130}, {420, 50},
                                             style::BodySize, style::InkSoft, "", "");
  panel->LandscapeBottomBar = Block(sheet, "LandscapeBottomBar", {330, -150});
  SelectedDayBlock(panel, panel->LandscapeBottomBar, &panel->LandscapeDateText, &panel->LandscapeNotOpenYetText,
              &panel->LandscapePlayText, 560);
  // Matches the portrait sheet built above; LayoutFor swaps the two pairs of bars when the
  // orientation changes.
  panel->LandscapeMonthBar->SetActive(false);
  panel->LandscapeBottomBar->SetActive(false);
  return root;
}

// Switches the one panel between its two forms. Title, calendar and cup are shared and get moved,
// while the month and bottom bars exist twice and are shown or hidden.
void DailyChallengePanel::LayoutFor(bool portrait) {
  Node* root = GetNode();
  // Found by path, so renaming either node would make this method return without laying anything
  // out.
  Node* sheet = root ? root->Find("Fit/Sheet") : nullptr;
  if (!sheet) return;
  const Vec2 size = portrait ? kPortraitSheet : kLandscapeSheet;
  kit::ResizeSheet(sheet, size);
  // Keeps the button 52 in from the top right corner: (293, 513) on the portrait sheet and (568,
  // 288) on the landscape one.
  if (Node* close = sheet->Find("BtnClose")) close->SetAnchoredPosition({size.x * 0.5f - 52, size.y * 0.5f - 52});
  for (Node* n : {PortraitBottomBar, PortraitMonthBar})
    if (n) n->SetActive(portrait);
  for (Node* n : {LandscapeBottomBar, LandscapeMonthBar})
    if (n) n->SetActive(!portrait);
  // The screen length matters in portrait alone, and the world is checked before it is
  // dereferenced.
  const bool tall = portrait && GetWorld() && game::AppGameHelper::ScreenLong(*GetWorld());
  if (portrait) {
    // A long screen leaves room: the blocks spread apart.
    TopBlock->SetAnchoredPosition({0, tall ? 500.f : 505.f});
    MiddleBlock->SetAnchoredPosition({0, tall ? 175.f : 160.f});
    if (PortraitMonthBar) PortraitMonthBar->SetAnchoredPosition({0, tall ? -222.f : -232.f});
    if (PortraitBottomBar) PortraitBottomBar->SetAnchoredPosition({0, tall ? -420.f : -428.f});
    if (CupButton) {
      // The cup must hang under the visible bar, since an inactive parent would hide it too. The
      // position is set after the move because it is relative to the new parent.
      CupButton->SetParent(PortraitMonthBar);
      CupButton->SetAnchoredPosition({-225, 0});
    }
  } else {
    TopBlock->SetAnchoredPosition({-275, 290});
    // Puts the 680 wide grid at x -615 to 65, just inside the sheet's left edge at -620, and
    // leaves the right side to the landscape bars.
    MiddleBlock->SetAnchoredPosition({-275, 10});
    if (CupButton) {
      CupButton->SetParent(LandscapeMonthBar);
      CupButton->SetAnchoredPosition({0, 30});
    }
  }
  // Comes last, once the sheet has its new size and the blocks their places.
  FitSheet();
}

}  // namespace daily
