/*
 * Gives each renderer a material of its own by cloning on copy and on set, and creates a default
 * one on first access. A copy of a renderer without a material stays without one.
 */
#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      material_(other.material_ ? std::make_shared<Material>(*other.material_) : nullptr),
      sortingLayerName_(other.sortingLayerName_),
      sortingOrder_(other.sortingOrder_) {}

Material& Renderer::GetMaterial() { return *GetMaterialInstance(); }

std::shared_ptr<Material> Renderer::GetMaterialInstance() {
  if (!material_) material_ = std::make_shared<Material>();
  return material_;
}

void Renderer::SetMaterial(const Material& material) { material_ = std::make_shared<Material>(material); }

}  // namespace engine
