/*
 * Builds and runs the tile grids that pick a table background, card back or card face. Build
 * creates the nodes, asks ChoiceCount how many tiles to make, fills them and lays them out; Show
 * then frames the current choice and registers for screen changes. A tap reaches OnClick, which
 * writes the choice to CommonSetting and calls Refresh to move the frame. A tile's position in
 * CardBackList is its choice number, and tapping, framing and layout all depend on that.
 */
#include "themes/panels/AppearancePicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "game/AppearanceRanges.h"
#include "game/rules/CardFace.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "shell/PromoCalls.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"
#include "themes/ResourceLoadHelper.h"
#include "themes/panels/ThemePanel.h"

namespace themes {

using engine::Node;
using engine::Vec2;
namespace kit = shell::kit;
namespace style = shell::style;

namespace {

// Upper bound for the background probe and the card back count. Card faces are bounded by the size
// of CardDir instead.
constexpr int kMaxChoices = 64;

// Tile size and the gap between tiles, per kind.
Vec2 TileSize(AppearancePicker::Kind kind) {
  switch (kind) {
    case AppearancePicker::Kind::Background: return {140, 230};
    case AppearancePicker::Kind::CardBack: return {112, 156};
    case AppearancePicker::Kind::CardFace: return {310, 204};
  }
  return {100, 100};
}
constexpr float kGap = 26;

// May return null, so callers check the result before using it.
engine::Resources* Res(engine::World& w) { return w.FindService<engine::Resources>(); }

// Joins the style's head, the lowercased suit text and the number, as in head + "_" + suit + "13".
// The style indexes CardFaceHead unchecked, so it must already be in range.
std::string FacePicture(int style, int suit, int number) {
  std::string s = game::SuitText(suit);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::string(profile::AppConfig::CardFaceHead[static_cast<size_t>(style)]) + "_" + s + std::to_string(number);
}

engine::Image* Picture(Node* parent, const std::string& name, Vec2 pos, Vec2 size, engine::SpritePtr sprite) {
  Node* n = parent->CreateChild(name);
  n->SetSize(size);
  n->SetAnchoredPosition(pos);
  auto* img = n->AddComponent<engine::Image>(std::move(sprite));
  // The tile's own shape takes the taps, so the pictures on top of it must not intercept them.
  img->SetRaycastTarget(false);
  return img;
}

// One tile: a white rounded card behind the preview, the button of choice `index`.
Node* Tile(AppearancePicker* panel, Node* content, int n, int buttonIndex, Vec2 size) {
  Node* tile = content->CreateChild("Entry" + std::to_string(n));
  // Anchored to the content's top left corner, which is why LayoutFor gives tiles a positive x and
  // a negative y.
  tile->SetAnchors({0, 1}, {0, 1});
  tile->SetSize(size);
  auto* shape = shell::RoundedShape::Attach(tile, style::Rounded::Fill, style::Divider);
  shape->SetRaycastTarget(true);
  kit::Wire(panel, tile, buttonIndex);
  return tile;
}

// Expects n below ChoiceCount for the same kind, because it indexes the style tables without a
// check. Without the resource service the tile stays blank but can still be tapped.
void FillTile(engine::World& w, AppearancePicker::Kind kind, Node* tile, int n) {
  engine::Resources* res = Res(w);
  if (!res) return;
  const Vec2 size = tile->Size();
  switch (kind) {
    case AppearancePicker::Kind::Background: {
      const auto& colors = profile::AppConfig::BackgroundColor;
      // The first choices are plain colours laid over one shared picture, background_0; later ones
      // have a picture of their own. With three colours, choices 0 to 2 are tinted and choice 3
      // loads background_3.
      const bool tint = n < static_cast<int>(colors.size());
      engine::Image* img = Picture(tile, "Preview", {0, 0}, {size.x - 12, size.y - 12},
                                   res->GetSprite(tint ? "Textures/GameScreen/background_0"
                                                       : "Textures/GameScreen/background_" + std::to_string(n)));
      if (tint) img->SetColor(colors[static_cast<size_t>(n)]);
      break;
    }
    case AppearancePicker::Kind::CardBack:
      Picture(tile, "Preview", {0, 0}, {size.x - 16, size.y - 16},
              ResourceLoadHelper::GetSpriteByName(w, "GameScreen", "bg_cardback_" + std::to_string(n)));
      break;
    case AppearancePicker::Kind::CardFace: {
      // Three cards of the style, fanned: an Ace, a court card and a ten.
      const char* dir = profile::AppConfig::CardDir[static_cast<size_t>(n)];
      // Clubs and diamonds both show, so the four-colour set reads as such.
      const int suits[3] = {2, 1, 3}, numbers[3] = {1, 13, 10};
      for (int i = 0; i < 3; ++i) {
        // The cards are 92 wide and set 98 apart, leaving 6 between them. Raising them by 16 puts
        // their lower edge at -50, clear of the name label, whose top is at -67.
        engine::Image* img = Picture(tile, "Card" + std::to_string(i), {-98.f + 98.f * i, 16}, {92, 132},
                                     ResourceLoadHelper::GetSpriteByName(w, dir, FacePicture(n, suits[i], numbers[i])));
        img->SetPreserveAspect(true);
      }
      // The set's name under the fan.
      kit::Label(tile, "FaceName", {0, -size.y * 0.5f + 20}, {size.x - 20, 30}, style::SmallSize, style::Ink,
                 "CardFace.Name" + std::to_string(n));
      break;
    }
  }
}

}  // namespace

int AppearancePicker::ChoiceCount(engine::World& world, Kind kind) {
  engine::Resources* res = Res(world);
  if (!res) return 0;
  int n = 0;
  switch (kind) {
    case Kind::Background:
      // Every colour counts as a choice without a file check. Probing starts at the number after
      // the colours and stops at the first one missing, so the picture numbers must have no gaps.
      n = static_cast<int>(profile::AppConfig::BackgroundColor.size());
      while (n < kMaxChoices && !res->ResolveFile("Textures/GameScreen/background_" + std::to_string(n), {".png", ".jpg"}).empty())
        ++n;
      break;
    case Kind::CardBack:
      // Counted from the folder's listing: probing by loading would decode
      // every back and ask for one past the last.
      n = std::min(kMaxChoices, game::CardBackRange(world).last + 1);
      break;
    case Kind::CardFace:
      // A style counts if the picture for suit 0, number 1 loads. The first style without it ends
      // the count, even if later ones are present.
      while (n < static_cast<int>(profile::AppConfig::CardDir.size()) &&
             ResourceLoadHelper::GetSpriteByName(world, profile::AppConfig::CardDir[static_cast<size_t>(n)], FacePicture(n, 0, 1)))
        ++n;
      break;
  }
  return n;
}

// Returns the stored number as it is; it can lie outside the tiles, so Refresh checks the range.
int AppearancePicker::CurrentChoice() const {
  const auto& s = profile::CommonSetting::Instance();
  switch (PickerKind()) {
    case Kind::Background: return s.Background;
    case Kind::CardBack: return s.CardBack;
    case Kind::CardFace: return s.CardFace;
  }
  return -1;
}

void AppearancePicker::Show() {
  MarkShown(true);
  Refresh();
  Node* n = GetNode();
  if (!init) {
    if (embedded_ && n) {
      // Stretches the page to its parent's height, less 125 at the top: in a parent 1000 high the
      // page is 875 high and its lower edge meets the parent's.
      n->SetAnchors({0.5f, 0}, {0.5f, 1});
      n->SetPivot({0.5f, 1});
      n->SetAnchoredPosition({0, -125});
      n->SetSizeDelta({n->SizeDelta().x, -125});
    }
    RegisterScreenChangeAction();
    if (n) n->SetActive(true);
    init = true;
    // Only a standalone picker takes the back key. backKey_ records the registration so that it is
    // undone once.
    if (!embedded_ && !backKey_) backKey_ = RegisterKey(PanelName(), [this] { OnClick(CloseIndex()); });
  }
  LayoutFor(shell::IsPortraitLayout(GetWorld()));
}

void AppearancePicker::Refresh() {
  const auto& s = profile::CommonSetting::Instance();
  if (!SelectBgImage) return;
  const int choice = CurrentChoice();
  if (s.ThemeIndex != -1 || choice < 0 || choice >= static_cast<int>(CardBackList.size())) {
    SelectBgImage->SetActive(false);
  } else {
    Node* entry = CardBackList[static_cast<size_t>(choice)];
    // As a child of the chosen tile, the frame follows it when LayoutFor moves the grid.
    SelectBgImage->SetParent(entry);
    SelectBgImage->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    SelectBgImage->SetAnchoredPosition({0, 0});
    SelectBgImage->SetLocalPosition({0, 0, 0});
    // Reaches 7 beyond the tile on each side, so a 112 by 156 card back gets a 126 by 170 frame.
    SelectBgImage->SetSize({entry->Size().x + 14, entry->Size().y + 14});
    SelectBgImage->SetActive(true);
  }
  if (s.ThemeIndex == -1) ThemePanel::Refresh(*GetWorld());
}

void AppearancePicker::OnClick(int index) {
  PlayBtnClick();
  if (index == CloseIndex()) {
    Hide();
    return;
  }
  auto& s = profile::CommonSetting::Instance();
  const int count = static_cast<int>(CardBackList.size());
  // Card face buttons are shifted by one because 0 closes: button 3 chooses style 2.
  const int choice = PickerKind() == Kind::CardFace ? index - 1 : index;
  if (choice < 0 || choice >= count) return;
  switch (PickerKind()) {
    case Kind::Background: s.Background = choice; break;
    case Kind::CardBack: s.CardBack = choice; break;
    case Kind::CardFace: s.CardFace = choice; break;
  }
  // Must precede Refresh, which hides the frame while any theme is set.
  s.ThemeIndex = -1;
  Refresh();
  if (ThemePanel* panel = ThemePanel::Instance()) panel->RefreshPages();
}

bool AppearancePicker::OnBackKeyPressed(const std::string&) {
  OnClick(CloseIndex());
  return false;
}

void AppearancePicker::Hide() {
  MarkShown(false);
  CancelScreenChangeEvent();
  // Clearing the flag afterwards keeps OnDestroy from unregistering the key a second time.
  if (backKey_) UnRegisterKey(PanelName());
  backKey_ = false;
  if (!embedded_) {
    // Chosen from the settings: kept like the theme panel keeps its choices.
    profile::CommonSetting::Instance().SaveData();
    shell::PromoCalls::LoadBannerAd(false);
  }
  if (PickerKind() == Kind::Background)
    if (auto* res = Res(*GetWorld())) res->UnloadUnused();
  DestroySelfGo();
}

// Also covers a panel destroyed without Hide, whose back key would otherwise stay registered.
void AppearancePicker::OnDestroy() {
  if (backKey_) UnRegisterKey(PanelName());
  backKey_ = false;
  ClearInstance();
  BasePopupPanel::OnDestroy();
}

void AppearancePicker::LayoutFor(bool portrait) {
  Node* root = GetNode();
  if (!root || !ScrollViewRectTransform || !Content) return;
  const float width = portrait ? 680.f : 1000.f;
  if (embedded_) {
    // Changes the width only; the height offset set in Show has to survive.
    root->SetSizeDelta({width, root->SizeDelta().y});
    ScrollViewRectTransform->SetAnchors({0.5f, 0}, {0.5f, 1});
    ScrollViewRectTransform->SetSizeDelta({width, -20});
    ScrollViewRectTransform->SetAnchoredPosition({0, 0});
  } else {
    const float sheetH = TallSheetHeight(portrait, portrait ? 1100.f : 660.f, root->Size());
    if (Node* sheet = root->Find("Fit/Sheet")) {
      kit::ResizeSheet(sheet, {width + 20, sheetH});
      sheet->SetAnchoredPosition({0, TallSheetY(portrait, sheetH, root->Size())});
      if (Node* title = sheet->Find("TitleText")) title->SetAnchoredPosition({0, sheetH * 0.5f - 56});
      if (Node* close = sheet->Find("BtnClose"))
        close->SetAnchoredPosition({(width + 20) * 0.5f - 52, sheetH * 0.5f - 52});
    }
    // Leaves 120 above the list for the title and close button, and 20 below it.
    ScrollViewRectTransform->SetSize({width, sheetH - 140});
    ScrollViewRectTransform->SetAnchoredPosition({0, -50});
    shell::PromoCalls::LoadBannerAd(true);
  }
  // The grid: as many columns as fit, centred.
  const Vec2 tile = TileSize(PickerKind());
  // The last column needs no gap after it, hence the extra kGap. For card backs in portrait, 706 /
  // 138 gives 5 columns, using 664 of 680 and leaving 8 on each side. At least one column is kept,
  // so the divisions below are never by zero.
  const int columns = std::max(1, static_cast<int>((width + kGap) / (tile.x + kGap)));
  const float used = columns * tile.x + (columns - 1) * kGap;
  const float left = (width - used) * 0.5f;
  const int count = static_cast<int>(CardBackList.size());
  for (int i = 0; i < count; ++i) {
    const int row = i / columns, col = i % columns;
    CardBackList[static_cast<size_t>(i)]->SetAnchoredPosition(
        {left + tile.x * 0.5f + col * (tile.x + kGap), -(kGap + tile.y * 0.5f + row * (tile.y + kGap))});
  }
  // Rounds up: 11 tiles in 5 columns take 3 rows.
  const int rows = (count + columns - 1) / columns;
  Content->SetSizeDelta({0, kGap + rows * (tile.y + kGap)});
}

engine::Node* AppearancePicker::Build(engine::World& world, Node* parent, Kind kind, bool embedded) {
  const char* names[3] = {"BackGroundPanel", "CardBackPanel", "CardFacePanel"};
  const char* titles[3] = {"Setting.Background", "Setting.CardBack", "Setting.CardFace"};
  // Indexes both arrays above, so their order must match the Kind enum.
  const int k = static_cast<int>(kind);
  Node* root = nullptr;
  Node* holder = nullptr;
  if (embedded) {
    root = parent ? parent->CreateChild(names[k]) : world.CreateNode(names[k]);
    root->SetSize({680, 900});
    holder = root;
  } else {
    root = kit::PanelRoot(world, names[k]);
  }
  AppearancePicker* panel = nullptr;
  switch (kind) {
    case Kind::Background: panel = root->AddComponent<BackGroundPanel>(); break;
    case Kind::CardBack: panel = root->AddComponent<CardBackPanel>(); break;
    case Kind::CardFace: panel = root->AddComponent<CardFacePanel>(); break;
  }
  // Must be set before LayoutFor runs below, since it selects the page or sheet layout.
  panel->embedded_ = embedded;
  panel->AutoShow = !embedded;
  if (!embedded) {
    Node* sheet = kit::Sheet(kit::Fit(root), {700, 1100});
    kit::Title(sheet, titles[k]);
    kit::CloseButton(panel, sheet, panel->CloseIndex());
    holder = sheet;
  }
  Node* view = holder->CreateChild("ScrollView");
  view->SetSize({680, 900});
  view->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  Node* content = view->CreateChild("Content");
  content->SetAnchors({0, 1}, {1, 1});
  // With the pivot at the top, a taller grid grows downwards.
  content->SetPivot({0.5f, 1});
  view->AddComponent<engine::ScrollList>();
  panel->ScrollViewRectTransform = view;
  panel->Content = content;

  const int count = ChoiceCount(world, kind);
  const Vec2 tile = TileSize(kind);
  for (int n = 0; n < count; ++n) {
    Node* entry = Tile(panel, content, n, kind == Kind::CardFace ? n + 1 : n, tile);
    FillTile(world, kind, entry, n);
    panel->CardBackList.push_back(entry);
  }
  Node* frame = content->CreateChild("SelectBgImage");
  auto* ring = shell::RoundedShape::Attach(frame, style::Rounded::Outline, style::Gold);
  // Lets taps through to the tile under the frame.
  ring->SetRaycastTarget(false);
  frame->SetActive(false);
  panel->SelectBgImage = frame;
  // Comes last because LayoutFor returns early without the scroll nodes and places only the tiles
  // already listed.
  panel->LayoutFor(shell::IsPortraitLayout(&world));
  return root;
}

engine::Node* BackGroundPanel::BuildTemplate(engine::World& w, Node* parent) {
  return Build(w, parent, Kind::Background, false);
}
engine::Node* BackGroundPanel::BuildPage(engine::World& w, Node* parent) { return Build(w, parent, Kind::Background, true); }
engine::Node* CardBackPanel::BuildTemplate(engine::World& w, Node* parent) { return Build(w, parent, Kind::CardBack, false); }
engine::Node* CardBackPanel::BuildPage(engine::World& w, Node* parent) { return Build(w, parent, Kind::CardBack, true); }
engine::Node* CardFacePanel::BuildTemplate(engine::World& w, Node* parent) { return Build(w, parent, Kind::CardFace, false); }
engine::Node* CardFacePanel::BuildPage(engine::World& w, Node* parent) { return Build(w, parent, Kind::CardFace, true); }

}  // namespace themes
