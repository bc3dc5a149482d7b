#pragma once

#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Base of the renderers: one material instance of its own and a sorting order. A copy of a
// renderer (Instantiate of a live object) gets a copy of the material, never a shared one.
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);

  // This renderer's own instance (made on first use when the template gave none).
  Material& GetMaterial();
  // For lists of materials that outlive a lookup (still this renderer's own instance).
  std::shared_ptr<Material> GetMaterialInstance();
  // Templates set the material; the renderer keeps its own copy.
  void SetMaterial(const Material& material);

  // The named sorting layer ("Default" unless set) that groups renderers before their order.
  static constexpr const char* kDefaultSortingLayer = "Default";
  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  // Lower orders draw first (behind).
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Drawn: enabled and on an active object.
  bool IsVisible() const { return IsActiveAndEnabled(); }

 private:
  std::shared_ptr<Material> material_;
  std::string sortingLayerName_ = kDefaultSortingLayer;
  int sortingOrder_ = 0;
};

}  // namespace engine
