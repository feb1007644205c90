/*
 * Drives a PointerInput by hand in a small World and compares the handler calls it causes with an
 * expected sequence. Nodes built by Box are the touch rectangles, and the components on them
 * append "name:event" to one log that the fixture owns. Take hands that log over and empties it,
 * so a check sees just what happened since the previous Take. Press, Move, Release, Tap and Cancel
 * deliver their events before they return, while the Queue calls hold theirs until World::Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace {

using namespace engine;

// A touch target that draws nothing.
class Target : public Graphic {
 public:
  void Draw(DrawContext&) override {}
};

// Writes every pointer event it receives into a shared log as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPointerDown(const PointerEvent&) override { Add("down"); }
  // The flag is still set when the release of a drag arrives, so the log can tell that release
  // from a plain one.
  void OnPointerUp(const PointerEvent& e) override { Add(e.dragging ? "up(dragged)" : "up"); }
  void OnPointerClick(const PointerEvent&) override { Add("click"); }
  void OnBeginDrag(const PointerEvent&) override { Add("begin"); }
  void OnDrag(const PointerEvent& e) override {
    Add("drag");
    // Keeps a copy so that a test can look at delta and pressPosition after the call has returned.
    lastDrag = e;
  }
  void OnEndDrag(const PointerEvent&) override { Add("end"); }
  PointerEvent lastDrag;

 private:
  void Add(const char* what) { log_->push_back(name_ + ":" + what); }
  std::vector<std::string>* log_;
  std::string name_;
};

// Only the press and the click, like a button.
class ClickOnly : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  ClickOnly(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPointerDown(const PointerEvent&) override { log_->push_back(name_ + ":down"); }
  void OnPointerUp(const PointerEvent&) override { log_->push_back(name_ + ":up"); }
  void OnPointerClick(const PointerEvent&) override { log_->push_back(name_ + ":click"); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class InputTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so world has to stay above input: the
  // service is created inside it and input only refers to the result.
  InputTest() : input(*world.EmplaceService<PointerInput>(world)) {}

  // A 100 x 100 box (unless sized otherwise) centred at (x, y) in world pixels.
  Node* Box(Node* parent, const std::string& name, float x, float y, float w = 100, float h = 100,
            bool target = true) {
    Node* n = world.CreateNode(name, parent);
    n->SetSizeDelta({w, h});
    // Placed in world pixels after the parent is attached, so a box asked for at (100, 100) lies
    // there even under a root centred at (300, 300).
    n->SetWorldPosition({x, y, 0});
    // With target false the node has no graphic, so a raycast passes through it; large roots use
    // this to hold children without catching touches.
    if (target) n->AddComponent<Target>();
    return n;
  }
  Recorder* Record(Node* n) { return n->AddComponent<Recorder>(&log, n->Name()); }
  std::vector<std::string> Take() {
    auto out = std::move(log);
    // A moved-from vector is valid but its content is unspecified, so the clear is what guarantees
    // an empty log.
    log.clear();
    return out;
  }

  World world;
  PointerInput& input;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(InputTest, PressGoesToTheTopMostTargetAndFollowsSiblingOrder) {
  Node* root = Box(nullptr, "root", 300, 300, 600, 600, false);
  Node* a = Box(root, "a", 100, 100);
  Node* b = Box(root, "b", 150, 100);  // overlaps a on x 100..150, drawn later
  Record(a);
  Record(b);

  input.Tap(120, 100);
  EXPECT_EQ(Take(), (Log{"b:down", "b:up", "b:click"}));
  input.Tap(70, 100);  // only a there
  EXPECT_EQ(Take(), (Log{"a:down", "a:up", "a:click"}));

  // Reordering alone changes who is hit: a now comes after b among the siblings, so the same point
  // (120, 100) goes to a.
  a->SetAsLastSibling();
  input.Tap(120, 100);
  EXPECT_EQ(Take(), (Log{"a:down", "a:up", "a:click"}));
  EXPECT_EQ(input.Raycast({500, 500}), nullptr);  // the root has no graphic
}

TEST_F(InputTest, LaterRootsAreOnTopOfEarlierOnes) {
  Node* under = Box(nullptr, "under", 100, 100);
  Node* over = Box(nullptr, "over", 100, 100);
  Record(under);
  Record(over);
  input.Tap(100, 100);
  EXPECT_EQ(Take(), (Log{"over:down", "over:up", "over:click"}));
}

TEST_F(InputTest, SkipsWhatCannotBeTouched) {
  Node* root = Box(nullptr, "root", 300, 300, 600, 600, false);
  Node* bottom = Box(root, "bottom", 100, 100);
  Record(bottom);
  struct Case {
    const char* what;
    std::function<void(Node*)> spoil;
  };
  const std::vector<Case> cases = {
      {"inactive", [](Node* n) { n->SetActive(false); }},
      {"inactive parent", [](Node* n) { n->Parent()->SetActive(false); }},
      {"not a raycast target", [](Node* n) { n->GetComponent<Target>()->SetRaycastTarget(false); }},
      {"graphic disabled", [](Node* n) { n->GetComponent<Target>()->SetEnabled(false); }},
      {"group does not block", [](Node* n) { n->Parent()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
      {"squashed flat mid-flip", [](Node* n) { n->SetLocalScale({0, 1, 1}); }},
  };
  // Each round lays a fresh holder with one box over bottom, spoils it and taps: the touch must
  // fall through to bottom. The separate holder lets a case alter the parent without touching
  // root.
  for (const Case& c : cases) {
    Node* holder = Box(root, "holder", 300, 300, 600, 600, false);
    Node* top = Box(holder, "top", 100, 100);
    Record(top);
    c.spoil(top);
    input.Tap(100, 100);
    EXPECT_EQ(Take(), (Log{"bottom:down", "bottom:up", "bottom:click"})) << c.what;
    holder->Destroy();
    // Destroy is deferred, so the flush is needed to have the spoiled nodes gone before the next
    // round.
    world.FlushDestroyed();
  }
}

TEST_F(InputTest, HitTestUsesTheRotatedAndScaledRectangle) {
  Node* n = Box(nullptr, "n", 200, 200, 100, 20);
  Record(n);
  n->SetRotation(90);  // now 20 wide and 100 high
  // The point is 40 above the centre, inside the turned half height of 50; the next one is 40 to
  // the side, outside the half width of 10.
  EXPECT_EQ(input.Raycast({200, 240}), n);
  EXPECT_EQ(input.Raycast({240, 200}), nullptr);
  n->SetRotation(0);
  n->SetLocalScale({2, 2, 1});  // 200 x 40
  // Scaled by two, the box spans x 100..300 and y 180..220, so 290 is inside and y 225 just
  // misses.
  EXPECT_EQ(input.Raycast({290, 200}), n);
  EXPECT_EQ(input.Raycast({200, 225}), nullptr);
}

TEST_F(InputTest, HandlerOnAParentReceivesTheEvents) {
  Node* card = Box(nullptr, "card", 300, 300, 100, 150, false);
  Record(card);
  Box(card, "face", 300, 300, 100, 150);  // the hit, without handlers
  input.Tap(310, 320);
  // The face is what the ray hits, but it has no handlers, so the events go up to the card and are
  // logged under the card's name.
  EXPECT_EQ(Take(), (Log{"card:down", "card:up", "card:click"}));
}

TEST_F(InputTest, DragBeginsAtTheThresholdAndEndsOnRelease) {
  Node* a = Box(nullptr, "a", 100, 100);
  Recorder* r = Record(a);
  input.Press(100, 100);
  input.Move(109, 100);  // 9 px: not yet
  EXPECT_EQ(Take(), (Log{"a:down"}));
  EXPECT_FALSE(input.IsDragging());
  // The distance counts from the press, not from the last move: (6, 8) gives 10, which reaches the
  // default threshold.
  input.Move(106, 108);  // 10 px from the press
  EXPECT_EQ(Take(), (Log{"a:begin", "a:drag"}));
  EXPECT_TRUE(input.IsDragging());
  // delta is the step since the previous move, (109, 100) to (106, 108), although that earlier
  // move sent no event.
  EXPECT_EQ(r->lastDrag.delta, Vec2(-3, 8));
  EXPECT_EQ(r->lastDrag.pressPosition, Vec2(100, 100));
  input.Move(400, 400);  // far outside: the drag stays with a
  // Released where the last move ended, so no further drag event comes before the up.
  input.Release(400, 400);
  EXPECT_EQ(Take(), (Log{"a:drag", "a:up(dragged)", "a:end"}));  // no click after a drag
  EXPECT_FALSE(input.IsPointerDown());

  input.SetDragThreshold(20);
  input.Press(100, 100);
  // 15 px would have begun a drag before; under the raised threshold of 20 the gesture remains a
  // click.
  input.Move(115, 100);
  input.Release(115, 100);
  EXPECT_EQ(Take(), (Log{"a:down", "a:up", "a:click"}));
}

TEST_F(InputTest, ClickNeedsTheReleaseOverThePressedObject) {
  Node* root = Box(nullptr, "root", 300, 300, 600, 600, false);
  Node* a = Box(root, "a", 100, 100);
  Node* b = Box(root, "b", 300, 100);
  a->AddComponent<ClickOnly>(&log, "a");
  b->AddComponent<ClickOnly>(&log, "b");
  // Without drag handlers, moving far is no drag: release over b is no click on a.
  input.Press(100, 100);
  // 200 px is far past the threshold, but neither a nor root has a drag handler, so no drag
  // begins.
  input.Move(300, 100);
  input.Release(300, 100);
  EXPECT_EQ(Take(), (Log{"a:down", "a:up"}));
  // Wandering off and back still clicks.
  input.Press(100, 100);
  input.Move(300, 100);
  // x 110 is within a's 50..150; only the place of the release decides, not the path taken to it.
  input.Release(110, 100);
  EXPECT_EQ(Take(), (Log{"a:down", "a:up", "a:click"}));
}

TEST_F(InputTest, DragTakenByAParentReleasesThePressedChildEarly) {
  Node* list = Box(nullptr, "list", 300, 300, 400, 400);
  Record(list);
  Node* button = Box(list, "button", 300, 300, 100, 50);
  button->AddComponent<ClickOnly>(&log, "button");
  input.Press(300, 300);
  // The button cannot drag, so 30 px of movement hands the gesture to the list above it. The
  // button gets its up between the list's begin and first drag, and the click is lost.
  input.Move(300, 330);
  EXPECT_EQ(Take(), (Log{"button:down", "list:begin", "button:up", "list:drag"}));
  input.Release(300, 300);  // back over the button: still no click
  // The release point differs from the last move (y 300 after 330), so one last drag is sent
  // before the end.
  EXPECT_EQ(Take(), (Log{"list:drag", "list:end"}));
}

TEST_F(InputTest, QueuedEventsAreSentAtTheStartOfTheFrame) {
  Node* a = Box(nullptr, "a", 100, 100);
  Record(a);
  // A component that records what it sees in its Update: the press came first.
  struct Watcher : Component {
    explicit Watcher(std::vector<std::string>* l) : log(l) {}
    // Writes into the same log as the Recorder, which makes the order of input and updates
    // visible.
    void Update() override { log->push_back("update"); }
    std::vector<std::string>* log;
  };
  a->AddComponent<Watcher>(&log);
  int backs = 0;
  input.OnBack.Subscribe([&] { ++backs; });
  input.QueuePress({100, 100});
  input.QueueMove({100, 130});
  input.QueueBack();
  // Queuing alone calls no handler; the events wait for the tick.
  EXPECT_TRUE(Take().empty());
  world.Tick(1 / 60.f);
  // The queued move of 30 px passes the threshold, so begin and drag also come before the update
  // of the same frame.
  EXPECT_EQ(Take(), (Log{"a:down", "a:begin", "a:drag", "update"}));
  EXPECT_EQ(backs, 1);
  input.QueueRelease({100, 130});
  world.Tick(1 / 60.f);
  EXPECT_EQ(Take(), (Log{"a:up(dragged)", "a:end", "update"}));
}

TEST_F(InputTest, PointersAreIndependentAndCancelEndsWithoutClick) {
  Node* root = Box(nullptr, "root", 300, 300, 600, 600, false);
  Node* a = Box(root, "a", 100, 100);
  Node* b = Box(root, "b", 300, 100);
  Record(a);
  Record(b);
  input.Press(100, 100, 0);
  input.Press(300, 100, 1);
  input.Release(300, 100, 1);
  // The second pointer finishes its click while the first is still held down on a.
  EXPECT_EQ(Take(), (Log{"a:down", "b:down", "b:up", "b:click"}));
  EXPECT_TRUE(input.IsPointerDown(0));
  EXPECT_EQ(input.PressedObject(0), a);
  input.Cancel(0);
  // Cancel gives the held object its up, so it can drop its pressed look, but no click.
  EXPECT_EQ(Take(), (Log{"a:up"}));
  EXPECT_FALSE(input.IsPointerDown(0));
}

TEST_F(InputTest, ATargetDestroyedMidGestureIsForgotten) {
  Node* a = Box(nullptr, "a", 100, 100);
  Record(a);
  input.Press(100, 100);
  // 50 px starts a drag, so the node is destroyed while it is both pressed and dragged.
  input.Move(100, 150);
  a->Destroy();
  world.FlushDestroyed();
  // Discards what was logged up to the destruction; the check below is about later events only.
  Take();
  input.Move(100, 200);
  input.Release(100, 200);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(input.IsPointerDown());
}

TEST_F(InputTest, DisabledInputIgnoresNewPresses) {
  Node* a = Box(nullptr, "a", 100, 100);
  Record(a);
  input.SetEnabled(false);
  input.Tap(100, 100);
  EXPECT_TRUE(Take().empty());
  input.SetEnabled(true);
  input.Tap(100, 100);
  // The three are down, up and click, so enabling input again restores the whole tap.
  EXPECT_EQ(Take().size(), 3u);
}

}  // namespace
