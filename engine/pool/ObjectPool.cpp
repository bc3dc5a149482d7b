#include "engine/pool/ObjectPool.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {
struct Pools {
  std::vector<Ref<ObjectPool>> all;
};
}  // namespace

void ObjectPool::Awake() { Engine::Current().Service<Pools>().all.push_back(Ref<ObjectPool>(this)); }

ObjectPool* ObjectPool::Find(std::string_view name) {
  auto& all = Engine::Current().Service<Pools>().all;
  std::erase_if(all, [](const Ref<ObjectPool>& p) { return !p.IsAlive(); });
  for (const Ref<ObjectPool>& p : all)
    if (p->poolName_ == name) return p.Get();
  return nullptr;
}

void ObjectPool::Prune() {
  std::erase_if(entries_, [](const Entry& e) { return !e.object.IsAlive(); });
}

void ObjectPool::RefreshAddresses() const {
  if (!addressesStale_) return;
  addressesStale_ = false;
  for (const Entry& e : entries_) e.address = e.object.Get();
}

const ObjectPool::Entry* ObjectPool::FindEntry(const GameObject* instance) const {
  RefreshAddresses();
  for (const Entry& e : entries_)
    if (e.Holds(instance)) return &e;
  return nullptr;
}

ObjectPool::Entry* ObjectPool::FindEntry(const GameObject* instance) {
  return const_cast<Entry*>(std::as_const(*this).FindEntry(instance));
}

GameObject* ObjectPool::Take(std::string_view path, Transform* parent) {
  Transform* under = parent ? parent : &GetTransform();
  for (Entry& e : entries_) {
    if (e.spawned || e.path != path) continue;
    GameObject* object = e.object.Get();
    // Destroyed while idle: dropped when the pool next makes one.
    if (object == nullptr) continue;
    Transform& t = object->GetTransform();
    t.SetParent(under, false);
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
    e.spawned = true;
    object->SetActive(true);
    return object;
  }
  Prune();
  GameObject* object = Instantiate(path, under);
  if (!object) return nullptr;
  entries_.push_back(Entry{std::string(path), Ref<GameObject>(object), object, true});
  if (!object->ActiveSelf()) object->SetActive(true);
  return object;
}

GameObject* ObjectPool::Spawn(std::string_view path, Transform* parent) { return Take(path, parent); }

GameObject* ObjectPool::Spawn(std::string_view path, Vector3 worldPosition, Transform* parent) {
  GameObject* object = Take(path, parent);
  if (object) object->GetTransform().SetPosition(worldPosition);
  return object;
}

void ObjectPool::Despawn(GameObject* instance) {
  if (!instance || instance->IsDestroyed()) return;
  Entry* e = FindEntry(instance);
  if (!e) {
    Log::Warning("ObjectPool " + poolName_ + ": " + instance->Name() + " is not from this pool");
    return;
  }
  if (!e->spawned) return;
  e->spawned = false;
  instance->SetActive(false);
  instance->GetTransform().SetParent(&GetTransform(), false);
}

void ObjectPool::DespawnOrDestroy(ObjectPool* pool, GameObject& instance) {
  if (pool && pool->IsSpawned(&instance)) {
    pool->Despawn(&instance);
  } else {
    Destroy(&instance);
  }
}

Routine ObjectPool::DespawnLater(Ref<GameObject> instance, float delaySeconds) {
  co_await WaitSeconds(delaySeconds);
  if (instance.IsAlive()) Despawn(instance.Get());
}

void ObjectPool::Despawn(GameObject* instance, float delaySeconds) {
  if (delaySeconds <= 0.0f) {
    Despawn(instance);
    return;
  }
  StartRoutine("DespawnLater", DespawnLater(Ref<GameObject>(instance), delaySeconds));
}

bool ObjectPool::IsSpawned(const GameObject* instance) const {
  const Entry* e = FindEntry(instance);
  return e && e->spawned;
}

std::string_view ObjectPool::PathOf(const GameObject* instance) const {
  const Entry* e = FindEntry(instance);
  return e ? std::string_view(e->path) : std::string_view();
}

int ObjectPool::SpawnedCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return e.spawned && e.object.IsAlive(); }));
}

int ObjectPool::IdleCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return !e.spawned && e.object.IsAlive(); }));
}

}  // namespace engine
