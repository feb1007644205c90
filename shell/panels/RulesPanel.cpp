/*
 * Pages through an introduction and four illustrated steps. BuildTemplate() creates all pages at
 * once, and ShowStep() only switches them on and off, so nextStep is the whole paging state.
 * OnClick() moves it by one and keeps it in range; PointList, with one dot per page, gives the
 * page count. Arrange() places the same nodes again for portrait or landscape. The public showAd
 * flag, which the opener may clear, decides how the banner is treated while open and on closing.
 */
#include "shell/panels/RulesPanel.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/PromoCalls.h"
#include "shell/localization/LanguageService.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

using engine::Node;
using engine::Vec2;

void RulesPanel::Show() {
  MarkShown(true);
  auto* tweens = engine::TweenManager::Of(GetNode());
  if (PanelRectTransform) {
    PanelRectTransform->SetAnchoredPosition({0, -1280});
    if (tweens) tweens->MoveAnchoredY(PanelRectTransform, 0, 1).SetEase(engine::Ease::OutBack);
  }
  if (MaskImage) {
    MaskImage->SetColor({0, 0, 0, 0});
    if (tweens) tweens->Fade(MaskImage, 0.5f, 0.5f);
  }
  RegisterKey("RulesPanel", [this] { Hide(); });
  // Each showing starts at the introduction, where the OK button is hidden.
  nextStep = 0;
  ShowStep(nextStep);
  if (BtnOk) BtnOk->SetActive(false);
  RegisterScreenChangeAction();
}

// Brings the sheet in line with step s. With five dots, step 0 is the introduction, steps 1 to 3
// allow both directions, and step 4 is the last and disables BtnRight.
void RulesPanel::ShowStep(int s) {
  const int n = static_cast<int>(PointList.size());
  auto enable = [](engine::Button* b, bool on) {
    if (b) b->SetInteractable(on);
  };
  if (s == 0) {
    enable(BtnLeft, false);
    enable(BtnRight, true);
    if (FirstPanel) FirstPanel->SetActive(true);
    if (OtherPanel) OtherPanel->SetActive(false);
  } else if (s > 0 && s < n - 1) {
    enable(BtnLeft, true);
    enable(BtnRight, true);
    if (FirstPanel) FirstPanel->SetActive(false);
    if (OtherPanel) OtherPanel->SetActive(true);
  } else if (s == n - 1 && s > 0) {
    // The page nodes need no switching here: OnClick() moves one step at a time, so OtherPanel is
    // already on from the step before.
    enable(BtnLeft, true);
    enable(BtnRight, false);
  }
  if (s >= 0 && s < n && SelectPointImage) {
    // The highlight becomes a child of the current dot, and zeroing its position centres it there.
    // It therefore follows the dot wherever Arrange() moves the row.
    SelectPointImage->SetParent(PointList[s]);
    SelectPointImage->SetLocalPosition({0, 0, 0});
    SelectPointImage->SetAnchoredPosition({0, 0});
  }
  if (s > 0) {
    // Step 0 has no picture, so step s shows entry s - 1: step 3 turns on StepImgList[2] and reads
    // the text "Guide3".
    for (size_t i = 0; i < StepImgList.size(); ++i)
      if (StepImgList[i]) StepImgList[i]->SetActive(static_cast<int>(i) == s - 1);
    if (TipText)
      TipText->SetText(LanguageService::Instance().GetTextFromFile("Help", "Guide" + std::to_string(s), "", {}));
  }
}

void RulesPanel::OnClick(int index) {
  const int n = static_cast<int>(PointList.size());
  switch (index) {
    case 0: Hide(); break;
    case 1:
      // With the matching check in case 2, this holds nextStep between 0 and n - 1, the range
      // PointList is indexed with.
      if (nextStep <= 0) return;
      nextStep -= 1;
      // Going back always leaves the last step, the only one with an OK button.
      if (BtnOk) BtnOk->SetActive(false);
      ShowStep(nextStep);
      break;
    case 2:
      if (nextStep >= n - 1) return;
      nextStep += 1;
      // With five dots this happens on reaching step 4, and OK then appears at the place of
      // BtnRight.
      if (nextStep == n - 1 && BtnOk) BtnOk->SetActive(true);
      ShowStep(nextStep);
      break;
    default: break;
  }
}

void RulesPanel::DeviceChangeOnOnScreenChange() {
  BasePopupPanel::DeviceChangeOnOnScreenChange();
  Node* root = GetNode();
  // A screen change may arrive while the node is being destroyed, when there is nothing left to
  // arrange.
  if (!root || root->IsDestroying()) return;
  const bool portrait = IsPortraitLayout(GetWorld());
  // Arrange() sets the sheet's size for the orientation, so it runs before FitSheet().
  Arrange(portrait);
  FitSheet();
  // The guide's walkthrough (showAd off) keeps the banner away in both
  // orientations; Hide() gives the table its banner back.
  PromoCalls::LoadBannerAd(portrait && showAd);
}

void RulesPanel::Arrange(bool portrait) {
  Node* sheet = PanelRectTransform;
  if (!sheet) return;
  const Vec2 size = portrait ? Vec2{660, 900} : Vec2{1040, 640};
  kit::ResizeSheet(sheet, size);
  // Title and close button hang from the sheet's edges. For 1040 x 640 the title's y is 262 and
  // the close button sits at (468, 268); for 660 x 900 they are 392 and (278, 398).
  if (Node* title = sheet->Find("TitleText")) title->SetAnchoredPosition({0, size.y * 0.5f - 58});
  if (Node* close = sheet->Find("BtnClose")) close->SetAnchoredPosition({size.x * 0.5f - 52, size.y * 0.5f - 52});
  const float pageY = portrait ? 60.f : 30.f;
  if (FirstPanel) FirstPanel->SetAnchoredPosition({0, pageY});
  if (OtherPanel) OtherPanel->SetAnchoredPosition({0, pageY});
  // The fan keeps its step of 50. Seven cards run from -150 to 150 in portrait and from -400 to
  // -100 in landscape, which leaves the right side to the introduction text.
  for (size_t i = 0; i < FirstCards.size(); ++i)
    FirstCards[i]->SetAnchoredPosition(portrait ? Vec2{-150.f + 50.f * i, 150} : Vec2{-400.f + 50.f * i, 20});
  if (IntroText) {
    IntroText->SetAnchoredPosition(portrait ? Vec2{0, -110} : Vec2{250, 0});
    IntroText->SetSize(portrait ? Vec2{560, 260} : Vec2{440, 320});
  }
  if (GuideImage) {
    GuideImage->SetAnchoredPosition(portrait ? Vec2{0, 130} : Vec2{-250, 0});
    // In landscape the picture shrinks to 0.8 and moves left to make room for the tip beside it.
    const float k = portrait ? 1.f : 0.8f;
    GuideImage->SetLocalScale({k, k, 1});
  }
  if (TipText) {
    TipText->GetNode()->SetAnchoredPosition(portrait ? Vec2{0, -140} : Vec2{260, 0});
    TipText->GetNode()->SetSize(portrait ? Vec2{560, 220} : Vec2{430, 320});
  }
  const float dotsY = portrait ? -290.f : -200.f, buttonsY = portrait ? -375.f : -262.f;
  if (Points) Points->SetAnchoredPosition({0, dotsY});
  if (BtnLeft) BtnLeft->GetNode()->SetAnchoredPosition({-170, buttonsY});
  if (BtnRight) BtnRight->GetNode()->SetAnchoredPosition({170, buttonsY});
  // Same place as BtnRight, so both must be moved together.
  if (BtnOk) BtnOk->SetAnchoredPosition({170, buttonsY});
}

void RulesPanel::Hide() {
  // The panel stays alive for the second the slide takes, and further calls in that time are
  // ignored.
  if (closing_) return;
  closing_ = true;
  MarkShown(false);
  CancelScreenChangeEvent();
  // Only a walkthrough opened with showAd off kept the banner away, so only then is it loaded
  // again.
  if (!showAd) PromoCalls::LoadBannerAd(true);
  auto* tweens = engine::TweenManager::Of(GetNode());
  engine::Weak<RulesPanel> self(this);
  if (tweens && PanelRectTransform) {
    // Ends Show()'s slide if it is still running, before the opposite one starts on the same node.
    tweens->Kill(PanelRectTransform);
    tweens->MoveAnchoredY(PanelRectTransform, -1280, 1).SetEase(engine::Ease::InBack).OnComplete([self] {
      if (self) self->DestroySelfGo();
    });
  } else {
    DestroySelfGo();
  }
}

void RulesPanel::OnDestroy() {
  UnRegisterKey("RulesPanel");
  BasePopupPanel::OnDestroy();
}

namespace {

// A card picture of the "Card" directory at `pos`.
void Card(Node* parent, const std::string& name, Vec2 pos, float scale = 1) {
  // The name serves both as the node's name and as the picture's name, so it must exist in the
  // "Card" directory. A scale of 0.9 gives 59.4 x 85.5.
  engine::Image* img = kit::Picture(parent, name, pos, {66 * scale, 95 * scale}, "Card", name);
  img->SetPreserveAspect(false);
}

void Back(Node* parent, Vec2 pos) {
  engine::Image* img = kit::Picture(parent, "Back", pos, {66, 95}, "GameScreen", "bg_cardback_22");
  img->SetPreserveAspect(false);
}

engine::Text* Arrow(Node* parent, Vec2 pos) {
  return kit::Label(parent, "Arrow", pos, {60, 60}, 44, style::Gold, "", "\xE2\x86\x92");
}

// The four step pictures, drawn from the card pictures.
std::vector<Node*> StepPictures(Node* area) {
  std::vector<Node*> out;
  {  // 1: a run of one suit onto a card one higher: the 9-8 of spades goes onto the 10
    Node* p = area->CreateChild("Step1");
    Card(p, "card_spade9", {-120, 60});
    Card(p, "card_spade8", {-120, 20});
    Card(p, "card_heart10", {90, 40});
    Arrow(p, {-15, 40});
    out.push_back(p);
  }
  {  // 2: an empty column takes any card
    Node* p = area->CreateChild("Step2");
    Card(p, "card_club13", {-110, 40});
    engine::Image* place = kit::Picture(p, "Place", {100, 40}, {66, 95}, "GameScreen", "place_empty");
    place->SetPreserveAspect(false);
    Arrow(p, {-5, 40});
    out.push_back(p);
  }
  {  // 3: the stock deals one card onto every column
    Node* p = area->CreateChild("Step3");
    // Three backs 8 units apart look like a pile. The five on the right are 52 apart, every second
    // one 6 lower.
    for (int i = 0; i < 3; ++i) Back(p, {-200.f + i * 8, 40});
    Arrow(p, {-110, 40});
    for (int i = 0; i < 5; ++i) Back(p, {-30.f + i * 52, 40 - (i % 2) * 6.f});
    out.push_back(p);
  }
  {  // 4: a complete run from King to Ace leaves the table
    Node* p = area->CreateChild("Step4");
    // Thirteen cards from card_spade13 down to card_spade1 span x -216 to 216. The step of 36 is
    // less than the card width of 59.4, so they overlap.
    for (int i = 0; i < 13; ++i) Card(p, "card_spade" + std::to_string(13 - i), {-216.f + i * 36, 40}, 0.9f);
    out.push_back(p);
  }
  // All pictures start hidden; ShowStep() turns on the one it needs.
  for (Node* p : out) p->SetActive(false);
  return out;
}

}  // namespace

engine::Node* RulesPanel::BuildTemplate(engine::World& world, engine::Node*) {
  if (engine::Node* open = ExistingSingleton<RulesPanel>()) return open;
  Node* root = kit::PanelRoot(world, "RulesPanel", 0.5f);
  auto* panel = root->AddComponent<RulesPanel>();
  panel->MaskImage = root->Find("UIMask")->GetComponent<engine::Image>();
  Node* sheet = kit::Sheet(kit::Fit(root), {660, 900});
  panel->PanelRectTransform = sheet;
  kit::Title(sheet, "Rules.Title");
  kit::CloseButton(panel, sheet, 0);

  // First page: what the game is about, with a fan of one suit.
  Node* first = sheet->CreateChild("FirstPanel");
  first->SetSize({620, 600});
  first->SetAnchoredPosition({0, 60});
  for (int i = 0; i < 7; ++i) {
    Card(first, "card_heart" + std::to_string(13 - i), {-150.f + i * 50, 150}, 1.1f);
    // Card() returns nothing, so the new card is picked up as the parent's last child. Arrange()
    // moves these nodes later.
    panel->FirstCards.push_back(first->Child(first->ChildCount() - 1));
  }
  engine::Text* intro = kit::Label(first, "Intro", {0, -110}, {560, 260}, style::BodySize, style::Ink, "Help.Intro",
                                   "", engine::TextAnchor::MiddleCenter, true, "Help");
  intro->SetLineSpacing(1.15f);
  panel->IntroText = intro->GetNode();
  panel->FirstPanel = first;

  // The page of the later steps.
  Node* other = sheet->CreateChild("OtherPanel");
  other->SetSize({620, 600});
  other->SetAnchoredPosition({0, 60});
  Node* picture = other->CreateChild("GuideImage");
  picture->SetSize({600, 260});
  picture->SetAnchoredPosition({0, 130});
  auto* frame = kit::Box(picture, "Frame", {0, 0}, {580, 240}, style::Felt);
  frame->GetNode()->SetAsFirstSibling();
  panel->GuideImage = picture;
  panel->StepImgList = StepPictures(picture);
  // The pictures are drawn around y 40, and this shift centres them in the frame at 0.
  for (Node* p : panel->StepImgList) p->SetAnchoredPosition({0, -40});
  panel->TipText = kit::Label(other, "TipText", {0, -140}, {560, 220}, style::BodySize, style::Ink, "", "",
                              engine::TextAnchor::MiddleCenter, true);
  other->SetActive(false);
  panel->OtherPanel = other;

  // Dots, one per step, and the highlight.
  Node* dots = sheet->CreateChild("Points");
  dots->SetAnchoredPosition({0, -290});
  dots->SetSize({300, 30});
  panel->Points = dots;
  // One introduction plus the four entries of StepImgList. A new step needs a picture, a "Guide"
  // text and a higher count here, because ShowStep() takes its range from the dots.
  const int steps = 5;
  for (int i = 0; i < steps; ++i) {
    Node* dot = dots->CreateChild("Point" + std::to_string(i));
    dot->SetSize({18, 18});
    // Centres the row: five dots land at x -80, -40, 0, 40 and 80.
    dot->SetAnchoredPosition({(i - (steps - 1) * 0.5f) * 40, 0});
    auto* img = dot->AddComponent<engine::Image>(style::Disc());
    img->SetColor(style::Divider);
    img->SetRaycastTarget(false);
    panel->PointList.push_back(dot);
  }
  // Slightly larger than a dot, 22 against 18, so it covers the one it sits on. It is not added to
  // PointList, which would count it as a step.
  Node* select = dots->CreateChild("SelectPointImage");
  select->SetSize({22, 22});
  auto* sel = select->AddComponent<engine::Image>(style::Disc());
  sel->SetColor(style::Primary);
  sel->SetRaycastTarget(false);
  panel->SelectPointImage = select;

  Node* left = kit::Button(panel, sheet, "BtnLeft", {-170, -375}, {260, style::ButtonHeight}, ButtonKind::Secondary,
                           "UI.Previous", 1);
  Node* right = kit::Button(panel, sheet, "BtnRight", {170, -375}, {260, style::ButtonHeight}, ButtonKind::Primary,
                            "UI.Next", 2);
  // The arrows are kept as Button components because ShowStep() changes whether they can be
  // pressed, while OK is kept as a node that is shown or hidden.
  panel->BtnLeft = left->GetComponent<engine::Button>();
  panel->BtnRight = right->GetComponent<engine::Button>();
  panel->BtnOk = kit::Button(panel, sheet, "BtnOk", {170, -375}, {260, style::ButtonHeight}, ButtonKind::Primary,
                             "UI.OK", 0);
  panel->BtnOk->SetActive(false);
  return root;
}

}  // namespace shell
