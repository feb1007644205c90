#pragma once
// The program's one message box: a text and one button. Created on first use
// from "Prefabs/AlertPanel" and kept, deactivated, between uses.
#include <string>

#include "engine/core/Handle.h"
#include "shell/popup/AlertStatus.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace shell {

class AlertPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/AlertPanel";
  // The panel, cloned from its template on first use (nullptr without one).
  static AlertPanel* Instance(engine::World& world);
  static AlertPanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "AlertPanel"; }
  void Show(AlertStatus status);
  void Show(const std::string& text);
  void Show() override {}
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override;

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Text* TitleText = nullptr;
  engine::Text* BtnOkText = nullptr;
  bool needTimeTry = false;

  void Awake() override;
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override { FitSheet(); }

 private:
  static inline engine::Weak<AlertPanel> instance_;
};

}  // namespace shell
