/*
 * Shows the help texts on a scrolling page that lives only while it is open: Show registers the
 * key and the screen change action, and Hide destroys the node instead of keeping it.
 */
#include "shell/panels/HelpPanel.h"

#include "engine/core/Node.h"
#include "shell/panels/TextPage.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"

namespace shell {

void HelpPanel::Show() {
  MarkShown(true);
  RegisterKey("HelpPanel", [this] { Hide(); });
  RegisterScreenChangeAction();
}

void HelpPanel::Hide() {
  MarkShown(false);
  CancelScreenChangeEvent();
  DestroySelfGo();
}

void HelpPanel::OnDestroy() {
  // The key is released here, so it goes however the panel is destroyed.
  UnRegisterKey("HelpPanel");
  BasePopupPanel::OnDestroy();
}

void HelpPanel::LayoutFor(bool portrait) { textpage::Layout(GetNode(), ScrollViewRectTransform, portrait); }

engine::Node* HelpPanel::BuildTemplate(engine::World& world, engine::Node*) {
  if (engine::Node* open = ExistingSingleton<HelpPanel>()) return open;
  engine::Node* root = kit::PanelRoot(world, "HelpPanel");
  auto* panel = root->AddComponent<HelpPanel>();
  panel->ScrollViewRectTransform =
      textpage::Build(panel, root, "Help.Title", {"Help.Intro", "Help.Moves", "Help.Stock", "Help.Tools"});
  return root;
}

}  // namespace shell
