#pragma once
// Headless commands of the shell:
//   click PANEL INDEX   presses the visible button with that OnClick index of
//                       the open panel PANEL (its class name) through pointer
//                       events at the button's centre
//   panels              the open panels with their visible texts
// and the `state` members "panels" (as above) and "backKeys" (the back-key
// stack, bottom first).
#include <string>

#include "engine/app/Json.h"

namespace engine {
class Application;
class World;
}  // namespace engine

namespace shell {

void RegisterShellCommands(engine::Application& app);
void RegisterShellCommands(engine::World& world);
// The "panels" member: [{"name", "buttons": [indices], "texts": [...]}].
engine::Json PanelsState(engine::World& world);
// Presses the button; throws engine::CommandError when it cannot.
engine::Json ClickPanelButton(engine::World& world, const std::string& panel, int index);

}  // namespace shell
