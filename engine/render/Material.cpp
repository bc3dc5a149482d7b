/*
 * Stores colours and floats in separate maps, so one name may exist in both. Reading never
 * inserts: a missing entry gives a fallback value, and only the Has calls tell that from a stored
 * one.
 */
#include "engine/render/Material.h"

namespace engine {

bool Material::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::Clear() : it->second;
}

Material& Material::SetColor(std::string_view property, Color color) {
  auto it = colors_.find(property);
  if (it == colors_.end()) {
    // Lookups compare the view directly; an owning string is built only for a new key.
    colors_.emplace(std::string(property), color);
  } else {
    it->second = color;
  }
  return *this;
}

bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

Material& Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end()) {
    floats_.emplace(std::string(property), value);
  } else {
    it->second = value;
  }
  return *this;
}

// While unset this reads white, whereas GetColor with the same name reads clear.
Color Material::MainColor() const {
  auto it = colors_.find(kMainColor);
  return it == colors_.end() ? Color::White() : it->second;
}

}  // namespace engine
