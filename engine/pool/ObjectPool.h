#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine {

// A named store of reusable instances of templates (effects, floating labels). Spawn hands out
// an idle instance of the template, or makes one, and activates it, so its OnEnable runs and its
// routines start afresh; Despawn deactivates it (its routines end) and keeps it under the pool.
class ObjectPool : public Component {
 public:
  ObjectPool() = default;
  // A copy's handles are pointed at the copied instances after the copy: their addresses are
  // read again at its first lookup.
  ObjectPool(const ObjectPool& other)
      : Component(other), poolName_(other.poolName_), entries_(other.entries_), addressesStale_(true) {}

  const std::string& PoolName() const { return poolName_; }
  void SetPoolName(std::string name) { poolName_ = std::move(name); }

  // The live pool of that name (the first made); null when none.
  static ObjectPool* Find(std::string_view name);

  // An instance of the template at the path under parent (the pool itself when null), at local
  // position 0, scale 1, no rotation; null (with the log line of Instantiate) for a missing path.
  GameObject* Spawn(std::string_view path, Transform* parent = nullptr);
  // The same, placed at a world position.
  GameObject* Spawn(std::string_view path, Vector3 worldPosition, Transform* parent = nullptr);
  // Back to the pool. An object that is not this pool's is left alone with a warning.
  void Despawn(GameObject* instance);
  // After that many game seconds (the pool must stay active meanwhile).
  void Despawn(GameObject* instance, float delaySeconds);
  bool IsSpawned(const GameObject* instance) const;
  // The template path an instance of this pool was made from; empty for any other object.
  std::string_view PathOf(const GameObject* instance) const;
  // Back to the pool when it is one of its spawned instances; otherwise (no pool, or an object
  // made elsewhere) destroyed.
  static void DespawnOrDestroy(ObjectPool* pool, GameObject& instance);
  int SpawnedCount() const;
  int IdleCount() const;

  void Awake() override;

 private:
  struct Entry {
    std::string path;
    Ref<GameObject> object;
    // Compared first, so a lookup reads no other object's handle; a match counts only while
    // the handle is alive (a new object may reuse a destroyed one's address).
    mutable const GameObject* address = nullptr;
    bool spawned = false;

    bool Holds(const GameObject* instance) const {
      return instance && address == instance && object.IsAlive();
    }
  };
  void RefreshAddresses() const;
  Entry* FindEntry(const GameObject* instance);
  const Entry* FindEntry(const GameObject* instance) const;
  GameObject* Take(std::string_view path, Transform* parent);
  Routine DespawnLater(Ref<GameObject> instance, float delaySeconds);
  void Prune();

  std::string poolName_;
  std::vector<Entry> entries_;
  mutable bool addressesStale_ = false;
};

}  // namespace engine
