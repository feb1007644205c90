#pragma once
// The engine's own commands of the headless command mode (wait, press, move,
// release, tap, drag, back, resize, rotate, screenshot, pause, resume, quit,
// state, help) and the generic members of `state`. See docs/headless.md.
#include <string>

namespace engine {

class Application;
class Node;

void RegisterHeadlessCommands(Application& app);

// "Root/Child/Grandchild": a node's names from its root down.
std::string NodePath(const Node* node);

}  // namespace engine
