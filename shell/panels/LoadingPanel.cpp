/*
 * Shows a turning ring until the caller ends the loading. Open gets or creates the single panel,
 * StartLoading registers it and starts the endless spin, and EndLoading undoes both and destroys
 * the node.
 */
#include "shell/panels/LoadingPanel.h"

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

LoadingPanel* LoadingPanel::Open(engine::World& world) { return OpenSingleton<LoadingPanel>(world, kPath); }

void LoadingPanel::StartLoading() {
  MarkShown(true);
  if (LoadingTranform)
    if (auto* tweens = engine::TweenManager::Of(LoadingTranform)) {
      // A repeated start ends the old spin first, so two tweens never turn the same ring.
      spin_.Kill();
      LoadingTranform->SetRotation(0);
      // Each loop adds a full turn of -360 degrees in one second, and the linear ease keeps the
      // speed even across the loop's seam.
      spin_ = tweens->RotateZ(LoadingTranform, -360, 1)
                  .SetEase(engine::Ease::Linear)
                  .SetRelative(true)
                  .SetLoops(-1, engine::LoopType::Incremental)
                  .SetUpdate(true);
    }
  // The base handler swallows the back key while a deal loads.
  RegisterBackKey("LoadingPanel");
  RegisterScreenChangeAction();
}

void LoadingPanel::EndLoading() {
  MarkShown(false);
  CancelScreenChangeEvent();
  DestroySelfGo();
  spin_.Kill();
  UnRegisterKey("LoadingPanel");
}

void LoadingPanel::OnDestroy() {
  // Covers a panel destroyed without EndLoading, whose back key entry would otherwise remain.
  UnRegisterKey("LoadingPanel");
  BasePopupPanel::OnDestroy();
}

engine::Node* LoadingPanel::BuildTemplate(engine::World& world, engine::Node*) {
  // A panel that is already open is returned, so a second call builds no second spinner.
  if (engine::Node* open = ExistingSingleton<LoadingPanel>()) return open;
  engine::Node* root = kit::PanelRoot(world, "LoadingPanel", 0.35f);
  auto* panel = root->AddComponent<LoadingPanel>();
  engine::Node* box = kit::Sheet(kit::Fit(root), {260, 260});
  engine::Node* spinner = box->CreateChild("LoadingTranform");
  spinner->SetSize({110, 110});
  spinner->SetAnchoredPosition({0, 28});
  auto* ring = spinner->AddComponent<engine::Image>(style::Ring());
  ring->SetColor(style::Primary);
  ring->SetRaycastTarget(false);
  panel->LoadingTranform = spinner;
  kit::Label(box, "Text", {0, -86}, {230, 40}, style::SmallSize, style::InkSoft, "Loading.Text");
  return root;
}

}  // namespace shell
