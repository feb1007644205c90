#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {

// Records the life-cycle calls it receives, in order.
struct Probe : Component {
  std::vector<std::string>* log;
  std::string tag;
  Probe(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void Awake() override { log->push_back(tag + ".Awake"); }
  void OnEnable() override { log->push_back(tag + ".OnEnable"); }
  void Start() override { log->push_back(tag + ".Start"); }
  void Update() override { log->push_back(tag + ".Update"); }
  void OnDisable() override { log->push_back(tag + ".OnDisable"); }
  void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
};

TEST(NodeLifecycle, HooksRunInOrderAndDestructionIsDeferred) {
  std::vector<std::string> log;  // outlives the world: probes log while it is torn down
  World w;
  Node* n = w.CreateNode("a");
  n->AddComponent<Probe>(&log, "a");
  w.Tick(1 / 60.f);
  Weak<Node> h(n);
  n->Destroy();
  EXPECT_TRUE(h) << "destruction waits for the end of the frame";
  w.Tick(1 / 60.f);
  EXPECT_FALSE(h);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable",
                                           "a.OnDestroy"}));
}

TEST(NodeLifecycle, InactiveNodeWakesOnlyWhenActivated) {
  std::vector<std::string> log;  // outlives the world: probes log while it is torn down
  World w;
  Node* parent = w.CreateNode("p");
  parent->SetActive(false);
  Node* child = parent->CreateChild("c");
  child->AddComponent<Probe>(&log, "c");
  w.Tick(0.1f);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "c.OnDisable");
}

// A component that destroys a sibling node from its Update: iteration must stay safe.
struct Killer : Component {
  Weak<Node> victim;
  void Update() override {
    if (Node* v = victim.Get()) v->Destroy();
  }
};

TEST(NodeLifecycle, DestroyingDuringUpdateIsSafe) {
  std::vector<std::string> log;  // outlives the world: probes log while it is torn down
  World w;
  Node* a = w.CreateNode("a");
  Node* b = w.CreateNode("b");
  b->AddComponent<Probe>(&log, "b");
  a->AddComponent<Killer>()->victim = b;
  Weak<Node> hb(b);
  w.Tick(0.1f);
  EXPECT_FALSE(hb);
  EXPECT_EQ(log.back(), "b.OnDestroy");
}

// A component that loads another scene from its Update (as a command may).
struct SceneSwitch : Component {
  void Update() override { GetWorld()->LoadSceneNow("next"); }
};

// The components after it in the frame belong to the old scene: nothing is
// freed before the frame ends (the frame's list of components stays valid),
// then the old scene goes and the new one runs.
TEST(NodeLifecycle, ASceneLoadedDuringUpdateReplacesTheOldOneAtTheEndOfTheFrame) {
  std::vector<std::string> log;  // outlives the world: probes log while it is torn down
  World w;
  w.RegisterScene("first", [&log](World& world) {
    world.CreateNode("switch")->AddComponent<SceneSwitch>();
    world.CreateNode("later")->AddComponent<Probe>(&log, "later");
  });
  w.RegisterScene("next", [&log](World& world) { world.CreateNode("new")->AddComponent<Probe>(&log, "new"); });
  w.LoadSceneNow("first");
  Weak<Node> later(w.Roots().back());
  log.clear();
  w.Tick(0.1f);
  EXPECT_FALSE(later) << "the old scene is gone after the frame";
  ASSERT_EQ(w.Roots().size(), 1u);
  EXPECT_EQ(w.Roots()[0]->Name(), "new");
  EXPECT_EQ(std::count(log.begin(), log.end(), "later.OnDestroy"), 1);
  w.Tick(0.1f);
  EXPECT_EQ(log.back(), "new.Update");
}

TEST(NodeTransform, AnchorsPivotAndReparenting) {
  World w;
  Node* root = w.CreateNode("root");
  root->SetSizeDelta({720, 1280});
  root->SetLocalPosition({360, 640});
  Node* bar = root->CreateChild("bar");
  bar->SetAnchors({0, 0}, {1, 0});  // stretched along the bottom
  bar->SetPivot({0.5f, 0});
  bar->SetSizeDelta({0, 120});
  EXPECT_EQ(bar->Size(), (Vec2{720, 120}));
  EXPECT_EQ(bar->WorldPosition(), (Vec3{360, 0, 0}));
  root->SetSizeDelta({1280, 720});  // rotate the screen: the bar follows
  EXPECT_EQ(bar->Size(), (Vec2{1280, 120}));

  Node* other = w.CreateNode("other");
  other->SetLocalPosition({100, 100});
  other->SetLocalScale({2, 2, 1});
  Node* card = root->CreateChild("card");
  card->SetLocalPosition({10, 20});
  const Vec3 before = card->WorldPosition();
  card->SetParent(other, true);
  EXPECT_NEAR(card->WorldPosition().x, before.x, 1e-3);
  EXPECT_NEAR(card->WorldPosition().y, before.y, 1e-3);
  EXPECT_NEAR(card->LocalScale().x, 0.5f, 1e-6);
  EXPECT_EQ(other->ChildCount(), 1);
  EXPECT_EQ(root->Find("card"), nullptr);
}

struct Counter : Clonable<Counter> {
  int value = 0;
};

TEST(NodeClone, CopyIsIndependent) {
  World w;
  Node* t = w.CreateNode("t");
  t->CreateChild("face")->AddComponent<Counter>()->value = 7;
  Node* copy = t->Clone(nullptr);
  ASSERT_NE(copy, t);
  Counter* c = copy->Find("face")->GetComponent<Counter>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value, 7);
  c->value = 9;
  EXPECT_EQ(t->Find("face")->GetComponent<Counter>()->value, 7);
}

TEST(NodeSiblings, DrawOrderFollowsSiblingIndex) {
  World w;
  Node* p = w.CreateNode("p");
  Node* a = p->CreateChild("a");
  p->CreateChild("b");
  Node* c = p->CreateChild("c");
  c->SetSiblingIndex(0);
  EXPECT_EQ(p->Child(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(p->Child(2), a);
}

}  // namespace
}  // namespace engine
