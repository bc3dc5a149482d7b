/*
 * Forwards the static catalogue calls and the Instantiate overloads to the current engine: paths
 * go to its Templates(), live originals to its Objects(). Nothing is kept here, so what a call
 * finds depends on which engine is current then. The Transform overloads pass their parent's
 * GameObject to the GameObject ones.
 */
#include "engine/object/Resources.h"

#include "engine/object/GameObject.h"
#include "engine/scene/Engine.h"

namespace engine {

void Resources::Register(std::string path, Builder builder) {
  Engine::Current().Templates().Register(std::move(path), std::move(builder));
}

void Resources::RegisterFamily(std::string prefix, NameCheck check, FamilyBuilder builder) {
  Engine::Current().Templates().RegisterFamily(std::move(prefix), std::move(check), std::move(builder));
}

bool Resources::Exists(std::string_view path) { return Engine::Current().Templates().Exists(path); }

void Resources::RegisterName(AssetKind kind, std::string name) {
  Engine::Current().Templates().RegisterName(kind, std::move(name));
}

bool Resources::HasName(AssetKind kind, std::string_view name) {
  return Engine::Current().Templates().HasName(kind, name);
}

GameObject* Instantiate(std::string_view path, GameObject* parent) {
  return Engine::Current().Templates().Instantiate(path, parent, nullptr);
}

GameObject* Instantiate(std::string_view path, Transform* parent) {
  return Instantiate(path, parent ? &parent->GetGameObject() : nullptr);
}

GameObject* Instantiate(std::string_view path, Vector3 worldPosition) {
  // The address of the by-value parameter is good only during this call; the overload with a
  // parent passes null in its place.
  return Engine::Current().Templates().Instantiate(path, nullptr, &worldPosition);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  return Engine::Current().Objects().Copy(original, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Instantiate(original, parent ? &parent->GetGameObject() : nullptr);
}

}  // namespace engine
