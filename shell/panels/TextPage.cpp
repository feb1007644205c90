/*
 * Builds a reading sheet once and fits it to the orientation as often as needed. Build creates the
 * paragraphs without final positions; Layout then sizes the sheet and stacks them by measured
 * height, so it must run before the page is readable. Layout finds its parts by node name, which
 * ties the names used in Build to it.
 */
#include "shell/panels/TextPage.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "shell/localization/LanguageText.h"
#include "shell/popup/BasePopupPanel.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace shell::textpage {

using engine::Node;

engine::Node* Build(PanelComponent* panel, Node* root, const std::string& titleKey,
                    const std::vector<std::string>& helpKeys) {
  Node* sheet = kit::Sheet(kit::Fit(root), {700, 1100});
  kit::Title(sheet, titleKey);
  kit::CloseButton(panel, sheet, 0);
  Node* view = sheet->CreateChild("ScrollView");
  view->SetSize({680, 860});
  view->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  Node* content = view->CreateChild("Content");
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 100});
  view->AddComponent<engine::ScrollList>();
  int i = 0;
  for (const std::string& key : helpKeys) {
    engine::Text* t = kit::Label(content, "Paragraph" + std::to_string(i++), {}, {600, 100}, style::BodySize,
                                 style::Ink, key, "", engine::TextAnchor::UpperLeft, true, "Help");
    // Keeps the text at its set size; the box grows to fit it in Layout instead.
    t->SetBestFit(false);
    t->SetLineSpacing(1.15f);
    Node* n = t->GetNode();
    n->SetAnchors({0, 1}, {1, 1});
    n->SetPivot({0.5f, 1});
  }
  // Index 1 differs from the close button's 0, though TextPagePanel closes on either.
  kit::Button(panel, sheet, "BtnOk", {0, -470}, {300, style::ButtonHeight}, ButtonKind::Primary, "UI.OK", 1);
  return view;
}

void Layout(Node* root, Node* view, bool portrait) {
  if (!root || !view) return;
  const float width = portrait ? 680.f : 1000.f;
  const float sheetH = BasePopupPanel::TallSheetHeight(portrait, portrait ? 1100.f : 680.f, root->Size());
  Node* sheet = root->Find("Fit/Sheet");
  if (sheet) {
    sheet->SetSize({width + 20, sheetH});
    sheet->SetAnchoredPosition({0, BasePopupPanel::TallSheetY(portrait, sheetH, root->Size())});
    if (Node* shadow = sheet->Find("Shadow"))
      shadow->SetSize({width + 20 + 2 * style::ShadowSpread, sheetH + 2 * style::ShadowSpread});
    if (Node* title = sheet->Find("TitleText")) title->SetAnchoredPosition({0, sheetH * 0.5f - 56});
    if (Node* close = sheet->Find("BtnClose")) close->SetAnchoredPosition({(width + 20) * 0.5f - 52, sheetH * 0.5f - 52});
    if (Node* ok = sheet->Find("BtnOk")) ok->SetAnchoredPosition({0, -sheetH * 0.5f + 70});
  }
  // Keeps 130 above for the title and 110 below for the button. A sheet of 1100 gives a view of
  // 860, moved down 10.
  const float viewH = sheetH - 110 - 130;
  view->SetSize({width, viewH});
  view->SetAnchoredPosition({0, (110 - 130) * 0.5f});
  // Paragraphs wrap in the new width; stack them by their heights.
  Node* content = view->Find("Content");
  if (!content) return;
  float y = 10;
  for (const auto& child : content->Children()) {
    auto* t = child->GetComponent<engine::Text>();
    if (!t) continue;
    // The width has to be set before PreferredHeight is read, since wrapping depends on it. A text
    // of 92 gets a box of 100, so after a first paragraph at 10 the next starts at 134.
    child->SetSizeDelta({-60, 100});
    child->SetAnchoredPosition({0, -y});
    const float h = std::max(40.f, t->PreferredHeight() + 8);
    child->SetSizeDelta({-60, h});
    y += h + 24;
  }
  content->SetSizeDelta({0, y});
}

}  // namespace shell::textpage
