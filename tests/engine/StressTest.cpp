/*
 * Applies random changes to a tree of objects from callbacks and routines, and after each frame
 * checks that parent links and active states still agree. Chaos components draw objects from a
 * pool of references shared with the test and destroy, toggle, move, create or clone them. At the
 * end an empty scene is loaded, and no object or routine may be left.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Does random damage to the tree from inside callbacks and routines.
class Chaos : public engine::Component {
 public:
  std::vector<Ref<GameObject>>* pool = nullptr;
  Ref<GameObject> target;

  void Update() override {
    if (engine::Random::Range(0, 10) == 0) Act();
  }
  void OnDisable() override {
    // Destroys an object from within a callback that can itself come from a deactivation or
    // destruction under way.
    if (engine::Random::Range(0, 4) == 0 && target) engine::Destroy(target);
  }
  engine::Routine Loop() {
    while (true) {
      co_await engine::WaitSeconds(engine::Random::Range(0.0f, 0.1f));
      // Act may destroy or deactivate the object this routine belongs to, while the routine is
      // still in the middle of a step.
      Act();
      if (engine::Random::Range(0, 20) == 0) co_await Nested();
    }
  }
  engine::Routine Nested() {
    co_await engine::NextFrame();
    Act();
  }
  // Rolls 0 to 9: 0 destroys, 1 toggles, 2 and 3 move this object, 4 and 5 create, 6 and 7 clone,
  // 8 and 9 pick the target for OnDisable. The picked object may be null, or this object itself.
  void Act() {
    GameObject* other = Pick();
    int roll = engine::Random::Range(0, 10);
    if (roll == 0) {
      engine::Destroy(other);
    } else if (roll == 1) {
      if (other) other->SetActive(!other->ActiveSelf());
    } else if (roll <= 3) {
      if (other) GetTransform().SetParent(&other->GetTransform(), engine::Random::Range(0, 2) == 0);
    } else if (roll <= 5) {
      pool->push_back(&GameObject::Create("Made", other));
    } else if (roll <= 7) {
      // Cloning stops at 400 pool entries to hold back copies of copies; plain creation has no
      // such cap.
      if (other && pool->size() < 400) pool->push_back(engine::Instantiate(*other, &GetGameObject()));
    } else {
      target = other;
    }
  }
  GameObject* Pick() {
    if (pool->empty()) return nullptr;
    return (*pool)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool->size())))].Get();
  }
};

class Stress : public engine::EngineTest {};

// ASSERT leaves only the current call, so the failure is recorded but the callers go on. An object
// must be active in the hierarchy exactly when it and its parent both are.
void CheckTree(const GameObject& o) {
  for (engine::Transform* child : o.GetTransform().Children()) {
    ASSERT_FALSE(child->IsDestroyed());
    ASSERT_EQ(child->Parent(), &o.GetTransform());
    ASSERT_EQ(child->GetGameObject().ActiveInHierarchy(),
              child->GetGameObject().ActiveSelf() && o.ActiveInHierarchy());
    CheckTree(child->GetGameObject());
  }
}

TEST_F(Stress, RandomTreeSurgeryKeepsTheTreeConsistent) {
  std::vector<Ref<GameObject>> pool;
  engine::SceneManager::Register("Arena", [&](engine::Scene&) {
    for (int i = 0; i < 20; ++i) {
      GameObject& o = GameObject::Create("O" + std::to_string(i));
      o.AddComponent<Chaos>().pool = &pool;
      pool.push_back(&o);
    }
  });
  for (int round = 0; round < 6; ++round) {
    LoadSceneNow("Arena");
    for (int frame = 0; frame < 60; ++frame) {
      for (std::size_t i = 0; i < pool.size(); ++i) {
        GameObject* o = pool[i].Get();
        // Inactive objects are passed over because a routine cannot start on them. About one in
        // ten of the others gets a further Chaos in each frame.
        if (!o || !o->ActiveInHierarchy() || engine::Random::Range(0, 10) != 0) continue;
        auto& chaos = o->AddComponent<Chaos>();
        chaos.pool = &pool;
        chaos.StartRoutine("Loop", chaos.Loop());
      }
      RunFrames(1);
      // References turn false once their object is gone; dropping them keeps picks from landing
      // mostly on dead entries.
      std::erase_if(pool, [](const Ref<GameObject>& r) { return !r; });
      for (GameObject* root : engine::SceneManager::GetActiveScene().RootObjects()) {
        ASSERT_FALSE(root->IsDestroyed());
        ASSERT_EQ(root->GetTransform().Parent(), nullptr);
        CheckTree(*root);
      }
    }
    pool.clear();
  }
  LoadSceneNow("Arena");
  pool.clear();
  engine::SceneManager::Register("Empty", [](engine::Scene&) {});
  // Clears out the last objects while the pool they point to still exists.
  LoadSceneNow("Empty");
  EXPECT_EQ(GetEngine().ObjectCount(), 0u);
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0);
}

}  // namespace
