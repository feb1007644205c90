#pragma once
// The common build of the two reading panels (help, privacy policy): a sheet
// with a title, a scrolling column of paragraphs and an OK button, resized for
// the orientation.
#include <string>
#include <vector>

namespace engine {
class Node;
class World;
}  // namespace engine

namespace shell {

class PanelComponent;

namespace textpage {

// Builds the sheet under `root`; answers the scroll view.
engine::Node* Build(PanelComponent* panel, engine::Node* root, const std::string& titleKey,
                    const std::vector<std::string>& helpKeys);
// Sizes the sheet and the scroll view for the orientation.
void Layout(engine::Node* root, engine::Node* scrollView, bool portrait);

}  // namespace textpage
}  // namespace shell
