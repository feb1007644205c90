#include "shell/ShellCommands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/app/HeadlessCommands.h"
#include "engine/app/Json.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/popup/BackKeyManager.h"
#include "shell/popup/BasePopupPanel.h"
#include "shell/popup/PanelComponent.h"

namespace shell {

namespace {

bool Visible(const engine::Node* n) { return n && n->ActiveInHierarchy() && !n->IsDestroying(); }

// A panel shown inside another (a page of a tabbed panel) owns its own buttons.
bool OwnButton(const PanelComponent* panel, const PanelButton* b) {
  for (const engine::Node* n = b->GetNode(); n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* owner = dynamic_cast<const PanelComponent*>(c.get()); owner && !c->IsDestroying()) return owner == panel;
  return false;
}

engine::Vec2 WorldCentre(const engine::Node* n) {
  const engine::Rect r = n->LocalRect();
  return n->LocalToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

struct WorldBox {
  engine::Vec2 min, max;
  engine::Vec2 Centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

WorldBox BoxOf(const engine::Node* n) {
  const engine::Rect r = n->LocalRect();
  const engine::Vec2 a = n->LocalToWorld({r.x, r.y});
  const engine::Vec2 b = n->LocalToWorld({r.x + r.w, r.y + r.h});
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// The closest scroll list the node moves with, or nullptr.
engine::ScrollList* EnclosingScrollList(engine::Node* n) {
  for (engine::Node* p = n ? n->Parent() : nullptr; p; p = p->Parent())
    if (auto* list = p->GetComponent<engine::ScrollList>(); list && list->IsActiveAndEnabled()) return list;
  return nullptr;
}

// How far (world pixels, signed along one axis) the target must travel so that
// it sits inside the viewport: zero when it already does. A target larger than
// the viewport only needs its centre inside.
float Shortfall(float lo, float hi, float viewLo, float viewHi) {
  if (hi - lo > viewHi - viewLo) {
    const float c = (lo + hi) * 0.5f;
    if (c < viewLo) return viewLo - c;
    if (c > viewHi) return viewHi - c;
    return 0;
  }
  if (lo < viewLo) return viewLo - lo;
  if (hi > viewHi) return viewHi - hi;
  return 0;
}

// Scrolls the list that holds the target with wheel steps over the list, as a
// player with a mouse would, until the whole target shows inside the viewport
// or the list can move no further.
void ScrollIntoView(engine::PointerInput& input, engine::Node* target) {
  for (engine::ScrollList* list = EnclosingScrollList(target); list;
       list = EnclosingScrollList(list->GetNode())) {
    engine::Node* viewport = list->GetNode();
    for (int step = 0; step < 400; ++step) {
      const WorldBox view = BoxOf(viewport), box = BoxOf(target);
      const float dy = list->Vertical() ? Shortfall(box.min.y, box.max.y, view.min.y, view.max.y) : 0.f;
      const float dx = list->Horizontal() && !list->Vertical()
                           ? Shortfall(box.min.x, box.max.x, view.min.x, view.max.x)
                           : 0.f;
      if (std::abs(dx) < 0.5f && std::abs(dy) < 0.5f) break;
      const engine::Vec2 at = view.Centre();
      engine::Node* hit = input.Raycast(at);
      if (!hit || !(hit == viewport || hit->IsChildOf(viewport))) break;  // something lies over the list
      // A wheel step up (positive) brings the content down, showing what lies
      // above; on a sideways list it moves the content to the right.
      const float wheel = dy != 0 ? (dy > 0 ? -1.f : 1.f) : (dx > 0 ? 1.f : -1.f);
      input.Scroll(at.x, at.y, 0, wheel);
      const WorldBox after = BoxOf(target);
      if (std::abs(after.min.y - box.min.y) < 0.01f && std::abs(after.min.x - box.min.x) < 0.01f) break;  // at the end
    }
  }
}

}  // namespace

engine::Json PanelsState(engine::World& world) {
  engine::Json list = engine::Json::array();
  for (PanelComponent* p : OpenPanels(world)) {
    engine::Json entry = engine::Json::object();
    entry["name"] = p->PanelName();
    engine::Json buttons = engine::Json::array();
    std::vector<PanelButton*> found;
    p->GetNode()->GetComponentsInChildren<PanelButton>(found, false);
    std::vector<int> seen;
    engine::Json at = engine::Json::array();
    int height = 0;
    if (auto* screen = world.FindService<engine::Screen>()) height = screen->Height();
    for (PanelButton* b : found) {
      auto* button = b->GetNode()->GetComponent<engine::Button>();
      if (!Visible(b->GetNode()) || !button || !button->IsInteractable() || !OwnButton(p, b)) continue;
      if (std::find(seen.begin(), seen.end(), b->Index) != seen.end()) continue;
      seen.push_back(b->Index);
      buttons.push_back(b->Index);
      const engine::Vec2 c = WorldCentre(b->GetNode());
      at.push_back(engine::Json::array({c.x, static_cast<float>(height) - c.y}));
    }
    entry["buttons"] = buttons;
    entry["at"] = at;  // screen point of each button, in the order of `buttons`
    engine::Json texts = engine::Json::array();
    std::vector<engine::Text*> labels;
    p->GetNode()->GetComponentsInChildren<engine::Text>(labels, false);
    for (engine::Text* t : labels)
      if (!t->GetText().empty() && t->Alpha() > 0.01f) texts.push_back(t->GetText());
    entry["texts"] = texts;
    list.push_back(entry);
  }
  return list;
}

engine::Json ClickPanelButton(engine::World& world, const std::string& name, int index) {
  PanelComponent* panel = FindOpenPanel(world, name);
  if (!panel) throw engine::CommandError("no open panel '" + name + "'");
  std::vector<PanelButton*> found;
  panel->GetNode()->GetComponentsInChildren<PanelButton>(found, false);
  // The top-most (last drawn) visible button with that index.
  PanelButton* target = nullptr;
  for (PanelButton* b : found)
    if (b->Index == index && Visible(b->GetNode()) && OwnButton(panel, b)) target = b;
  if (!target) throw engine::CommandError("panel '" + name + "' has no visible button " + std::to_string(index));
  auto* input = world.FindService<engine::PointerInput>();
  if (!input) throw engine::CommandError("no pointer input");
  // A row scrolled out of its list is brought into view first.
  ScrollIntoView(*input, target->GetNode());
  const engine::Vec2 p = WorldCentre(target->GetNode());
  engine::Node* hit = input->Raycast(p);
  if (!hit || !(hit == target->GetNode() || hit->IsChildOf(target->GetNode())))
    throw engine::CommandError("button " + std::to_string(index) + " of '" + name + "' is covered by " +
                               (hit ? engine::NodePath(hit) : std::string("nothing")));
  input->Press(p.x, p.y);
  input->Release(p.x, p.y);
  engine::Json r = engine::Json::object();
  r["panel"] = name;
  r["index"] = index;
  int height = 0;
  if (auto* screen = world.FindService<engine::Screen>()) height = screen->Height();
  r["x"] = p.x;
  r["y"] = static_cast<float>(height) - p.y;
  r["hit"] = engine::NodePath(hit);
  return r;
}

void RegisterShellCommands(engine::World& world) {
  auto* cmd = world.FindService<engine::CommandMode>();
  if (!cmd) return;
  engine::World* w = &world;
  cmd->Register(
      "click",
      [w](const engine::CommandMode::Args& args) {
        engine::CommandMode::ExpectCount(args, 2, "click PANEL INDEX");
        return ClickPanelButton(*w, args[0], engine::CommandMode::IntArg(args, 1, "INDEX"));
      },
      "click PANEL INDEX: press a panel button by its OnClick index (a row scrolled out of its list is wheeled into view first)");
  cmd->Register(
      "panels",
      [w](const engine::CommandMode::Args&) {
        engine::Json r = engine::Json::object();
        r["panels"] = PanelsState(*w);
        return r;
      },
      "panels: the open panels with their buttons and texts");
  cmd->Register(
      "openpanel",
      [w](const engine::CommandMode::Args& args) {
        engine::CommandMode::ExpectCount(args, 1, "openpanel PATH");
        engine::Node* n = nullptr;
        // The new-game sheet belongs to the main scene: show it as its button does.
        if (args[0] == NewGamePanel::kPath && NewGamePanel::Instance()) {
          NewGamePanel::Instance()->Show();
          n = NewGamePanel::Instance()->GetNode();
        } else if (game::NewGamePage* page = game::NewGamePage::Instance()) n = page->OpenPanel(args[0]);
        else n = BasePopupPanel::OpenPanel(*w, args[0]);
        if (!n) throw engine::CommandError("no template " + args[0]);
        engine::Json r = engine::Json::object();
        r["opened"] = engine::NodePath(n);
        return r;
      },
      "openpanel PATH: open a panel template as the game page does (\"Prefabs/StatisticsPanel\")");
  cmd->AddStateProvider("panels", [w] { return PanelsState(*w); });
  cmd->AddStateProvider("backKeys", [] {
    engine::Json keys = engine::Json::array();
    if (BackKeyManager* m = BackKeyManager::Init())
      for (const std::string& k : m->Keys()) keys.push_back(k);
    return keys;
  });
}

void RegisterShellCommands(engine::Application& app) { RegisterShellCommands(app.GetWorld()); }

}  // namespace shell
