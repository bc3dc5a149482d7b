#include "battle/CharMat.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

// Keeps the child sprite materials whose shader is kShader. A non-empty list is final, so
// renderers added later are not picked up; an empty result is searched for again on the next call.
const std::vector<std::shared_ptr<engine::Material>>& CharMat::GetMaterial() {
  if (!_MaterialList.empty()) return _MaterialList;
  for (engine::SpriteRenderer* renderer : GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    std::shared_ptr<engine::Material> material = renderer->GetMaterialInstance();
    if (material && material->Shader() == kShader) _MaterialList.push_back(std::move(material));
  }
  return _MaterialList;
}

}  // namespace qv
