/*
 * Shows a scrolling text sheet whose content and layout come from the textpage helpers;
 * BuildTemplate() keeps the scroll view they return, and LayoutFor() hands it back to them for
 * each orientation.
 */
#include "shell/panels/PrivacyPolicyPanel.h"

#include "engine/core/Node.h"
#include "shell/panels/TextPage.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"

namespace shell {

void PrivacyPolicyPanel::Show() {
  MarkShown(true);
  RegisterKey("PrivacyPolicyPanel", [this] { Hide(); });
  RegisterScreenChangeAction();
}

void PrivacyPolicyPanel::Hide() {
  MarkShown(false);
  CancelScreenChangeEvent();
  DestroySelfGo();
}

void PrivacyPolicyPanel::OnDestroy() {
  // Hide() leaves the key registered, so its handler, which captures this, is dropped here.
  UnRegisterKey("PrivacyPolicyPanel");
  BasePopupPanel::OnDestroy();
}

void PrivacyPolicyPanel::LayoutFor(bool portrait) { textpage::Layout(GetNode(), ScrollViewRectTransform, portrait); }

engine::Node* PrivacyPolicyPanel::BuildTemplate(engine::World& world, engine::Node*) {
  // A panel that is already open is handed back instead of building a second.
  if (engine::Node* open = ExistingSingleton<PrivacyPolicyPanel>()) return open;
  engine::Node* root = kit::PanelRoot(world, "PrivacyPolicyPanel");
  auto* panel = root->AddComponent<PrivacyPolicyPanel>();
  panel->ScrollViewRectTransform = textpage::Build(panel, root, "Privacy.Title", {"Privacy.Text"});
  return root;
}

}  // namespace shell
