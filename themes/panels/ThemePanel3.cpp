/*
 * Fills the theme page with tiles cloned from one hidden template, as soon as ThemeManager has a
 * catalogue. Show does the one-time setup, Update retries RefreshItem until iteminit is set, and
 * from then on RefreshItem only passes on to Refresh. Refresh reads the chosen theme from the
 * settings, puts the frame on its tile, re-dresses the table and updates the locks. ThemeElement
 * calls it after a choice.
 */
#include "themes/panels/ThemePanel3.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "profile/CommonSetting.h"
#include "shell/results/UserCoinElement.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"
#include "shell/ui/SameTextSize.h"
#include "themes/ThemeManager.h"
#include "themes/panels/ThemeElement.h"
#include "themes/panels/ThemePanel.h"

namespace themes {

using engine::Node;
using engine::Vec2;
namespace kit = shell::kit;
namespace style = shell::style;

namespace {
// The column step of 334 leaves 14 units between tiles, the row step of 260 leaves 16.
constexpr Vec2 kTileSize{320, 244};
constexpr float kCoinRow = 56;
}  // namespace

void ThemePanel3::Show() {
  MarkShown(true);
  Node* n = GetNode();
  if (!init) {
    if (n) {
      n->SetAnchors({0.5f, 0}, {0.5f, 1});
      n->SetPivot({0.5f, 1});
      n->SetAnchoredPosition({0, -125});
      // The anchors stretch over the parent's height, so -125 is the difference from it: in an
      // area 1054 high the page is 929 high and starts 125 below the top, clear of the tabs.
      n->SetSizeDelta({n->SizeDelta().x, -125});
    }
    RegisterScreenChangeAction();
    if (n) n->SetActive(true);
    init = true;
    if (SelectBgImage) SelectBgImage->SetActive(false);
    RefreshItem();
  } else {
    Refresh();
  }
  ApplyOrientation();
}

void ThemePanel3::ApplyOrientation() {
  const int orientation = shell::CurrentOrientationValue(GetWorld());
  // This runs every frame from Update, so an unchanged orientation must cost nothing. Without a
  // scroll view the value is not recorded, and a later call tries again.
  if (orientation == currentOrientation || !ScrollViewRectTransform) return;
  currentOrientation = orientation;
  // The two widths match those ThemePanel::LayoutFor gives its page area.
  const float width = orientation <= 2 ? 680.f : 1000.f;
  if (Node* n = GetNode()) n->SetSizeDelta({width, n->SizeDelta().y});
  ScrollViewRectTransform->SetSizeDelta({width, -kCoinRow});
}

void ThemePanel3::Hide() { CancelScreenChangeEvent(); }

void ThemePanel3::Update() {
  ApplyOrientation();
  // Written every frame, so coins spent on a tile show up without any notice to this page.
  if (CoinText) CoinText->SetText(shell::UserCoinElement::FormatCoins(profile::CommonSetting::Instance().Coin));
  if (iteminit) return;
  itemdelay += GetWorld()->GetClock().UnscaledDeltaTime();
  if (itemdelay >= 1.f) {
    itemdelay = 0;
    RefreshItem();
  }
}

void ThemePanel3::RefreshItem() {
  if (iteminit) {
    Refresh();
    return;
  }
  ThemeManager* m = ThemeManager::Instance();
  // If something is missing, iteminit stays false and Update tries again after a second.
  if (m && m->currenConfig && TempThemeElement && ContentRectTransform) {
    const Vec2 origin = TempThemeElement->AnchoredPosition();
    const auto& list = m->currenConfig->ThemeItemList;
    // The template is active only while it is being copied, so the copies show and the template
    // itself does not.
    TempThemeElement->SetActive(true);
    for (size_t i = 0; i < list.size(); ++i) {
      Node* tile = TempThemeElement->Clone(TempThemeElement->Parent());
      tile->SetName("Theme" + std::to_string(i));
      tile->SetLocalScale({1, 1, 1});
      // Even positions go left and odd ones right. With the template at (-167, -142), tile 3 lands
      // in column 1 of row 1, at (167, -402).
      tile->SetAnchoredPosition({origin.x + static_cast<float>(i % 2) * kColumnStep,
                                 origin.y - static_cast<float>(i / 2) * kRowStep});
      if (auto* e = tile->GetComponent<ThemeElement>()) {
        e->Init(list[i].Id);
        // Refresh uses ThemeIndex as a position in this list, so the tiles must stay in catalogue
        // order.
        ThemeElementList.push_back(e);
      }
    }
    TempThemeElement->SetActive(false);
    // Every tile's name at the size the longest one needs, not each its own.
    std::vector<Node*> names;
    for (ThemeElement* e : ThemeElementList)
      if (Node* name = e->GetNode()->Find("NameText")) names.push_back(name);
    shell::SameTextSize::Attach(ContentRectTransform, names);
    // Five themes give 2 * 260 + 300 = 820. The third row starts 540 below the top and ends at
    // 784, so the last tile can be scrolled fully into view.
    ContentRectTransform->SetSizeDelta(
        {ContentRectTransform->SizeDelta().x, static_cast<float>(list.size() / 2) * kRowStep + 300});
    // Set for a catalogue without themes too: it counts as built, is not asked for again, and the
    // empty note below stays on.
    iteminit = true;
  }
  if (EmptyText) EmptyText->SetActive(!iteminit || ThemeElementList.empty());
  Refresh();
}

void ThemePanel3::Refresh() {
  const int index = profile::CommonSetting::Instance().ThemeIndex;
  // The index -1 stands for no theme. It fails this test, as does an index beyond the built tiles,
  // and the frame is hidden.
  if (index >= 0 && index < static_cast<int>(ThemeElementList.size())) {
    if (iteminit && SelectBgImage) {
      Node* tile = ThemeElementList[static_cast<size_t>(index)]->GetNode();
      // As a child of the tile the frame scrolls with it and only needs centring.
      SelectBgImage->SetParent(tile);
      SelectBgImage->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      SelectBgImage->SetAnchoredPosition({0, 0});
      SelectBgImage->SetLocalPosition({0, 0, 0});
      SelectBgImage->SetActive(true);
      // The theme's card bundle has to be set up before the table is redrawn, because the redraw
      // uses its cards.
      if (ThemeManager* m = ThemeManager::Instance()) m->InitCardBundle(index);
      ThemePanel::Refresh(*GetWorld());
    }
  } else if (SelectBgImage) {
    SelectBgImage->SetActive(false);
  }
  // Done for every tile whether or not a theme is chosen, since an unlock changes which tiles
  // react.
  for (ThemeElement* e : ThemeElementList) e->RefreshLock();
}

void ThemePanel3::OnDestroy() {
  if (instance_.Get() == this) instance_ = {};
  BasePopupPanel::OnDestroy();
}

namespace {

// The row template: thumbnail, name, loading note and price button.
Node* BuildTile(Node* content) {
  // The child names here are the ones ThemeElement::Awake looks up; a renamed node would leave its
  // reference null in every clone.
  Node* tile = content->CreateChild("TempThemeElement");
  tile->SetAnchors({0.5f, 1}, {0.5f, 1});
  tile->SetSize(kTileSize);
  // Half a column step to the left puts the two columns at -167 and 167, even about the middle.
  // The tile's top edge lies 20 below the top of the content.
  tile->SetAnchoredPosition({-ThemePanel3::kColumnStep * 0.5f, -20 - kTileSize.y * 0.5f});
  shell::RoundedShape::Attach(tile, style::Rounded::Fill, style::Divider)->SetRaycastTarget(true);
  // The button sits on the tile node itself, where Awake expects it; the pictures and labels above
  // it take no raycasts, so taps reach it.
  tile->AddComponent<engine::Button>();
  Node* bg = tile->CreateChild("BgImage");
  bg->SetSize({300, 170});
  bg->SetAnchoredPosition({0, 26});
  auto* bgImg = bg->AddComponent<engine::Image>();
  bgImg->SetColor(ThemeElement::kGrey);
  bgImg->SetRaycastTarget(false);
  Node* loading = tile->CreateChild("LoadingImage");
  loading->SetSize({300, 56});
  loading->SetAnchoredPosition({0, 26});
  loading->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.45f});
  loading->GetComponent<engine::Image>()->SetRaycastTarget(false);
  kit::Label(loading, "Text", {0, 0}, {290, 50}, style::SmallSize, style::PrimaryText, "Theme.Loading", "Downloading")
      ->SetRaycastTarget(false);
  // The name ends 8 units before the price button (which starts at x 48).
  engine::Text* name = kit::Label(tile, "NameText", {-54, -88}, {188, 46}, style::SmallSize + 2, style::Ink, "", "",
                                  engine::TextAnchor::MiddleLeft);
  name->SetBestFit(true, 14, style::SmallSize + 2);
  name->SetRaycastTarget(false);
  Node* unlock = tile->CreateChild("BtnUnlock");
  unlock->SetSize({104, 50});
  unlock->SetAnchoredPosition({100, -88});
  shell::RoundedShape::Attach(unlock, style::Rounded::Fill, style::Gold)->SetRaycastTarget(true);
  unlock->AddComponent<engine::Button>();
  Node* coin = unlock->CreateChild("Coin");
  coin->SetSize({34, 34});
  coin->SetAnchoredPosition({-32, 0});
  coin->AddComponent<engine::Image>()->SetRaycastTarget(false);
  engine::Text* price = kit::Label(unlock, "PriceText", {16, 0}, {70, 44}, style::SmallSize, style::Ink, "", "0");
  price->SetRaycastTarget(false);
  // Added after the children, so they exist whenever the component looks for them.
  tile->AddComponent<ThemeElement>();
  return tile;
}

}  // namespace

engine::Node* ThemePanel3::BuildTemplate(engine::World& world, Node* parent) {
  Node* root = parent ? parent->CreateChild("ThemePanel3") : world.CreateNode("ThemePanel3");
  root->SetSize({680, 900});
  auto* panel = root->AddComponent<ThemePanel3>();
  panel->AutoShow = false;
  // The coin balance.
  Node* coins = root->CreateChild("Coins");
  coins->SetAnchors({0.5f, 1}, {0.5f, 1});
  coins->SetSize({300, kCoinRow});
  coins->SetAnchoredPosition({0, -kCoinRow * 0.5f});
  Node* coinIcon = coins->CreateChild("CoinIcon");
  coinIcon->SetSize({40, 40});
  coinIcon->SetAnchoredPosition({-40, 0});
  auto* iconImg = coinIcon->AddComponent<engine::Image>();
  iconImg->SetRaycastTarget(false);
  // Without the resource service the icon merely has no sprite; the page still works.
  if (auto* res = world.FindService<engine::Resources>()) iconImg->SetSprite(res->GetSpriteByName("GameScreen", "icon_coin"));
  panel->CoinText = kit::Label(coins, "CoinText", {40, 0}, {120, 44}, style::BodySize, style::Ink, "", "0",
                               engine::TextAnchor::MiddleLeft);
  Node* view = root->CreateChild("ScrollView");
  view->SetAnchors({0.5f, 0}, {0.5f, 1});
  view->SetPivot({0.5f, 1});
  view->SetSizeDelta({680, -kCoinRow});
  view->SetAnchoredPosition({0, -kCoinRow});
  view->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  Node* content = view->CreateChild("Content");
  // The content takes the view's full width, and its height of 300 is replaced in RefreshItem once
  // the number of themes is known.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 300});
  view->AddComponent<engine::ScrollList>();
  panel->ScrollViewRectTransform = view;
  panel->ContentRectTransform = content;
  Node* tile = BuildTile(content);
  // Set on the template before any cloning, so the tiles need no lookup of their own.
  if (auto* res = world.FindService<engine::Resources>())
    if (Node* coin = tile->Find("BtnUnlock/Coin")) coin->GetComponent<engine::Image>()->SetSprite(res->GetSpriteByName("GameScreen", "icon_coin"));
  panel->TempThemeElement = tile;
  tile->SetActive(false);
  Node* frame = content->CreateChild("SelectBgImage");
  // The outline reaches 8 units beyond the tile on each side.
  frame->SetSize({kTileSize.x + 16, kTileSize.y + 16});
  shell::RoundedShape::Attach(frame, style::Rounded::Outline, style::Gold)->SetRaycastTarget(false);
  frame->SetActive(false);
  panel->SelectBgImage = frame;
  Node* empty = root->CreateChild("EmptyText");
  kit::Label(empty, "Text", {0, 0}, {560, 200}, style::BodySize, style::InkSoft, "Theme.Empty",
             "Themes appear here as soon as the catalogue arrives.", engine::TextAnchor::MiddleCenter, true);
  panel->EmptyText = empty;
  return root;
}

}  // namespace themes
