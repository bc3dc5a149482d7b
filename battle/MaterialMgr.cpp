/*
 * Collects a material from each listed object that has a mesh renderer, starts its tint at opaque
 * black, then writes _Color to all of them on every Update.
 */
#include "battle/MaterialMgr.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace qv {

void MaterialMgr::Awake() {
  for (const engine::Ref<engine::GameObject>& object : _Obj) {
    engine::MeshRenderer* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
    // Skipped entries leave no gap, so indexes in _Mat need not match those in _Obj.
    if (!renderer) continue;
    std::shared_ptr<engine::Material> material = renderer->GetMaterialInstance();
    material->SetColor(kTintColor, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    _Mat.push_back(std::move(material));
  }
}

void MaterialMgr::Update() {
  for (const auto& material : _Mat) material->SetColor(kTintColor, _Color);
}

}  // namespace qv
