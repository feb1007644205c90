/*
 * Checks two singleton bases and the node helpers of ExtensionFile against a real engine::World,
 * built afresh in each test. Adding a component to a node is what registers it as the instance, so
 * the tests compare Instance() with the pointer AddComponent returned. Destroying a node takes
 * effect at FlushDestroyed, so each look at what is left of a destroyed node comes after a flush.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "profile/ExtensionFile.h"
#include "profile/PersistentSingleton.h"
#include "profile/SceneSingleton.h"

using namespace profile;

namespace {

class Keeper : public PersistentSingleton<Keeper> {};
class Counter : public SceneSingleton<Counter> {};

TEST(SingletonTest, FirstPersistentInstanceSurvivesAndTheSecondDestroysItself) {
  engine::World world;
  world.RegisterScene("Next", [](engine::World&) {});
  engine::Node* first = world.CreateNode("first");
  Keeper* keeper = first->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), keeper);
  engine::Node* second = world.CreateNode("second");
  second->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), keeper);
  EXPECT_TRUE(second->IsDestroying());
  // This flush removes the duplicate's node and the next one follows the scene change, so the
  // lookups at the end show both that "first" outlives the load and that "second" is gone.
  world.FlushDestroyed();
  world.LoadSceneNow("Next");
  world.FlushDestroyed();
  EXPECT_EQ(Keeper::Instance(), keeper);
  EXPECT_EQ(world.FindRoot("first"), first);
  EXPECT_EQ(world.FindRoot("second"), nullptr);
}

TEST(SingletonTest, SceneInstanceIsTheLatestAndGoesWithItsObject) {
  engine::World world;
  EXPECT_EQ(Counter::Instance(), nullptr);
  Counter* a = world.CreateNode("a")->AddComponent<Counter>();
  EXPECT_EQ(Counter::Instance(), a);
  engine::Node* b = world.CreateNode("b");
  Counter* cb = b->AddComponent<Counter>();
  EXPECT_EQ(Counter::Instance(), cb);
  // The node "a" is still alive, yet Instance() has to become null: the base does not fall back to
  // an earlier instance when the latest one goes.
  b->Destroy();
  world.FlushDestroyed();
  EXPECT_EQ(Counter::Instance(), nullptr);
}

TEST(ExtensionFileTest, ChildObjectHasAResetPose) {
  engine::World world;
  engine::Node* parent = world.CreateNode("root");
  // With a parent scale other than 1, a child that took over its parent's scale would fail the (1,
  // 1, 1) check below.
  parent->SetLocalScale({2, 3, 1});
  EXPECT_EQ(ExtensionFile::AddChildObject(nullptr, "x"), nullptr);
  engine::Node* child = ExtensionFile::AddChildObject(parent, "AudioManager");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Parent(), parent);
  EXPECT_EQ(child->Name(), "AudioManager");
  EXPECT_EQ(child->LocalPosition(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(child->LocalScale(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(child->Rotation(), 0);
  child->SetLocalPosition({4, 5, 6});
  child->SetRotation(30);
  ExtensionFile::ResetLocalPose(child);
  EXPECT_EQ(child->LocalPosition(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(child->Rotation(), 0);
}

// Counts the callbacks, so that a test can tell a real change of state from a call that did
// nothing.
struct EnableCounter : engine::Component {
  int enables = 0, disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

TEST(ExtensionFileTest, SetObjectActiveActsOnlyOnAChange) {
  engine::World world;
  engine::Node* n = world.CreateNode("panel");
  auto* c = n->AddComponent<EnableCounter>();
  // The null call only has to return. The next one asks for the state the node already has, and a
  // needless off and on would show in disables.
  ExtensionFile::SetObjectActive(nullptr, true);
  ExtensionFile::SetObjectActive(n, true);
  EXPECT_EQ(c->disables, 0);
  ExtensionFile::SetObjectActive(n, false);
  ExtensionFile::SetObjectActive(n, false);
  EXPECT_FALSE(n->ActiveSelf());
  EXPECT_EQ(c->disables, 1);
  ExtensionFile::SetObjectActive(n, true);
  EXPECT_TRUE(n->ActiveSelf());
  // One enable comes from adding the component to an active node and one from switching it back
  // on; the redundant call at the start adds none, or this would be 3.
  EXPECT_EQ(c->enables, 2);
}

}  // namespace
