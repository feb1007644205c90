#pragma once
// The reading panels (help, privacy policy): a titled sheet with scrolling
// paragraphs, laid out for the orientation; any button and the back key close it.
// Each panel names itself (kName, kPath) and its texts (kTitleKey, TextKeys()).
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "shell/panels/TextPage.h"
#include "shell/popup/BasePopupPanel.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"

namespace shell {

template <class Derived>
class TextPagePanel : public BasePopupPanel {
 public:
  static Derived* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return Derived::kName; }
  void Show() override {
    MarkShown(true);
    RegisterKey(Derived::kName, [this] { Hide(); });
    RegisterScreenChangeAction();
  }
  void Hide() override {
    MarkShown(false);
    CancelScreenChangeEvent();
    DestroySelfGo();
  }
  void OnClick(int index) override { Hide(); }
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }

  static engine::Node* BuildTemplate(engine::World& world, engine::Node*) {
    if (engine::Node* open = ExistingSingleton<Derived>()) return open;
    engine::Node* root = kit::PanelRoot(world, Derived::kName);
    auto* panel = root->AddComponent<Derived>();
    panel->ScrollViewRectTransform = textpage::Build(panel, root, Derived::kTitleKey, Derived::TextKeys());
    return root;
  }

  engine::Node* ScrollViewRectTransform = nullptr;

  void Awake() override { instance_ = static_cast<Derived*>(this); }
  void OnDestroy() override {
    UnRegisterKey(Derived::kName);
    BasePopupPanel::OnDestroy();
  }

 protected:
  void LayoutFor(bool portrait) override { textpage::Layout(GetNode(), ScrollViewRectTransform, portrait); }

 private:
  static inline engine::Weak<Derived> instance_;
};

}  // namespace shell
