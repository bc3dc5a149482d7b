#pragma once

#include <cstddef>
#include <cstdint>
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
      : Component(other), poolName_(other.poolName_), groups_(other.groups_), addressesStale_(true) {}

  const std::string& PoolName() const { return poolName_; }
  void SetPoolName(std::string name) { poolName_ = std::move(name); }

  // The live pool of that name (the first made); null when none.
  static ObjectPool* Find(std::string_view name);

  // An instance of the template at the path under parent (the pool itself when null), at local
  // position 0, scale 1, no rotation; null (with the log line of Instantiate) for a missing path.
  GameObject* Spawn(std::string_view path, Transform* parent = nullptr);
  // The same, answering the instance's first component of type T (null when it has none; the
  // instance is spawned all the same). Kept per instance: a label spawned at every hit does not
  // search its components each time.
  template <class T>
  T* Spawn(std::string_view path, Transform* parent = nullptr) {
    const Taken taken = TakeSlot(path, parent);
    return taken.object ? static_cast<T*>(ComponentOf(taken, TypeKey<T>(), &FirstOf<T>)) : nullptr;
  }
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
    Ref<GameObject> object;
    bool spawned = false;
    // The component last asked for by type, and that type.
    Ref<Component> component;
    const void* componentType = nullptr;
  };
  // The instances of one template in the order they were made; the first idle one is handed out.
  struct Group {
    std::string path;
    std::vector<Entry> entries;
    // Every entry before it is spawned or destroyed: a spawn looks from here.
    std::size_t firstIdle = 0;
  };
  struct Slot {
    std::uint32_t group = 0;
    std::uint32_t entry = 0;
  };
  // Every live instance by address; a match counts only while the handle is alive (a new object
  // may reuse a destroyed one's address). Rebuilt after a copy or a prune.
  void RefreshAddresses() const;
  void NoteAddress(const GameObject* object, Slot slot) const;
  // Where the instance sits; null when it is none of this pool's live instances.
  const Slot* FindSlot(const GameObject* instance) const;
  const Entry& EntryAt(Slot slot) const { return groups_[slot.group].entries[slot.entry]; }
  Group& GroupOf(std::string_view path);
  void DespawnAt(Slot slot, GameObject& instance);
  // The spawned instance (null when none) and where it sat when spawned.
  struct Taken {
    GameObject* object = nullptr;
    Slot slot;
  };
  Taken TakeSlot(std::string_view path, Transform* parent);
  GameObject* Take(std::string_view path, Transform* parent);
  template <class T>
  static const void* TypeKey() {
    static const char key = 0;
    return &key;
  }
  template <class T>
  static Component* FirstOf(GameObject& object) {
    return object.GetComponent<T>();
  }
  Component* ComponentOf(const Taken& taken, const void* type, Component* (*find)(GameObject&));
  Routine DespawnLater(Ref<GameObject> instance, float delaySeconds);
  void Prune();

  std::string poolName_;
  std::vector<Group> groups_;
  // The addresses, open addressing in a power-of-two table at most half full: a label's return
  // looks its instance up, and a hashed map's division and node were most of that.
  struct Address {
    const GameObject* object = nullptr;
    Slot slot;
  };
  mutable std::vector<Address> addresses_;
  mutable std::size_t addressCount_ = 0;
  mutable bool addressesStale_ = false;
};

}  // namespace engine
