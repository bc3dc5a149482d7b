/*
 * Turns a path into a new object tree, using a builder registered for that exact path or else for
 * a family of paths sharing a prefix. Instantiate runs the builder inside a build scope, names and
 * positions the root, wakes it and then parents it. A separate set of names per asset kind only
 * answers existence checks.
 */
#include "engine/scene/TemplateCatalogue.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {
namespace {
// "UI/Popup" gives "Popup"; a path without a slash is returned whole.
std::string LastPart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

void TemplateCatalogue::Register(std::string path, Resources::Builder builder) {
  templates_[std::move(path)] = std::move(builder);
}

void TemplateCatalogue::RegisterFamily(std::string prefix, Resources::NameCheck check,
                                       Resources::FamilyBuilder builder) {
  for (auto& family : families_) {
    if (family.prefix == prefix) {
      family.check = std::move(check);
      family.builder = std::move(builder);
      return;
    }
  }
  families_.push_back({std::move(prefix), std::move(check), std::move(builder)});
}

const TemplateCatalogue::Family* TemplateCatalogue::FamilyOf(std::string_view path) const {
  for (const auto& family : families_) {
    // The path must be longer than the prefix, so a bare prefix matches nothing. Families are
    // tried in registration order and the first match wins, even if a later prefix is longer.
    if (path.size() > family.prefix.size() && path.substr(0, family.prefix.size()) == family.prefix &&
        (!family.check || family.check(path.substr(family.prefix.size()))))
      return &family;
  }
  return nullptr;
}

bool TemplateCatalogue::Exists(std::string_view path) const {
  return templates_.find(path) != templates_.end() || FamilyOf(path) != nullptr;
}

void TemplateCatalogue::RegisterName(AssetKind kind, std::string name) {
  names_[kind][std::move(name)] = true;
}

bool TemplateCatalogue::HasName(AssetKind kind, std::string_view name) const {
  auto it = names_.find(kind);
  return it != names_.end() && it->second.find(name) != it->second.end();
}

GameObject* TemplateCatalogue::Build(std::string_view path) {
  GameObject* root = nullptr;
  // An exact path takes priority over a family. A family builder gets only the part after the
  // prefix: with prefix "Item/", "Item/Sword" passes "Sword".
  if (auto it = templates_.find(path); it != templates_.end()) {
    root = it->second();
  } else if (const Family* family = FamilyOf(path)) {
    root = family->builder(path.substr(family->prefix.size()));
  }
  // Unknown paths and builders that make nothing read the same in the log.
  if (!root) Log::Error(std::string(path) + "오브젝트를 생성할수 없습니다.");
  return root;
}

GameObject* TemplateCatalogue::Instantiate(std::string_view path, GameObject* parent,
                                           const Vector3* position) {
  GameObject* root = nullptr;
  {
    ObjectRegistry::BuildScope scope(objects_);
    root = Build(path);
  }
  if (!root) {
    // When this call is nested in another build, waking is left to the outer one.
    if (!objects_.Building()) objects_.WakeBuilt(nullptr);
    return nullptr;
  }
  // Name and position are set before waking, so Awake code can read them. Parenting comes last, so
  // in an outermost call the tree wakes before it is placed under its parent.
  root->SetName(LastPart(path) + "(Clone)");
  if (position) root->GetTransform().SetPosition(*position);
  if (!objects_.Building()) objects_.WakeBuilt(root);
  objects_.PlaceUnder(*root, parent);
  return root;
}

}  // namespace engine
