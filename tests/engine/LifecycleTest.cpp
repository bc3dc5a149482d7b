/*
 * Checks when components get their callbacks and in what order: waking happens inside the call
 * that adds or shows them, Start waits for the next frame, and the update calls follow it. Many
 * tests give their components a shared journal, run a fixed number of frames and compare the whole
 * sequence, so an extra call fails just like a missing or misplaced one. Others count calls or
 * look at the size of the engine's update order. The final test turns to services and how they
 * belong to one engine.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/TestEngine.h"
#include "engine/time/Time.h"
#include "tests/engine/Probe.h"

using engine::GameObject;
using enginetest::Probe;
using Journal = std::vector<std::string>;

namespace {

class Lifecycle : public engine::EngineTest {
 protected:
  // Components write here through a raw pointer. Clearing it between steps limits the next
  // comparison to the new calls.
  Journal journal;
};

TEST_F(Lifecycle, AwakeAndOnEnableInsideAddComponentStartNextFrameBeforeUpdate) {
  GameObject& o = GameObject::Create("A");
  auto& p = o.AddComponent<Probe>(&journal, "a");
  // Without this flag the probe only counts its updates and leaves them out of the journal.
  p.logUpdates = true;
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
  journal.clear();
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnActivation) {
  GameObject& o = GameObject::Create("A");
  o.SetActive(false);
  auto& p = o.AddComponent<Probe>(&journal, "a");
  RunFrames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(p.updates, 0);
  // Three switches before any frame: Awake comes with the first activation only, while OnEnable
  // and OnDisable follow every switch. Start is still owed and comes once, in the next frame.
  o.SetActive(true);
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable"}));
  RunFrames(1);
  EXPECT_EQ(journal.back(), "a:Start");
  EXPECT_EQ(p.updates, 1);
}

TEST_F(Lifecycle, DisabledComponentGetsNoCallbacksAndStartsWhenEnabled) {
  GameObject& o = GameObject::Create("A");
  auto& p = o.AddComponent<Probe>(&journal, "a");
  // Disabling before the first frame postpones Start instead of dropping it. It comes in the first
  // frame after enabling, and that same frame already updates the component.
  p.SetEnabled(false);
  RunFrames(2);
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable"}));
  EXPECT_EQ(p.updates, 0);
  p.SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start"}));
  EXPECT_EQ(p.updates, 1);
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C", &parent);
  child.AddComponent<Probe>(&journal, "c");
  parent.SetActive(false);
  // ActiveSelf is the child's own flag and stays set. ActiveInHierarchy also depends on the
  // parent, and the callbacks follow that one.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

// A component that creates a template instance and sets a field right after the call.
class Creator : public engine::Component {
 public:
  Journal* journal = nullptr;
  void Start() override {
    // The instance wakes within this call, and its parent is set by the time the call returns. Its
    // Start cannot cut in before the two lines below.
    GameObject* made = engine::Instantiate("UI/Box", &GetGameObject());
    journal->push_back("parented:" + std::string(made->GetTransform().Parent() ? "yes" : "no"));
    journal->push_back("after-call");
  }
};

class ParentCheck : public engine::Component {
 public:
  Journal* journal = nullptr;
  // Records the state of the tree at the moment of waking: no parent yet, but the child made by
  // the template is already there.
  void Awake() override {
    journal->push_back(std::string("awake-parent:") + (GetTransform().Parent() ? "yes" : "no"));
    journal->push_back("children:" + std::to_string(GetTransform().ChildCount()));
  }
  void OnEnable() override { journal->push_back("enable"); }
  void Start() override { journal->push_back("start"); }
};

TEST_F(Lifecycle, InstantiateWakesCompleteTreeInsideCallBeforeParentingAndStartsLater) {
  engine::Resources::Register("UI/Box", [this] {
    GameObject& root = GameObject::Create("Box");
    // Setting the pointer after AddComponent works because Awake is held back while a template is
    // built. On an ordinary active object Awake would run inside AddComponent and use a null
    // journal.
    root.AddComponent<ParentCheck>().journal = &journal;
    GameObject::Create("Inner", &root);
    // Nothing wakes while the tree is being built.
    journal.push_back("built");
    return &root;
  });
  GameObject& o = GameObject::Create("Owner");
  // Here the late assignment is fine for another reason: this component has no Awake, and its
  // Start waits for a frame.
  o.AddComponent<Creator>().journal = &journal;
  RunFrames(1);
  // Made during a Start: its own Start comes later in the same Start pass, after the creator's
  // statements.
  EXPECT_EQ(journal, (Journal{"built", "awake-parent:no", "children:1", "enable", "parented:yes",
                              "after-call", "start"}));
}

class Ordered : public engine::Component {
 public:
  explicit Ordered(int order = 0, Journal* j = nullptr, std::string n = {})
      : order_(order), journal_(j), name_(std::move(n)) {}
  // Lower values run first, and equal values keep the order of creation.
  int ExecutionOrder() const override { return order_; }
  void Start() override { journal_->push_back(name_ + ":Start"); }
  void Update() override { journal_->push_back(name_ + ":Update"); }

 private:
  int order_;
  Journal* journal_;
  std::string name_;
};

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
  GameObject::Create("A").AddComponent<Ordered>(0, &journal, "a");
  // Made second but ordered at -10, so it goes ahead of both components at 0: b, a, c.
  GameObject::Create("B").AddComponent<Ordered>(-10, &journal, "b");
  GameObject::Create("C").AddComponent<Ordered>(0, &journal, "c");
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"b:Start", "a:Start", "c:Start", "b:Update", "a:Update", "c:Update"}));
  journal.clear();
  // The value -5 falls between -10 and 0, so the updates run b, d, a, c. Its Start still precedes
  // b's update, because the Start pass finishes before the first Update.
  GameObject::Create("D").AddComponent<Ordered>(-5, &journal, "d");
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"d:Start", "b:Update", "d:Update", "a:Update", "c:Update"}));
}

TEST_F(Lifecycle, FixedUpdateRunsOncePerStepOfScaledTime) {
  auto& p = GameObject::Create("A").AddComponent<Probe>();
  RunFrames(1);  // Start
  int before = p.fixedUpdates;
  RunSeconds(1.0);
  // With a step of 0.02, one second gives 1.0 / 0.02 = 50 steps. At time scale 2 the same second
  // counts as two and gives 100, and at scale 0 no step is run.
  EXPECT_EQ(p.fixedUpdates - before, 50);
  engine::Time::timeScale = 2.0f;
  before = p.fixedUpdates;
  RunSeconds(1.0);
  EXPECT_EQ(p.fixedUpdates - before, 100);
  engine::Time::timeScale = 0.0f;
  before = p.fixedUpdates;
  RunSeconds(1.0);
  EXPECT_EQ(p.fixedUpdates, before);
}

TEST_F(Lifecycle, FixedStepHookFollowsFixedUpdatesOfEachStep) {
  auto& p = GameObject::Create("A").AddComponent<Probe>();
  std::vector<int> seen;
  GetEngine().AddFixedStepHook([&](float step) {
    EXPECT_FLOAT_EQ(step, 0.02f);
    // Notes how many fixed updates the component has had when the hook runs. A hook called ahead
    // of them would see 0 first, and one called once for several steps would skip numbers; the
    // expected list is 1, 2, 3, 4, 5.
    seen.push_back(p.fixedUpdates);
  });
  RunFrames(1);
  RunSeconds(0.1);
  ASSERT_EQ(seen.size(), 5u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i) + 1);
}

// A component without per-frame calls costs the frames nothing once it has shown it has none.
class Quiet : public engine::Component {
 public:
  void Start() override { ++starts; }
  int starts = 0;
};

// Shows that having just one kind of frame call is enough to stay in the update order.
class LateOnly : public engine::Component {
 public:
  void LateUpdate() override { ++lateUpdates; }
  int lateUpdates = 0;
};

TEST_F(Lifecycle, ComponentsWithoutFrameCallsLeaveTheUpdateOrder) {
  std::vector<Quiet*> quiet;
  for (int i = 0; i < 20; ++i) quiet.push_back(&GameObject::Create("Q").AddComponent<Quiet>());
  auto& late = GameObject::Create("L").AddComponent<LateOnly>();
  auto& probe = GameObject::Create("P").AddComponent<Probe>();
  RunFrames(3);
  // Of the 22 components only the late one and the probe are left. The 20 quiet ones still got
  // their Start before they dropped out.
  EXPECT_EQ(GetEngine().Objects().Behaviours().size(), 2u);
  for (const Quiet* q : quiet) EXPECT_EQ(q->starts, 1);
  EXPECT_EQ(late.lateUpdates, 3);
  EXPECT_EQ(probe.updates, 3);
  // Switched off and on again, each keeps exactly its own calls.
  late.GetGameObject().SetActive(false);
  late.GetGameObject().SetActive(true);
  // Showing a quiet component again must not bring it back for good: the size is 2 again after the
  // next frames.
  quiet[0]->GetGameObject().SetActive(false);
  quiet[0]->GetGameObject().SetActive(true);
  RunFrames(2);
  EXPECT_EQ(late.lateUpdates, 5);
  EXPECT_EQ(probe.updates, 5);
  EXPECT_EQ(GetEngine().Objects().Behaviours().size(), 2u);
}

TEST_F(Lifecycle, HiddenComponentsJoinTheUpdateOrderInCreationPlaceWhenShown) {
  GameObject& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  for (int i = 0; i < 10; ++i) GameObject::Create("Q", &hidden).AddComponent<Quiet>();
  GameObject::Create("A", &hidden).AddComponent<Ordered>(0, &journal, "a");
  GameObject::Create("B").AddComponent<Ordered>(0, &journal, "b");
  RunFrames(1);
  // The ten quiet components and a are under an inactive parent, so b alone is counted.
  EXPECT_EQ(GetEngine().Objects().Behaviours().size(), 1u);
  EXPECT_EQ(journal, (Journal{"b:Start", "b:Update"}));
  journal.clear();
  hidden.SetActive(true);
  RunFrames(1);
  // Made first, a updates first although it was shown later.
  EXPECT_EQ(journal, (Journal{"a:Start", "a:Update", "b:Update"}));
}

struct FirstService;
struct SecondService {
  int value = 0;
};
// Looks for the other service while the engine takes its services down.
struct FirstService {
  explicit FirstService(engine::Engine& owner) : engine(owner) {}
  ~FirstService() { sawSecond = engine.FindService<SecondService>() != nullptr; }
  engine::Engine& engine;
  // Static because it is read after the object is gone. It begins as true, so a destructor that
  // never ran would fail the check as well.
  static inline bool sawSecond = true;
};

TEST(EngineServices, LookupsFollowEachEngineAndItsTakeDown) {
  {
    engine::TestEngine first;
    // Service creates what it does not find, while FindService only looks. The order of these two
    // calls matters, since the service created first is taken down last.
    engine::Engine::Current().Service<FirstService>();
    engine::Engine::Current().Service<SecondService>().value = 7;
    EXPECT_EQ(engine::Engine::Current().FindService<SecondService>()->value, 7);
  }
  // Taken down after the second one: it finds none, not a freed one.
  EXPECT_FALSE(FirstService::sawSecond);
  // Put back so that a repeated run in the same process begins from the same state.
  FirstService::sawSecond = true;
  engine::TestEngine next;
  // A lookup remembered from the first engine would give a stale pointer here. The new engine has
  // no such service until the next line creates one, with value 0 and not 7.
  EXPECT_EQ(engine::Engine::Current().FindService<SecondService>(), nullptr);
  EXPECT_EQ(engine::Engine::Current().Service<SecondService>().value, 0);
}

}  // namespace
