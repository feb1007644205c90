#pragma once
// Which interface element is under a screen point: the top-most (last drawn)
// node with an enabled graphic that is a touch target and contains the point,
// skipping inactive nodes, nodes squashed flat by their world matrix (scale 0,
// or nearly, on an axis: a card mid-flip) with everything below them, subtrees
// whose CanvasGroup does not block raycasts and children outside their masks. Same order as the SceneDrawer draws.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Node;
class World;

Node* UiRaycast(const World& world, Vec2 worldPoint);
// Every hit, top-most first.
void UiRaycastAll(const World& world, Vec2 worldPoint, std::vector<Node*>& out);

}  // namespace engine
