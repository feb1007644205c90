/*
 * Builds the settings sheet and keeps its controls in step with the stored options. A tap arrives
 * in OnClick, which changes CommonSetting first and then calls Refresh, because Refresh draws the
 * switches from the stored values. The three-part rows are drawn from the SettingType passed in,
 * so ChooseMode and ChooseOrientation translate the stored number into a type. Show loads the
 * switch sprites, refreshes the controls and registers for layout and back key; Hide saves and
 * undoes those registrations. BuildTemplate wires the button numbers that OnClick switches on, so
 * the two must change together.
 */
#include "shell/panels/SettingPanel.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "shell/PromoCalls.h"
#include "shell/panels/AlertPanel.h"
#include "shell/panels/HelpPanel.h"
#include "shell/panels/PrivacyPolicyPanel.h"
#include "shell/panels/RulesPanel.h"
#include "shell/popup/PanelOpen.h"
#include "shell/results/StatisticsPanel.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/SameTextSize.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

using engine::Node;
using engine::Vec2;
using profile::SettingType;

namespace {

// Answers null when there is no world or no Resources service, so callers may end up setting a
// null sprite.
engine::SpritePtr SettingSprite(engine::World* w, const std::string& name) {
  auto* res = w ? w->FindService<engine::Resources>() : nullptr;
  return res ? res->GetSpriteByName("Setting", name) : nullptr;
}

}  // namespace

// The two sprites must be loaded before the first Refresh, since RefreshSwitch only picks between
// them. RegisterScreenChangeAction switches the node off, then lays it out through
// DeviceChangeOnOnScreenChange, which switches it on again.
void SettingPanel::Show() {
  MarkShown(true);
  onSprite = SettingSprite(GetWorld(), "btn_on");
  offSprite = SettingSprite(GetWorld(), "btn_off");
  RegisterScreenChangeAction();
  for (SettingType t : {SettingType::Sound, SettingType::WinAnimation, SettingType::TapToMove,
                        SettingType::UnlimitedDealCard, SettingType::LeftHand})
    Refresh(t);
  auto& setting = profile::CommonSetting::Instance();
  // Stored modes are 1, 2 and 4, the suit counts; with another number no segment is refreshed and
  // the row keeps its look.
  switch (setting.PlayCardMode) {
    case 1: Refresh(SettingType::PlayMode1); break;
    case 2: Refresh(SettingType::PlayMode2); break;
    case 4: Refresh(SettingType::PlayMode4); break;
    default: break;
  }
  // Unlike the refreshes above, this one does more than draw: Refresh also calls PhoneScreenChange
  // for the orientation types, so opening the panel runs those calls too.
  switch (setting.ScreenOrientation) {
    case 1: Refresh(SettingType::Portrait); break;
    case 2: Refresh(SettingType::Landscape); break;
    case 0: Refresh(SettingType::ScreenAuto); break;
    default: break;
  }
  RegisterKey("SettingPanel", [this] { Hide(); });
}

// Options changed by taps sit in CommonSetting until the save here. The node is switched off
// rather than destroyed, so the back-key entry and the screen subscriptions have to be dropped by
// hand; otherwise the hidden panel would still take back presses and lay itself out.
void SettingPanel::Hide() {
  MarkShown(false);
  profile::CommonSetting::Instance().SaveData();
  GetNode()->SetActive(false);
  PromoCalls::LoadBannerAd(false);
  UnRegisterKey("SettingPanel");
  CancelScreenChangeEvent();
}

bool SettingPanel::OnBackKeyPressed(const std::string&) {
  Hide();
  // False ends the press here; true would hand it to the entry below and could close a second
  // panel.
  return false;
}

// Sizes the sheet itself for the orientation, where FitSheet would scale a fixed one. Parts hung
// on the sheet's edges are placed again from its new size, because their positions count from its
// centre.
void SettingPanel::DeviceChangeOnOnScreenChange() {
  BasePopupPanel::DeviceChangeOnOnScreenChange();
  Node* root = GetNode();
  // The base method returns early for a node that is going away, but that does not stop this
  // override, so the test is made again.
  if (!root || root->IsDestroying()) return;
  const bool portrait = IsPortraitLayout(GetWorld());
  const float width = portrait ? 680.f : 1000.f;
  const Vec2 room = root->Size();
  // Clear of the table's readouts: the strip above in portrait, the bar's
  // middle below in landscape (the sheet moves up by what it leaves there).
  const float sheetH = TallSheetHeight(portrait, portrait ? 1120.f : 620.f, room);
  if (Node* sheet = root->Find("Fit/Sheet")) {
    sheet->SetSize({width + 20, sheetH});
    sheet->SetAnchoredPosition({0, TallSheetY(portrait, sheetH, room)});
    if (Node* shadow = sheet->Find("Shadow"))
      shadow->SetSize({width + 20 + 2 * style::ShadowSpread, sheetH + 2 * style::ShadowSpread});
    // Half the height is the top edge, so the title sits 56 below it; the close button sits 52 in
    // from the top and right edges.
    if (Node* title = sheet->Find("TitleText")) title->SetAnchoredPosition({0, sheetH * 0.5f - 56});
    if (Node* close = sheet->Find("BtnClose")) close->SetAnchoredPosition({(width + 20) * 0.5f - 52, sheetH * 0.5f - 52});
  }
  if (ScrollViewRectTransform) {
    // Taking 130 off the height and moving down 50 leaves 115 above for the title and 15 below.
    // For a sheet of 1120 the view is 990 high and runs from 445 down to -545, inside edges at 560
    // and -560.
    ScrollViewRectTransform->SetSize({width, sheetH - 130});
    ScrollViewRectTransform->SetAnchoredPosition({0, -50});
  }
  // The sheet already has a size that fits the room, so a scale left on Fit would shrink it a
  // second time.
  if (root->Find("Fit")) root->Find("Fit")->SetLocalScale({1, 1, 1});
  // Runs on each layout, so a turn or a resize asks for the banner again, not just the opening.
  PromoCalls::LoadBannerAd(true);
}

void SettingPanel::RefreshSwitch(Node* button, bool on) {
  if (!button) return;
  if (auto* img = button->GetComponent<engine::Image>()) img->SetSprite(on ? onSprite : offSprite);
}

// `chosen` is the position from 0 to 2, not a SettingType or a stored value. The chosen segment
// takes the blue sprite in column 0 and the other two the white one in column 1; a missing segment
// is skipped.
void SettingPanel::RefreshSegments(Node* left, Node* middle, Node* right, int chosen) {
  const char* names[3][2] = {{"btn_left_blue", "btn_left_white"},
                             {"btn_middle_blue", "btn_middle_white"},
                             {"btn_right_blue", "btn_right_white"}};
  Node* segs[3] = {left, middle, right};
  for (int i = 0; i < 3; ++i) {
    if (!segs[i]) continue;
    const bool on = i == chosen;
    if (auto* img = segs[i]->GetComponent<engine::Image>()) img->SetSprite(SettingSprite(GetWorld(), names[i][on ? 0 : 1]));
    if (Node* label = segs[i]->Find("Text"))
      if (auto* t = label->GetComponent<engine::Text>()) t->SetColor(on ? style::PrimaryText : style::Primary);
  }
}

// Switches show the stored value, so it must be changed before the call. The play mode and
// orientation types light the segment they name without looking at what is stored.
void SettingPanel::Refresh(SettingType type) {
  auto& s = profile::CommonSetting::Instance();
  // This is the present orientation, where 1 and 2 are portrait and higher numbers landscape. It
  // is a different scale from the ScreenOrientation setting, where 2 means landscape.
  const int orientation = CurrentOrientationValue(GetWorld());
  switch (type) {
    case SettingType::Sound: RefreshSwitch(BtnSound, s.IsSound); break;
    case SettingType::UnlimitedDealCard: RefreshSwitch(BtnDraw3, s.UnlimitedDealCard); break;
    case SettingType::LeftHand: RefreshSwitch(BtnLeftHand, s.LeftHand); break;
    case SettingType::WinAnimation: RefreshSwitch(BtnWinAnimation, s.WinAnimation); break;
    case SettingType::TapToMove: RefreshSwitch(BtnTapToMove, s.TapToMove); break;
    case SettingType::PlayMode1: RefreshSegments(BtnScoreNone, BtnScoreStanard, BtnSocreVegas, 0); break;
    case SettingType::PlayMode2: RefreshSegments(BtnScoreNone, BtnScoreStanard, BtnSocreVegas, 1); break;
    case SettingType::PlayMode4: RefreshSegments(BtnScoreNone, BtnScoreStanard, BtnSocreVegas, 2); break;
    case SettingType::Portrait:
      RefreshSegments(BtnPortrait, BtnLandscape, BtnScreenAuto, 0);
      // InitScreenSetting is called only if the present layout differs from the choice: choosing
      // portrait at 3 calls it, at 1 it does not. InitAutoRotate follows in both cases.
      if (orientation > 2) game::PhoneScreenChange::InitScreenSetting();
      game::PhoneScreenChange::InitAutoRotate();
      break;
    case SettingType::Landscape:
      RefreshSegments(BtnPortrait, BtnLandscape, BtnScreenAuto, 1);
      if (orientation <= 2) game::PhoneScreenChange::InitScreenSetting();
      game::PhoneScreenChange::InitAutoRotate();
      break;
    case SettingType::ScreenAuto:
      RefreshSegments(BtnPortrait, BtnLandscape, BtnScreenAuto, 2);
      game::PhoneScreenChange::InitAutoRotate();
      break;
    default: break;  // Music and the appearance items have no switch here
  }
}

// Shows the notice only while a game is in play. It does not hold the change back: ChooseMode goes
// on to store the new mode.
void SettingPanel::AlertPlayMode() {
  if (profile::GameData::Instance().state == profile::GameState::Playing)
    if (AlertPanel* alert = AlertPanel::Instance(*GetWorld())) alert->Show(AlertStatus::ChangePlayMode);
}

void SettingPanel::ChooseMode(int mode) {
  auto& s = profile::CommonSetting::Instance();
  // Compared before the new mode is stored; afterwards the two would be equal and the alert would
  // not appear. Tapping the mode already in use gives no alert.
  if (mode != s.PlayCardMode) AlertPlayMode();
  s.PlayCardMode = mode;
  Refresh(mode == 1 ? SettingType::PlayMode1 : mode == 2 ? SettingType::PlayMode2 : SettingType::PlayMode4);
}

// Takes the setting's own numbers: 1 portrait, 2 landscape, and 0 for automatic, which is also
// where other values end up.
void SettingPanel::ChooseOrientation(int value) {
  profile::CommonSetting::Instance().ScreenOrientation = value;
  Refresh(value == 1 ? SettingType::Portrait : value == 2 ? SettingType::Landscape : SettingType::ScreenAuto);
  PromoCalls::LogEvent("ScreenRotate - " + std::to_string(value));
}

// Hands the path to the game page while there is one, and otherwise opens the panel directly,
// where a path without a template gives only a warning in the log.
void SettingPanel::OpenByPath(const std::string& path) {
  if (game::NewGamePage* page = game::NewGamePage::Instance()) {
    page->OpenPanel(path);
    return;
  }
  OpenPanel(*GetWorld(), path);
}

// Each number matches an index given in BuildTemplate; numbers without a case do nothing. Toggles
// flip the stored value before Refresh, which would otherwise draw the old state.
void SettingPanel::OnClick(int index) {
  auto& s = profile::CommonSetting::Instance();
  engine::World& w = *GetWorld();
  switch (index) {
    case 0: Hide(); break;
    case 1: OpenSingleton<StatisticsPanel>(w, StatisticsPanel::kPath); break;
    case 2: s.WinAnimation = !s.WinAnimation; Refresh(SettingType::WinAnimation); break;
    case 3:
      s.IsSound = !s.IsSound;
      // Reads the value just flipped: turning sound off makes IsSound false and passes true,
      // muting the ads.
      PromoCalls::SetAdsMuted(!s.IsSound);
      Refresh(SettingType::Sound);
      break;
    case 4: s.UnlimitedDealCard = !s.UnlimitedDealCard; Refresh(SettingType::UnlimitedDealCard); break;
    case 5: ChooseMode(1); break;
    case 6: ChooseMode(2); break;
    case 7: ChooseMode(4); break;
    case 8: OpenByPath("Prefabs/CardBackPanel"); break;
    case 9: OpenByPath("Prefabs/BackGroundPanel"); break;
    case 10: OpenByPath("Prefabs/CardFacePanel"); break;
    case 11: OpenSingleton<RulesPanel>(w, RulesPanel::kPath); break;
    case 12: game::AppGameHelper::ContactUs(w); break;
    case 13: OpenSingleton<PrivacyPolicyPanel>(w, PrivacyPolicyPanel::kPath); break;
    case 14:
      s.LeftHand = !s.LeftHand;
      Refresh(SettingType::LeftHand);
      // The table follows at once if a game page exists; without one only the setting changes.
      if (game::NewGamePage* page = game::NewGamePage::Instance()) page->RefreshLeftHand();
      if (s.LeftHand) PromoCalls::LogEvent("LeftHand");
      break;
    case 17: OpenSingleton<HelpPanel>(w, HelpPanel::kPath); break;
    case 18: OpenPanel(w, "Prefabs/MoreGamePanel"); break;
    case 19: ChooseOrientation(1); break;
    case 20: ChooseOrientation(2); break;
    case 21: ChooseOrientation(0); break;
    case 22: s.TapToMove = !s.TapToMove; Refresh(SettingType::TapToMove); break;
    default: break;
  }
}

namespace {

constexpr float kRowHeight = 84;

// A row of the list, stretched across the content, `y` units below its top.
Node* Row(Node* content, const std::string& name, float y, float height = kRowHeight) {
  Node* row = content->CreateChild(name);
  row->SetAnchors({0, 1}, {1, 1});
  row->SetPivot({0.5f, 1});
  row->SetSizeDelta({0, height});
  row->SetAnchoredPosition({0, -y});
  return row;
}

engine::Text* RowLabel(Node* row, const std::string& key, int size = style::BodySize, engine::Color color = style::Ink) {
  engine::Text* t = kit::Label(row, "Label", {28, 0}, {420, 60}, size, color, key, "", engine::TextAnchor::MiddleLeft);
  Node* n = t->GetNode();
  // Hung from the row's left middle, the label keeps its place when the row gets wider in
  // landscape.
  n->SetAnchors({0, 0.5f}, {0, 0.5f});
  n->SetPivot({0, 0.5f});
  return t;
}

void RowDivider(Node* row) {
  Node* line = row->CreateChild("Divider");
  line->SetAnchors({0, 0}, {1, 0});
  line->SetPivot({0.5f, 0});
  // The delta of -40 on a stretched line leaves 20 free at each end.
  line->SetSizeDelta({-40, 2});
  line->SetAnchoredPosition({0, 0});
  auto* img = line->AddComponent<engine::Image>();
  img->SetColor(style::Divider);
  // The line is decoration and must not catch taps meant for the row.
  img->SetRaycastTarget(false);
}

// Puts a control at the right end of its row.
void AtRight(Node* n, float x) {
  // Anchor and pivot are both on the right, so `x` is the gap between the row's right edge and the
  // control's right edge, whatever the control's width.
  n->SetAnchors({1, 0.5f}, {1, 0.5f});
  n->SetPivot({1, 0.5f});
  n->SetAnchoredPosition({-x, 0});
}

}  // namespace

// Answers the existing panel if there is one, so a second is not built. The sizes given here are
// starting values; DeviceChangeOnOnScreenChange replaces those of the sheet and the view when the
// panel is shown.
engine::Node* SettingPanel::BuildTemplate(engine::World& world, engine::Node*) {
  if (engine::Node* open = ExistingSingleton<SettingPanel>()) return open;
  Node* root = kit::PanelRoot(world, "SettingPanel");
  auto* panel = root->AddComponent<SettingPanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), {700, 1180});
  kit::Title(sheet, "Setting.Title");
  kit::CloseButton(panel, sheet, 0);

  Node* view = sheet->CreateChild("ScrollView");
  view->SetSize({680, 1050});
  view->SetAnchoredPosition({0, -50});
  // Fully transparent: it shows nothing but gives the view a surface for dragging.
  view->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  Node* content = view->CreateChild("Content");
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  view->AddComponent<engine::ScrollList>();
  panel->ScrollViewRectTransform = view;

  // Running offset shared by the row builders below through reference capture. Each adds its own
  // height, so the order of the calls is the order on screen.
  float y = 0;
  auto section = [&](const std::string& key) {
    Node* row = Row(content, "Section" + key, y, 64);
    RowLabel(row, key, style::SmallSize, style::Felt);
    y += 64;
  };
  auto switchRow = [&](const std::string& name, const std::string& key, int index) {
    Node* row = Row(content, "Row" + name, y);
    RowLabel(row, key);
    Node* sw = kit::Switch(panel, row, name, {}, index);
    AtRight(sw, 28);
    RowDivider(row);
    y += kRowHeight;
    return sw;
  };
  // Builds a row of three touching segments and writes each node through `out`, straight into the
  // panel's fields, so RefreshSegments finds them later.
  auto segmentRow = [&](const std::string& name, const std::string& key, const char* const names[3],
                        const char* const keys[3], const int indices[3], Node** out[3]) {
    Node* row = Row(content, "Row" + name, y);
    // The usual label width of 420 would run under the segments. In a row of 680 the label now
    // ends at 248 and the segments, taking 400 from the right, begin at 280.
    RowLabel(row, key)->GetNode()->SetSize({220, 60});
    const char* sprites[3] = {"btn_left_white", "btn_middle_white", "btn_right_white"};
    std::vector<Node*> segments;
    for (int i = 0; i < 3; ++i) {
      engine::Image* seg = kit::Picture(row, names[i], {}, {124, 52}, "Setting", sprites[i]);
      // The art is stretched to the full 124 by 52, so neighbours meet without gaps.
      seg->SetPreserveAspect(false);
      seg->SetRaycastTarget(true);
      // The gaps from the right are 276, 152 and 28 for i = 0, 1 and 2: one segment width apart,
      // with the last at the row's margin.
      AtRight(seg->GetNode(), 28 + 124.f * (2 - i));
      kit::Label(seg->GetNode(), "Text", {0, 0}, {112, 44}, style::SmallSize, style::Primary, keys[i]);
      kit::Wire(panel, seg->GetNode(), indices[i]);
      *out[i] = seg->GetNode();
      segments.push_back(seg->GetNode());
    }
    // Attached after the loop because it needs all three segments.
    SameTextSize::Attach(row, segments);
    RowDivider(row);
    y += kRowHeight;
  };
  auto navRow = [&](const std::string& name, const std::string& key, int index) {
    Node* row = Row(content, "Row" + name, y);
    // Invisible image over the whole row, so a tap anywhere along it counts and not just one on
    // the text.
    auto* hit = row->AddComponent<engine::Image>();
    hit->SetColor({1, 1, 1, 0});
    RowLabel(row, key);
    engine::Text* chevron = kit::Label(row, "Chevron", {}, {40, 60}, style::BodySize, style::InkSoft, "", ">");
    AtRight(chevron->GetNode(), 32);
    kit::Wire(panel, row, index);
    RowDivider(row);
    y += kRowHeight;
  };

  section("Setting.Gameplay");
  panel->BtnSound = switchRow("BtnSound", "Setting.Sound", 3);
  panel->BtnWinAnimation = switchRow("BtnWinAnimation", "Setting.WinAnimation", 2);
  panel->BtnTapToMove = switchRow("BtnTapToMove", "Setting.TapToMove", 22);
  panel->BtnDraw3 = switchRow("BtnDraw3", "Setting.UnlimitedDeal", 4);
  {
    // Despite the names these choose the number of suits: indices 5, 6 and 7 lead to ChooseMode
    // with 1, 2 and 4.
    const char* names[3] = {"BtnScoreNone", "BtnScoreStanard", "BtnSocreVegas"};
    const char* keys[3] = {"Setting.OneSuit", "Setting.TwoSuits", "Setting.FourSuits"};
    const int idx[3] = {5, 6, 7};
    Node** out[3] = {&panel->BtnScoreNone, &panel->BtnScoreStanard, &panel->BtnSocreVegas};
    segmentRow("Suits", "Setting.Suits", names, keys, idx, out);
  }
  section("Setting.Display");
  panel->BtnLeftHand = switchRow("BtnLeftHand", "Setting.LeftHand", 14);
  {
    const char* names[3] = {"BtnPortrait", "BtnLandscape", "BtnScreenAuto"};
    const char* keys[3] = {"Setting.Portrait", "Setting.Landscape", "Setting.Auto"};
    // OnClick turns these into the settings 1, 2 and 0, in the order of the segments.
    const int idx[3] = {19, 20, 21};
    Node** out[3] = {&panel->BtnPortrait, &panel->BtnLandscape, &panel->BtnScreenAuto};
    segmentRow("Orientation", "Setting.Orientation", names, keys, idx, out);
  }
  navRow("CardBack", "Setting.CardBack", 8);
  navRow("Background", "Setting.Background", 9);
  navRow("CardFace", "Setting.CardFace", 10);
  section("Setting.More");
  navRow("Statistics", "Setting.Statistics", 1);
  navRow("Rules", "Setting.Rules", 11);
  navRow("Help", "Setting.Help", 17);
  navRow("Privacy", "Setting.Privacy", 13);
  navRow("Contact", "Setting.Contact", 12);
  navRow("MoreGames", "Setting.MoreGames", 18);
  // Set last, when `y` holds the full height: three sections of 64 and sixteen rows of 84 make
  // 1536, plus 20 spare at the bottom. The scroll range depends on it, so a row added after this
  // line could not be reached.
  content->SetSizeDelta({0, y + 20});
  return root;
}

}  // namespace shell
