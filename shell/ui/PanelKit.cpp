/*
 * Assembles panels from small builders. Each creates a child node, sets its size and position,
 * attaches its components and returns the node or component for the caller to adjust. Title,
 * CloseButton and Switch are put together from Label, Button and Picture, and clicks reach the
 * panel through Wire. Child names such as "Fit", "Body", "Shadow" and "Bar1" are part of the
 * contract, since later calls find the nodes by them. Decorative images have their raycast target
 * switched off so that they do not take touches meant for the controls.
 */
#include "shell/ui/PanelKit.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "shell/localization/LanguageText.h"
#include "shell/localization/TextFontHelper.h"
#include "shell/popup/PanelComponent.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"

namespace shell::kit {

using engine::Node;
using engine::Vec2;

engine::Node* PanelRoot(engine::World& world, const std::string& name, float dimAlpha) {
  Node* root = world.CreateNode(name);
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->SetReferenceResolution({720, 1280});
  root->AddComponent<engine::Canvas>()->SetSortingOrder(100);
  // The mask is created before Fit and so lies beneath it. Its raycast target is left alone,
  // unlike that of the decorative images, because it has to catch touches.
  Node* mask = root->CreateChild("UIMask");
  mask->FillParent();
  auto* dim = mask->AddComponent<engine::Image>();
  dim->SetColor({0, 0, 0, dimAlpha});
  Node* fit = root->CreateChild("Fit");
  fit->FillParent();
  return root;
}

engine::Node* Fit(engine::Node* root) { return root ? root->Find("Fit") : nullptr; }

engine::Node* Sheet(engine::Node* parent, Vec2 size, Vec2 pos, const std::string& name) {
  Node* sheet = parent->CreateChild(name);
  sheet->SetSize(size);
  sheet->SetAnchoredPosition(pos);
  Node* shadow = sheet->CreateChild("Shadow");
  // The spread is added on both sides, hence twice per axis; the offset below lets the shadow show
  // more under the sheet.
  shadow->SetSize({size.x + 2 * style::ShadowSpread, size.y + 2 * style::ShadowSpread});
  shadow->SetAnchoredPosition({0, -8});
  auto* sh = RoundedShape::Attach(shadow, style::Rounded::Shadow, {0, 0, 0, 1});
  sh->SetRaycastTarget(false);
  // The body is two overlapping flat rectangles and four corner pictures: no
  // picture of the sheet's whole size is drawn, and the overlaps leave no seam.
  Node* body = sheet->CreateChild("Body");
  body->FillParent();
  const float r = style::Radius;
  for (int i = 0; i < 2; ++i) {
    Node* flat = body->CreateChild(i == 0 ? "Across" : "Down");
    flat->FillParent();
    // Each rectangle is full length one way and stops r - 1 short of both edges the other way,
    // which overlaps the corners by 1. With r = 20, a 620 x 840 sheet would get 620 x 802 and 582
    // x 840.
    flat->SetSizeDelta(i == 0 ? Vec2{0, -2 * r + 2} : Vec2{-2 * r + 2, 0});
    flat->AddComponent<engine::Image>()->SetColor(style::Sheet);
  }
  for (int c = 0; c < 4; ++c) {
    Node* corner = body->CreateChild("Corner" + std::to_string(c));
    // Bit 0 of c selects the right side and bit 1 the upper one: 0 is (0, 0), 1 is (1, 0), 2 is
    // (0, 1), 3 is (1, 1). Using the same value as anchor and pivot keeps the piece inside its
    // corner, and RoundedCorner has to number the corners alike.
    const Vec2 at{c == 1 || c == 3 ? 1.f : 0.f, c >= 2 ? 1.f : 0.f};
    corner->SetAnchors(at, at);
    corner->SetPivot(at);
    corner->SetAnchoredPosition({0, 0});
    corner->SetSize({r, r});
    corner->AddComponent<engine::Image>(style::RoundedCorner(c))->SetColor(style::Sheet);
  }
  return sheet;
}

void SetSheetColor(Node* sheet, engine::Color color) {
  Node* body = sheet ? sheet->Find("Body") : nullptr;
  if (!body) return;
  // Rectangles and corners overlap and must share one colour. The shadow is a sibling of the body
  // and keeps its own.
  for (const auto& part : body->Children())
    if (auto* img = part->GetComponent<engine::Image>()) img->SetColor(color);
}

void ResizeSheet(Node* sheet, Vec2 size) {
  if (!sheet) return;
  // The body stretches with the sheet and only the shadow has a size of its own. A title or close
  // button was placed from the size at build time and does not move.
  sheet->SetSize(size);
  if (Node* shadow = sheet->Find("Shadow"))
    shadow->SetSize({size.x + 2 * style::ShadowSpread, size.y + 2 * style::ShadowSpread});
}

engine::Image* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size, engine::Color color) {
  Node* n = parent->CreateChild(name);
  n->SetSize(size);
  n->SetAnchoredPosition(pos);
  auto* img = RoundedShape::Attach(n, style::Rounded::Fill, color);
  img->SetRaycastTarget(false);
  return img;
}

engine::Text* Label(Node* parent, const std::string& name, Vec2 pos, Vec2 size, int fontSize, engine::Color color,
                    const std::string& key, const std::string& text, engine::TextAnchor align, bool wrap,
                    const std::string& file) {
  Node* n = parent->CreateChild(name);
  n->SetSize(size);
  n->SetAnchoredPosition(pos);
  auto* t = n->AddComponent<engine::Text>(text);
  t->SetFont(style::Font);
  // Also the upper limit of the best fit below; the lower one is 11/20 of it but at least 10, so
  // 48 may shrink to 26, and 16 to 10 instead of 8.
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetWrap(wrap);
  // Never clipped: the longest language shrinks to fit its box.
  t->SetBestFit(true, std::max(10, fontSize * 11 / 20), fontSize);
  t->SetRaycastTarget(false);
  // Without a key the text stays as given, which suits numbers that the panel writes itself.
  if (!key.empty()) n->AddComponent<LanguageText>(file, key);
  return t;
}

engine::Text* Title(Node* sheet, const std::string& key, float fromTop) {
  // The sheet must have its size by now: 620 x 840 with the default 58 puts the title at y = 362,
  // 428 wide.
  const Vec2 size = sheet->Size();
  // Centred, and clear of the close button in the top-right corner (72
  // units, 16 from the edge) on both sides; long titles shrink.
  engine::Text* t = Label(sheet, "TitleText", {0, size.y * 0.5f - fromTop}, {size.x - 2 * kTitleSideRoom, 64},
                          style::TitleSize, style::Ink, key);
  t->GetNode()->AddComponent<TextFontHelper>(TextStyle::MuseoSans700);
  return t;
}

void Wire(PanelComponent* panel, Node* buttonNode, int index) {
  if (!buttonNode) return;
  auto* button = buttonNode->GetComponent<engine::Button>();
  if (!button) button = buttonNode->AddComponent<engine::Button>();
  // A PanelButton already on the node keeps its index; the click handler below uses the index
  // passed here.
  if (!buttonNode->GetComponent<PanelButton>()) buttonNode->AddComponent<PanelButton>(index);
  engine::Weak<PanelComponent> target(panel);
  button->OnClick.Subscribe([target, index] {
    if (PanelComponent* p = target.Get()) {
      // The sound comes first because OnClick may close the panel, as WinPanel does for index 0.
      p->PlayBtnClick();
      p->OnClick(index);
    }
  });
}

engine::Node* Button(PanelComponent* panel, Node* parent, const std::string& name, Vec2 pos, Vec2 size,
                     ButtonKind kind, const std::string& key, int index, const std::string& fallback) {
  Node* n = parent->CreateChild(name);
  n->SetSize(size);
  n->SetAnchoredPosition(pos);
  engine::Color fill = style::Primary, ink = style::PrimaryText;
  style::Rounded shape = style::Rounded::Fill;
  switch (kind) {
    case ButtonKind::Primary: break;
    case ButtonKind::Gold: fill = style::Gold; ink = style::Ink; break;
    case ButtonKind::Secondary: shape = style::Rounded::Outline; ink = style::Primary; break;
    // Fully transparent, yet the node still gets an image, which CloseButton turns into its disc.
    case ButtonKind::Plain: fill = {1, 1, 1, 0}; ink = style::Primary; break;
  }
  RoundedShape::Attach(n, shape, fill);
  if (!key.empty() || !fallback.empty())
    Label(n, "Text", {0, 0}, {size.x - 28, size.y - 12}, style::ButtonTextSize, ink, key, fallback);
  Wire(panel, n, index);
  return n;
}

engine::Node* CloseButton(PanelComponent* panel, Node* sheet, int index) {
  const Vec2 size = sheet->Size();
  // The offset 52 is half the button (36) plus 16 to the edge; in a 620 x 840 sheet the centre is
  // at (258, 368).
  Node* n = Button(panel, sheet, "BtnClose", {size.x * 0.5f - 52, size.y * 0.5f - 52}, {72, 72}, ButtonKind::Plain,
                   "", index);
  auto* disc = n->GetComponent<engine::Image>();
  disc->SetSprite(style::Disc());
  disc->SetType(engine::ImageType::Simple);
  disc->SetColor(style::Divider);
  // A cross from two bars.
  for (int i = 0; i < 2; ++i) {
    Node* bar = n->CreateChild(i == 0 ? "Bar1" : "Bar2");
    bar->SetSize({32, 5});
    bar->SetRotation(i == 0 ? 45.f : -45.f);
    auto* b = bar->AddComponent<engine::Image>();
    b->SetColor(style::InkSoft);
    b->SetRaycastTarget(false);
  }
  return n;
}

engine::Image* Picture(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& directory,
                       const std::string& picture) {
  Node* n = parent->CreateChild(name);
  n->SetSize(size);
  n->SetAnchoredPosition(pos);
  engine::SpritePtr sprite;
  // Without a world or resources the sprite stays null, but the image is still created, so callers
  // can use the result.
  if (auto* res = parent->GetWorld() ? parent->GetWorld()->FindService<engine::Resources>() : nullptr)
    sprite = res->GetSpriteByName(directory, picture);
  auto* img = n->AddComponent<engine::Image>(sprite);
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(false);
  return img;
}

engine::Node* Switch(PanelComponent* panel, Node* parent, const std::string& name, Vec2 pos, int index) {
  engine::Image* img = Picture(parent, name, pos, {96, 48}, "Setting", "btn_off");
  // Picture switches this off, and a switch has to receive clicks.
  img->SetRaycastTarget(true);
  Wire(panel, img->GetNode(), index);
  return img->GetNode();
}

}  // namespace shell::kit
