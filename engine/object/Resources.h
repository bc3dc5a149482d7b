#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/object/Math.h"

namespace engine {

class GameObject;
class Transform;

// Kinds of named content that are names only (the catalogue knows which exist).
enum class AssetKind { Sprite, Texture, Sound, Animation, Material, Font };

// The template catalogue of the current engine. A template builder makes the object tree with
// its components and template-set fields and returns the root; components wake only after the
// whole tree is built.
class Resources {
 public:
  using Builder = std::function<GameObject*()>;
  // A family builder gets the part of the path after the prefix ("Mob/" + "Orc_0101").
  using FamilyBuilder = std::function<GameObject*(std::string_view name)>;
  using NameCheck = std::function<bool(std::string_view name)>;

  static void Register(std::string path, Builder builder);
  static void RegisterFamily(std::string prefix, NameCheck check, FamilyBuilder builder);
  // Answers without creating anything.
  static bool Exists(std::string_view path);

  static void RegisterName(AssetKind kind, std::string name);
  static bool HasName(AssetKind kind, std::string_view name);
};

// Creates a template instance named after the path's last part + "(Clone)". The tree is
// complete before any component wakes; for an active tree every Awake and OnEnable runs inside
// the call, depth-first, before the instance is placed under parent (at local position 0,
// scale 1, no rotation). A missing path logs path + "오브젝트를 생성할수 없습니다." and returns null.
GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
GameObject* Instantiate(std::string_view path, Transform* parent);
inline GameObject* Instantiate(std::string_view path, std::nullptr_t) {
  return Instantiate(path, static_cast<GameObject*>(nullptr));
}
GameObject* Instantiate(std::string_view path, Vector3 worldPosition);
// Copies a live object: every component's current fields; Refs that point inside the copied
// tree point at the copies. Named original name + "(Clone)". Raw pointers are not remapped.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent);
inline GameObject* Instantiate(const GameObject& original, std::nullptr_t) {
  return Instantiate(original, static_cast<GameObject*>(nullptr));
}

}  // namespace engine
