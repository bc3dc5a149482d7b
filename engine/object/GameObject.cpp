/*
 * Forwards creation, lookup, activation and destruction to the engine's object registry. What is
 * worked out here is the upkeep of the shortcuts that let activity walks skip quiet components and
 * subtrees: whoever gains work clears its marks up through the ancestors it followed.
 */
#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace engine {

GameObject& GameObject::Create(std::string name) {
  return Engine::Current().Objects().CreateObject(std::move(name));
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
  ObjectRegistry& objects = Engine::Current().Objects();
  GameObject& object = objects.CreateObject(std::move(name));
  // The object is created first and only then moved under its parent.
  objects.PlaceUnder(object, parent);
  return object;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  return Engine::Current().Objects().Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return Engine::Current().Objects().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().Objects().FindAllWithTag(tag);
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) { Engine::Current().Objects().SetActive(*this, active); }

// Recurses up to the first ancestor that keeps its own flag, then refreshes flags on the way down.
// With A inactive and B and C following below it, B is set inactive before C reads B.
void GameObject::StopFollowing() {
  if (!follows_) return;
  GameObject& parent = *transform_->parent_->gameObject_;
  parent.StopFollowing();
  activeInHierarchy_ = activeSelf_ && parent.activeInHierarchy_;
  follows_ = false;
  // A walk of the parent must visit this child again.
  parent.childrenQuiet_ = false;
}

void GameObject::MarkBusy(const Component& component) {
  if (quietComponents_ != 0) {
    // Components from index 8 on have no bit to clear.
    const std::size_t slots = std::min(components_.size(), kQuietSlots);
    for (std::size_t i = 0; i < slots; ++i) {
      if (components_[i].get() == &component) {
        // With bits 0 to 2 set and i = 1, 7 becomes 5.
        quietComponents_ = static_cast<std::uint8_t>(quietComponents_ & ~(1u << i));
        break;
      }
    }
  }
  // Runs even if no bit was cleared, since the object itself may still be passive or following.
  MarkBusy();
}

std::vector<Component*> GameObject::AllComponents() const {
  std::vector<Component*> result;
  AllComponents(result);
  return result;
}

void GameObject::AllComponents(std::vector<Component*>& out) const {
  out.clear();
  for (const auto& c : components_)
    if (!c->IsDestroyed()) out.push_back(c.get());
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Engine::Current().Objects().AttachComponent(*this, std::move(component));
}

// Without a current engine this does nothing, so it may be called during shutdown.
void Destroy(GameObject* object) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->Objects().DestroyObject(object);
}

void Destroy(GameObject* object, float delaySeconds) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->Objects().DestroyLater(object, delaySeconds);
}

void Destroy(Component* component) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->Objects().DestroyComponent(component);
}

void DestroyChildren(Transform& transform) {
  // Works on a copy, because each destroyed child leaves the parent's list at once.
  std::vector<Transform*> children = transform.Children();
  for (Transform* child : children) Destroy(&child->GetGameObject());
}

void DestroyChildren(GameObject* object) {
  // A destroyed object is turned away before its transform is used.
  if (object && !object->IsDestroyed()) DestroyChildren(object->GetTransform());
}

GameObject* FindChild(GameObject* parent, std::string_view path) {
  if (parent == nullptr) return nullptr;
  Transform* found = parent->GetTransform().Find(path);
  return found ? &found->GetGameObject() : nullptr;
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace engine
