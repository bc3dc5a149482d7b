#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/object/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "engine/routine/Routine.h"
#include "engine/testing/EngineTest.h"

using namespace engine;

namespace {

// Like a floating label: counts its enables and hides itself back into its pool after 1 s.
class AutoReturn : public Component {
 public:
  void OnEnable() override {
    ++enables;
    StartRoutine("Return", ReturnLater());
  }
  Routine ReturnLater() {
    ticks = 0;
    while (ticks < 60) {
      ++ticks;
      co_await NextFrame();
    }
    ObjectPool::Find("UIPool")->Despawn(&GetGameObject());
  }
  int enables = 0;
  int ticks = 0;
};

class UiPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::Register("UI/MainScene/DamageLabel", [] {
      GameObject& o = GameObject::Create("DamageLabel");
      o.AddComponent<AutoReturn>();
      return &o;
    });
    GameObject& holder = GameObject::Create("Pools");
    pool_ = &holder.AddComponent<ObjectPool>();
    pool_->SetPoolName("UIPool");
  }
  ObjectPool* pool_ = nullptr;
};

}  // namespace

TEST_F(UiPoolTest, SpawnAndDespawnRestartRoutinesFresh) {
  ASSERT_EQ(ObjectPool::Find("UIPool"), pool_);
  EXPECT_EQ(ObjectPool::Find("MainScenePool"), nullptr);
  GameObject& hud = GameObject::Create("HUD");

  GameObject* a = pool_->Spawn("UI/MainScene/DamageLabel", &hud.GetTransform());
  ASSERT_NE(a, nullptr);
  AutoReturn* label = a->GetComponent<AutoReturn>();
  EXPECT_EQ(label->enables, 1);
  EXPECT_EQ(&a->GetTransform().Parent()->GetGameObject(), &hud);
  RunFrames(30);
  EXPECT_EQ(label->ticks, 31);

  // Taken back early: its routine ends with the deactivation.
  pool_->Despawn(a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(label->IsRoutineRunning("Return"));
  EXPECT_EQ(pool_->IdleCount(), 1);
  pool_->Despawn(a);  // twice: nothing more
  EXPECT_EQ(pool_->IdleCount(), 1);

  // The same instance comes back, and its routine starts from the beginning.
  a->GetTransform().SetLocalPosition({5, 5, 5});
  GameObject* again = pool_->Spawn("UI/MainScene/DamageLabel", Vector3{1, 2, 3});
  EXPECT_EQ(again, a);
  EXPECT_EQ(label->enables, 2);
  EXPECT_EQ(label->ticks, 1);
  EXPECT_EQ(a->GetTransform().Position(), Vector3(1, 2, 3));
  EXPECT_TRUE(pool_->IsSpawned(a));

  // A second one while the first is out is a new instance; both return by themselves.
  GameObject* b = pool_->Spawn("UI/MainScene/DamageLabel");
  EXPECT_NE(b, a);
  EXPECT_EQ(pool_->SpawnedCount(), 2);
  RunFrames(61);
  EXPECT_EQ(pool_->SpawnedCount(), 0);
  EXPECT_EQ(pool_->IdleCount(), 2);
  EXPECT_EQ(&a->GetTransform().Parent()->GetGameObject(), &pool_->GetGameObject());
}

TEST_F(UiPoolTest, MissingTemplatesForeignObjectsAndDelayedDespawn) {
  EXPECT_EQ(pool_->Spawn("UI/Nothing"), nullptr);
  EXPECT_TRUE(Logs().Contains("UI/Nothing오브젝트를 생성할수 없습니다."));

  GameObject& stranger = GameObject::Create("Stranger");
  pool_->Despawn(&stranger);
  EXPECT_TRUE(stranger.ActiveSelf());
  EXPECT_TRUE(Logs().Contains("is not from this pool"));

  GameObject* a = pool_->Spawn("UI/MainScene/DamageLabel");
  pool_->Despawn(a, 0.5f);
  RunSeconds(0.4);
  EXPECT_TRUE(a->ActiveSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(a->ActiveSelf());

  // A pooled instance destroyed by someone else is forgotten.
  GameObject* b = pool_->Spawn("UI/MainScene/DamageLabel");
  EXPECT_EQ(b, a);
  Destroy(b);
  RunFrames(1);
  EXPECT_EQ(pool_->SpawnedCount() + pool_->IdleCount(), 0);
  EXPECT_NE(pool_->Spawn("UI/MainScene/DamageLabel"), nullptr);
}

TEST_F(UiPoolTest, DespawnOrDestroyReturnsItsOwnAndDestroysTheRest) {
  GameObject* pooled = pool_->Spawn("UI/MainScene/DamageLabel");
  ASSERT_NE(pooled, nullptr);
  ObjectPool::DespawnOrDestroy(pool_, *pooled);
  EXPECT_FALSE(pooled->IsDestroyed());
  EXPECT_FALSE(pool_->IsSpawned(pooled));
  EXPECT_EQ(pool_->IdleCount(), 1);
  Ref<GameObject> stray = &GameObject::Create("Stray");
  Ref<GameObject> orphan = &GameObject::Create("Orphan");
  ObjectPool::DespawnOrDestroy(pool_, *stray);
  ObjectPool::DespawnOrDestroy(nullptr, *orphan);
  RunFrames(1);
  EXPECT_FALSE(stray);
  EXPECT_FALSE(orphan);
  EXPECT_EQ(pool_->IdleCount(), 1);
}

TEST_F(UiPoolTest, ACopiedPoolHandsOutItsOwnCopiesAndIdleOnesDestroyedArePassedOver) {
  const char* path = "UI/MainScene/DamageLabel";
  GameObject* a = pool_->Spawn(path);
  GameObject* b = pool_->Spawn(path);
  pool_->Despawn(a);
  pool_->Despawn(b);
  GameObject& copyHolder = *Instantiate(pool_->GetGameObject());
  ObjectPool& copy = *copyHolder.GetComponent<ObjectPool>();
  EXPECT_EQ(copy.IdleCount(), 2);
  GameObject* fromCopy = copy.Spawn(path);
  ASSERT_NE(fromCopy, nullptr);
  EXPECT_NE(fromCopy, a);
  EXPECT_NE(fromCopy, b);
  EXPECT_TRUE(fromCopy->GetTransform().IsChildOf(copyHolder.GetTransform()));
  EXPECT_TRUE(copy.IsSpawned(fromCopy));
  EXPECT_EQ(copy.PathOf(fromCopy), path);
  EXPECT_FALSE(pool_->IsSpawned(fromCopy));
  EXPECT_EQ(pool_->PathOf(fromCopy), "");

  Destroy(a);
  RunFrames(1);
  EXPECT_EQ(pool_->Spawn(path), b);
  EXPECT_EQ(pool_->IdleCount(), 0);
}

// Two templates spawned in turn and returned out of order: each spawn hands out the earliest
// made idle instance of its own template, a destroyed one is passed over and the next made one
// takes its turn after those still kept.
TEST_F(UiPoolTest, EachSpawnHandsOutTheEarliestMadeIdleInstanceOfItsTemplate) {
  Resources::Register("UI/MainScene/MissLabel", [] { return &GameObject::Create("MissLabel"); });
  const char* damage = "UI/MainScene/DamageLabel";
  const char* miss = "UI/MainScene/MissLabel";
  std::vector<GameObject*> d;
  std::vector<GameObject*> m;
  for (int i = 0; i < 4; ++i) {
    d.push_back(pool_->Spawn(damage));
    m.push_back(pool_->Spawn(miss));
  }
  for (int i : {3, 1, 2}) pool_->Despawn(d[static_cast<std::size_t>(i)]);
  pool_->Despawn(m[2]);
  EXPECT_EQ(pool_->IdleCount(), 4);
  EXPECT_EQ(pool_->Spawn(damage), d[1]);
  EXPECT_EQ(pool_->Spawn(miss), m[2]);
  pool_->Despawn(d[0]);
  EXPECT_EQ(pool_->Spawn(damage), d[0]);
  Destroy(d[2]);
  RunFrames(1);
  EXPECT_EQ(pool_->Spawn(damage), d[3]);
  GameObject* made = pool_->Spawn(damage);
  EXPECT_TRUE(std::find(d.begin(), d.end(), made) == d.end());
  EXPECT_EQ(pool_->PathOf(made), damage);
  EXPECT_EQ(pool_->SpawnedCount(), 8);
  pool_->Despawn(made);
  pool_->Despawn(d[1]);
  EXPECT_EQ(pool_->Spawn(damage), d[1]);
  EXPECT_EQ(pool_->Spawn(damage), made);
  for (GameObject* o : m) EXPECT_EQ(pool_->PathOf(o), miss);
}

class Marker : public Component {
 public:
  int id = 0;
};

// Spawn<T> answers what GetComponent<T> would, through reuse, a removed component and a
// template without one.
TEST_F(UiPoolTest, SpawnOfAComponentTypeAnswersTheInstancesFirstOne) {
  Resources::Register("UI/MainScene/Marked", [] {
    GameObject& o = GameObject::Create("Marked");
    o.AddComponent<Marker>().id = 1;
    o.AddComponent<Marker>().id = 2;
    return &o;
  });
  const char* marked = "UI/MainScene/Marked";
  Marker* first = pool_->Spawn<Marker>(marked);
  ASSERT_NE(first, nullptr);
  GameObject& object = first->GetGameObject();
  EXPECT_EQ(first, object.GetComponent<Marker>());
  pool_->Despawn(&object);
  EXPECT_EQ(pool_->Spawn<Marker>(marked), first);
  EXPECT_EQ(pool_->Spawn<AutoReturn>(marked), nullptr);  // spawned all the same
  EXPECT_EQ(pool_->SpawnedCount(), 2);
  pool_->Despawn(&object);
  Destroy(first);
  Marker* second = pool_->Spawn<Marker>(marked);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id, 2);
  EXPECT_EQ(&second->GetGameObject(), &object);
  EXPECT_EQ(pool_->Spawn<Marker>("UI/Missing"), nullptr);
}

// Hundreds of instances (the address table grows several times, then is rebuilt after a prune):
// every instance is found as spawned or idle at each step, a foreign object never is.
TEST_F(UiPoolTest, ManyInstancesAreFoundThroughGrowthReturnsAndAPrune) {
  const char* path = "UI/MainScene/DamageLabel";
  std::vector<Ref<GameObject>> made;
  for (int i = 0; i < 300; ++i) made.emplace_back(pool_->Spawn(path));
  GameObject& stranger = GameObject::Create("Stranger");
  std::vector<bool> spawned(made.size(), true);
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (!made[i]) continue;
      ASSERT_EQ(pool_->IsSpawned(made[i].Get()), spawned[i]) << i;
      ASSERT_EQ(pool_->PathOf(made[i].Get()), path) << i;
    }
    EXPECT_FALSE(pool_->IsSpawned(&stranger));
    EXPECT_EQ(pool_->PathOf(&stranger), "");
  };
  check("all spawned");
  for (std::size_t i = 0; i < made.size(); i += 1 + i % 3) {
    ObjectPool::DespawnOrDestroy(pool_, *made[i]);
    spawned[i] = false;
  }
  check("some returned");
  Destroy(made[5]);
  Destroy(made[6]);
  RunFrames(1);
  const int idle = pool_->IdleCount();
  // No idle one left: the pool prunes the destroyed and makes another.
  for (int i = 0; i < idle; ++i) pool_->Spawn(path);
  std::fill(spawned.begin(), spawned.end(), true);
  GameObject* fresh = pool_->Spawn(path);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(pool_->IsSpawned(fresh));
  check("after the prune");
  EXPECT_EQ(pool_->SpawnedCount(), 299);
  EXPECT_EQ(pool_->IdleCount(), 0);
}
