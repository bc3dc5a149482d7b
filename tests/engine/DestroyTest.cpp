/*
 * Drives object and component destruction through the engine's test fixture and reads the outcome
 * from a shared journal that the probes append to. Destroying works in two steps: the target
 * leaves searches, its parent and its refs during the call, and OnDestroy waits for the end of the
 * frame. The tests therefore check state right after Destroy, then run frames and check the
 * journal again. Delays, children, single components and never-woken components are covered too.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/Probe.h"

using engine::GameObject;
using engine::Ref;
using enginetest::Probe;
using Journal = std::vector<std::string>;

namespace {

class Destroying : public engine::EngineTest {
 protected:
  Journal journal;
};

// Destroys its own object from Update, then keeps using its own fields.
class SelfDestroyer : public engine::Component {
 public:
  Journal* journal = nullptr;
  void Update() override {
    // Searches miss the object from here on, yet its own fields and name stay readable for the
    // rest of this Update, because the memory outlives the call.
    engine::Destroy(&GetGameObject());
    journal->push_back("after-destroy:" + GetGameObject().Name());
    journal->push_back(std::string("found:") + (GameObject::Find("Self") ? "yes" : "no"));
  }
  void OnDestroy() override { journal->push_back("self:OnDestroy"); }
};

TEST_F(Destroying, GoneAtOnceHandlerRunsOnOnDestroyOnceAtEndOfFrame) {
  GameObject& self = GameObject::Create("Self");
  self.AddComponent<SelfDestroyer>().journal = &journal;
  std::vector<std::string> atDraw;
  // Copies the journal at draw time, so a comparison with the final journal proves that OnDestroy
  // came after drawing.
  GetEngine().AddDrawHook([&] { atDraw = journal; });
  RunFrames(1);
  EXPECT_EQ(atDraw, (Journal{"after-destroy:Self", "found:no"}));
  EXPECT_EQ(journal, (Journal{"after-destroy:Self", "found:no", "self:OnDestroy"}));
  // Two more frames would expose a second OnDestroy, or an Update still reaching the destroyed
  // object.
  RunFrames(2);
  EXPECT_EQ(journal.size(), 3u);
  EXPECT_EQ(GetEngine().ObjectCount(), 0u);
}

TEST_F(Destroying, LeavesParentAndSearchesAtOnceRefsReadNull) {
  GameObject& parent = GameObject::Create("P");
  GameObject& a = GameObject::Create("A", &parent);
  GameObject& b = GameObject::Create("B", &parent);
  GameObject& grandchild = GameObject::Create("G", &a);
  auto& probe = grandchild.AddComponent<Probe>(&journal, "g");
  Ref<GameObject> refA(a);
  Ref<Probe> refProbe(probe);
  Ref<engine::Transform> refTransform(grandchild.GetTransform());
  // Drops what the probe wrote while it was added, so the checks below see only the effects of
  // Destroy.
  journal.clear();

  engine::Destroy(&a);
  // "B" moves up to index 0 within the call; no frame has run yet.
  EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
  EXPECT_EQ(parent.GetTransform().GetChild(0), &b.GetTransform());
  EXPECT_EQ(parent.GetTransform().Find("A"), nullptr);
  EXPECT_EQ(parent.GetTransform().Find("A/G"), nullptr);
  EXPECT_EQ(GameObject::Find("G"), nullptr);
  EXPECT_EQ(parent.GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(refA, nullptr);
  EXPECT_EQ(refProbe.Get(), nullptr);
  EXPECT_FALSE(refTransform);
  // OnDisable runs inside Destroy, even for a grandchild of the target; OnDestroy is still
  // pending.
  EXPECT_EQ(journal, (Journal{"g:OnDisable"}));

  engine::Destroy(&a);    // destroyed: nothing
  engine::Destroy(refA);  // null: nothing
  engine::Destroy(static_cast<GameObject*>(nullptr));
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"g:OnDisable", "g:OnDestroy"}));
}

TEST_F(Destroying, OnDestroyRunsChildrenFirst) {
  GameObject& root = GameObject::Create("Root");
  root.AddComponent<Probe>(&journal, "root");
  GameObject& child = GameObject::Create("Child", &root);
  child.AddComponent<Probe>(&journal, "child");
  GameObject::Create("Leaf", &child).AddComponent<Probe>(&journal, "leaf");
  journal.clear();
  engine::Destroy(&root);
  RunFrames(1);
  Journal destroys;
  for (const auto& line : journal)
    if (line.find("OnDestroy") != std::string::npos) destroys.push_back(line);
  EXPECT_EQ(destroys, (Journal{"leaf:OnDestroy", "child:OnDestroy", "root:OnDestroy"}));
}

TEST_F(Destroying, DelayedDestroyWaitsGameTime) {
  GameObject& o = GameObject::Create("O");
  o.AddComponent<Probe>(&journal, "o");
  Ref<GameObject> ref(o);
  engine::Destroy(&o, 0.5f);
  RunSeconds(0.45);
  EXPECT_TRUE(ref);
  // Total game time is now about 0.55 s, past the 0.5 s delay; the check at 0.45 s was still
  // before it.
  RunSeconds(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal.back(), "o:OnDestroy");
}

TEST_F(Destroying, DestroyChildrenAndSingleComponent) {
  GameObject& grid = GameObject::Create("Grid");
  for (int i = 0; i < 3; ++i) GameObject::Create("Cell" + std::to_string(i), &grid);
  engine::DestroyChildren(&grid);
  EXPECT_EQ(grid.GetTransform().ChildCount(), 0);

  auto& probe = grid.AddComponent<Probe>(&journal, "p");
  engine::Destroy(&probe);
  EXPECT_EQ(grid.GetComponent<Probe>(), nullptr);
  // The transform is refused with a log line, which is why one component remains at the end.
  engine::Destroy(&grid.GetTransform());
  EXPECT_TRUE(Logs().Contains("cannot be removed"));
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnDestroy"}));
  EXPECT_EQ(grid.AllComponents().size(), 1u);
}

TEST_F(Destroying, NeverWokenComponentGetsNoOnDestroy) {
  GameObject& o = GameObject::Create("O");
  o.SetActive(false);
  // Added while the object is inactive, so Awake does not run, and without Awake neither OnDisable
  // nor OnDestroy is due.
  o.AddComponent<Probe>(&journal, "o");
  engine::Destroy(&o);
  RunFrames(1);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
