#include "engine/object/GameObject.h"

#include "engine/scene/Engine.h"

namespace engine {

GameObject& GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name)); }

GameObject& GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Current();
  GameObject& object = engine.CreateObject(std::move(name));
  engine.PlaceUnder(object, parent);
  return object;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Current().Find(nameOrPath); }

GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().FindAllWithTag(tag);
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) { Engine::Current().SetActive(*this, active); }

std::vector<Component*> GameObject::AllComponents() const {
  std::vector<Component*> result;
  for (const auto& c : components_)
    if (!c->IsDestroyed()) result.push_back(c.get());
  return result;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Engine::Current().AttachComponent(*this, std::move(component));
}

void Destroy(GameObject* object) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->DestroyObject(object);
}

void Destroy(GameObject* object, float delaySeconds) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->DestroyLater(object, delaySeconds);
}

void Destroy(Component* component) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->DestroyComponent(component);
}

void DestroyChildren(Transform& transform) {
  std::vector<Transform*> children = transform.Children();
  for (Transform* child : children) Destroy(&child->GetGameObject());
}

void DestroyChildren(GameObject* object) {
  if (object && !object->IsDestroyed()) DestroyChildren(object->GetTransform());
}

}  // namespace engine
