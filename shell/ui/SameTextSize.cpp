/*
 * Attach turns the buttons into paths, and Update resolves them again each frame until no label
 * found is empty. It then applies the smallest resolved size to them once and stops measuring.
 */
#include "shell/ui/SameTextSize.h"

#include <algorithm>
#include <climits>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"

namespace shell {

SameTextSize* SameTextSize::Attach(engine::Node* host, const std::vector<engine::Node*>& buttons) {
  if (!host) return nullptr;
  auto* group = host->AddComponent<SameTextSize>();
  for (engine::Node* b : buttons) {
    std::string path;
    // Climbs from the button towards the host, putting each name in front: a button "Play" in a
    // node "Row" becomes "Row/Play".
    for (engine::Node* n = b; n && n != host; n = n->Parent()) path = path.empty() ? n->Name() : n->Name() + "/" + path;
    if (b && b->Find("Text")) path += "/Text";
    if (b) group->Paths.push_back(path);
  }
  return group;
}

namespace {
engine::Text* TextAt(engine::Node* host, const std::string& path) {
  engine::Node* n = host ? host->Find(path) : nullptr;
  return n ? n->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

void SameTextSize::Update() {
  if (shared_ > 0) return;
  int smallest = INT_MAX;
  for (const std::string& path : Paths) {
    engine::Text* t = TextAt(GetNode(), path);
    if (!t) continue;
    if (t->GetText().empty()) return;  // the language file has not filled it yet
    smallest = std::min(smallest, t->ResolvedFontSize());
  }
  // No label was found, so shared_ stays 0 and the next frame tries again.
  if (smallest == INT_MAX) return;
  shared_ = smallest;
  for (const std::string& path : Paths)
    if (engine::Text* t = TextAt(GetNode(), path)) {
      // The minimum is lowered with the maximum: a minimum of 20 with a shared size of 16 becomes
      // 16.
      if (t->BestFit()) t->SetBestFit(true, std::min(t->BestFitMinSize(), smallest), smallest);
      else t->SetFontSize(smallest);
    }
}

}  // namespace shell
