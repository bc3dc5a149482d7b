#include "engine/object/Resources.h"

#include "engine/object/GameObject.h"
#include "engine/scene/Engine.h"

namespace engine {

void Resources::Register(std::string path, Builder builder) {
  Engine::Current().templates_[std::move(path)] = std::move(builder);
}

void Resources::RegisterFamily(std::string prefix, NameCheck check, FamilyBuilder builder) {
  Engine& engine = Engine::Current();
  for (auto& family : engine.families_) {
    if (family.prefix == prefix) {
      family.check = std::move(check);
      family.builder = std::move(builder);
      return;
    }
  }
  engine.families_.push_back({std::move(prefix), std::move(check), std::move(builder)});
}

bool Resources::Exists(std::string_view path) {
  Engine& engine = Engine::Current();
  if (engine.templates_.find(path) != engine.templates_.end()) return true;
  for (const auto& family : engine.families_) {
    if (path.size() > family.prefix.size() && path.substr(0, family.prefix.size()) == family.prefix &&
        (!family.check || family.check(path.substr(family.prefix.size()))))
      return true;
  }
  return false;
}

void Resources::RegisterName(AssetKind kind, std::string name) {
  Engine::Current().names_[kind][std::move(name)] = true;
}

bool Resources::HasName(AssetKind kind, std::string_view name) {
  Engine& engine = Engine::Current();
  auto it = engine.names_.find(kind);
  return it != engine.names_.end() && it->second.find(name) != it->second.end();
}

GameObject* Instantiate(std::string_view path, GameObject* parent) {
  return Engine::Current().InstantiatePath(path, parent, nullptr);
}

GameObject* Instantiate(std::string_view path, Transform* parent) {
  return Instantiate(path, parent ? &parent->GetGameObject() : nullptr);
}

GameObject* Instantiate(std::string_view path, Vector3 worldPosition) {
  return Engine::Current().InstantiatePath(path, nullptr, &worldPosition);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  return Engine::Current().InstantiateCopy(original, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Instantiate(original, parent ? &parent->GetGameObject() : nullptr);
}

}  // namespace engine
