#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Math.h"
#include "engine/object/Resources.h"

namespace engine {

class GameObject;
class ObjectRegistry;

// The templates of an engine by path, the families of templates by path prefix, and the names
// of content that is a name only. Instantiating builds the tree inside a build scope, so its
// components wake only once it is complete.
class TemplateCatalogue {
 public:
  explicit TemplateCatalogue(ObjectRegistry& objects) : objects_(objects) {}

  void Register(std::string path, Resources::Builder builder);
  // A second family of the same prefix replaces the first.
  void RegisterFamily(std::string prefix, Resources::NameCheck check, Resources::FamilyBuilder builder);
  bool Exists(std::string_view path) const;
  void RegisterName(AssetKind kind, std::string name);
  bool HasName(AssetKind kind, std::string_view name) const;

  // Builds the template at a path, at a world position when given, then places it under the
  // parent. Null (with an error line) for an unknown path or a builder that made nothing.
  GameObject* Instantiate(std::string_view path, GameObject* parent, const Vector3* position);

 private:
  struct Family {
    std::string prefix;
    Resources::NameCheck check;
    Resources::FamilyBuilder builder;
  };
  // The family a path belongs to (its name after the prefix passing the family's check).
  const Family* FamilyOf(std::string_view path) const;
  GameObject* Build(std::string_view path);

  ObjectRegistry& objects_;
  std::map<std::string, Resources::Builder, std::less<>> templates_;
  std::vector<Family> families_;
  std::map<AssetKind, std::map<std::string, bool, std::less<>>> names_;
};

}  // namespace engine
