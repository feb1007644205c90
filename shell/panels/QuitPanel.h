#pragma once
// The quit confirmation reached with the back key when no panel is open: a
// card slides up ("ad" when a native ad is loaded, else "prize", the promotion
// card), and the player stays, follows the promotion or quits (after saving).
#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace shell {

class QuitPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/QuitPanel";
  static QuitPanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "QuitPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* NativeItem = nullptr;
  engine::Image* BtnAdImage = nullptr;
  engine::Image* IconImage = nullptr;
  engine::Text* NameText = nullptr;
  engine::Text* DescText = nullptr;
  bool quitting = false;

  // The native ad's outcome in the "ad" slot (type, placement): shown, the
  // "ad" card slides up; failed, the promotion card does.
  void NativeSuccessed(int type, int placement);
  void NativeFailed(int type, int placement);

  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override { FitSheet(); }

 private:
  bool closing_ = false;
  bool nativeShown_ = false;
  static inline engine::Weak<QuitPanel> instance_;
};

}  // namespace shell
