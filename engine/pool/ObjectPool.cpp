/*
 * Reuses game objects by template path instead of making and destroying them. Each path has a
 * Group whose entries record an instance and whether it is spawned; TakeSlot wakes an idle entry
 * or instantiates a new one, and DespawnAt deactivates it and puts it back under the pool. Going
 * from an instance back to its entry runs through a hash table of addresses, which Prune marks
 * stale because erasing shifts the indices, and which the next lookup rebuilds. Awake lists the
 * pool with the engine so that Find can reach it by name.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>
#include <cstdint>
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
  // Asked at every label's return: dead pools are dropped as met, not in a pass each time.
  auto& all = Engine::Current().Service<Pools>().all;
  for (auto it = all.begin(); it != all.end();) {
    ObjectPool* pool = it->Get();
    if (pool == nullptr) {
      it = all.erase(it);
    } else if (pool->poolName_ == name) {
      return pool;
    } else {
      ++it;
    }
  }
  return nullptr;
}

// Drops destroyed instances from every group. firstIdle is then set again so that no live idle
// entry lies before it, which is what lets TakeSlot start its search there.
void ObjectPool::Prune() {
  for (Group& g : groups_) {
    std::erase_if(g.entries, [](const Entry& e) { return !e.object.IsAlive(); });
    g.firstIdle = 0;
    while (g.firstIdle < g.entries.size() && g.entries[g.firstIdle].spawned) ++g.firstIdle;
  }
  addressesStale_ = true;
}

namespace {
std::size_t HashOf(const GameObject* object, std::size_t mask) {
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
  // Masking works as a remainder because table sizes are powers of two: 16 at first, then doubled.
  return static_cast<std::size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

void ObjectPool::RefreshAddresses() const {
  if (!addressesStale_) return;
  addressesStale_ = false;
  addresses_.clear();
  addressCount_ = 0;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const std::vector<Entry>& entries = groups_[g].entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (const GameObject* object = entries[i].object.Get())
        NoteAddress(object, Slot{static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(i)});
    }
  }
}

void ObjectPool::NoteAddress(const GameObject* object, Slot slot) const {
  // The table stays at most half full, so a probe surely meets an empty place and ends. With 16
  // places, the ninth address grows it to 32 and the old ones are hashed again.
  if (2 * (addressCount_ + 1) > addresses_.size()) {
    std::vector<Address> old = std::move(addresses_);
    addresses_.assign(std::max<std::size_t>(16, 2 * old.size()), Address{});
    addressCount_ = 0;
    for (const Address& a : old)
      if (a.object != nullptr) NoteAddress(a.object, a.slot);
  }
  const std::size_t mask = addresses_.size() - 1;
  for (std::size_t i = HashOf(object, mask);; i = (i + 1) & mask) {
    Address& a = addresses_[i];
    if (a.object == nullptr) {
      a = Address{object, slot};
      ++addressCount_;
      return;
    }
    // A new instance at a destroyed one's address takes its place.
    if (a.object == object) {
      a.slot = slot;
      return;
    }
  }
}

const ObjectPool::Slot* ObjectPool::FindSlot(const GameObject* instance) const {
  if (instance == nullptr) return nullptr;
  RefreshAddresses();
  if (addresses_.empty()) return nullptr;
  const std::size_t mask = addresses_.size() - 1;
  for (std::size_t i = HashOf(instance, mask);; i = (i + 1) & mask) {
    const Address& a = addresses_[i];
    if (a.object == nullptr) return nullptr;
    // Addresses of destroyed instances stay until a rebuild, so the entry must still hold this
    // very object; a foreign object at a reused address is refused.
    if (a.object == instance) return EntryAt(a.slot).object.Get() == instance ? &a.slot : nullptr;
  }
}

ObjectPool::Group& ObjectPool::GroupOf(std::string_view path) {
  for (Group& g : groups_)
    if (g.path == path) return g;
  // Adding a group may move the others, so a Group pointer held across this call can dangle.
  groups_.push_back(Group{std::string(path), {}, 0});
  return groups_.back();
}

// A reused instance gets a neutral local transform, while a new one keeps what Instantiate gave
// it. The result is empty when Instantiate yields nothing.
ObjectPool::Taken ObjectPool::TakeSlot(std::string_view path, Transform* parent) {
  Transform* under = parent ? parent : &GetTransform();
  Group* group = &GroupOf(path);
  for (std::size_t i = group->firstIdle; i < group->entries.size(); ++i) {
    Entry& e = group->entries[i];
    if (e.spawned) continue;
    GameObject* object = e.object.Get();
    // Destroyed while idle: dropped when the pool next makes one.
    if (object == nullptr) continue;
    // With entry 0 spawned and 1 and 2 idle, this takes 1 and firstIdle becomes 2. Despawning 0
    // later brings it back to 0.
    group->firstIdle = i + 1;
    const Slot slot{static_cast<std::uint32_t>(group - groups_.data()), static_cast<std::uint32_t>(i)};
    Transform& t = object->GetTransform();
    // Most instances go back where they were (under the pool): no move to ask for.
    if (t.Parent() != under) t.SetParent(under, false);
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
    // Marked before waking, so that pool calls made by the waking code see it as spawned.
    e.spawned = true;
    object->SetActive(true);
    return Taken{object, slot};
  }
  group->firstIdle = group->entries.size();
  Prune();
  GameObject* object = Instantiate(path, under);
  if (!object) return Taken{};
  // The template's build may have made a pool entry of its own: find the group again.
  group = &GroupOf(path);
  group->entries.push_back(Entry{Ref<GameObject>(object), true, {}, nullptr});
  // With nothing else idle, the mark steps over the new entry. If an instance was returned while
  // this one was being made, the mark is lower and stays.
  if (group->firstIdle == group->entries.size() - 1) group->firstIdle = group->entries.size();
  const Slot slot{static_cast<std::uint32_t>(group - groups_.data()),
                  static_cast<std::uint32_t>(group->entries.size() - 1)};
  // A table rebuilt while the instance was being made has to learn of it; a stale one finds it at
  // its next rebuild.
  if (!addressesStale_) NoteAddress(object, slot);
  if (!object->ActiveSelf()) object->SetActive(true);
  return Taken{object, slot};
}

GameObject* ObjectPool::Take(std::string_view path, Transform* parent) {
  return TakeSlot(path, parent).object;
}

Component* ObjectPool::ComponentOf(const Taken& taken, const void* type, Component* (*find)(GameObject&)) {
  // Waking the instance may have spawned, pruned or destroyed: the slot is trusted only while it
  // still holds that live instance.
  const Slot slot = taken.slot;
  if (slot.group >= groups_.size() || slot.entry >= groups_[slot.group].entries.size())
    return find(*taken.object);
  Entry& e = groups_[slot.group].entries[slot.entry];
  if (e.object.Get() != taken.object) return find(*taken.object);
  // Components are only ever added after the others: a live kept one is still the first.
  if (e.componentType == type) {
    if (Component* kept = e.component.Get()) return kept;
  }
  Component* found = find(*taken.object);
  // An entry keeps one component with its type, so asking for a second type replaces the first.
  e.component = found;
  e.componentType = type;
  return found;
}

GameObject* ObjectPool::Spawn(std::string_view path, Transform* parent) { return Take(path, parent); }

GameObject* ObjectPool::Spawn(std::string_view path, Vector3 worldPosition, Transform* parent) {
  GameObject* object = Take(path, parent);
  if (object) object->GetTransform().SetPosition(worldPosition);
  return object;
}

void ObjectPool::Despawn(GameObject* instance) {
  if (!instance || instance->IsDestroyed()) return;
  const Slot* slot = FindSlot(instance);
  if (!slot) {
    Log::Warning("ObjectPool " + poolName_ + ": " + instance->Name() + " is not from this pool");
    return;
  }
  DespawnAt(*slot, *instance);
}

void ObjectPool::DespawnAt(Slot slot, GameObject& instance) {
  Group& group = groups_[slot.group];
  Entry& e = group.entries[slot.entry];
  if (!e.spawned) return;
  // Cleared before the instance is switched off, so a second Despawn from within returns at the
  // check above.
  e.spawned = false;
  if (slot.entry < group.firstIdle) group.firstIdle = slot.entry;
  instance.SetActive(false);
  Transform& t = instance.GetTransform();
  if (t.Parent() != &GetTransform()) t.SetParent(&GetTransform(), false);
}

void ObjectPool::DespawnOrDestroy(ObjectPool* pool, GameObject& instance) {
  const Slot* slot = pool != nullptr ? pool->FindSlot(&instance) : nullptr;
  // An instance that is idle, foreign or without a pool is destroyed instead.
  if (slot != nullptr && pool->EntryAt(*slot).spawned) {
    pool->DespawnAt(*slot, instance);
  } else {
    Destroy(&instance);
  }
}

// The coroutine holds a Ref, since the instance may be destroyed during the wait.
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
  const Slot* slot = FindSlot(instance);
  return slot && EntryAt(*slot).spawned;
}

std::string_view ObjectPool::PathOf(const GameObject* instance) const {
  const Slot* slot = FindSlot(instance);
  return slot ? std::string_view(groups_[slot->group].path) : std::string_view();
}

// Destroyed instances can stay in the entries until the next Prune, so they are left out of the
// count.
int ObjectPool::SpawnedCount() const {
  int n = 0;
  for (const Group& g : groups_)
    n += static_cast<int>(std::count_if(g.entries.begin(), g.entries.end(),
                                        [](const Entry& e) { return e.spawned && e.object.IsAlive(); }));
  return n;
}

int ObjectPool::IdleCount() const {
  int n = 0;
  for (const Group& g : groups_)
    n += static_cast<int>(std::count_if(g.entries.begin(), g.entries.end(),
                                        [](const Entry& e) { return !e.spawned && e.object.IsAlive(); }));
  return n;
}

}  // namespace engine
