#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// Logs "tag" for each Update and "tag.Late" for each LateUpdate.
struct Stepper : Clonable<Stepper> {
  std::vector<std::string>* log;
  std::string tag;
  std::function<void()> during;  // run from its Update
  Stepper(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void Update() override {
    log->push_back(tag);
    if (during) during();
  }
  void LateUpdate() override { log->push_back(tag + ".Late"); }
};

// The tick keeps the list of components it walked while nothing changes:
// every kind of change, between two ticks or during one, shows in the
// updates exactly as a fresh walk of the tree would.
TEST(NodeLifecycle, EveryChangeOfTheTreeShowsInTheNextUpdates) {
  struct Scene {
    World w;
    std::vector<std::string> log;
    Node *a, *b, *c, *hidden;
    Stepper *sa, *sb, *sc;
    Scene() {
      a = w.CreateNode("a");
      b = w.CreateNode("b");
      c = b->CreateChild("c");
      hidden = w.CreateNode("hidden");
      hidden->SetActive(false);
      sa = a->AddComponent<Stepper>(&log, "a");
      sb = b->AddComponent<Stepper>(&log, "b");
      sc = c->AddComponent<Stepper>(&log, "c");
    }
    std::vector<std::string> Updates() {
      log.clear();
      w.Tick(0.1f);
      std::vector<std::string> out;
      for (auto& s : log)
        if (s.find('.') == std::string::npos) out.push_back(s);
      return out;
    }
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    std::vector<std::string> updates;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Scene&) {}, {"a", "b", "c"}},
      {"a node deactivated", [](Scene& s) { s.b->SetActive(false); }, {"a"}},
      {"a node moved under an inactive one", [](Scene& s) { s.c->SetParent(s.hidden); }, {"a", "b"}},
      {"an inactive node activated", [](Scene& s) {
         s.hidden->AddComponent<Stepper>(&s.log, "h");
         s.hidden->SetActive(true);
       }, {"a", "b", "c", "h"}},
      {"a component disabled", [](Scene& s) { s.sa->SetEnabled(false); }, {"b", "c"}},
      {"a component added", [](Scene& s) { s.b->AddComponent<Stepper>(&s.log, "b2"); }, {"a", "b", "b2", "c"}},
      {"a node made", [](Scene& s) { s.c->CreateChild("d")->AddComponent<Stepper>(&s.log, "d"); },
       {"a", "b", "c", "d"}},
      {"a node moved to the roots", [](Scene& s) {
         s.w.CreateNode("z")->AddComponent<Stepper>(&s.log, "z");
         s.w.Tick(0.1f);
         s.c->SetParent(nullptr);
       }, {"a", "b", "z", "c"}},
      {"a node moved from the roots", [](Scene& s) { s.a->SetParent(s.c); }, {"b", "c", "a"}},
      {"a root kept across scenes", [](Scene& s) { s.w.DontDestroyOnLoad(s.a); }, {"b", "c", "a"}},
      {"a root reordered", [](Scene& s) {
         Node* r = s.w.CreateNode("r");
         r->AddComponent<Stepper>(&s.log, "r");
         s.a->SetParent(r);
       }, {"b", "c", "r", "a"}},
      {"siblings reordered", [](Scene& s) {
         s.b->CreateChild("e")->AddComponent<Stepper>(&s.log, "e");
         s.w.Tick(0.1f);
         s.c->SetAsLastSibling();
       }, {"a", "b", "e", "c"}},
      {"a node destroyed", [](Scene& s) { s.b->Destroy(); }, {"a"}},
      {"a component destroyed", [](Scene& s) { s.sc->Destroy(); }, {"a", "b"}},
      {"a node cloned", [](Scene& s) { s.c->Clone(s.a); }, {"a", "c", "b", "c"}},
      {"a node deactivated by an earlier Update", [](Scene& s) {
         s.sa->during = [&s] { s.b->SetActive(false); };
       }, {"a"}},
      {"a component disabled by an earlier Update", [](Scene& s) {
         s.sa->during = [&s] { s.sc->SetEnabled(false); };
       }, {"a", "b"}},
  };
  for (const Case& k : cases) {
    Scene s;
    EXPECT_EQ(s.Updates(), (std::vector<std::string>{"a", "b", "c"}));
    k.change(s);
    EXPECT_EQ(s.Updates(), k.updates) << k.name;
  }
  // Changed back, the next tick walks the tree again.
  Scene s;
  s.Updates();
  s.b->SetActive(false);
  EXPECT_EQ(s.Updates(), (std::vector<std::string>{"a"}));
  s.b->SetActive(true);
  EXPECT_EQ(s.Updates(), (std::vector<std::string>{"a", "b", "c"}));
  // A change made during one tick's Update holds for its LateUpdate too.
  s.sb->during = [&s] { s.c->SetActive(false); };
  s.log.clear();
  s.w.Tick(0.1f);
  EXPECT_EQ(s.log, (std::vector<std::string>{"a", "b", "a.Late", "b.Late"}));
}

// Only an Update, only a LateUpdate, neither: each is called what it has on
// every tick, however often the tick leaves out those with nothing to do.
struct OnlyUpdate : Component {
  int* n;
  explicit OnlyUpdate(int* c) : n(c) {}
  void Update() override { ++*n; }
};
struct OnlyLate : Component {
  int* n;
  explicit OnlyLate(int* c) : n(c) {}
  void LateUpdate() override { ++*n; }
};
struct OnlyStart : Component {
  int* n;
  explicit OnlyStart(int* c) : n(c) {}
  void Start() override { ++*n; }
};

TEST(NodeLifecycle, EachPhaseReachesTheComponentsThatHaveIt) {
  World w;
  int updates = 0, lates = 0, starts = 0;
  Node* a = w.CreateNode("a");
  a->AddComponent<OnlyUpdate>(&updates);
  a->AddComponent<OnlyLate>(&lates);
  a->AddComponent<OnlyStart>(&starts);
  for (int i = 0; i < 5; ++i) w.Tick(0.1f);
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(lates, 5);
  EXPECT_EQ(starts, 1);
  // Turned off and on again, and joined by new ones, after the tick has left
  // the plain ones out.
  a->SetActive(false);
  w.Tick(0.1f);
  a->SetActive(true);
  a->CreateChild("b")->AddComponent<OnlyStart>(&starts);
  a->AddComponent<OnlyLate>(&lates);
  for (int i = 0; i < 3; ++i) w.Tick(0.1f);
  EXPECT_EQ(updates, 8);
  EXPECT_EQ(lates, 5 + 3 * 2);
  EXPECT_EQ(starts, 2);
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
