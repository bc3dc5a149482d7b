/*
 * Checks scene switches and what they do to objects. A scene is registered as a builder function
 * under a name; a load request waits for the end of the frame, then the old scene's objects are
 * destroyed, the builder fills the new scene, and its components wake. Objects given to
 * DontDestroyOnLoad live in a persistent scene and survive the switch. Builders and components
 * write to a shared journal, whose order is what the switch and wake-up tests compare.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/Probe.h"

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using enginetest::Probe;
using Journal = std::vector<std::string>;

namespace {

// Checks on destroy that the persistent manager still lives.
class Watcher : public engine::Component {
 public:
  Journal* journal = nullptr;
  void OnDestroy() override {
    journal->push_back(std::string("watcher:OnDestroy manager=") +
                       (GameObject::Find("Manager") ? "alive" : "gone"));
  }
};

class Scenes : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register("First", [this](engine::Scene&) {
      GameObject::Create("Watcher").AddComponent<Watcher>().journal = &journal;
    });
    SceneManager::Register("Second", [this](engine::Scene&) {
      GameObject& a = GameObject::Create("A");
      a.AddComponent<Probe>(&journal, "a");
      GameObject& b = GameObject::Create("B", &a);
      b.AddComponent<Probe>(&journal, "b");
      journal.push_back("built");
    });
  }
  // Held by the fixture, so it outlives the scene objects that point to it when a switch destroys
  // them.
  Journal journal;
};

TEST_F(Scenes, SwitchAtEndOfFrameDestroysOldKeepsPersistentAwakesAllBeforeStarts) {
  LoadSceneNow("First");
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");
  GameObject& manager = GameObject::Create("Manager");
  engine::DontDestroyOnLoad(&manager);
  manager.AddComponent<Probe>(&journal, "manager");
  // Lets the manager's own start-up entries come out before the journal is cleared.
  RunFrames(1);
  journal.clear();

  SceneManager::LoadScene("Second");
  EXPECT_NE(GameObject::Find("Watcher"), nullptr);  // not before the end of the frame
  RunFrames(1);
  // "built" stands before the first Awake because waking waits until the builder has returned.
  // There is no Start yet: those come in the next frame.
  EXPECT_EQ(journal, (Journal{"watcher:OnDestroy manager=alive", "built", "a:Awake", "a:OnEnable", "b:Awake",
                              "b:OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
  EXPECT_EQ(GameObject::Find("Watcher"), nullptr);
  EXPECT_EQ(GameObject::Find("Manager"), &manager);
  EXPECT_EQ(GameObject::Find("A/B"), GameObject::Find("B"));
  RunFrames(1);
  EXPECT_EQ(journal.back(), "b:Start");
}

TEST_F(Scenes, SecondRequestBeforeSwitchIsIgnoredWithLog) {
  SceneManager::LoadScene("First");
  SceneManager::LoadScene("Second");
  EXPECT_TRUE(Logs().Contains("LoadScene Second ignored"));
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");
  // An unknown name is logged and leaves no switch pending.
  SceneManager::LoadScene("Nowhere");
  EXPECT_TRUE(Logs().Contains("no scene named Nowhere"));
  EXPECT_FALSE(SceneManager::IsSwitchPending());
}

class Loader : public engine::Component {
 public:
  std::vector<float> progress;
  bool done = false;
  engine::Routine Load() {
    // Runs inside StartRoutine, so the first progress reading is taken before any frame has run.
    engine::AsyncOperation op = SceneManager::LoadSceneAsync("Second");
    while (!op.IsDone()) {
      progress.push_back(op.Progress());
      co_await engine::NextFrame();
    }
    // The operation is already done here, and awaiting it costs no further frame: done is set in
    // the first frame after the switch.
    co_await op;
    done = true;
  }
};

TEST_F(Scenes, AsyncLoadReportsProgressThenSwitches) {
  GameObject& o = GameObject::Create("Loader");
  // Without this the switch would destroy the loader and end its routine before it could set done.
  engine::DontDestroyOnLoad(&o);
  auto& loader = o.AddComponent<Loader>();
  loader.StartRoutine("Load", loader.Load());
  // Frames 1 to 4 read 0, 0.25, 0.5 and 0.75, and the switch comes at the end of frame 4. After
  // three frames the starting scene, which has no name, is therefore still active.
  RunFrames(3);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "");
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
  RunFrames(1);
  EXPECT_TRUE(loader.done);
  // Read when started, then in the routine phase of each frame before the switch.
  EXPECT_EQ(loader.progress, (std::vector<float>{0.0f, 0.0f, 0.25f, 0.5f, 0.75f}));
}

TEST_F(Scenes, QueriesByTagAndPathAcrossLoadedScenes) {
  LoadSceneNow("Second");
  GameObject& p = GameObject::Create("Keeper");
  p.SetTag("Player");
  engine::DontDestroyOnLoad(&p);
  GameObject::Find("B")->SetTag("Player");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
  // Keeper got the tag first, yet B is returned: the object in the active scene comes ahead of the
  // persistent one.
  EXPECT_EQ(GameObject::FindWithTag("Player"), GameObject::Find("A/B"));
  // B stays active in itself, but an inactive parent hides it from both searches, so the tag now
  // leads to Keeper.
  GameObject::Find("A")->SetActive(false);
  EXPECT_EQ(GameObject::Find("B"), nullptr);  // inactive objects are not found by name
  EXPECT_EQ(GameObject::FindWithTag("Player"), &p);
}

}  // namespace

namespace {

class Early : public engine::Component {
 public:
  Journal* journal = nullptr;
  // Lower values wake and start earlier. -100 puts this component ahead of the Plain ones, which
  // keep the default order, although the builder creates it last.
  int ExecutionOrder() const override { return -100; }
  void Awake() override { journal->push_back("early:Awake"); }
  void Start() override { journal->push_back("early:Start"); }
};

class Plain : public engine::Component {
 public:
  Journal* journal = nullptr;
  std::string name;
  void Awake() override { journal->push_back(name + ":Awake"); }
  void Start() override { journal->push_back(name + ":Start"); }
};

class SceneOrder : public engine::EngineTest {};

TEST_F(SceneOrder, BuildWakesByExecutionOrderIncludingTemplatesMadeInTheBuilder) {
  Journal journal;
  engine::Resources::Register("UI/Panel", [&journal] {
    GameObject& root = GameObject::Create("Panel");
    auto& p = root.AddComponent<Plain>();
    // Both fields are set after AddComponent, which works because Awake is held back until the
    // builder ends. An Awake inside AddComponent would write through a null journal.
    p.journal = &journal;
    p.name = "panel";
    return &root;
  });
  SceneManager::Register("Lobby", [&](engine::Scene&) {
    auto& first = GameObject::Create("First").AddComponent<Plain>();
    first.journal = &journal;
    first.name = "first";
    // The clone carries the journal pointer and name of the template and logs as "panel". The
    // template itself logs nothing, so "panel:Awake" appears once.
    engine::Instantiate("UI/Panel", GameObject::Find("First"));
    GameObject::Create("Manager").AddComponent<Early>().journal = &journal;
    journal.push_back("built");
  });
  LoadSceneNow("Lobby");
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"built", "early:Awake", "first:Awake", "panel:Awake", "early:Start",
                              "first:Start", "panel:Start"}));
  EXPECT_NE(GameObject::Find("First/Panel(Clone)"), nullptr);
}

}  // namespace

namespace {
// Every object of the tree reports this scene.
bool AllIn(const GameObject& root, const engine::Scene* scene) {
  if (root.GetScene() != scene) return false;
  for (const engine::Transform* child : root.GetTransform().Children())
    if (!AllIn(child->GetGameObject(), scene)) return false;
  return true;
}
}  // namespace

TEST_F(Scenes, AMovedTreeLivesInItsNewRootsSceneToTheLeaves) {
  LoadSceneNow("First");
  GameObject& kept = GameObject::Create("Kept");
  engine::DontDestroyOnLoad(&kept);
  GameObject& here = GameObject::Create("Here");
  GameObject& tree = GameObject::Create("Tree", &here);
  // Branch lies between Tree and Leaf, so a change of scene has to reach deeper than the direct
  // children of the moved object.
  GameObject& leaf = GameObject::Create("Leaf", &GameObject::Create("Branch", &tree));
  engine::Scene* first = here.GetScene();
  engine::Scene* persistent = kept.GetScene();
  ASSERT_NE(first, persistent);

  // Out to the root level and back within one scene, then into the kept tree and out again.
  tree.GetTransform().SetParent(nullptr, false);
  EXPECT_TRUE(AllIn(tree, first));
  tree.GetTransform().SetParent(&here.GetTransform(), false);
  EXPECT_TRUE(AllIn(here, first));
  tree.GetTransform().SetParent(&kept.GetTransform(), false);
  EXPECT_TRUE(AllIn(kept, persistent));
  tree.GetTransform().SetParent(&here.GetTransform(), false);
  EXPECT_TRUE(AllIn(here, first));
  EXPECT_TRUE(AllIn(kept, persistent));

  // The leaf goes with the kept tree through a switch; what stayed goes with the old scene.
  Ref<GameObject> leafRef(leaf);
  Ref<GameObject> hereRef(here);
  // Leaf alone is moved. Branch and Tree stay under Here and are destroyed along with it.
  leaf.GetTransform().SetParent(&kept.GetTransform(), false);
  SceneManager::LoadScene("Second");
  RunFrames(1);
  EXPECT_TRUE(leafRef);
  EXPECT_FALSE(hereRef);
}
