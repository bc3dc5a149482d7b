#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"

namespace engine {

class Scene;

// An object of the scene tree: name, tag, layer, active flag, a Transform and ordered components.
// Objects are owned by the engine; keep Ref<GameObject> to hold on to one.
class GameObject final : public Object {
 public:
  // A new active root object in the active scene.
  static GameObject& Create(std::string name = "GameObject");
  // A new object under parent at local position 0, scale 1, no rotation (root when null).
  static GameObject& Create(std::string name, GameObject* parent);

  // An active object of the loaded scenes by name, or by path from a root ("UI/Top/Coin").
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++layerChanges_;
  }
  // Counts layer changes of all objects, so a cache of layers knows when it may be stale.
  static std::uint64_t LayerChanges() { return layerChanges_; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active self and every ancestor active (and not destroyed).
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  // Changes whenever a child is added, removed, reordered, shown or hidden, never to a value
  // another object has had: a layout of the children keeps the stamp it was made at.
  std::uint64_t ChildrenStamp() const { return childrenStamp_; }
  // The scene the object lives in (its root's scene).
  Scene* GetScene() const { return scene_; }

  // Adds a component. On an object active in hierarchy its Awake and OnEnable run inside this
  // call (except while a template or scene is being built; then they run when it is complete).
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth-first, pre-order, this object first; only objects active in hierarchy unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then each ancestor.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  // Every live component, Transform first.
  std::vector<Component*> AllComponents() const;
  // The same into `out` (cleared first), for callers on a hot path that keep one buffer.
  void AllComponents(std::vector<Component*>& out) const;

 private:
  friend class Component;       // marks the quiet calls unknown, and the object busy
  friend class ContactTracker;  // looks for a listener before copying the component list
  friend class ObjectRegistry;
  friend class Transform;
  GameObject() = default;
  void AttachComponent(std::unique_ptr<Component> component);
  // A component may have something to do on activity changes again.
  void MarkBusy() {
    passive_ = false;
    StopFollowing();
  }
  // That one may: walks read it again.
  void MarkBusy(const Component& component);
  // Components past the first few are read by every walk.
  static constexpr std::size_t kQuietSlots = 8;
  // Keeps its own active-in-hierarchy flag again, and so do the ancestors it followed.
  void StopFollowing();

  // What a tree walk reads comes first, in the cache line of the destroyed flag (the object is
  // line-aligned for it): the flags, the component list and the transform.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool awaitingWake_ = false;  // made while a template or scene is built; wakes when complete
  bool passive_ = false;       // no component has anything to do on activity changes
  // Set on a passive object under a parent whose children all follow too (or are hidden
  // themselves): its flag above is not kept, it is active in hierarchy when active self and its
  // parent is. An activity change of an ancestor then needs no visit to the whole subtree.
  bool follows_ = false;
  // Every child follows or is hidden itself, as last seen: an activity walk has nothing to tell
  // them and does not visit them. A child added, shown or no longer following clears it.
  bool childrenQuiet_ = false;
  // Bit i: component i had nothing to do on activity changes when last read, and nothing has
  // made it busy since. A walk passes it by unread (one cache miss less each).
  std::uint8_t quietComponents_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  int layer_ = 0;
  static inline std::uint64_t layerChanges_ = 0;
  Scene* scene_ = nullptr;
  std::size_t engineIndex_ = 0;
  std::uint64_t childrenStamp_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  // The physics callbacks none of the components has (their flags ANDed), once known; a new
  // component or a flag newly found makes it unknown again.
  std::uint8_t quietCalls_ = 0;
  bool quietCallsKnown_ = false;
};

// Destroys an object: it leaves its parent at once, every Ref to it, its children and their
// components reads null at once, its routines never resume and OnDisable runs; OnDestroy runs at
// the end of the frame, children first, and the memory is freed then. Null or destroyed: nothing.
void Destroy(GameObject* object);
// Destroys it once delaySeconds of game time have passed.
void Destroy(GameObject* object, float delaySeconds);
// Removes one component (the Transform cannot be removed).
void Destroy(Component* component);
template <class T>
void Destroy(const Ref<T>& ref) {
  Destroy(ref.Get());
}
// Destroys every child of the object.
void DestroyChildren(GameObject* object);
void DestroyChildren(Transform& transform);
// The object at a path below parent ("A/B"); null for a null parent or no such child.
GameObject* FindChild(GameObject* parent, std::string_view path);
// Switches an object that may be missing on or off.
void SetShown(GameObject* object, bool shown);

// ---- inline and templates ----

inline bool GameObject::ActiveInHierarchy() const {
  const GameObject* o = this;
  while (o->follows_) {
    if (!o->activeSelf_) return false;
    o = o->transform_->parent_->gameObject_;
  }
  return o->activeInHierarchy_;
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& result = *component;
  component->calls_ = Component::DeclaredCalls<T>();
  component->idleCalls_ = Component::BaseFrameCalls<T>();
  if constexpr (std::is_copy_constructible_v<T>) {
    component->cloner_ = [](const Component& source) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(source));
    };
  }
  AttachComponent(std::move(component));
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> result;
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
  }
  return result;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (IsDestroyed() || (!includeInactive && !ActiveInHierarchy())) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->Children()) {
    if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> result;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    for (const auto& c : o->components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
    }
    const auto& children = o->transform_->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
  }
  return result;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->Parent()) {
    const GameObject& o = t->GetGameObject();
    if (!includeInactive && !o.ActiveInHierarchy()) continue;
    if (T* found = o.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
