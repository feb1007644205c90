/*
 * Turns key presses into focus moves and button presses, for the open panel when there is one and
 * otherwise for the card table, and draws a four-bar frame around what has the focus. OnKey
 * receives the keys and hands them to PanelKey or TableKey, which move the focus or call the
 * page's and buttons' own handlers. LateUpdate measures the focused nodes again on each pass,
 * because cards and buttons move or vanish between keys. Panel focus is a weak node handle and
 * table focus a column and card index, so both are checked again before use. A key sets active_
 * and pointer use clears it, which hides the frame.
 */
#include "shell/keyboard/KeyboardPlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/app/CommandMode.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "profile/GameData.h"
#include "shell/popup/PanelComponent.h"

namespace shell {

namespace {

using engine::Key;
using engine::Node;
using engine::Vec2;

constexpr float kBar = 5;      // frame line width in pixels
constexpr float kMargin = 6;   // space between the frame and what it marks
const engine::Color kFrameColor{1.0f, 0.80f, 0.15f, 1};

// Accepts null, so the result of an expired weak handle can be passed straight in.
bool Visible(const Node* n) { return n && n->ActiveInHierarchy() && !n->IsDestroying(); }

// World-space bounds of the nodes added so far. The limits start inverted, so the first Add sets
// all four, and a box that got nothing still has min.x above max.x, which is what Empty tests.
struct Box {
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
  void Add(const Node* n) {
    const engine::Rect r = n->LocalRect();
    // Two opposite corners are enough for nodes that are not rotated. Taking min and max of both
    // keeps the box right when a scale is mirrored and the corners swap sides.
    for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y + r.h}}) {
      const Vec2 w = n->LocalToWorld(corner);
      min = {std::min(min.x, w.x), std::min(min.y, w.y)};
      max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
  }
  bool Empty() const { return min.x > max.x; }
};

// The panel component that owns a node: the nearest one above it (a page
// shown inside a panel owns its own buttons).
const PanelComponent* Owner(const Node* node) {
  // The walk starts at the node itself. A panel that is being destroyed is passed over, so the
  // next one further out can become the owner.
  for (const Node* n = node; n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* p = dynamic_cast<const PanelComponent*>(c.get()); p && !c->IsDestroying()) return p;
  return nullptr;
}

// Everything pressable in the panel, the pages shown inside it included: the
// buttons that pass an index to a panel's OnClick (one per panel and index)
// and the other buttons of its lists (calendar days, theme tiles, rows), in
// reading order (rows from the top, left to right).
std::vector<Node*> Buttons(PanelComponent* panel) {
  std::vector<engine::Button*> found;
  panel->GetNode()->GetComponentsInChildren<engine::Button>(found, false);
  std::vector<Node*> out;
  // Nodes with the same owner and Index do the same thing, so only the first one found is kept.
  // Index 3 of a page and index 3 of the panel around it have different owners and both stay.
  // Buttons without a PanelButton are not compared at all.
  std::vector<std::pair<const PanelComponent*, int>> seen;
  for (engine::Button* button : found) {
    Node* n = button->GetNode();
    if (!Visible(n) || !button->IsInteractable()) continue;
    if (auto* b = n->GetComponent<PanelButton>()) {
      const std::pair<const PanelComponent*, int> key{Owner(n), b->Index};
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
      seen.push_back(key);
    }
    out.push_back(n);
  }
  // Entries of a scrolling list come after the fixed buttons, in their order
  // inside the list, so that scrolling one into view keeps the walk's order.
  struct Place {
    // `at` is a world position for a fixed button but a position inside the list's content for a
    // listed one. The sort tests `listed` first, so the two kinds of position are not compared
    // with each other.
    bool listed = false;
    Vec2 at;
  };
  auto place = [](Node* n) {
    Box box;
    box.Add(n);
    Place p{false, {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f}};
    // Only a list whose content holds the node counts. A button that sits on a list but outside
    // its content stays a fixed button, unless a list further up contains it.
    for (Node* up = n->Parent(); up; up = up->Parent())
      if (auto* list = up->GetComponent<engine::ScrollList>())
        if (Node* content = list->Content(); content && n->IsChildOf(content)) {
          // Measured against the content, the position stays the same while the content scrolls,
          // so the walk does not reorder under the player.
          p = {true, content->WorldMatrix().Inverse().Apply(p.at)};
          break;
        }
    return p;
  };
  std::vector<std::pair<Node*, Place>> placed;
  for (Node* n : out) placed.emplace_back(n, place(n));
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    const Place &pa = a.second, &pb = b.second;
    if (pa.listed != pb.listed) return pb.listed;
    // Centres up to 12 units apart in height count as one row: 200 and 195 are ordered by x, while
    // 200 and 180 are ordered by height, the larger y first.
    if (std::fabs(pa.at.y - pb.at.y) > 12) return pa.at.y > pb.at.y;
    return pa.at.x < pb.at.x;
  });
  for (size_t i = 0; i < placed.size(); ++i) out[i] = placed[i].first;
  return out;
}

// Moves the lists that hold `target` so that it shows inside their viewports.
void ScrollIntoView(Node* target) {
  // Goes through all ancestors from the inside out and measures again at each level, so an outer
  // list sees where the inner one has just moved the target.
  for (Node* p = target->Parent(); p; p = p->Parent()) {
    auto* list = p->GetComponent<engine::ScrollList>();
    Node* content = list && list->IsActiveAndEnabled() ? list->Content() : nullptr;
    if (!content || !target->IsChildOf(content)) continue;
    Box view, box;
    view.Add(p);
    box.Add(target);
    // Signed distance the content must move along one axis. With a view of 0 to 100, a target at
    // 110 to 130 gives -30 and one at -20 to 10 gives 20. A target larger than the view gives 0
    // and is left where it is.
    auto shortfall = [](float lo, float hi, float viewLo, float viewHi) {
      if (hi - lo > viewHi - viewLo) return 0.f;
      if (lo < viewLo) return viewLo - lo;
      if (hi > viewHi) return viewHi - hi;
      return 0.f;
    };
    const Vec2 world{list->Horizontal() ? shortfall(box.min.x, box.max.x, view.min.x, view.max.x) : 0.f,
                     list->Vertical() ? shortfall(box.min.y, box.max.y, view.min.y, view.max.y) : 0.f};
    if (world.x == 0 && world.y == 0) continue;
    // The shift was measured in world units, while the anchored position counts in the parent's
    // units. It is converted as a vector because a distance must not pick up the parent's offset.
    const Vec2 local = content->Parent()->WorldMatrix().Inverse().ApplyVector(world);
    content->SetAnchoredPosition({content->AnchoredPosition().x + local.x, content->AnchoredPosition().y + local.y});
    list->StopMovement();
  }
}

// Columns from left to right on the screen (the left-handed layout mirrors them).
std::vector<int> ScreenOrder(const game::NewGamePage& page) {
  std::vector<int> order(game::kColumnCount);
  for (int c = 0; c < game::kColumnCount; ++c) order[c] = c;
  // Sorts by measured position, so no layout setting has to be consulted. A column without a
  // background node uses its index as x, and equal positions keep index order.
  auto x = [&](int c) { return page.dealcardbgground[c] ? page.dealcardbgground[c]->WorldPosition().x : float(c); };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return x(a) < x(b); });
  return order;
}

// The top-most open panel with a button to press (a sheet that is only
// waiting hidden has none), or nullptr.
PanelComponent* TopPanel(engine::World& world) {
  std::vector<PanelComponent*> panels = OpenPanels(world);
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    // A page shown inside another panel is walked with that panel (its tabs
    // and close button are the page's neighbours).
    PanelComponent* outer = *it;
    // One pass is enough in any list order: when the outermost panel comes up, whatever `outer`
    // holds by then lies inside it, and nothing replaces it afterwards.
    for (PanelComponent* p : panels)
      if (p != outer && outer->GetNode()->IsChildOf(p->GetNode())) outer = p;
    if (!Buttons(outer).empty()) return outer;
  }
  return nullptr;
}

}  // namespace

void KeyboardPlay::Start() {
  instance_ = this;
  engine::World& world = *GetWorld();
  if (auto* keys = world.FindService<engine::KeyInput>())
    keySub_ = keys->OnKey.Subscribe([this](const engine::KeyPress& p) { OnKey(p); });
  if (auto* input = world.FindService<engine::PointerInput>())
    pointerSub_ = input->OnPointerUsed.Subscribe([this] { active_ = false; });

  if (auto* cmd = world.FindService<engine::CommandMode>())
    cmd->AddStateProvider("keyboard", [this] { return engine::Json(FocusText()); }, Alive());

  Node* frame = world.CreateNode("KeyboardFocus");
  frame->AddComponent<engine::Canvas>()->SetSortingOrder(30000);
  // LateUpdate pairs these children with its bar rectangles by position, so the order here and
  // there must stay the same.
  for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
    Node* bar = frame->CreateChild(side);
    auto* image = bar->AddComponent<engine::Image>();
    image->SetColor(kFrameColor);
    // The bars lie over the buttons and cards they mark and must not catch clicks meant for those.
    image->SetRaycastTarget(false);
  }
  frame->SetActive(false);
  frame_ = frame;
}

void KeyboardPlay::OnDestroy() {
  engine::World* world = GetWorld();
  if (!world) return;
  if (auto* keys = world->FindService<engine::KeyInput>(); keys && keySub_ >= 0) keys->OnKey.Unsubscribe(keySub_);
  if (auto* input = world->FindService<engine::PointerInput>(); input && pointerSub_ >= 0)
    input->OnPointerUsed.Unsubscribe(pointerSub_);
  // The frame is a node made through the world, not a child of this component's node, so it has to
  // be destroyed here.
  if (Node* frame = frame_.Get()) frame->Destroy();
}

void KeyboardPlay::OnKey(const engine::KeyPress& press) {
  // Read before active_ is set, since the test further down needs to know whether the mouse was in
  // use until this key.
  const bool wasActive = active_;
  active_ = true;
  // An open panel takes all keys, so no table command works behind it. It also acts on the first
  // key after the mouse at once, unlike the table.
  if (PanelComponent* panel = TopPanel(*GetWorld())) {
    PanelKey(panel, press);
    return;
  }
  // No panel is open any more. Without this, FocusText would go on naming a panel button that is
  // still alive instead of the table.
  focusButton_ = {};
  // The first key after the mouse only shows where the keyboard is, unless it
  // is a command key that needs no aim.
  const bool aimed = press.key == Key::Left || press.key == Key::Right || press.key == Key::Up ||
                     press.key == Key::Down || press.key == Key::Enter;
  if (!wasActive && aimed) {
    ClampFocus();
    return;
  }
  TableKey(press);
}

void KeyboardPlay::PanelKey(PanelComponent* panel, const engine::KeyPress& press) {
  std::vector<Node*> buttons = Buttons(panel);
  if (buttons.empty()) return;
  auto at = std::find(buttons.begin(), buttons.end(), focusButton_.Get());
  // -1 stands for no usable focus: nothing chosen yet, or the remembered button is now hidden,
  // disabled or in another panel.
  int i = at == buttons.end() ? -1 : static_cast<int>(at - buttons.begin());
  if (i < 0 && focusButton_.Get()) focusButton_ = {};
  const int n = static_cast<int>(buttons.size());
  const bool back = (press.key == Key::Tab && press.shift) || press.key == Key::Left || press.key == Key::Up;
  const bool forward = (press.key == Key::Tab && !press.shift) || press.key == Key::Right || press.key == Key::Down;
  if (back) {
    // Wraps round without going negative: with four buttons, going back from 0 gives (0 + 3) % 4 =
    // 3. Without a focus, back starts at the last button and forward at the first.
    i = i < 0 ? n - 1 : (i + n - 1) % n;
  } else if (forward) {
    i = i < 0 ? 0 : (i + 1) % n;
  } else if (press.key == Key::Enter) {
    // Enter without a focus only marks the first button, so nothing is pressed that the player has
    // not seen framed.
    if (i < 0) i = 0;
    else if (auto* button = buttons[i]->GetComponent<engine::Button>()) {
      button->Click();
      // Leaves at once because the click may have closed the panel, and the nodes in `buttons` may
      // no longer be usable.
      return;
    }
  } else {
    return;
  }
  focusButton_ = buttons[i];
  ScrollIntoView(buttons[i]);
}

void KeyboardPlay::TableKey(const engine::KeyPress& press) {
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (!page) return;
  auto click = [](Node* n) {
    if (auto* b = n ? n->GetComponent<engine::Button>() : nullptr) b->Click();
  };
  switch (press.key) {
    case Key::Left: MoveColumn(-1); break;
    case Key::Right: MoveColumn(1); break;
    case Key::Up: MoveCard(-1); break;
    case Key::Down: MoveCard(1); break;
    case Key::Space:
      if (!page->washedCardsList.empty()) page->ClickCardBackToOpen(page->washedCardsList.back());
      break;
    case Key::Enter: {
      ClampFocus();
      // A non-empty selection means a run is lifted, so Enter now puts it down instead of lifting
      // another.
      if (!page->SelectedCardsList.empty()) {
        const int origin = page->SelectedCardsList.front()->CardColumn();
        if (column_ == origin)
          page->CancelSelectCardList(false);
        else
          page->OnPlayerRelease(-1, column_, false, false, true);
        // The column may have gained or lost cards. -1 lets the ClampFocus at the end choose its
        // new last card.
        card_ = -1;
      } else {
        auto& col = page->DealCardsTotalList[column_];
        if (card_ >= 0 && card_ < static_cast<int>(col.size())) page->OnPlayerSelected(col[card_]);
      }
      break;
    }
    case Key::Letter:
      if (press.ctrl && press.letter == 'z') {
        if (page->btnPopStep) page->btnPopStep->Click();
      } else if (press.ctrl) {
        break;
      } else if (press.letter == 'h') {
        click(page->btnHint);
      } else if (press.letter == 'n') {
        click(page->btnStartGame);
      } else if (press.letter == 'w') {
        if (askWinnable) askWinnable();
      } else if (press.letter == 'f') {
        if (autoFinish) autoFinish();
      }
      break;
    default: break;
  }
  // Any of the commands above may have changed the columns, so the focus is brought back into
  // range before it is used again.
  ClampFocus();
}

void KeyboardPlay::MoveColumn(int step) {
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (!page) return;
  const std::vector<int> order = ScreenOrder(*page);
  auto at = std::find(order.begin(), order.end(), column_);
  int i = at == order.end() ? 0 : static_cast<int>(at - order.begin());
  // Steps along the screen order and stops at the edges. With columns shown as 2, 1, 0, Right from
  // column 2 leads to column 1.
  i = std::clamp(i + step, 0, game::kColumnCount - 1);
  column_ = order[i];
  card_ = -1;
}

void KeyboardPlay::MoveCard(int step) {
  game::NewGamePage* page = game::NewGamePage::Instance();
  // While a run is lifted only the column matters, so Up and Down do nothing.
  if (!page || !page->SelectedCardsList.empty()) return;
  const auto& col = page->DealCardsTotalList[column_];
  if (col.empty()) return;
  const int last = static_cast<int>(col.size()) - 1;
  // First card that may be lifted, kept inside the column. With six cards and a value of 3 the
  // range is 3 to 5: Up from -1 starts at 5 and gives 4, and further presses stop at 3.
  const int first = std::clamp(page->CardListAbleToMoveNumber[column_], 0, last);
  int i = card_ < 0 ? last : card_;
  card_ = std::clamp(i + step, first, last);
}

// Makes the table focus valid again: no page resets it to column 0, an empty column has card -1,
// and otherwise the card lies between the first liftable one and the last. An index past the end
// goes to the last card, one below the range to its first card.
void KeyboardPlay::ClampFocus() {
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (!page || column_ < 0 || column_ >= game::kColumnCount) {
    column_ = 0;
    card_ = -1;
    return;
  }
  const auto& col = page->DealCardsTotalList[column_];
  if (col.empty()) {
    card_ = -1;
    return;
  }
  const int last = static_cast<int>(col.size()) - 1;
  const int first = std::clamp(page->CardListAbleToMoveNumber[column_], 0, last);
  if (card_ < 0 || card_ > last) card_ = last;
  if (card_ < first) card_ = first;
}

std::string KeyboardPlay::FocusText() const {
  // The frame is switched in LateUpdate, so after the first key the text stays empty until that
  // has run.
  if (!FrameShown()) return "";
  if (Node* b = focusButton_.Get()) {
    const PanelComponent* owner = Owner(b);
    if (!owner) return "";
    if (auto* pb = b->GetComponent<PanelButton>())
      return std::string("panel ") + owner->PanelName() + " button " + std::to_string(pb->Index);
    return std::string("panel ") + owner->PanelName() + " item " + b->Name();
  }
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (page && !page->DealCardsTotalList[column_].empty() && page->SelectedCardsList.empty())
    return "column " + std::to_string(column_) + " card " + std::to_string(card_);
  return "column " + std::to_string(column_);
}

bool KeyboardPlay::FrameShown() const {
  const Node* frame = frame_.Get();
  return frame && frame->ActiveSelf();
}

void KeyboardPlay::LateUpdate() {
  Node* frame = frame_.Get();
  if (!frame) return;
  Box box;
  if (active_) {
    if (PanelComponent* panel = TopPanel(*GetWorld())) {
      // A panel opened while the keyboard is in use takes the focus on its first button.
      Node* b = focusButton_.Get();
      if (!Visible(b) || !b->IsChildOf(panel->GetNode())) {
        // front() has something to return because TopPanel only gives back panels whose button
        // list is not empty.
        b = Buttons(panel).front();
        focusButton_ = b;
      }
      box.Add(b);
    } else if (game::NewGamePage* page = game::NewGamePage::Instance();
               page && profile::GameData::Instance().state == profile::GameState::Playing) {
      // Only a table in play has a place to point at (not a celebration).
      ClampFocus();
      const auto& col = page->DealCardsTotalList[column_];
      if (col.empty() || !page->SelectedCardsList.empty()) {
        // The place a lifted run would go: the column's last card or its empty place.
        if (!col.empty()) box.Add(col.back()->GetNode());
        else if (page->dealcardbgground[column_]) box.Add(page->dealcardbgground[column_]);
      } else {
        // Frames the chosen card and all cards after it, since these are lifted together.
        for (int i = std::max(card_, 0); i < static_cast<int>(col.size()); ++i) box.Add(col[i]->GetNode());
      }
    }
  }
  const bool show = !box.Empty();
  if (frame->ActiveSelf() != show) frame->SetActive(show);
  if (!show) return;
  const Vec2 lo{box.min.x - kMargin, box.min.y - kMargin}, hi{box.max.x + kMargin, box.max.y + kMargin};
  const float w = hi.x - lo.x, h = hi.y - lo.y;
  // Centre and size of each bar, in the order the children were created. A target from x 100 to
  // 200 widens to 94 to 206, so the horizontal bars are 112 wide and the left one is centred at
  // 96.5. The bars lie inside the widened box and leave a gap of 1 to the target.
  const std::array<std::pair<Vec2, Vec2>, 4> bars{{
      {{lo.x + w / 2, hi.y - kBar / 2}, {w, kBar}},  // top
      {{lo.x + w / 2, lo.y + kBar / 2}, {w, kBar}},  // bottom
      {{lo.x + kBar / 2, lo.y + h / 2}, {kBar, h}},  // left
      {{hi.x - kBar / 2, lo.y + h / 2}, {kBar, h}},  // right
  }};
  for (int i = 0; i < static_cast<int>(bars.size()) && i < frame->ChildCount(); ++i) {
    Node* bar = frame->Child(i);
    bar->SetSize(bars[i].second);
    bar->SetWorldPosition({bars[i].first.x, bars[i].first.y, 0});
  }
}

}  // namespace shell
